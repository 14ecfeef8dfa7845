// Loading an object's image slots and its metafile picture from files the
// user picks.

#include "model/GraphicObject.h"

#include "model/ImageFileLoad.h"
#include "model/MetaFile.h"
#include "platform/services/UiServices.h"

namespace model {

namespace {

std::int32_t loadImageSlot(CGraphicObject& object, int slot, const char* title)
{
    const auto path = imagefile::chooseFile(title, imagefile::kImageFilter, imagefile::kImageInitialName);
    if (!path)
        return 0;
    app::WaitCursor wait;
    imagefile::Result image = imagefile::read(*path);
    if (!image.loaded()) {
        // A GIF read replaces the slot from its start, so its failure leaves
        // the slot empty; other readers keep the old image.
        if (image.reader == imagefile::Reader::Gif)
            object.FreeImage(slot);
        imagefile::reportFailure(image);
        return 0;
    }
    object.SetImage(slot, image.width, image.height, std::move(image.pixels));
    if (slot == 0) {
        object.m_rect.right = object.m_rect.left + image.width;
        object.m_rect.bottom = object.m_rect.top + image.height;
        object.m_nStyle = 0;
        object.m_nVariant = 0;
        object.m_bLockPos = 0;
    }
    return 1;
}

} // namespace

std::int32_t CGraphicObject::LoadImage1()
{
    return loadImageSlot(*this, 0, "Load Image");
}

std::int32_t CGraphicObject::LoadImage2()
{
    return loadImageSlot(*this, 1, "Load Image");
}

std::int32_t CGraphicObject::LoadImage3()
{
    return loadImageSlot(*this, 2, "Load Background bitmap");
}

std::int32_t CGraphicObject::LoadMetafile()
{
    app::FileDialogRequest request;
    request.title = QStringLiteral("Load WMF file");
    request.filter = imagefile::qtFilter("Windows Metafile |*.wmf|All files (*.*)|*.*||");
    request.initialPath = QStringLiteral("*.WMF");
    const auto path = app::ui().chooseFile(request);
    if (!path)
        return 0;
    app::WaitCursor wait;
    m_pMetaFile = std::make_unique<CMetaFile>();
    if (QString reason; !m_pMetaFile->LoadFile(*path, &reason)) {
        m_pMetaFile.reset();
        // One message: the file and why, on lines of their own.
        app::messageBox(QStringLiteral("Error loading WMF file\n") + *path + QLatin1Char('\n') + reason);
        return 0;
    }
    m_nStyle = 0;
    m_nVariant = 0;
    m_bLockPos = 0;
    m_rect = {0, 0, 100, 100};
    return 1;
}

} // namespace model
