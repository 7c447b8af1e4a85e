#include "files/sequencefile.h"

#include "model/digestion.h"

#include <QDir>
#include <string_view>

namespace kelvo {

namespace {

// Cleans a file that arrives in chunks; a line and its header mark can span two chunks.
class SequenceCleaner {
  public:
    void Feed(QByteArrayView chunk) {
        kept_.clear();
        for (const char c : chunk) {
            if (c == '\r' || c == '\n') {
                lineStart_ = true;
                header_ = false;
                continue;
            }
            if (lineStart_) {
                lineStart_ = false;
                header_ = c == '>' || c == ';';
            }
            if (!header_) {
                kept_.push_back(c);
            }
        }
        sequence_ += CleanSequence(kept_);
    }

    std::string Take() { return std::move(sequence_); }

  private:
    std::string sequence_;
    std::string kept_; // the chunk's bytes outside header lines, reused from chunk to chunk
    bool lineStart_ = true;
    bool header_ = false;
};

} // namespace

SequenceRead ReadSequenceFile(const QString& path, const ReadProgress& progress) {
    SequenceCleaner cleaner;
    const QString error = ReadFileInChunks(
        path, kMaxSequenceFileBytes, [&](QByteArrayView chunk) { cleaner.Feed(chunk); }, progress);
    if (!error.isEmpty()) {
        return {false, {}, error};
    }
    return {true, cleaner.Take(), {}};
}

std::string SequenceCaption(std::size_t length, const QString& path) {
    return std::to_string(length) + " aa, " + QDir::toNativeSeparators(path).toStdString();
}

} // namespace kelvo
