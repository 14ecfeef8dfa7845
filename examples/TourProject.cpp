/*
 * Builds a small three-page project in memory through the document model and saves it with its
 * click sound into one folder. The media come from byte writers that append little-endian words:
 * one set of records becomes a metafile, another run of samples a WAV file, while the landscape is
 * plain pixel data. Small helpers then create each object, give it a fixed font and label, and
 * hand back a reference for further settings. writeTour() drives it all: it sets the page size
 * first, fills the pages in order, and writes files only once the whole document stands.
 */
#include "TourProject.h"

#include "core/FileVersion.h"
#include "model/BrimletDoc.h"
#include "model/GraphicObject.h"
#include "model/MetaFile.h"
#include "model/ObjectKinds.h"
#include "model/Page.h"

#include <QBuffer>
#include <QDir>
#include <QSaveFile>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace model;

namespace examples {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, whatever the machine's byte order: 0x0324 becomes 24 03. Only the low 16 bits of
// v are kept, so negative values come out in two's complement.
void put16(Bytes& b, int v)
{
    b.push_back(std::uint8_t(v & 0xFF));
    b.push_back(std::uint8_t((v >> 8) & 0xFF));
}

// Low word first, so with put16() all four bytes are little-endian: 0x9AC6CDD7 becomes D7 CD C6
// 9A.
void put32(Bytes& b, std::uint32_t v)
{
    put16(b, int(v & 0xFFFF));
    put16(b, int(v >> 16));
}

// A Windows metafile, records as the metafile format lays them out: size in
// words, function, parameters (rectangles bottom, right, top, left).
class Wmf {
public:
    Wmf& record(int function, std::initializer_list<int> words)
    {
        // A record's size counts itself: two words of size and one of function make the 3. A
        // record with one parameter therefore states 4.
        put32(m_records, std::uint32_t(3 + words.size()));
        put16(m_records, function);
        for (int w : words)
            put16(m_records, w);
        m_maxRecord = std::max<std::uint32_t>(m_maxRecord, std::uint32_t(3 + words.size()));
        return *this;
    }
    // The colour is split into low and high word: RGB(0xC8, 0x3A, 0x2F) is 0x002F3AC8 and goes out
    // as 0x3AC8, 0x002F. The new object is selected at once, so the next shape uses it.
    Wmf& brush(COLORREF c) { return record(0x02FC, {0, int(c & 0xFFFF), int(c >> 16), 0}).select(); }
    Wmf& pen(COLORREF c, int width) { return record(0x02FA, {0, width, 0, int(c & 0xFFFF), int(c >> 16)}).select(); }
    // Objects are numbered from 0 in the order they are created, and none is deleted here. The
    // index is right only if every creating record is followed by exactly one select().
    Wmf& select() { record(0x012D, {m_objects}); ++m_objects; return *this; }
    // Takes x, y pairs behind a point count, unlike the y-first order of the other records. Four
    // points give 1 + 8 parameter words and a record size of 12. The words are gathered at run
    // time, which record() with its initializer list cannot take, so size and maximum are kept up
    // here too.
    Wmf& polygon(std::initializer_list<int> xy)
    {
        std::vector<int> words{int(xy.size() / 2)};
        words.insert(words.end(), xy.begin(), xy.end());
        put32(m_records, std::uint32_t(3 + words.size()));
        put16(m_records, 0x0324);
        for (int w : words)
            put16(m_records, w);
        m_maxRecord = std::max<std::uint32_t>(m_maxRecord, std::uint32_t(3 + words.size()));
        return *this;
    }

