// A video object's file and still image: the open-file dialog, then the
// still-capture dialog; the path is kept relative to the program folder when
// the file lies below it.

#include "model/GraphicObject.h"

#include "core/PathTokens.h"
#include "model/ImageFileLoad.h"
#include "model/ports/PropertyDialogs.h"
#include "platform/services/UiServices.h"
#include "platform/win/WinPath.h"

namespace model {

namespace {

constexpr const char* kVideoFilter = "Video Files |*.AVI| All files (*.*)|*.*||";
constexpr std::int32_t kNormalSpeed = 1000;

bool holdsPicture(const VideoStill& still)
{
    return still.width > 0 && still.height > 0
           && std::uint64_t(still.pixels.size()) == std::uint64_t(still.width) * std::uint64_t(still.height) * 3;
}

} // namespace

int CGraphicObject::InsertVideo()
{
    app::FileDialogRequest request;
    request.open = true;
    request.title = QStringLiteral("Open Video");
    request.filter = imagefile::qtFilter(kVideoFilter);
    request.initialPath = QStringLiteral("*.AVI");
    const std::optional<QString> chosen = app::ui().chooseFile(request);
    if (!chosen)
        return 0;
    PropertyDialogs* dialogs = propertyDialogs();
    if (!dialogs)
        return 0;
    VideoStill still;
    still.pixels = m_pImage[0];
    still.width = m_imageSize[0].cx;
    still.height = m_imageSize[0].cy;
    if (dialogs->captureVideoStill(*chosen, still) != app::IDOK)
        return 0;

    // A capture that took no picture leaves no image: the one handed to the
    // dialog is gone, and the rectangle takes the video's frame size.
    std::int32_t width = still.frameWidth;
    std::int32_t height = still.frameHeight;
    if (holdsPicture(still)) {
        width = still.width;
        height = still.height;
        SetImage(0, still.width, still.height, std::move(still.pixels));
    } else {
        FreeImage(0);
    }
    m_nStyle = still.hasSound ? 1 : 0;
    m_strText = core::MakeSrcDirPath(win::windowsPath(*chosen), win::programFolder());
    m_rect.right = m_rect.left + std::max(width, 0);
    m_rect.bottom = m_rect.top + std::max(height, 0);
    m_nVariant = 0;
    m_nVideoSpeed = kNormalSpeed;
    m_bLockPos = 0;
    return 1;
}

} // namespace model
