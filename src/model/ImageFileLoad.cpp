/*
 * Turns a picture file into packed 3-byte pixels with a width and height, or into a reason for the
 * failure that can be shown to the user. The path's ending selects the reader; GIF goes through a
 * reader object that returns a vector, the other formats through functions that return a memory
 * block, and both ways fill the same Result. Its status starts as Failed and becomes Loaded only
 * after the size check, so an early return in a reader is itself the failure report. The dialog is
 * separate from the reading: its filter text is translated first, and the chosen path is then
 * handed to the read by the caller.
 */
#include "model/ImageFileLoad.h"

#include "imaging/GifReader.h"
#include "imaging/ImageLib.h"
#include "imaging/JpegLibrary.h"
#include "platform/framework/Document.h"
#include "platform/services/UiServices.h"
#include "platform/win/MemoryBlock.h"
#include "platform/win/WinPath.h"

#include <QStringList>

#include <limits>
#include <memory>
#include <new>

namespace model {

namespace imagefile {
namespace {

// The readers hand over width x height x 3 bytes; anything a 32-bit size
// cannot describe is not a picture we keep.
bool sizeFits(std::uint32_t width, std::uint32_t height, std::uint64_t available)
{
    constexpr std::uint32_t limit = std::uint32_t(std::numeric_limits<std::int32_t>::max());
    if (width == 0 || height == 0 || width > limit || height > limit)
        return false;
    // The cast makes the whole product 64-bit. 50000 x 50000 x 3 is 7,500,000,000, which would
    // wrap in 32 bits and could pass for a small picture; with both sides below 2^31 the product
    // stays under 2^64.
    return std::uint64_t(width) * height * 3 <= available;
}

void readGif(Result& result, const std::string& name)
{
    CGifReader reader;
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> pixels = reader.GIFRead(name.c_str(), &width, &height);
    // No pixels means the reader failed, and its text is kept for reportFailure. A size that does
    // not fit leaves gifError empty, so that case gets the general message.
    if (pixels.empty()) {
        result.gifError = reader.GetErrorText();
        return;
    }
    if (!sizeFits(width, height, pixels.size()))
        return;
    result.pixels = std::move(pixels);
    result.width = std::int32_t(width);
    result.height = std::int32_t(height);
    result.status = Result::Status::Loaded;
}

void readBlock(Result& result, const std::string& name)
{
    std::uint32_t width = 0, height = 0;
    RgbHandle handle = nullptr;
    // Each function returns a block and fills in the size. None and Gif have no block reader and
    // leave the result as Failed.
    switch (result.reader) {
    case Reader::Jpeg: handle = ImgLoadJpeg(name.c_str(), &width, &height); break;
    case Reader::Png: handle = ImgLoadPng(name.c_str(), &width, &height); break;
    case Reader::Bmp: handle = ImgLoadBmp(name.c_str(), &width, &height); break;
    case Reader::Pcx: handle = ImgLoadPcx(name.c_str(), &width, &height); break;
    case Reader::Tiff: handle = ImgLoadTiff(name.c_str(), &width, &height); break;
    default: return;
    }
    // Owns the block from here on, so the early return below releases it.
    win::UniqueBlock block(handle);
    // The library's fatal error has been shown in its own box; its absence
    // fails the same way unseen.
    if (!block && result.reader == Reader::Jpeg)
        result.readerReported = ImgLastError == IMGERR_JPEG && imaging::JpegLibrary::get();
    // The block may be larger than the picture but not smaller; this check must come before the
    // bytes are taken, since width x height x 3 of them are asked for.
    if (!block || !sizeFits(width, height, win::blockSize(block.get())))
        return;
    result.pixels = win::takeBlockBytes(std::move(block), std::size_t(width) * height * 3);
    result.width = std::int32_t(width);
    result.height = std::int32_t(height);
    result.status = Result::Status::Loaded;
}

} // namespace

Reader readerFor(const QString& path)
{
    if (path.size() < 4)
        return Reader::None;
    // The four characters include the dot, so "scan.tif" gives ".TIF" and matches, while
    // "scan.tiff" gives "TIFF" and does not.
    const QString ending = path.right(4).toUpper();
    static const struct {
        const char* ending;
        Reader reader;
    } kEndings[] = {{".JPG", Reader::Jpeg}, {".PNG", Reader::Png}, {".BMP", Reader::Bmp},
                    {".PCX", Reader::Pcx},  {".TIF", Reader::Tiff}, {".GIF", Reader::Gif}};
    for (const auto& entry : kEndings) {
        if (ending == QLatin1String(entry.ending))
            return entry.reader;
    }
    return Reader::None;
}

Result read(const QString& path)
{
    Result result;
    result.reader = readerFor(path);
    if (result.reader == Reader::None)
        return result;
    const std::string name = win::windowsPath(path);
    try {
        if (result.reader == Reader::Gif)
            readGif(result, name);
        else
            readBlock(result, name);
    } catch (const std::bad_alloc&) {
        // Running out of memory gets its own status, so that reportFailure can tell it from a bad
        // file. Other exceptions pass through to the caller.
        result.pixels = {};
        result.status = Result::Status::OutOfMemory;
    }
    return result;
}

void reportFailure(const Result& result)
{
    if (result.readerReported)
        return;
    if (result.status == Result::Status::OutOfMemory)
        app::showOutOfMemory();
    else if (result.reader == Reader::Gif && !result.gifError.empty())
        app::messageBox(result.gifError);
    else
        app::messageBox(std::string("Image Load Error"));
}

// Takes the text in pairs of name and patterns. " JPG Files (*.JPG)|*.JPG" is trimmed, loses its
// shown patterns and comes out as "JPG Files (*.JPG *.jpg)".
QString qtFilter(const char* platformFilter)
{
    const QStringList parts = QString::fromLatin1(platformFilter).split(QLatin1Char('|'));
    QStringList filters;
    // A last piece without a partner is ignored, and the empty name produced by a closing "||"
    // ends the list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        if (name.isEmpty())
            break;
        // Qt reads the patterns from the name's last parentheses, so a name
        // that shows its patterns gets the full list in their place.
        const qsizetype shown = name.lastIndexOf(QLatin1String(" ("));
        if (name.endsWith(QLatin1Char(')')) && shown > 0)
            name.truncate(shown);
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << pattern.trimmed();
            // A pattern without capitals, such as "*.*", is not listed twice.
            if (pattern.trimmed().toLower() != pattern.trimmed())
                patterns << pattern.trimmed().toLower();
        }
        filters << name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

std::optional<QString> chooseFile(const char* title, const char* platformFilter, const char* initialName)
{
    app::FileDialogRequest request;
    request.open = true;
    request.title = QString::fromLatin1(title);
    request.filter = qtFilter(platformFilter);
    request.initialPath = QString::fromLatin1(initialName);
    return app::ui().chooseFile(request);
}

} // namespace imagefile

} // namespace model
