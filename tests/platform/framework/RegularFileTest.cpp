#include "TestSupport.h"

#include "platform/framework/Document.h"
#include "platform/services/UiServices.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

class ReadingDocument : public app::Document {
protected:
    void readDocument(QIODevice& file, std::uint64_t size) override
    {
        ++reads;
        sizeGiven = size;
        bytes = file.readAll();
    }
    void writeDocument(QIODevice&) override {}

public:
    int reads = 0;
    std::uint64_t sizeGiven = 0;
    QByteArray bytes;
};

// A FIFO, a folder or a device named as a project or a picture is refused
// at once with the file message; nothing waits for a writer or reads a
// device without end.
TEST(RegularFile, OnlyRegularFilesAreOpened)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.kvx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString regular = dir.filePath(QStringLiteral("real.kvx"));
    kvtest::writeFile(regular, "bytes");
    const struct {
        const char* name;
        QString path;
        bool opens;
    } cases[] = {
        {"regular file", regular, true},
        {"FIFO", fifo, false},
        {"folder", dir.path(), false},
        {"device", QStringLiteral("/dev/zero"), false},
        {"missing", dir.filePath(QStringLiteral("absent.kvx")), false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        QFile file(row.path);
        QString reason;
        EXPECT_EQ(win::openRegularFile(file, reason), row.opens);
        EXPECT_EQ(reason.isEmpty(), row.opens);
        // A file that cannot be opened fails in QFile's own words.
        if (QFile plain(row.path); !row.opens && !QFileInfo(row.path).exists()) {
            ASSERT_FALSE(plain.open(QIODevice::ReadOnly));
            EXPECT_EQ(reason, plain.errorString());
        }

        auto& recorder = kvtest::recorder();
        recorder.messages.clear();
        ReadingDocument doc;
        EXPECT_EQ(doc.OnOpenDocument(row.path), row.opens);
        EXPECT_EQ(doc.reads, row.opens ? 1 : 0);
        EXPECT_EQ(recorder.messages.size(), row.opens ? 0u : 1u);
        if (row.opens) {
            EXPECT_EQ(doc.sizeGiven, 5u);
            EXPECT_EQ(doc.bytes, "bytes");
        }
    }
}

// Writes `text` to a file of /proc/self, as a user namespace is set up.
bool writeProc(const char* name, const std::string& text)
{
    const int fd = ::open(name, O_WRONLY);
    const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    if (fd >= 0)
        ::close(fd);
    return written;
}

// On a read-only mount a save says so, for a file that is there and for a
// new one; it does not blame the file's permissions. The mount is made in a
// child process of its own user and mount namespaces.
TEST(RegularFile, ASaveOnAReadOnlyMountGivesTheSystemsReason)
{
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        std::string out = "unsupported";
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeProc("/proc/self/setgroups", "deny")
            && writeProc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
            && writeProc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")
            && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
            && ::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") == 0) {
            const QString kept = dir.filePath(QStringLiteral("kept.kvx"));
            QFile file(kept);
            file.open(QIODevice::WriteOnly);
            file.close();
            ::mount(nullptr, mountPoint.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
            win::AtomicFile document(kept);
            win::AtomicFile freshDocument(dir.filePath(QStringLiteral("new.kvx")));
            win::AtomicFile named(kept, win::AtomicFile::Links::Follow, win::AtomicFile::Temporary::Named);
            win::AtomicFile freshNamed(dir.filePath(QStringLiteral("new.kvx")), win::AtomicFile::Links::Follow,
                                       win::AtomicFile::Temporary::Named);
            out = document.begin().toStdString() + "\n" + freshDocument.begin().toStdString() + "\n"
                + named.begin().toStdString() + "\n" + freshNamed.begin().toStdString();
        }
        const ssize_t written = ::write(pipe[1], out.data(), out.size());
        ::_exit(written == ssize_t(out.size()) ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, std::size_t(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (out == "unsupported")
        GTEST_SKIP() << "no user namespaces here to make a read-only mount in";
    const std::string readOnly = std::strerror(EROFS);
    EXPECT_EQ(out, readOnly + "\n" + readOnly + "\n" + readOnly + "\n" + readOnly);
}

} // namespace
