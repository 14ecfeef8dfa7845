// The disc-image reader opens only regular files: a cue sheet that is a
// FIFO, or one that names a FIFO or a device as its data file, is refused
// at once instead of blocking the program or reading without end.

#include "MediaTestSupport.h"
#include "TestSupport.h"

#include "platform/media/cd/CdDisc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(CdDisc, OnlyRegularFilesAreRead)
{
    kvmedia::CdImage image({{true, 4}});
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const auto cueNaming = [&dir](const char* stem, const QByteArray& dataFile) {
        const QString path = dir.filePath(QString::fromLatin1(stem) + QStringLiteral(".cue"));
        kvtest::writeFile(path, "FILE \"" + dataFile + "\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
        return path;
    };
    const struct {
        const char* name;
        QString cue;
        bool opens;
    } rows[] = {
        {"a disc image", image.cuePath(), true},
        {"a cue sheet that is a FIFO", QDir(dir.path()).filePath(QStringLiteral("sheet.cue")), false},
        {"a data file that is a FIFO", cueNaming("fifo", "fifo"), false},
        {"a data file that is a device", cueNaming("device", "/dev/zero"), false},
        {"a data file that is missing", cueNaming("missing", "missing.bin"), false},
    };
    ASSERT_EQ(::mkfifo(QFile::encodeName(rows[1].cue).constData(), 0600), 0);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<media::CdDisc> disc = media::CdDisc::open(row.cue);
        EXPECT_EQ(disc != nullptr, row.opens);
    }
}

} // namespace