    // Placeable header with the picture's bounds, then the metafile.
    QByteArray bytes(int width, int height) const
    {
        Bytes out;
        Bytes placeable;
        put32(placeable, 0x9AC6CDD7u);
        put16(placeable, 0);
        for (int v : {0, 0, width, height})
            put16(placeable, v);
        put16(placeable, 96);
        put32(placeable, 0);
        // The checksum is the XOR of the ten 16-bit words before it, so it has to be computed
        // after all the other header fields are in place.
        int checksum = 0;
        for (std::size_t i = 0; i < placeable.size(); i += 2)
            checksum ^= placeable[i] | (placeable[i + 1] << 8);
        put16(placeable, checksum);
        out = placeable;
        // The length in words covers the 18-byte metafile header, the records and the 6-byte end
        // record, but not the placeable header in front.
        const std::uint32_t words = std::uint32_t((18 + m_records.size() + 6) / 2);
        put16(out, 1);
        put16(out, 9);
        put16(out, 0x0300);
        put32(out, words);
        put16(out, m_objects);
        put32(out, m_maxRecord);
        put16(out, 0);
        out.insert(out.end(), m_records.begin(), m_records.end());
        // The end record: three words long, function 0, no parameters. Readers stop here.
        put32(out, 3);
        put16(out, 0);
        return QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(out.size()));
    }

private:
    Bytes m_records;
    // Both the index of the next object and, in bytes(), the object count of the header; the
    // compass ends with 5, one pen and four brushes.
    int m_objects = 0;
    // Starts at 3 because the end record, which does not pass through record(), is that long.
    std::uint32_t m_maxRecord = 3;
};

// A compass rose: the metafile picture of the tour's second page.
QByteArray compassMetafile()
{
    Wmf wmf;
    wmf.record(0x020B, {0, 0}).record(0x020C, {100, 100});
    wmf.pen(RGB(0x20, 0x30, 0x50), 2).brush(RGB(0xF4, 0xE8, 0xC8));
    wmf.record(0x0418, {96, 96, 4, 4});
    wmf.brush(RGB(0xC8, 0x3A, 0x2F));
    // Later shapes cover earlier ones, so the order of the calls is the stacking order: this
    // needle lies under the blue one, and the white centre comes last.
    wmf.polygon({50, 8, 60, 50, 50, 92, 40, 50});
    wmf.brush(RGB(0x2F, 0x6F, 0xC8));
    wmf.polygon({8, 50, 50, 40, 92, 50, 50, 60});
    wmf.brush(RGB(0xFF, 0xFF, 0xFF));
    wmf.record(0x0418, {56, 56, 44, 44});
    return wmf.bytes(100, 100);
}

// A landscape at dusk: sky gradient, sun and two hills; R, G, B per pixel.
std::vector<std::uint8_t> landscape(int width, int height)
{
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Multiplying before dividing keeps the integer gradient smooth: at height 200, red
            // runs from 40 in the top row to 219 in the last.
            int r = 40 + 180 * y / height;
            int g = 90 + 100 * y / height;
            int b = 200 - 40 * y / height;
            const int dx = x - width * 2 / 3;
            const int dy = y - height / 3;
            // For 320 x 200 the sun is centred at 213, 66 with a radius of 33.
            if (dx * dx + dy * dy < (height / 6) * (height / 6)) {
                r = 255;
                g = 214;
                b = 90;
            }
            // y grows downwards, so subtracting the sine raises the crest. The tests below run
            // from back to front, and the nearer hill overwrites the farther one where they cross.
            const int hill1 = height * 3 / 4 - int(18 * std::sin(x * 0.045));
            const int hill2 = height * 7 / 8 - int(10 * std::sin(x * 0.08 + 1));
            if (y > hill1) {
                r = 60;
                g = 140;
                b = 70;
            }
            if (y > hill2) {
                r = 40;
                g = 100;
                b = 50;
            }
            std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
            p[0] = std::uint8_t(r);
            p[1] = std::uint8_t(g);
            p[2] = std::uint8_t(b);
        }
    return pixels;
}

