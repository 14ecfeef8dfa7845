/*
 * Edits a bitmap object with its alpha map on a private copy of the object, made in OnInitOwn. The
 * image commands change that copy, the frames and the preview draw from it, and OnOK copies it
 * back. Settings such as opacity and key colour live in m_fields instead and reach the preview
 * through UpdatePreview. Most handlers read the controls first and finish with Refresh, which
 * reads them again, so a handler that sets a field itself has to write it to the controls in
 * between. Image slot 0 is the picture and slot 2 the alpha map.
 */
#include "editor/dialogs/BitmapDlg.h"

#include "editor/dialogs/ImageExport.h"
#include "editor/resources/BitmapIds.h"
#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "imaging/AlphaMap.h"
#include "imaging/ImageLib.h"
#include "model/GraphicObject.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/Document.h"
#include "platform/services/UiServices.h"

#include <new>

using namespace model;

namespace editor {

namespace {

using namespace app;

constexpr const char* kNoAlphaMap = "No Alpha map to save !";
constexpr const char* kNoImage = "No image to save !";
constexpr double kClearedOpacity = 0.5;
constexpr std::int32_t kAlphaBlurStrength = 100;

constexpr DialogControl kControls[] = {
    ltext("Label", 7, 9, 24, 8),
    edit(IDC_LABEL, 34, 7, 120, 13),
    checkBox("Hide", IDC_HIDE, 162, 9, 34, 10),
    checkBox("Lock position", IDC_LOCK_POSITION, 200, 9, 64, 10),

    groupBox("Image", 7, 26, 160, 86),
    custom(IDC_BITMAP_IMAGE_FRAME, "", 14, 38, 64, 64),
    imageButton(IDC_LOAD_BITMAP, 84, 38, 25, 23),
    imageButton(IDC_FILL_COLOUR, 112, 38, 25, 23),
    imageButton(IDC_SAVE_IMAGE, 140, 38, 25, 23),
    custom(IDC_KEY_COLOUR, "Color", 84, 68, 44, 14),
    checkBox("Transparent Color", IDC_TRANSPARENT, 84, 88, 78, 10),

    groupBox("Alpha Transparency Map", 7, 116, 160, 100),
    custom(IDC_BITMAP_ALPHA_FRAME, "", 14, 128, 64, 64),
    imageButton(IDC_LOAD_ALPHA, 84, 128, 25, 23),
    imageButton(IDC_CLEAR_ALPHA, 112, 128, 25, 23),
    imageButton(IDC_SAVE_ALPHA, 140, 128, 25, 23),
    pushButton("Gray", IDC_ALPHA_GRAY, 84, 156, 26, 14),
    pushButton("Invert", IDC_ALPHA_INVERT, 112, 156, 26, 14),
    pushButton("Blur", IDC_ALPHA_BLUR, 140, 156, 26, 14),
    ltext("Opacity (0..1)", 84, 178, 50, 8),
    edit(IDC_OPACITY, 134, 176, 30, 13),
    checkBox("Enable Alpha Transparency", IDC_ALPHA_ENABLED, 14, 200, 120, 10),

    groupBox("Preview", 173, 26, 152, 122),
    custom(IDC_PREVIEW, "", 180, 38, 138, 104),
    groupBox("Perform Actions", 173, 152, 152, 38),
    checkBox("Enable Actions", IDC_ENABLE_ACTIONS, 180, 168, 66, 10),
    imageButton(IDC_EXTERNAL_COMMANDS, 248, 162, 24, 23),
    imageButton(IDC_INTERACTIONS, 274, 162, 24, 23),
    imageButton(IDC_SOUND_ACTIONS, 300, 162, 24, 23),

    pushButton("Apply", IDC_APPLY, 173, 200, 36, 14),
    imageButton(IDC_ACTION_HELP, 213, 198, 20, 18),
    defPushButton("OK", IDOK, 237, 200, 42, 14),
    pushButton("Cancel", IDCANCEL, 283, 200, 42, 14),
};

// A view into an image buffer of the object. It owns nothing and must not be used after that image
// has been freed or replaced.
struct Slot {
    std::uint8_t* pixels = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// An empty slot gives a null `pixels` and zero sizes, so callers test `pixels` before they use the
// rest.
Slot slotOf(CGraphicObject& object, int slot)
{
    if (!object.HasImage(slot))
        return {};
    const win::Size size = object.m_imageSize[std::size_t(slot)];
    return {object.m_pImage[std::size_t(slot)].data(), std::uint32_t(size.cx), std::uint32_t(size.cy)};
}

} // namespace

CBitmapDlg::CBitmapDlg()
    : ActionPropertiesDlg(IDD_BITMAP, QStringLiteral("Bitmap"), 332, 222, IDC_LABEL, EnableCheck::Present)
{
    // Adoption comes before createControls, whose table refers to these widgets by id.
    adopt(IDC_BITMAP_IMAGE_FRAME, m_imageFrame);
    adopt(IDC_KEY_COLOUR, m_keyPicker);
    adopt(IDC_BITMAP_ALPHA_FRAME, m_alphaFrame);
    adopt(IDC_PREVIEW, m_preview);
    createControls(kControls);
    ConnectActionHandlers();
    OnClicked(IDC_LOAD_BITMAP, [this] { OnLoadImage(); });
    OnClicked(IDC_LOAD_ALPHA, [this] { OnLoadAlphaImage(); });
    OnClicked(IDC_CLEAR_ALPHA, [this] { OnClearAlphaImage(); });
    OnClicked(IDC_SAVE_ALPHA, [this] { OnSaveAlphaImage(); });
    OnClicked(IDC_SAVE_IMAGE, [this] { OnSaveImage(); });
    OnClicked(IDC_FILL_COLOUR, [this] { OnFillWithColour(); });
    OnClicked(IDC_ALPHA_GRAY, [this] { OnAlphaGray(); });
    OnClicked(IDC_ALPHA_INVERT, [this] { OnAlphaInvert(); });
    OnClicked(IDC_ALPHA_BLUR, [this] { OnAlphaBlur(); });
    OnClicked(IDC_TRANSPARENT, [this] { OnPreviewSetting(); });
    OnClicked(IDC_ALPHA_ENABLED, [this] { OnPreviewSetting(); });
    OnClicked(IDC_APPLY, [this] { Refresh(); });
    // Acts on a finished choice only, as the two check boxes do on a click.
    m_keyPicker.SetMessageHandler([this](unsigned message, COLORREF, int) {
        if (message == WM_COLOUR_SELENDOK)
            OnPreviewSetting();
    });
}

// The frames and the preview show the working copy, which goes before
// them.
CBitmapDlg::~CBitmapDlg()
{
    // The widgets hold plain pointers to the copy, so they are cleared before the members are
    // destroyed.
    m_preview.m_pObject = nullptr;
    m_imageFrame.SetSource(nullptr, 0);
    m_alphaFrame.SetSource(nullptr, 0);
}

void CBitmapDlg::DoDataExchange(app::DataExchange& dx)
{
    // The opacity comes before "Enable Actions" and the key colour: a
    // refused opacity leaves those two as they were.
    ObjectPropertiesDlg::DoDataExchange(dx);
    DDX_Check(dx, IDC_TRANSPARENT, m_fields.m_bTransparent[0]);
    DDX_Check(dx, IDC_ALPHA_ENABLED, m_fields.m_bAlpha);
    DDX_Text(dx, IDC_OPACITY, m_fields.m_dOpacity);
    // Checks the value that the line above has just exchanged, so the two have to stay in this
    // order.
    DDV_MinMaxDouble(dx, IDC_OPACITY, m_fields.m_dOpacity, 0.0, 1.0);
    DDX_Check(dx, IDC_ENABLE_ACTIONS, m_fields.m_bActions);
    DDX_ColourPicker(dx, IDC_KEY_COLOUR, m_fields.m_crColour[0]);
}

void CBitmapDlg::OnInitOwn()
{
    setUpBitmapButton(IDC_SAVE_IMAGE, IDB_SAVE_IMAGE, QStringLiteral("Save Image"));
    setUpBitmapButton(IDC_FILL_COLOUR, IDB_FILL_COLOUR, QStringLiteral("Fill with color"));
    setUpBitmapButton(IDC_CLEAR_ALPHA, IDB_ERASE_BACKGROUND, QStringLiteral("Clear Alpha Image"));
    setUpBitmapButton(IDC_SAVE_ALPHA, IDB_SAVE_IMAGE, QStringLiteral("Save Alpha Image"));
    setUpBitmapButton(IDC_LOAD_ALPHA, IDB_LOAD_IMAGE, QStringLiteral("Load Alpha Image"));
    setUpBitmapButton(IDC_LOAD_BITMAP, IDB_LOAD_IMAGE, QStringLiteral("Load Image"));
    setUpBitmapButton(IDC_ACTION_HELP, IDB_HELP, QStringLiteral("Help"));
    EnableActionButtons(m_fields.m_bActions != 0);
    // Made even when there is no object, so the widgets below have something to point at.
    m_pCopy = std::make_unique<CGraphicObject>();
    if (m_pObject)
        m_pCopy->CopyFrom(*m_pObject);
    // Needs the copy to be filled already, as it reads the first pixel of the picture.
    TakeAutomaticColour();
    UpdatePreview();
    m_preview.m_pObject = m_pCopy.get();
    // The picture frame gets a special value in place of a slot number, while the alpha frame is
    // tied to slot 2.
    m_imageFrame.SetSource(m_pCopy.get(), ImageFrame::kShownImage);
    m_alphaFrame.SetSource(m_pCopy.get(), 2);
    ShowImages();
}

void CBitmapDlg::OnOK()
{
    // Until this point loads, fills and alpha edits exist only in the copy, so Cancel leaves the
    // object's images as they were.
    if (m_pObject && m_pCopy)
        m_pObject->CopyFrom(*m_pCopy);
    ActionPropertiesDlg::OnOK();
}

void CBitmapDlg::UpdatePreview()
{
    // Only hands the values over: it neither reads the controls nor repaints, so callers do both
    // around it.
    m_preview.m_bTransparent = m_fields.m_bTransparent[0];
    m_preview.m_bAlpha = m_fields.m_bAlpha;
    m_preview.m_crKey = m_fields.m_crColour[0];
    m_preview.m_dOpacity = m_fields.m_dOpacity;
}

// The picker's "Automatic" colour is image 1's top-left pixel.
void CBitmapDlg::TakeAutomaticColour()
{
    // Without a picture the picker keeps its earlier default colour, and the read of three bytes
    // below is skipped.
    if (!m_pCopy || !m_pCopy->HasImage(0))
        return;
    const std::uint8_t* p = m_pCopy->m_pImage[0].data();
    m_keyPicker.SetDefaultColour(RGB(p[0], p[1], p[2]));
}

void CBitmapDlg::ShowImages()
{
    m_imageFrame.update();
    m_alphaFrame.update();
    m_preview.update();
    update();
}

// The full round: controls into fields, fields into the preview, then everything is repainted.
// Handlers that change pixels end here.
void CBitmapDlg::Refresh()
{
    updateData(true);
    UpdatePreview();
    ShowImages();
}

// Repaints the preview alone, because a flag or key colour changes no pixel shown in the frames.
void CBitmapDlg::OnPreviewSetting()
{
    updateData(true);
    UpdatePreview();
    m_preview.update();
}

void CBitmapDlg::OnLoadImage()
{
    updateData(true);
    if (!m_pCopy)
        return;
    m_pCopy->LoadImage1();
    // The new picture may have a different top-left pixel, so the default colour is taken again.
    TakeAutomaticColour();
    Refresh();
}

void CBitmapDlg::OnLoadAlphaImage()
{
    // Saves what the user has typed, so that the updateData(false) further down writes it back
    // unchanged along with the two new values.
    updateData(true);
    if (!m_pCopy)
        return;
    // Whether or not a map came: a map is there to be used.
    m_pCopy->LoadImage3();
    m_fields.m_dOpacity = 1.0;
    m_fields.m_bAlpha = 1;
    // Without this, Refresh would read the old opacity and check box back over the values just
    // set.
    updateData(false);
    Refresh();
}

void CBitmapDlg::OnClearAlphaImage()
{
    updateData(true);
    if (!m_pCopy)
        return;
    // Slot 2 is the alpha map; the picture in slot 0 is not touched.
    m_pCopy->FreeImage(2);
    m_fields.m_dOpacity = kClearedOpacity;
    m_fields.m_bAlpha = 0;
    // Shows the opacity of 0.5 and the cleared check box before Refresh reads the controls again.
    updateData(false);
    Refresh();
}

void CBitmapDlg::OnSaveAlphaImage()
{
    updateData(true);
    if (!m_pCopy)
        return;
    const Slot alpha = slotOf(*m_pCopy, 2);
    // No pixels means no map to export, so the user gets a message and no file dialog opens.
    if (!alpha.pixels) {
        app::messageBox(std::string(kNoAlphaMap));
        return;
    }
    imageexport::exportImage(QStringLiteral("Export Alpha image"), alpha.pixels, alpha.width, alpha.height);
}

void CBitmapDlg::OnSaveImage()
{
    updateData(true);
    if (!m_pCopy)
        return;
    // An object of style 1 exports image 1 if it has one; in every other case slot 0 is taken.
    Slot image = slotOf(*m_pCopy, m_pCopy->m_nStyle == 1 && m_pCopy->HasImage(1) ? 1 : 0);
    if (!image.pixels) {
        app::messageBox(std::string(kNoImage));
        return;
    }
    imageexport::exportImage(QStringLiteral("Export Image"), image.pixels, image.width, image.height);
}

void CBitmapDlg::OnFillWithColour()
{
    updateData(true);
    if (!m_pCopy)
        return;
    // With an alpha map the picture is rebuilt to match it; without one, the present picture keeps
    // its size and only its pixels change.
    if (m_pCopy->HasImage(2)) {
        // The image takes the alpha map's size.
        const win::Size size = m_pCopy->m_imageSize[2];
        m_pCopy->FreeImage(0);
        try {
            // Three bytes per pixel: a map of 64 by 48 needs 9216 bytes. They start as zeros, and
            // the fill below gives them the colour.
            m_pCopy->SetImage(0, size.cx, size.cy, std::vector<std::uint8_t>(std::size_t(size.cx) * size.cy * 3));
        } catch (const std::bad_alloc&) {
            app::showOutOfMemory();
        }
    }
    // Looked up only now, because the buffer may have been replaced just above. With no picture
    // the fill is skipped.
    if (const Slot image = slotOf(*m_pCopy, 0); image.pixels)
        FillRgbBuffer(image.pixels, image.width, image.height, m_fields.m_crColour[0]);
    Refresh();
}

void CBitmapDlg::OnAlphaGray()
{
    updateData(true);
    if (m_pCopy) {
        // The map is changed in place, so its size stays the same and the frame needs no new
        // source.
        if (const Slot alpha = slotOf(*m_pCopy, 2); alpha.pixels)
            ImgMakeGray(alpha.pixels, alpha.width, alpha.height);
    }
    Refresh();
}

void CBitmapDlg::OnAlphaInvert()
{
    updateData(true);
    if (m_pCopy) {
        // Works on each byte by itself, so 0 becomes 255 and 200 becomes 55, and a second click
        // restores the map. An empty map has no bytes to visit.
        for (std::uint8_t& b : m_pCopy->m_pImage[2])
            b = std::uint8_t(255 - b);
    }
    Refresh();
}

void CBitmapDlg::OnAlphaBlur()
{
    updateData(true);
    if (m_pCopy) {
        if (const Slot alpha = slotOf(*m_pCopy, 2); alpha.pixels) {
            try {
                // Holds the result of the first pass, three bytes per pixel: 15000 bytes for a map
                // of 100 by 50. It is allocated before any pixel changes, so running out of memory
                // here leaves the map as it was.
                std::vector<std::uint8_t> once(std::size_t(alpha.width) * alpha.height * 3);
                ImgBlur(alpha.pixels, once.data(), alpha.width, alpha.height, kAlphaBlurStrength);
                // The second pass reads the first one's result and writes into the map, so the
                // blur is applied twice and ends up in the original buffer.
                ImgBlur(once.data(), alpha.pixels, alpha.width, alpha.height, kAlphaBlurStrength);
            } catch (const std::bad_alloc&) {
                app::showOutOfMemory();
            }
        }
    }
    Refresh();
}

} // namespace editor
