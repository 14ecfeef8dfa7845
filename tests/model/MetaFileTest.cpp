/*
 * Checks that a Windows metafile survives being read, stored, loaded, copied and drawn, and that
 * bad input is refused without leaving a picture behind. Most tests build a small metafile in
 * memory, feed it through readBytes and then look either at the record that store returns or at
 * the pixels that draw returns. The stored record is the common yardstick: 22 header bytes, two
 * zero bytes, a four-byte count and then that many bytes of enhanced metafile. The later tests go
 * through real files in a temporary directory and compare the messages collected by a
 * UiRecorderScope, which has to exist before the load that reports.
 */
#include "TestSupport.h"
#include "platform/metafile/WmfTestBytes.h"

#include "core/Archive.h"
#include "model/GraphicObject.h"
#include "model/MetaFile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/metafile/EmfReader.h"
#include "platform/win/Exceptions.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace model;

namespace {

using kvtest::WmfBytes;

// The bytes come by value because QBuffer wants a pointer to an array it may modify; the copy
// lives until Read returns. The result is Read's own: 1 when a picture was taken, 0 when the input
// was refused.
int readBytes(CMetaFile& mf, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return mf.Read(buffer);
}

// Serialize serves both directions and the archive decides which, so the metafile cannot be const
// even when it is only stored.
QByteArray store(CMetaFile& mf)
{
    return core::storedBytes([&mf](core::Archive& ar) { mf.Serialize(ar); });
}

// An archive made from bytes makes Serialize load. Its exceptions pass straight through, which the
// byte count test relies on.
void load(CMetaFile& mf, const QByteArray& bytes)
{
    core::Archive ar(bytes);
    mf.Serialize(ar);
}

QImage draw(const CMetaFile& mf, const win::Rect& rect)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    auto dc = gdi::DeviceContext::createOnImage(image);
    mf.Draw(dc.get(), rect);
    return image;
}

// The direct comparison works because pixel() reports full alpha for an RGB32 image and qRgb sets
// full alpha too.
bool redAt(const QImage& img, int x, int y) { return img.pixel(x, y) == qRgb(255, 0, 0); }

// The 22-byte placeable header comes first and the metafile proper starts at byte 22. Tests cut
// the array at these offsets, so a change of layout here breaks them.
const QByteArray kPlaceable = WmfBytes::redQuadrant().placeable(0, 0, 100, 100, 96);

TEST(MetaFile, PlaceableFileIsStoredWithItsHeaderAndAWellFormedEnhancedMetafile)
{
    CMetaFile mf;
    ASSERT_EQ(readBytes(mf, kPlaceable), 1);
    ASSERT_TRUE(mf.HasPicture());
    const QByteArray record = store(mf);
    // Must stay an ASSERT: the reads at 24 and 28 below need those bytes to exist. More than 28
    // also means that the picture part is not empty.
    ASSERT_GT(record.size(), 28);
    EXPECT_EQ(record.left(22), kPlaceable.left(22)) << "box, units and checksum unchanged";
    EXPECT_EQ(record.mid(22, 2), QByteArray(2, '\0'));
    std::uint32_t count = 0;
    // The count sits at offset 24 in little-endian order, as the hex strings in the load test
    // show: 08000000 is 8.
    std::memcpy(&count, record.constData() + 24, 4);
    EXPECT_EQ(qsizetype(count), record.size() - 28);
    const auto* emf = reinterpret_cast<const std::uint8_t*>(record.constData() + 28);
    EXPECT_TRUE(gdi::isWellFormedEmf(emf, count));
}

