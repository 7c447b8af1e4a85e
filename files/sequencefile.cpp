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
            if (SkipByteOrderMark(c)) {
                continue;
            }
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
    // Editors that write UTF-8 often begin a file with a byte order mark; a header line after
    // it is still a header line.
    bool SkipByteOrderMark(char c) {
        static constexpr std::string_view kMark = "\xEF\xBB\xBF";
        if (markMatched_ < kMark.size() && c == kMark[markMatched_]) {
            ++markMatched_;
            return true;
        }
        markMatched_ = kMark.size(); // only the very first bytes can be the mark
        return false;
    }

    std::string sequence_;
    std::string kept_; // the chunk's bytes outside header lines, reused from chunk to chunk
    bool lineStart_ = true;
    bool header_ = false;
    std::size_t markMatched_ = 0;
};

} // namespace

SequenceRead ReadSequenceFile(const QString& path, const ReadProgress& progress) {
    SequenceCleaner cleaner;
    const FileRead read = ReadFileInChunks(
        path, kMaxSequenceFileBytes, [&](QByteArrayView chunk) { cleaner.Feed(chunk); }, progress);
    if (!read.ok) {
        return {false, {}, read.error};
    }
    return {true, cleaner.Take(), {}};
}

std::string SequenceCaption(std::size_t length, const QString& path) {
    return std::to_string(length) + " aa, " + QDir::toNativeSeparators(path).toStdString();
}

} // namespace kelvo
