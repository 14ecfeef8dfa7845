// A file of the destination: written beside its name and put in place only
// by commit; what stood at the name before is replaced, never followed.

#include "DistributionFixtures.h"
#include "TestSupport.h"

#include "distribution/DestinationFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace distribution;

namespace {

using distribution::DestinationFile;

// Hidden and System entries are asked for as well, because a leftover temporary file may begin
// with a dot and a plain listing would miss it. The tests compare the whole listing, so one stray
// file is enough to fail them.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

unsigned modeOf(const QString& path)
{
    struct stat info {};
    // lstat describes the name itself. With stat, a link still standing at the path would report
    // the mode of its target, and the link test could not tell the two apart.
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky:
    // 0100640 for a regular file becomes 0640.
    return unsigned(info.st_mode & 07777);
}

TEST(DestinationFile, CommitPutsTheFileInPlaceWithTheRightMode)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.kvx"));
    const struct {
        const char* name;
        int before; // mode of a regular file there before, -1 for none
        int asked; // setMode, -1 for none
        unsigned after;
    } rows[] = {
        {"a file that was there keeps its mode", 0640, -1, 0640},
        {"an asked mode wins", 0640, 0755, 0755},
        {"an asked mode for a new file", -1, 0700, 0700},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts without the file of the row before. Otherwise the third row, which needs
        // a new file, would find the one left with mode 0755.
        QFile::remove(path);
        if (row.before >= 0) {
            kvtest::writeFile(path, "before");
            // chmod sets the exact mode, whatever the umask gave the file when it was created.
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(row.before)), 0);
        }
        DestinationFile file(path);
        ASSERT_EQ(file.open(), QString());
        if (row.asked >= 0)
            file.setMode(unsigned(row.asked));
        file.file().write("after");
        // After the write but before commit, the name must still show the old content. For a new
        // file, readFile is expected to give an empty array.
        EXPECT_EQ(kvtest::readFile(path), row.before >= 0 ? QByteArray("before") : QByteArray());
        EXPECT_EQ(file.commit(), QString());
        EXPECT_EQ(kvtest::readFile(path), QByteArray("after"));
        // The first row never calls setMode, so its 0640 can only come from the file that was
        // replaced.
        EXPECT_EQ(modeOf(path), row.after);
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("a.kvx")});
    }
}

TEST(DestinationFile, WithoutCommitNothingChanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.kvx"));
    kvtest::writeFile(path, "before");
    {
        // The inner block ends the object's life before the checks, so they see what its
        // destructor leaves behind when commit was never called.
        DestinationFile file(path);
        ASSERT_EQ(file.open(), QString());
        file.file().write("half");
    }
    EXPECT_EQ(kvtest::readFile(path), QByteArray("before"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("a.kvx")});
}

// All three paths have to fail in open, which reports an error as a non-empty string, so a caller
// learns of it before writing any content.
TEST(DestinationFile, AFolderOrAReadOnlyFileIsRefused)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("folder"));
    const QString readOnly = dir.filePath(QStringLiteral("read-only"));
    QDir().mkpath(folder);
    kvtest::writeFile(readOnly, "kept");
    // Renaming over a file needs write permission on its folder and not on the file, so the
    // refusal of a read-only file has to come before the file is put in place.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    for (const QString& path : {folder, readOnly, dir.filePath(QStringLiteral("missing/a.kvx"))}) {
        SCOPED_TRACE(path.toStdString());
        DestinationFile file(path);
        EXPECT_FALSE(file.open().isEmpty());
    }
    EXPECT_EQ(kvtest::readFile(readOnly), QByteArray("kept"));
    // The listing also shows that open did not create the absent folder "missing" and left no
    // temporary file beside the two entries.
    EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("folder"), QStringLiteral("read-only")}));
}

