#include "files/gzipinput.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace kelvo {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("kelvo::Files", text);
}

constexpr std::size_t kInputBytes = 256 * 1024;

QString Damaged(const QString& reason) {
    return Tr("damaged gzip data (%1)").arg(reason);
}

} // namespace

struct GzipInput::Inflater {
    z_stream stream{};
};

GzipInput::GzipInput(QFile& file) : file_(file) {}

GzipInput::~GzipInput() {
    if (inflater_) {
        inflateEnd(&inflater_->stream);
    }
}

bool GzipInput::FillInput() {
    const qint64 count = file_.read(in_.data(), static_cast<qint64>(in_.size()));
    if (count < 0) {
        error_ = file_.errorString();
        return false;
    }
    inPos_ = 0;
    inEnd_ = static_cast<std::size_t>(count);
    fileEnded_ = count == 0;
    return true;
}

// Reads the first bytes, enough to tell a gzipped input: a pipe may hand them over one by one.
bool GzipInput::Start() {
    started_ = true;
    in_.resize(kInputBytes); // only once read: many inputs are opened at once
    std::size_t have = 0;
    while (have < 2) {
        const qint64 count = file_.read(in_.data() + have, static_cast<qint64>(in_.size() - have));
        if (count < 0) {
            error_ = file_.errorString();
            return false;
        }
        if (count == 0) {
            break;
        }
        have += static_cast<std::size_t>(count);
    }
    inPos_ = 0;
    inEnd_ = have;
    if (have < 2 || static_cast<unsigned char>(in_[0]) != 0x1F ||
        static_cast<unsigned char>(in_[1]) != 0x8B) {
        return true;
    }
    inflater_ = std::make_unique<Inflater>();
    // 16 + 15: a gzip stream with the largest window.
    if (inflateInit2(&inflater_->stream, 16 + MAX_WBITS) != Z_OK) {
        inflater_.reset();
        error_ = Tr("out of memory");
        return false;
    }
    return true;
}

qint64 GzipInput::Read(char* data, std::size_t size) {
    if (!error_.isEmpty() || (!started_ && !Start())) {
        return -1;
    }
    if (inflater_) {
        return Inflate(data, size);
    }
    if (inPos_ < inEnd_) { // the first bytes, read to tell the kind of input
        const std::size_t count = std::min(size, inEnd_ - inPos_);
        std::memcpy(data, in_.data() + inPos_, count);
        inPos_ += count;
        return static_cast<qint64>(count);
    }
    const qint64 count = file_.read(data, static_cast<qint64>(size));
    if (count < 0) {
        error_ = file_.errorString();
    }
    return count;
}

qint64 GzipInput::Inflate(char* data, std::size_t size) {
    // The whole piece is filled, so that damage anywhere in an input of up to a piece shows
    // before any of it is handed on.
    z_stream& stream = inflater_->stream;
    stream.next_out = reinterpret_cast<Bytef*>(data);
    const auto room = static_cast<uInt>(std::min<std::size_t>(size, 1U << 30));
    stream.avail_out = room;
    while (stream.avail_out != 0) {
        if (inPos_ == inEnd_ && !fileEnded_ && !FillInput()) {
            return -1;
        }
        if (inPos_ == inEnd_ && fileEnded_) {
            if (!memberEnded_) {
                error_ = Damaged(Tr("unexpected end of file"));
                return -1;
            }
            break;
        }
        if (memberEnded_) { // more bytes after a member: the next member
            inflateReset(&stream);
            memberEnded_ = false;
        }
        stream.next_in = reinterpret_cast<Bytef*>(in_.data() + inPos_);
        stream.avail_in = static_cast<uInt>(inEnd_ - inPos_);
        const int status = inflate(&stream, Z_NO_FLUSH);
        inPos_ = inEnd_ - stream.avail_in;
        if (status == Z_STREAM_END) {
            memberEnded_ = true;
        } else if (status == Z_DATA_ERROR || status == Z_NEED_DICT) {
            error_ =
                Damaged(QString::fromLatin1(stream.msg != nullptr ? stream.msg : "invalid data"));
            return -1;
        } else if (status == Z_MEM_ERROR) {
            error_ = Tr("out of memory");
            return -1;
        }
    }
    return static_cast<qint64>(room - stream.avail_out);
}

} // namespace kelvo
