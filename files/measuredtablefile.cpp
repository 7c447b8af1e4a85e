#include "files/measuredtablefile.h"

#include "files/fileio.h"
#include "files/gzipinput.h"
#include "files/messages.h"

#include <QFile>
#include <QFileInfo>
#include <array>

namespace kelvo {

namespace {

// Largest table read, in bytes: far beyond the hundreds of thousands of peptides a run measures.
constexpr qint64 kMaxTableBytes = 1024LL * 1024 * 1024;
// Longest row read, in bytes: a MaxQuant row of every column is a few kilobytes.
constexpr std::size_t kMaxRowBytes = 1024 * 1024;

} // namespace

MeasuredRead ReadMeasuredTable(const std::string& path, const MeasuredTableOptions& options) {
    MeasuredRead read;
    const QString name = QFile::decodeName(path.c_str());
    QFile file;
    bool opened = false;
    if (path == "-") {
        opened = file.open(stdin, QIODevice::ReadOnly);
    } else if (QFileInfo(name).isDir()) {
        read.error = CannotRead(name, Tr("it is a directory"));
        return read;
    } else {
        file.setFileName(name);
        opened = file.open(QIODevice::ReadOnly);
    }
    if (!opened) {
        read.error = CannotRead(DisplayName(name), file.errorString());
        return read;
    }
    // Read as the sequence inputs are: inflated when the bytes are gzip data, whatever the name.
    GzipInput input(file);
    std::string bytes;
    std::array<char, 1 << 16> chunk{};
    std::size_t rowBytes = 0; // since the last line break
    for (;;) {
        const qint64 count = input.Read(chunk.data(), chunk.size());
        if (count < 0) {
            read.error = CannotRead(DisplayName(name), input.Error());
            return read;
        }
        if (count == 0) {
            break;
        }
        if (static_cast<qint64>(bytes.size()) + count > kMaxTableBytes) {
            read.error = CannotRead(DisplayName(name), TooLarge(kMaxTableBytes));
            return read;
        }
        // A NUL byte or a row without end is told at once, not after a gigabyte is held.
        const std::string_view piece(chunk.data(), static_cast<std::size_t>(count));
        if (piece.find('\0') != std::string_view::npos) {
            read.error = CannotRead(DisplayName(name), NotTextReason());
            return read;
        }
        const std::size_t lastBreak = piece.find_last_of("\r\n");
        rowBytes = lastBreak == std::string_view::npos ? rowBytes + piece.size()
                                                       : piece.size() - lastBreak - 1;
        if (rowBytes > kMaxRowBytes) {
            read.error = CannotRead(DisplayName(name),
                                    Tr("a row is longer than %1 bytes").arg(kMaxRowBytes));
            return read;
        }
        bytes.append(piece);
    }
    read.ok = true;
    read.table = ParseMeasuredTable(bytes, options);
    return read;
}

} // namespace kelvo
