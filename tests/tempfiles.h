#pragma once

// Real files for the file tests: a temporary folder per test, raw bytes in and out, and a way to
// make writes fail as on a full disk.
#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#if defined(__linux__)
#include <csignal>
#include <sys/resource.h>
#endif

namespace kelvo {

/// The whole content of the file at path; a file that cannot be opened fails the test.
inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

/// Creates or replaces the file at path with bytes.
inline void WriteBytes(const QString& path, QByteArrayView bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes.data(), bytes.size()), bytes.size());
}

/// A fresh folder for one test, removed with everything in it afterwards.
class TempFolderTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    /// The full path of name inside the folder.
    QString PathOf(const QString& name) const { return folder.filePath(name); }

    /// PathOf(name), after creating the file there with bytes.
    QString FileWith(const QString& name, QByteArrayView bytes) const {
        const QString path = PathOf(name);
        WriteBytes(path, bytes);
        return path;
    }

    /// The names in the folder, sorted; a failed write must leave no stray file behind.
    QStringList Entries() const {
        return QDir(folder.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir folder;
};

#if defined(__linux__)
/// While it lives, no file of this process may grow beyond a few bytes: writes then fail as on
/// a full disk, for every user, root included.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending us
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Active() const { return active_; }

  private:
    rlimit old_{};
    void (*oldSignal_)(int) = SIG_DFL;
    bool active_ = false;
};
#endif

} // namespace kelvo
