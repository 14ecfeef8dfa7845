// The BMP reader over the BMP suite of ../shared/corpus: valid files load
// as Qt's reader sees them, broken files fail with the reader's code, and
// no file crashes the reader.

#include "RgbTestSupport.h"
#include "TestSupport.h"

#include "imaging/ImageLib.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <map>

using kvtest::Bytes;
using kvtest::takeBlock;

namespace {

// Valid files in the variants the reader does not take (run-length
// encoding, bit-field masks, 32 bits) and broken files, with the code each
// gives. A broken file that only damages fields the reader ignores loads.
const std::map<QString, std::int32_t> kExpectedCodes = {
    {"good/pal4rle.bmp", IMGERR_BMPCOMPRESSED},
    {"good/pal8rle.bmp", IMGERR_BMPCOMPRESSED},
    {"good/rgb16-565.bmp", IMGERR_BMPCOMPRESSED},
    {"good/rgb16-565pal.bmp", IMGERR_BMPCOMPRESSED},
    {"good/rgb16bfdef.bmp", IMGERR_BMPCOMPRESSED},
    {"good/rgb32bf.bmp", IMGERR_BMPCOMPRESSED},
    {"good/rgb32bfdef.bmp", IMGERR_BMPCOMPRESSED},
    {"good/rgb32.bmp", IMGERR_BADBMP},
    {"bad/badbitcount.bmp", IMGERR_BADBMP},
    {"bad/badbitssize.bmp", IMGERR_OK},
    {"bad/baddens1.bmp", IMGERR_OK},
    {"bad/baddens2.bmp", IMGERR_OK},
    {"bad/badfilesize.bmp", IMGERR_OK},
    {"bad/badplanes.bmp", IMGERR_OK},
    {"bad/badheadersize.bmp", IMGERR_BADBMP},
    {"bad/badpalettesize.bmp", IMGERR_READ},
    {"bad/badrle.bmp", IMGERR_BMPCOMPRESSED},
    {"bad/badrlebis.bmp", IMGERR_BMPCOMPRESSED},
    {"bad/badrleter.bmp", IMGERR_BMPCOMPRESSED},
    {"bad/badrle4.bmp", IMGERR_BMPCOMPRESSED},
    {"bad/badrle4bis.bmp", IMGERR_BMPCOMPRESSED},
    {"bad/badrle4ter.bmp", IMGERR_BMPCOMPRESSED},
    {"bad/badwidth.bmp", IMGERR_BADBMP},
    {"bad/pal8badindex.bmp", IMGERR_BADBMP},
    {"bad/reallybig.bmp", IMGERR_NOMEMORY},
    {"bad/rgb16-880.bmp", IMGERR_BMPCOMPRESSED},
    {"bad/rletopdown.bmp", IMGERR_BMPCOMPRESSED},
    {"bad/shortfile.bmp", IMGERR_READ},
};

// What one call of the reader leaves behind, gathered so that later calls cannot overwrite the
// code.
struct Loaded {
    std::int32_t code;
    std::uint32_t width, height;
    Bytes pixels;
};

// The code is a global that the next library call may change, so it is copied here. Starting from
// l{} leaves width and height 0 unless the reader sets them.
Loaded load(const QString& path)
{
    Loaded l{};
    l.pixels = takeBlock(ImgLoadBmp(path.toLocal8Bit().constData(), &l.width, &l.height));
    l.code = ImgLastError;
    return l;
}

// 5-bit channels widen differently in Qt (v << 3 | v >> 2); anything else is exact.
void expectLikeQt(const QString& path, const Loaded& l)
{
    // Qt may pad each RGB888 row, while the reader's rows are packed. That is why Qt's pixels are
    // fetched by scan line and the reader's by a computed index.
    const QImage q = QImage(path).convertToFormat(QImage::Format_RGB888);
    ASSERT_FALSE(q.isNull());
    ASSERT_EQ(l.width, std::uint32_t(q.width()));
    ASSERT_EQ(l.height, std::uint32_t(q.height()));
    // The reader widens a 5-bit v to v * 8 + 7. The gap to Qt is largest at v = 0, with 7 against
    // 0, and vanishes at v = 31, where both give 255.
    const int tolerance = path.contains(QLatin1String("rgb16")) ? 7 : 0;
    // Only the largest difference is kept, so a wrong file gives one failure and not one per byte.
    int worst = 0;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width() * 3; ++x)
            worst = std::max(worst, std::abs(int(q.constScanLine(y)[x]) - int(l.pixels[std::size_t(y) * l.width * 3 + x])));
    EXPECT_LE(worst, tolerance);
}

// The names keep their folder, as in "good/rgb32.bmp", because that is how kExpectedCodes is
// keyed. A folder that does not exist gives an empty list.
QStringList filesIn(const QString& root, const char* folder)
{
    QStringList names = QDir(root + QLatin1Char('/') + QLatin1String(folder)).entryList({"*.bmp"}, QDir::Files);
    for (QString& n : names)
        n = QLatin1String(folder) + QLatin1Char('/') + n;
    return names;
}

class BmpCorpusTest : public testing::Test {
protected:
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so the bodies can rely
    // on m_root naming the suite's folder.
    void SetUp() override
    {
        m_root = kvtest::corpusDir();
        if (m_root.isEmpty())
            GTEST_SKIP() << "no corpus folder";
        m_root += QLatin1String("/bmp");
    }
    QString m_root;
};

TEST_F(BmpCorpusTest, GoodFilesLoadAsQtSeesThem)
{
    for (const QString& name : filesIn(m_root, "good")) {
        SCOPED_TRACE(name.toStdString());
        const Loaded l = load(m_root + QLatin1Char('/') + name);
        const auto expected = kExpectedCodes.find(name);
        // A good file without an entry has to load.
        const std::int32_t code = expected == kExpectedCodes.end() ? IMGERR_OK : expected->second;
        EXPECT_EQ(l.code, code);
        // Both codes must be OK before pixels are compared: a file that is refused as expected has
        // none, and one that fails unexpectedly has been reported just above.
        if (code == IMGERR_OK && l.code == IMGERR_OK)
            expectLikeQt(m_root + QLatin1Char('/') + name, l);
    }
}

TEST_F(BmpCorpusTest, BadFilesFailWithTheReadersCode)
{
    for (const QString& name : filesIn(m_root, "bad")) {
        SCOPED_TRACE(name.toStdString());
        const Loaded l = load(m_root + QLatin1Char('/') + name);
        const auto expected = kExpectedCodes.find(name);
        // A listed file must give exactly its code, which may be IMGERR_OK. One without an entry
        // may fail with any code but must not load.
        if (expected != kExpectedCodes.end())
            EXPECT_EQ(l.code, expected->second);
        else
            EXPECT_NE(l.code, IMGERR_OK);
        // Holds in both directions: a failure hands out no pixels, and a damaged file that loads
        // does hand them out.
        EXPECT_EQ(l.pixels.empty(), l.code != IMGERR_OK);
    }
}

TEST_F(BmpCorpusTest, QuestionableFilesDoNotCrash)
{
    for (const QString& name : filesIn(m_root, "questionable")) {
        SCOPED_TRACE(name.toStdString());
        const Loaded l = load(m_root + QLatin1Char('/') + name);
        // No code is prescribed for these files. Whatever the reader decides, its answer has to be
        // consistent: a full picture of three bytes per pixel, or nothing.
        if (l.code == IMGERR_OK)
            EXPECT_EQ(l.pixels.size(), std::size_t(l.width) * l.height * 3);
        else
            EXPECT_TRUE(l.pixels.empty());
    }
}

} // namespace