// A short two-note chime, 22050 Hz, 16-bit mono PCM.
QByteArray chimeWave()
{
    constexpr int rate = 22050;
    // A quarter of a second: 22050 / 4 gives 5512 samples, so the pitch changes at sample 2756.
    constexpr int samples = rate / 4;
    Bytes data;
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        const double freq = i < samples / 2 ? 880.0 : 1318.5;
        const double envelope = std::exp(-6.0 * t);
        // The peak of 9000 stays well inside the signed 16-bit range; the mask leaves negative
        // samples in two's complement, -1 as 0xFFFF.
        put16(data, int(std::lround(9000.0 * envelope * std::sin(2 * M_PI * freq * t))) & 0xFFFF);
    }
    Bytes out;
    for (char c : {'R', 'I', 'F', 'F'})
        out.push_back(std::uint8_t(c));
    // The size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data chunk's header make the 36. With 11024 bytes of samples it is 11060.
    put32(out, std::uint32_t(36 + data.size()));
    for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '})
        out.push_back(std::uint8_t(c));
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, rate);
    // Bytes per second: one channel of two bytes per sample.
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    for (char c : {'d', 'a', 't', 'a'})
        out.push_back(std::uint8_t(c));
    put32(out, std::uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(out.size()));
}

// A new object takes the last font chosen in the editor, from the profile of
// whoever writes the tour: the tour's own is the font of an empty profile,
// so the files are the same on every machine.
CGraphicObject& named(CGraphicObject* object, const char* label)
{
    LOGFONT& font = object->m_logFont;
    font.lfHeight = 20;
    font.lfWidth = 0;
    font.lfEscapement = 0;
    font.lfOrientation = 0;
    font.lfWeight = 400;
    font.lfItalic = 0;
    object->SetFaceName("Arial");
    // Renamed by the author once it was made.
    object->m_strLabel = label;
    return *object;
}

// Made as the editor's creators make each kind; the author then sets what
// the property dialogs offer.
CGraphicObject& text(CPage& page, const char* label, int x, int y, const char* words, int height, COLORREF colour)
{
    CGraphicObject& o = named(page.AddText(x, y), label);
    o.m_strText = words;
    // Must follow named(), which resets height and weight. A negative lfHeight asks for the
    // character height instead of the cell height.
    o.m_logFont.lfHeight = -height;
    o.m_logFont.lfWeight = 700;
    o.m_crColour[0] = colour;
    return o;
}

CGraphicObject& textButton(CPage& page, const char* label, win::Rect rect, const char* caption, int command)
{
    CGraphicObject& o = named(page.AddTextButton(rect.left, rect.top, caption), label);
    // Sized with the tracker.
    o.m_rect = rect;
    o.m_nCommand = command;
    o.m_strClickSound = kTourSound;
    return o;
}

// The picture and metafile creators load from a file the author picks; the
// tour hands them what it drew, then numbers and places them as they do.
CGraphicObject& loaded(CPage& page, int kind, const char* label, win::Rect rect)
{
    // The page owns the object, and the returned reference stays valid as the list grows because
    // only the pointer moves. The caller still has to supply the picture or metafile.
    auto object = std::make_unique<CGraphicObject>();
    object->m_nKind = kind;
    object->m_rect = rect;
    // The number of the default label it was given.
    ++page.m_nObjectCounter;
    page.m_pObjects.push_back(std::move(object));
    return named(page.m_pObjects.back().get(), label);
}

// The new project's first page for the first call, a new page after it.
CPage& newPage(CBrimletDoc& doc, const char* name, COLORREF background)
{
    CPageManager& pages = doc.m_pageManager;
    // The starting page is reused only while it is empty, so a page needs an object before the
    // next call, or that call returns the same page again.
    CPage* page = pages.m_pPages.size() == 1 && pages.m_pPages.front()->m_pObjects.empty()
                      ? pages.m_pPages.front().get()
                      : pages.NewPage();
    page->m_strName = name;
    page->m_crBackground = background;
    page->m_nPageWidth = pages.m_nPageWidth;
    page->m_nPageHeight = pages.m_nPageHeight;
    return *page;
}