TEST(MetaFile, DrawsIntoTheRectangleAndFlipsMirrorIt)
{
    CMetaFile placeable, plain;
    ASSERT_EQ(readBytes(placeable, kPlaceable), 1);
    ASSERT_EQ(readBytes(plain, WmfBytes::redQuadrant().plain()), 1);
    // Without a placeable header there is nothing to keep, so the 22 header bytes and the two
    // after them are stored as zeros.
    EXPECT_EQ(store(plain).left(24), QByteArray(24, '\0'));
    struct Row {
        const char* name;
        win::Rect rect;
        QPoint red;
    };
    // The object's variants: 1 swaps top and bottom, 2 left and right, 3 both.
    const Row rows[] = {
        {"variant 0", {0, 0, 100, 100}, {75, 25}},
        {"variant 1", {0, 100, 100, 0}, {75, 75}},
        {"variant 2", {100, 0, 0, 100}, {25, 25}},
        {"variant 3", {100, 100, 0, 0}, {25, 75}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QImage img = draw(placeable, row.rect);
        // The four points are the centres of the quadrants, well away from any edge, and exactly
        // one may be red. For variant 1 the rectangle runs from top 100 to bottom 0, so the red at
        // 75, 25 lands at 75, 75.
        for (QPoint p : {QPoint(25, 25), QPoint(75, 25), QPoint(25, 75), QPoint(75, 75)})
            EXPECT_EQ(redAt(img, p.x(), p.y()), p == row.red);
        EXPECT_EQ(img, draw(plain, row.rect)) << "a plain metafile draws the same pixels";
    }
    // With no picture the rectangle must not matter: anything scaled to fit would differ between
    // 100 x 100 and 1 x 1.
    CMetaFile empty;
    EXPECT_EQ(draw(empty, {0, 0, 100, 100}), draw(empty, {0, 0, 1, 1}));
}

TEST(MetaFile, RefusesWhatIsNotAWindowsMetafile)
{
    const QByteArray plain = WmfBytes::redQuadrant().plain();
    QByteArray wrongType = plain;
    wrongType[0] = 3;
    QByteArray tooLong = plain;
    // Bytes 6 to 9 hold the file size in 16-bit words, low byte first. FF 7F makes the low half
    // 32767 words, or 65534 bytes.
    tooLong[6] = char(0xFF);  // the size field claims more words than the file holds
    tooLong[7] = char(0x7F);
    QByteArray tooShort = plain;
    // Four words are 8 bytes, while the metafile header alone takes 18.
    tooShort[6] = 4;  // fewer bytes than its own header
    tooShort[7] = 0;
    tooShort[8] = 0;
    tooShort[9] = 0;
    struct Row {
        const char* name;
        QByteArray bytes;
    };
    // The cuts follow the layout. Thirty bytes of the placeable file are its 22-byte header and 8
    // of the 18 that the metafile header needs. Dropping the last 6 bytes removes the closing
    // record, which is three words long.
    const Row rows[] = {
        {"empty", QByteArray()},
        {"three bytes", plain.left(3)},
        {"placeable key only", kPlaceable.left(10)},
        {"placeable without metafile", kPlaceable.left(30)},
        {"metafile header cut", plain.left(12)},
        {"type 3", wrongType},
        {"placeable, type 3", kPlaceable.left(22) + wrongType},
        {"size beyond the file, records without their end", tooLong.chopped(6)},
        {"size below the header", tooShort},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMetaFile mf;
        EXPECT_EQ(readBytes(mf, row.bytes), 0);
        EXPECT_FALSE(mf.HasPicture());
    }
    // Writers that overstate the size are met when the records end within
    // the file.
    CMetaFile overstated;
    // Same size field as in the refused row above, but here the closing record is present, and
    // that decides.
    EXPECT_EQ(readBytes(overstated, tooLong), 1);
    QByteArray onDisk = plain;
    onDisk[0] = 2;
    CMetaFile mf;
    EXPECT_EQ(readBytes(mf, onDisk), 1) << "type 2 is a metafile on disk";
}

TEST(MetaFile, SaveLoadSaveKeepsTheBytes)
{
    CMetaFile mf;
    ASSERT_EQ(readBytes(mf, kPlaceable), 1);
    const QByteArray first = store(mf);
    CMetaFile loaded;
    load(loaded, first);
    ASSERT_TRUE(loaded.HasPicture());
    // Comparing whole records covers the header, the count and the picture in one go, so nothing
    // may be recomputed differently after a load.
    EXPECT_EQ(store(loaded), first);

    CMetaFile none;
    // No picture is stored as 24 zero bytes and a count of zero, and that record loads back as no
    // picture.
    EXPECT_EQ(store(none), QByteArray(28, '\0'));
    CMetaFile loadedNone;
    load(loadedNone, QByteArray(28, '\0'));
    EXPECT_FALSE(loadedNone.HasPicture());
}

TEST(MetaFile, LoadChecksTheByteCountBeforeAllocating)
{
    QByteArray huge(24, '\0');
    // The count is 0x7FFFFFFF, about 2 GB, with only 16 bytes behind it. It has to be compared
    // with what the archive still holds before any buffer of that size is requested.
    huge += QByteArray::fromHex("ffffff7f") + QByteArray(16, 'x');
    CMetaFile mf;
    EXPECT_THROW(load(mf, huge), win::ArchiveException);
    EXPECT_FALSE(mf.HasPicture());

    // Bytes that are not an enhanced metafile: read past, no picture.
    QByteArray junk(24, '\0');
    junk += QByteArray::fromHex("08000000") + QByteArray(8, 'x') + QByteArray("tail");
    core::Archive ar(junk);
    CMetaFile notEmf;
    notEmf.Serialize(ar);
    EXPECT_FALSE(notEmf.HasPicture());
    // Exactly the 8 counted bytes are consumed, leaving the 4 of "tail". Data that follows the
    // metafile in an archive is therefore still read from the right place.
    EXPECT_EQ(ar.bytesLeft(), 4u);
}

TEST(MetaFile, CopyMakesAnIndependentPictureAndKeepsOwnWhenSourceHasNone)
{
    CMetaFile source;
    ASSERT_EQ(readBytes(source, kPlaceable), 1);
    CMetaFile copy;
    copy.CopyFrom(source);
    ASSERT_TRUE(copy.HasPicture());
    // Two different handles, so that each object can release its own; the reset of the source
    // below must not touch the copy.
    EXPECT_NE(copy.m_hEnhMetaFile.get(), source.m_hEnhMetaFile.get());
    EXPECT_EQ(store(copy), store(source));
    source.m_hEnhMetaFile.reset();
    EXPECT_TRUE(copy.HasPicture());

    CMetaFile keeps;
    ASSERT_EQ(readBytes(keeps, WmfBytes::redQuadrant().plain()), 1);
    const QByteArray before = store(keeps).mid(24);
    // The source now has a header but no picture. The copy takes the header, while the count and
    // picture from byte 24 on stay as they were.
    keeps.CopyFrom(source);
    EXPECT_EQ(store(keeps).left(22), kPlaceable.left(22)) << "the header is always copied";
    EXPECT_EQ(store(keeps).mid(24), before);
}

TEST(MetaFile, LoadFileReportsAFileThatCannotBeOpened)
{
    kvtest::UiRecorderScope scope;
    QTemporaryDir dir;
    CMetaFile mf;
    EXPECT_EQ(mf.LoadFile(dir.filePath("missing.wmf")), 0);
    ASSERT_EQ(scope.ui().messages.size(), 1u);
    EXPECT_TRUE(scope.ui().messages[0].text.contains("missing.wmf"));

    const QString path = dir.filePath("quadrant.wmf");
    kvtest::writeFile(path, kPlaceable);
    EXPECT_EQ(mf.LoadFile(path), 1);
    // Still one message, the one from the missing file: a successful load adds none.
    EXPECT_EQ(scope.ui().messages.size(), 1u);

    // A FIFO is refused with the file message, not waited on.
    const QString fifo = dir.filePath("pipe.wmf");
    // Opening a pipe for reading normally blocks until somebody writes to it. Nobody does here, so
    // a loader that opened it first would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(mf.LoadFile(fifo), 0);
    ASSERT_EQ(scope.ui().messages.size(), 2u);
    EXPECT_TRUE(scope.ui().messages[1].text.contains("Not a regular file"));
}

TEST(MetaFile, RefusedFilesReachTheUserAsTheLoadMessage)
{
    kvtest::UiRecorderScope scope;
    QTemporaryDir dir;
    QByteArray wrongType = WmfBytes::redQuadrant().plain();
    wrongType[0] = 3;
    // An enhanced metafile's header record: type 1, then " EMF" 40 bytes in.
    QByteArray emf(88, '\0');
    emf[0] = 1;
    emf[4] = 88;
    emf.replace(40, 4, " EMF");
    struct Row {
        const char* name;
        QByteArray bytes;
        bool loads;
        const char* reason;
    };
    const Row rows[] = {
        {"placeable", kPlaceable, true, ""},
        {"plain", WmfBytes::redQuadrant().plain(), true, ""},
        {"type 3", wrongType, false, "It is not a Windows metafile."},
        {"cut inside its header", kPlaceable.left(30), false, "The file ends inside its header."},
        {"empty", QByteArray(), false, "The file ends inside its header."},
        {"records cut short", WmfBytes::redQuadrant().plain().chopped(6), false, "Its records are damaged."},
        {"enhanced", emf, false, "It is an enhanced metafile (EMF); only Windows metafiles (WMF) are read."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = dir.filePath(QString::fromLatin1(row.name) + ".wmf");
        kvtest::writeFile(path, row.bytes);
        scope.ui().messages.clear();
        // LoadMetafile takes no path; the one queued here is what it goes on to load and to name
        // in its message.
        scope.ui().files.push_back(path);
        CGraphicObject object;
        object.m_pMetaFile = std::make_unique<CMetaFile>();
        // The object starts with a good picture, so a failed load is seen to remove it and not
        // merely to leave an empty pointer empty.
        ASSERT_EQ(readBytes(*object.m_pMetaFile, kPlaceable), 1);
        EXPECT_EQ(object.LoadMetafile(), row.loads ? 1 : 0);
        EXPECT_EQ(object.m_pMetaFile != nullptr, row.loads) << "a failed load leaves no picture";
        if (row.loads) {
            EXPECT_TRUE(scope.ui().messages.empty());
        } else {
            // One message: its text, then the file and the reason.
            ASSERT_EQ(scope.ui().messages.size(), 1u);
            EXPECT_EQ(scope.ui().messages[0].text,
                      QStringLiteral("Error loading WMF file\n") + path + QLatin1Char('\n') + row.reason);
        }
    }
    // A file that cannot be opened gives the same one message, with the
    // system's reason.
    scope.ui().messages.clear();
    const QString missing = dir.filePath("missing.wmf");
    scope.ui().files.push_back(missing);
    CGraphicObject object;
    EXPECT_EQ(object.LoadMetafile(), 0);
    ASSERT_EQ(scope.ui().messages.size(), 1u);
    // Only the start is compared, because the wording of the system's reason varies.
    EXPECT_TRUE(scope.ui().messages[0].text.startsWith(QStringLiteral("Error loading WMF file\n") + missing + '\n'));
}

TEST(MetaFile, CorpusFilesLoad)
{
    const QString dir = kvtest::corpusDir();
    // Skipping keeps a run without the corpus from being counted as a pass.
    if (dir.isEmpty())
        GTEST_SKIP() << "no corpus";
    for (const QString& name : QDir(dir + "/wmf").entryList({"*.wmf"}, QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        // Every one loads, those whose size field claims more than the
        // file holds too: their records end within it.
        CMetaFile mf;
        EXPECT_EQ(mf.LoadFile(dir + "/wmf/" + name), 1);
    }
}

} // namespace
