// The readers over real-world files made by other programs: valid files load
// with the picture Qt decodes (where Qt reads the format), damaged ones fail
// with the reader's code, and none crashes or hangs.

#include "ReaderTestSupport.h"
#include "TestSupport.h"

#include "imaging/GifReader.h"
#include "imaging/ImageLib.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace {

using kvtest::Bytes;

QStringList corpusFiles(const char* kind)
{
    const QString root = kvtest::corpusDir();
    if (root.isEmpty())
        return {};
    QDir dir(root + QLatin1Char('/') + QLatin1String(kind));
    QStringList files;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

#define SKIP_WITHOUT_CORPUS(files)                                   \
    if ((files).isEmpty())                                           \
        GTEST_SKIP() << "no real-world sample files next to the project"

using kvtest::loadWith;
using Loaded = kvtest::ReaderLoad;

// What a PNG file says about itself that decides how it is drawn here.
struct PngFacts {
    double gamma = 0;
    bool background = false;
    bool sixteenBits = false;
    bool transparency = false;
};

PngFacts pngFacts(const QByteArray& file)
{
    PngFacts facts;
    facts.sixteenBits = file.size() > 24 && file[24] == 16;
    bool beforeImage = true;
    for (qsizetype pos = 8; pos + 8 <= file.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(file.constData() + pos);
        const std::uint32_t length = std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        const QByteArray type = file.mid(pos + 4, 4);
        if (type == "gAMA" && length == 4 && pos + 12 <= file.size() && beforeImage)
            facts.gamma = (std::uint32_t(p[8]) << 24 | p[9] << 16 | p[10] << 8 | p[11]) / 100000.0;
        if (type == "PLTE" || type == "IDAT")
            beforeImage = false;
        facts.background = facts.background || type == "bKGD";
        facts.transparency = facts.transparency || type == "tRNS";
        if (type == "IEND" || length > 0x7FFFFFFF)
            break;
        pos += 12 + qsizetype(length);
    }
    return facts;
}

TEST(ReaderCorpus, PngSuiteMatchesQtExceptWhereGammaAndBackgroundDiffer)
{
    const QStringList files = corpusFiles("png");
    SKIP_WITHOUT_CORPUS(files);
    int compared = 0;
    for (const QString& path : files) {
        const QString name = QFileInfo(path).fileName();
        SCOPED_TRACE(name.toStdString());
        const Loaded got = loadWith(ImgLoadPng, path);
        if (name.startsWith(QLatin1Char('x'))) {
            EXPECT_EQ(got.code, IMGERR_PNG);
            EXPECT_TRUE(got.pixels.empty());
            continue;
        }
        ASSERT_EQ(got.code, IMGERR_OK);
        const QImage reference = QImage(path).convertToFormat(QImage::Format_RGBA8888);
        ASSERT_FALSE(reference.isNull());
        ASSERT_EQ(got.width, std::uint32_t(reference.width()));
        ASSERT_EQ(got.height, std::uint32_t(reference.height()));

        // A real gAMA chunk is corrected for the screen gamma 2.9, unless the
        // correction is within 5% of none; alpha is composed over black or
        // the file's background (whose composition is left to libpng here).
        const PngFacts facts = pngFacts(kvtest::readFile(path));
        // Qt keeps 16-bit pixels of a tRNS colour opaque; libpng makes them
        // transparent.
        if (facts.sixteenBits && facts.transparency)
            continue;
        const double product = facts.gamma * 2.9;
        const bool corrected = facts.gamma > 0 && std::abs(product - 1) >= 0.05;
        const int tolerance = (facts.sixteenBits ? 1 : 0) + (corrected ? 2 : 0);
        for (int y = 0; y < reference.height(); ++y) {
            const std::uint8_t* ref = reference.constScanLine(y);
            const std::uint8_t* row = got.pixels.data() + std::size_t(y) * got.width * 3;
            for (int x = 0; x < reference.width(); ++x) {
                const int alpha = ref[x * 4 + 3];
                if (alpha != 255 && (corrected || facts.background))
                    continue;
                for (int c = 0; c < 3; ++c) {
                    double v = ref[x * 4 + c] * alpha / 255.0;
                    if (corrected)
                        v = 255 * std::pow(v / 255, 1 / product);
                    ASSERT_NEAR(row[x * 3 + c], v, tolerance + 0.5 + (alpha != 255)) << x << "," << y;
                }
            }
        }
        ++compared;
    }
    EXPECT_GT(compared, 100);
}

TEST(ReaderCorpus, GifFirstImagesMatchQt)
{
    const QStringList files = corpusFiles("gif");
    SKIP_WITHOUT_CORPUS(files);
    // Files the reader refuses on purpose: a minimum code size no table can
    // hold, and an image without width.
    const std::set<QString> refused = {QStringLiteral("decompression_bomb.gif"), QStringLiteral("zero_width.gif")};
    int compared = 0;
    for (const QString& path : files) {
        const QString name = QFileInfo(path).fileName();
        SCOPED_TRACE(name.toStdString());
        CGifReader reader;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        const std::string native = path.toStdString();
        const std::vector<std::uint8_t> pixels = reader.GIFRead(native.c_str(), &width, &height);
        if (refused.count(name)) {
            EXPECT_TRUE(pixels.empty());
            continue;
        }
        ASSERT_FALSE(pixels.empty()) << reader.GetErrorText();
        // Qt draws the first frame on the logical screen; compare where the
        // two agree in size, on the pixels Qt shows opaque.
        const QImage reference = QImage(path).convertToFormat(QImage::Format_RGBA8888);
        if (reference.width() != int(width) || reference.height() != int(height))
            continue;
        for (int y = 0; y < reference.height(); ++y) {
            const std::uint8_t* ref = reference.constScanLine(y);
            const std::uint8_t* row = pixels.data() + std::size_t(y) * width * 3;
            for (int x = 0; x < reference.width(); ++x) {
                if (ref[x * 4 + 3] != 255)
                    continue;
                ASSERT_EQ(std::memcmp(row + x * 3, ref + x * 4, 3), 0) << x << "," << y;
            }
        }
        ++compared;
    }
    EXPECT_GT(compared, 20);
}

TEST(ReaderCorpus, PcxFilesLoadOrFailWithTheirCode)
{
    const QStringList files = corpusFiles("pcx");
    SKIP_WITHOUT_CORPUS(files);
    // Damaged: bytes per line shorter than a row, and a fuzzer's find.
    const std::set<QString> damaged = {QStringLiteral("01r_00.pcx"), QStringLiteral("ossfuzz-4836216264589312.pcx")};
    for (const QString& path : files) {
        const QString name = QFileInfo(path).fileName();
        SCOPED_TRACE(name.toStdString());
        const Loaded got = loadWith(ImgLoadPcx, path);
        EXPECT_EQ(got.code, damaged.count(name) ? IMGERR_PCX : IMGERR_OK);
        EXPECT_EQ(got.pixels.size(), std::size_t(got.width) * got.height * 3);
    }
}

TEST(ReaderCorpus, TiffFilesLoadUnlessTheirSchemeOrLayoutIsNotRead)
{
    const QStringList files = corpusFiles("tiff");
    SKIP_WITHOUT_CORPUS(files);
    int loaded = 0;
    for (const QString& path : files) {
        const QString name = QFileInfo(path).fileName();
        SCOPED_TRACE(name.toStdString());
        const Loaded got = loadWith(ImgLoadTiff, path);
        if (name.startsWith(QLatin1String("crash-")) || name.contains(QLatin1String("lzw")) ||
            name.contains(QLatin1String("g4")) || name.contains(QLatin1String("segfault")))
            EXPECT_NE(got.code, IMGERR_OK);
        else
            EXPECT_TRUE(got.code == IMGERR_OK || got.code == IMGERR_TIFF) << got.code;
        EXPECT_EQ(got.pixels.size(), std::size_t(got.width) * got.height * 3);
        loaded += got.code == IMGERR_OK;
    }
    EXPECT_GT(loaded, 30);
}

} // namespace
