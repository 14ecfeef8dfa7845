/*
 * Asks for a file name and writes raw pixels to it as BMP or JPEG. exportImage runs the dialog and
 * passes the chosen path to writeImage, which picks the format.
 */
#include "editor/dialogs/ImageExport.h"

#include "imaging/ImageLib.h"
#include "model/ImageFileLoad.h"
#include "platform/services/UiServices.h"
#include "platform/win/WinPath.h"

using namespace model;

namespace editor {

namespace imageexport {

bool isBmpName(const QString& path)
{
    // For "photo.bmp" the last four characters are ".bmp", which match without regard to case.
    return path.right(4).compare(QStringLiteral(".BMP"), Qt::CaseInsensitive) == 0;
}

bool writeImage(const QString& path, const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height)
{
    const std::string name = win::windowsPath(path);
    // Only the name decides, not the filter picked in the dialog: "still.png" is written as JPEG
    // data.
    if (isBmpName(path))
        return ImgSaveBmp(name.c_str(), pixels, width, height) != 0;
    return ImgSaveJpeg(name.c_str(), pixels, width, height, kJpegQuality, 1) != 0;
}

bool exportImage(const QString& title, const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height,
                 const QString& defaultSuffix)
{
    app::FileDialogRequest request;
    request.open = false;
    request.title = title;
    request.filter = imagefile::qtFilter(kFilter);
    request.initialPath = QString::fromLatin1(kInitialName);
    request.defaultSuffix = defaultSuffix;
    const std::optional<QString> path = app::ui().chooseFile(request);
    if (!path)
        return false;
    return writeImage(*path, pixels, width, height);
}

} // namespace imageexport

} // namespace editor