TEST(DestinationFile, ALinkIsReplacedAndItsTargetLeftAlone)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside"));
    const QString link = dir.filePath(QStringLiteral("out.exe"));
    kvtest::writeFile(outside, "outside");
    // 0600 differs from the 0755 asked for below, so a mode change that followed the link would
    // show on the target.
    ASSERT_EQ(::chmod(QFile::encodeName(outside).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(outside, link));
    DestinationFile file(link);
    ASSERT_EQ(file.open(), QString());
    file.setMode(0755);
    file.file().write("player");
    ASSERT_EQ(file.commit(), QString());
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(kvtest::readFile(link), QByteArray("player"));
    EXPECT_EQ(modeOf(link), 0755u);
    // Content and mode of the target are checked apart, since either a write or a chmod could have
    // gone through the link.
    EXPECT_EQ(kvtest::readFile(outside), QByteArray("outside"));
    EXPECT_EQ(modeOf(outside), 0600u);
}

TEST(DestinationFile, AWriterKilledHalfWayLeavesNothingForLong)
{
    using Temporary = DestinationFile::Temporary;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("autorun.exe"));
    bool unnamedHere = false;
    {
        // Whether a temporary file without a name can be had here is found by trying. The probe
        // ends uncommitted, before the rounds below count the entries.
        DestinationFile probe(path);
        ASSERT_EQ(probe.open(), QString());
        unnamedHere = probe.unnamed();
    }
    for (const Temporary temporary : {Temporary::Unnamed, Temporary::Named}) {
        // Where the probe got no unnamed file, asking for Unnamed also gives a named one, so both
        // rounds then expect a leftover.
        const bool named = temporary == Temporary::Named || !unnamedHere;
        SCOPED_TRACE(named ? "named" : "unnamed");
        // The second round finds "after" from the first, so the old content is written again.
        kvtest::writeFile(path, "before");
        kvtest::killedWriter(path, temporary);
        EXPECT_EQ(kvtest::readFile(path), QByteArray("before"));
        // A named file stays until the next writer of that name.
        EXPECT_EQ(entries(dir.path()).size(), named ? 2 : 1);
        // Opening and committing the same name must clear the dead writer's file: a named round
        // goes from two entries back to one.
        DestinationFile next(path, temporary);
        ASSERT_EQ(next.open(), QString());
        next.file().write("after");
        ASSERT_EQ(next.commit(), QString());
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("autorun.exe")});
        EXPECT_EQ(kvtest::readFile(path), QByteArray("after"));
    }
}

TEST(DestinationFile, AWriterAtWorkKeepsItsFileAndOthersAreLeftAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.kvx"));
    // Files that only look like leftovers of this name, or of another.
    const QStringList others = {QStringLiteral(".a.kvx.bak"), QStringLiteral(".b.kvx.korvantis-1x")};
    for (const QString& other : others)
        kvtest::writeFile(dir.filePath(other), "keep");
    DestinationFile first(path, DestinationFile::Temporary::Named);
    ASSERT_EQ(first.open(), QString());
    first.file().write("first");
    // The second writer opens while the first is still at work. It must not take the first one's
    // temporary file for a leftover, or the first commit below would fail.
    DestinationFile second(path, DestinationFile::Temporary::Named);
    ASSERT_EQ(second.open(), QString());
    second.file().write("second");
    EXPECT_EQ(first.commit(), QString());
    EXPECT_EQ(kvtest::readFile(path), QByteArray("first"));
    // Both commits succeed and the later one wins, so the content goes from "first" to "second".
    EXPECT_EQ(second.commit(), QString());
    EXPECT_EQ(kvtest::readFile(path), QByteArray("second"));
    QStringList expected = others;
    expected << QStringLiteral("a.kvx");
    expected.sort();
    QStringList found = entries(dir.path());
    // Both lists are sorted the same way, so the comparison does not depend on the order in which
    // the folder is listed.
    found.sort();
    EXPECT_EQ(found, expected);
}

} // namespace
