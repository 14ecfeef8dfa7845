// The page's background image from a file, and the page's property dialogs.

#include "model/Page.h"

#include "imaging/ImageLib.h"
#include "model/ImageFileLoad.h"
#include "model/PageChangeWatch.h"
#include "model/ports/PageEditDialogs.h"
#include "platform/services/UiServices.h"
#include "platform/win/MemoryBlock.h"

#include <new>

namespace model {

namespace {

// Cuts a picture larger than the page to the page's top-left part. ImgCrop
// refuses when the picture is smaller than the page in either direction,
// and then the picture stays whole. Tiling ends only when the picture was
// larger both ways.
void cutToPage(imagefile::Result& image, std::int32_t pageWidth, std::int32_t pageHeight, std::int32_t& tile)
{
    if (image.width <= pageWidth && image.height <= pageHeight)
        return;
    if (pageWidth < 0 || pageHeight < 0)
        return;
    win::UniqueBlock block(ImgCrop(image.pixels.data(), std::uint32_t(image.width), std::uint32_t(image.height), 0,
                                   0, std::uint32_t(pageWidth), std::uint32_t(pageHeight)));
    const std::uint64_t bytes = std::uint64_t(pageWidth) * std::uint64_t(pageHeight) * 3;
    if (!block || win::blockSize(block.get()) < bytes)
        return;
    const bool largerBothWays = image.width > pageWidth && image.height > pageHeight;
    image.pixels = win::takeBlockBytes(std::move(block), bytes);
    image.width = pageWidth;
    image.height = pageHeight;
    if (largerBothWays)
        tile = 0;
}

} // namespace

std::int32_t CPage::LoadBackgroundImage()
{
    const std::int32_t pageWidth = m_nPageWidth;
    const std::int32_t pageHeight = m_nPageHeight;
    const auto path = imagefile::chooseFile("Load Background bitmap", imagefile::kImageFilterWithAll,
                                            imagefile::kImageInitialName);
    if (!path)
        return 0;
    app::WaitCursor wait;
    imagefile::Result image = imagefile::read(*path);
    if (!image.loaded()) {
        imagefile::reportFailure(image);
        return 0;
    }
    std::int32_t tile = m_bTile;
    // A GIF picture is kept whole and leaves tiling alone.
    if (image.reader != imagefile::Reader::Gif) {
        try {
            cutToPage(image, pageWidth, pageHeight, tile);
        } catch (const std::bad_alloc&) {
            // The picture stays whole, as when the cut is refused.
        }
    }
    m_pBackground = std::move(image.pixels);
    m_nBackgroundWidth = image.width;
    m_nBackgroundHeight = image.height;
    m_bTile = tile;
    m_bHasImage = 1;
    DeleteBackgroundBitmap();
    MakeBackgroundBitmap();
    return 1;
}

int CPage::EditProperties(RunWindow* view, bool firstPage)
{
    PageEditDialogs* dialogs = pageEditDialogs();
    if (!dialogs)
        return app::IDCANCEL;
    // The dialogs load and erase the background at once, also when they are
    // cancelled afterwards.
    const PageChangeWatch watch(this);
    PageSettings& settings = *this;
    PageSettings values = settings;
    // Chosen by name alone: the master top layer gets the page dialog.
    const bool master = m_strName == "Master Page 000";
    const int answer = master ? dialogs->masterPageProperties(*this, view, values)
                              : dialogs->pageProperties(*this, view, firstPage, values);
    if (answer != app::IDOK) {
        watch.MarkDocumentIfChanged();
        return answer;
    }
    if (master) {
        // Whatever the dialog left in the other fields, a master page takes
        // only these two.
        m_bTile = values.m_bTile;
        m_crBackground = values.m_crBackground;
    } else {
        settings = std::move(values);
    }
    DeleteBackgroundBitmap();
    watch.MarkDocumentIfChanged();
    return answer;
}

} // namespace model
