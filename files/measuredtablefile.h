#pragma once

// The reading of a measured-table file, gzipped or not, for evaluate and fit.
#include "calibration/measuredtable.h"

#include <QString>
#include <string>

namespace kelvo {

/// The outcome of reading a table file.
struct MeasuredRead {
    bool ok = false; ///< the file was read; table.error tells of a row that was not read
    MeasuredTable table;
    QString error; ///< "Cannot read <path>: <reason>" when not ok
};

/// Reads and parses the table at path, or standard input for "-", leaving out the rows the
/// options' bounds reject.
MeasuredRead ReadMeasuredTable(const std::string& path, const MeasuredTableOptions& options = {});

} // namespace kelvo
