#pragma once

// The reading and writing of a sequence model's file, for fit, predict and evaluate.
#include "calibration/modelfile.h"
#include "files/fileio.h"

#include <QString>

namespace kelvo {

/// The outcome of reading a model file.
struct ModelFileRead {
    bool ok = false;
    SequenceModel model;
    QString error; ///< "Cannot read <path>: <reason>", the wrong line named, when not ok
};

/// Reads and parses the model file at path.
ModelFileRead ReadModelFile(const QString& path);

/// Writes model's text at path, replacing the file only once all of it is written.
FileWrite WriteModelFile(const QString& path, const SequenceModel& model);

} // namespace kelvo
