// Files the user keeps are written beside their name and put in its place
// whole: the previous file survives any failure, nothing is left behind, and
// the name's mode and links are kept as the caller asks.

#include "TestSupport.h"

#include "platform/win/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

using win::AtomicFile;

struct stat statOf(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info;
}

QStringList entries(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(AtomicFile, ReplacesTheFileKeepingItsModeAndLeavesNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.kvx"));
    kvtest::writeFile(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    const win::FileStamp before = win::FileStamp::of(statOf(path));

    AtomicFile file(path);
    ASSERT_EQ(file.begin(), QString());
    ASSERT_TRUE(file.previous());
    EXPECT_EQ(*file.previous(), before);
    ASSERT_EQ(file.write("new bytes"), 9);
    // Nothing to see until the commit.
    EXPECT_EQ(kvtest::readFile(path), "old");
    win::FileStamp written;
    ASSERT_EQ(file.commit(&written), QString());

    EXPECT_EQ(kvtest::readFile(path), "new bytes");
    const struct stat after = statOf(path);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(written, win::FileStamp::of(after));
    EXPECT_NE(written.inode, before.inode);
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("show.kvx")});

    // A new file takes a new file's mode.
    const QString fresh = dir.filePath(QStringLiteral("fresh.kvx"));
    ASSERT_EQ(win::writeFileAtomically(fresh, "x"), QString());
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(statOf(fresh).st_mode & 07777, 0666u & ~mask);
}

TEST(AtomicFile, RefusalsAndADiscardLeaveTheNameAsItWas)
{
    QTemporaryDir dir;
    const QString locked = dir.filePath(QStringLiteral("locked.kvx"));
    kvtest::writeFile(locked, "keep");
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0444), 0);
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString kept = dir.filePath(QStringLiteral("kept.kvx"));
    kvtest::writeFile(kept, "keep");
    const struct {
        const char* name;
        QString path;
        int error;
    } rows[] = {
        {"read-only file", locked, EACCES},
        {"folder", folder, EISDIR},
        {"missing folder", dir.filePath(QStringLiteral("none/x.kvx")), ENOENT},
        {"under a file", kept + QStringLiteral("/x.kvx"), ENOTDIR},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AtomicFile file(row.path);
        EXPECT_EQ(file.begin(), QString::fromLocal8Bit(std::strerror(row.error)));
    }
    {
        AtomicFile file(kept);
        ASSERT_EQ(file.begin(), QString());
        file.write("half");
    }
    EXPECT_EQ(kvtest::readFile(kept), "keep");
    EXPECT_EQ(kvtest::readFile(locked), "keep");
    EXPECT_EQ(entries(dir),
              (QStringList{QStringLiteral("folder"), QStringLiteral("kept.kvx"), QStringLiteral("locked.kvx")}));
}

// A process killed while it writes leaves the previous file and nothing else.
TEST(AtomicFile, AKilledWriterLeavesNothingBehind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.kvx"));
    kvtest::writeFile(path, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile file(path);
        if (file.begin().isEmpty() && file.write("half of it") == 10)
            ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(kvtest::readFile(path), "old");
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("show.kvx")});
}

// Follow replaces what a link points to and keeps the link (a document);
// Replace puts the file in the link's place and leaves its target alone.
TEST(AtomicFile, LinksAreFollowedOrReplaced)
{
    for (const AtomicFile::Links links : {AtomicFile::Links::Follow, AtomicFile::Links::Replace}) {
        const bool follow = links == AtomicFile::Links::Follow;
        SCOPED_TRACE(follow ? "follow" : "replace");
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("real.kvx"));
        const QString link = dir.filePath(QStringLiteral("link.kvx"));
        kvtest::writeFile(target, "target");
        ASSERT_EQ(::symlink("real.kvx", QFile::encodeName(link).constData()), 0);
        ASSERT_EQ(win::writeFileAtomically(link, "new", links), QString());
        EXPECT_EQ(QFileInfo(link).isSymLink(), follow);
        EXPECT_EQ(kvtest::readFile(target), follow ? "new" : "target");
        EXPECT_EQ(kvtest::readFile(link), "new");
        EXPECT_EQ(entries(dir).size(), 2);
    }
}

} // namespace
