#pragma once

// The bytes of an input file as a reader takes them: as they stand, or inflated when the file is
// gzipped, whatever its name.
#include <QFile>
#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

namespace kelvo {

/// Reads an opened file piece by piece. An input that begins with the gzip magic bytes (1F 8B)
/// is inflated by zlib as it is read, member after member when several gzip streams follow one
/// another, as gzip itself writes appended files; any other input is passed on as it is.
class GzipInput {
  public:
    /// Reads from file, which must stay open while this lives.
    explicit GzipInput(QFile& file);
    ~GzipInput();
    GzipInput(const GzipInput&) = delete;
    GzipInput& operator=(const GzipInput&) = delete;

    /// Puts up to size bytes of the input at data; how many, 0 at its end, -1 when the file
    /// cannot be read or its gzip data are damaged, as Error tells.
    qint64 Read(char* data, std::size_t size);

    /// Why the last Read failed: the file's error, or "damaged gzip data (<reason>)".
    const QString& Error() const { return error_; }

    /// True once the input has shown itself to be gzipped.
    bool IsGzipped() const { return inflater_ != nullptr; }

  private:
    struct Inflater;

    bool Start();
    bool FillInput();
    qint64 Inflate(char* data, std::size_t size);

    QFile& file_;
    QString error_;
    std::vector<char> in_; ///< bytes read from the file and not yet handed on or inflated
    std::size_t inPos_ = 0;
    std::size_t inEnd_ = 0;
    bool started_ = false;
    bool fileEnded_ = false;
    bool memberEnded_ = false; ///< the last gzip member ended, and no other has begun
    std::unique_ptr<Inflater> inflater_;
};

} // namespace kelvo
