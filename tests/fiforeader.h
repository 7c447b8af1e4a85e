#pragma once

// Reads a FIFO on a thread of its own while a test writes into it, so that a writer that opens
// the FIFO is never blocked for want of a reader.
#include <QByteArray>
#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kelvo {

class FifoReader {
  public:
    /// Makes a FIFO at path and starts reading it.
    explicit FifoReader(const std::string& path) {
        made_ = ::mkfifo(path.c_str(), 0600) == 0;
        // Without waiting for a writer: a reader that is there keeps the writer's open from
        // blocking, and a writer that never comes leaves no thread waiting.
        fd_ = made_ ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        thread_ = std::thread([this] { Read(); });
    }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;
    ~FifoReader() { Stop(); }

    bool Made() const { return made_ && fd_ >= 0; }

    /// Stops reading once what is in the FIFO is read; all that was read.
    QByteArray Stop() {
        stopping_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
        return bytes_;
    }

  private:
    void Read() {
        if (fd_ < 0) {
            return;
        }
        char buffer[65536];
        for (;;) {
            pollfd poller{fd_, POLLIN, 0};
            ::poll(&poller, 1, 20);
            const ssize_t count = ::read(fd_, buffer, sizeof buffer);
            if (count > 0) {
                bytes_.append(buffer, count);
            } else if (stopping_) {
                return; // nothing more is there, and the test is done writing
            }
        }
    }

    bool made_ = false;
    int fd_ = -1;
    std::atomic<bool> stopping_ = false;
    QByteArray bytes_;
    std::thread thread_;
};

} // namespace kelvo
