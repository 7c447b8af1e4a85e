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
        bytes.append(chunk.data(), static_cast<std::size_t>(count));
    }
    read.ok = true;
    read.table = ParseMeasuredTable(bytes, options);
    return read;
}

} // namespace kelvo