bool saveBytes(const QString& path, const QByteArray& bytes)
{
    // QSaveFile replaces the target only on commit(); after a failed or short write, an existing
    // file stays as it was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

bool writeTour(const QString& folder)
{
    CBrimletDoc doc;
    doc.m_nWidth = 640;
    doc.m_nHeight = 400;
    // Set before the first newPage(), which copies these sizes into each page.
    doc.m_pageManager.m_nPageWidth = 640;
    doc.m_pageManager.m_nPageHeight = 400;
    doc.m_strTitle = "Korvantis Tour";

    CPage& welcome = newPage(doc, "Welcome", RGB(0xF6, 0xF1, 0xE4));
    text(welcome, "Title", 40, 30, "Welcome to the Korvantis tour", 30, RGB(0x24, 0x3A, 0x6A));
    text(welcome, "Intro", 40, 100, "Three pages: click the buttons to move on.", 16, RGB(0x40, 0x40, 0x40));
    loaded(welcome, KIND_BITMAP, "Landscape", {40, 150, 360, 350}).SetImage(0, 320, 200, landscape(320, 200));
    textButton(welcome, "Next", {480, 330, 600, 370}, "Next >", CMD_NEXTPAGE);

    CPage& compass = newPage(doc, "Compass", RGB(0xE8, 0xF0, 0xF8));
    text(compass, "Heading", 40, 30, "A metafile picture", 28, RGB(0x24, 0x3A, 0x6A));
    CGraphicObject& rose = loaded(compass, KIND_METAFILE, "Rose", {60, 110, 300, 350});
    rose.m_pMetaFile = std::make_unique<CMetaFile>();
    QByteArray wmf = compassMetafile();
    QBuffer buffer(&wmf);
    buffer.open(QIODevice::ReadOnly);
    // Nothing has been written to disk yet, so a failure here leaves the folder untouched.
    if (!rose.m_pMetaFile->Read(buffer))
        return false;
    text(compass, "Hint", 340, 180, "Click the rose to go\r\nback to the start.", 16, RGB(0x40, 0x40, 0x40));
    // Covers exactly the rose's rectangle, which makes the picture clickable.
    CGraphicObject& hot = named(compass.AddHotSpot({60, 110, 300, 350}), "RoseSpot");
    hot.m_nCommand = CMD_FIRSTPAGE;
    hot.m_strClickSound = kTourSound;
    textButton(compass, "Back", {340, 330, 460, 370}, "< Back", CMD_PREVPAGE);
    textButton(compass, "Next", {480, 330, 600, 370}, "Next >", CMD_NEXTPAGE);

    CPage& shapes = newPage(doc, "Shapes", RGB(0xFF, 0xFF, 0xFF));
    text(shapes, "Heading", 40, 30, "Shapes and sound", 28, RGB(0x24, 0x3A, 0x6A));
    named(shapes.AddRectangle({60, 120, 220, 260}, RGB(0x2F, 0x6F, 0xC8)), "Box");
    named(shapes.AddCircle({260, 120, 400, 260}, RGB(0xE8, 0x80, 0x20)), "Disc");
    named(shapes.AddLine(444, 124, 576, 256, RGB(0x20, 0x20, 0x28)), "Line");
    text(shapes, "Sound", 60, 280, "Every button plays a chime when clicked.", 16, RGB(0x40, 0x40, 0x40));
    textButton(shapes, "Back", {340, 330, 460, 370}, "< Back", CMD_PREVPAGE);
    textButton(shapes, "Start", {480, 330, 600, 370}, "Start again", CMD_FIRSTPAGE);
    doc.m_pageManager.m_pCurrentPage = doc.m_pageManager.m_pPages.front().get();

    QDir().mkpath(folder);
    const QDir dir(folder);
    // A folder that could not be made shows up here as a failed open. The sound goes first; if it
    // fails, no project is saved.
    return saveBytes(dir.filePath(QString::fromLatin1(kTourSound)), chimeWave()) &&
           doc.OnSaveDocument(dir.filePath(QString::fromLatin1(kTourProject)));
}

} // namespace examples
