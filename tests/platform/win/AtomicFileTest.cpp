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

// Starts a writer of `path` in a child that is killed half-way.
void killWriter(const QString& path, AtomicFile::Temporary temporary)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile file(path, AtomicFile::Links::Follow, temporary);
        if (file.begin().isEmpty() && file.write("half of it") == 10)
            ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
}

// A process killed while it writes leaves the previous file and nothing else.
TEST(AtomicFile, AKilledWriterLeavesNothingBehind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.kvx"));
    kvtest::writeFile(path, "old");
    killWriter(path, AtomicFile::Temporary::Unnamed);
    EXPECT_EQ(kvtest::readFile(path), "old");
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("show.kvx")});
}

// Where the file system has no unnamed files the new file is a hidden one
// beside the name; it ends as the unnamed one does, modes and all.
TEST(AtomicFile, ANamedNewFileEndsAsAnUnnamedOne)
{
    using Temporary = AtomicFile::Temporary;
    const struct {
        const char* name;
        Temporary temporary;
        int before; // mode of a file there before, -1 for none
        int asked; // setMode, -1 for none
        unsigned after;
    } rows[] = {
        {"unnamed, a file's mode is kept", Temporary::Unnamed, 0640, -1, 0640},
        {"named, a file's mode is kept", Temporary::Named, 0640, -1, 0640},
        {"unnamed, a new program", Temporary::Unnamed, -1, 0755, 0755},
        {"named, a new program", Temporary::Named, -1, 0755, 0755},
        {"named, a program replaced", Temporary::Named, 0600, 0755, 0755},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("player.exe"));
        if (row.before >= 0) {
            kvtest::writeFile(path, "old");
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(row.before)), 0);
        }
        AtomicFile file(path, AtomicFile::Links::Replace, row.temporary);
        ASSERT_EQ(file.begin(), QString());
        if (row.asked >= 0)
            file.setMode(unsigned(row.asked));
        ASSERT_EQ(file.write("new"), 3);
        const QStringList during = entries(dir);
        if (row.temporary == Temporary::Named) {
            EXPECT_FALSE(file.unnamed());
            ASSERT_EQ(during.size(), row.before >= 0 ? 2 : 1);
            EXPECT_TRUE(during.front().startsWith(QStringLiteral(".player.exe.korvantis-")))
                << during.front().toStdString();
        }
        ASSERT_EQ(file.commit(), QString());
        EXPECT_EQ(kvtest::readFile(path), "new");
        EXPECT_EQ(statOf(path).st_mode & 07777, row.after);
        EXPECT_EQ(entries(dir), QStringList{QStringLiteral("player.exe")});
    }
}

// A dead writer's hidden file goes with the next named writer of the name,
// or when asked; a living writer's stays, as does anything that only looks
// like one.
TEST(AtomicFile, LeftoversOfDeadWritersAreRemovedAndOthersKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.kvx"));
    const QStringList others = {QStringLiteral(".show.kvx.bak"), QStringLiteral(".other.kvx.korvantis-1x"),
                                QStringLiteral("show.kvx.korvantis-2y")};
    for (const QString& other : others)
        kvtest::writeFile(dir.filePath(other), "keep");
    kvtest::writeFile(path, "old");
    QStringList kept = others;
    kept << QStringLiteral("show.kvx");
    kept.sort();

    killWriter(path, AtomicFile::Temporary::Named);
    EXPECT_EQ(entries(dir).size(), kept.size() + 1);
    EXPECT_EQ(kvtest::readFile(path), "old");
    win::removeAtomicLeftovers(path);
    EXPECT_EQ(entries(dir), kept);

    killWriter(path, AtomicFile::Temporary::Named);
    AtomicFile first(path, AtomicFile::Links::Follow, AtomicFile::Temporary::Named);
    ASSERT_EQ(first.begin(), QString());
    ASSERT_EQ(first.write("first"), 5);
    // The dead writer's file went; the living one's stays through another
    // writer and a clearing.
    EXPECT_EQ(entries(dir).size(), kept.size() + 1);
    AtomicFile second(path, AtomicFile::Links::Follow, AtomicFile::Temporary::Named);
    ASSERT_EQ(second.begin(), QString());
    ASSERT_EQ(second.write("second"), 6);
    win::removeAtomicLeftovers(path);
    EXPECT_EQ(entries(dir).size(), kept.size() + 2);
    ASSERT_EQ(first.commit(), QString());
    EXPECT_EQ(kvtest::readFile(path), "first");
    ASSERT_EQ(second.commit(), QString());
    EXPECT_EQ(kvtest::readFile(path), "second");
    EXPECT_EQ(entries(dir), kept);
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
