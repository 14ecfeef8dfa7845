/*
 * Edits a bitmap button's three images, their key colours and flags, and the offsets of two of
 * them. Settings travel from the controls into m_fields through updateData, and from there into
 * the preview through UpdatePreview, while the preview and the frames read the images from the
 * object itself. Export copies the settings from m_fields into the object before writing it;
 * import goes the other way, from the object through m_fields to the controls. Slots 0, 1 and 2
 * mean normal, highlight and click throughout.
 */
#include "editor/dialogs/BitmapButtonDlg.h"

#include "core/Archive.h"
#include "editor/resources/BitmapIds.h"
#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "model/ButtonFile.h"
#include "model/GraphicObject.h"
#include "model/ImageFileLoad.h"
#include "platform/framework/DataExchange.h"
#include "platform/services/UiServices.h"

using namespace model;

namespace editor {

namespace {

using namespace app;

// Pairs of description and pattern separated by bars and closed by a double bar;
// imagefile::qtFilter turns them into Qt's form.
constexpr const char* kButtonFilter = "Button Files (*.BTN)|*.BTN|All files (*.*)|*.*||";
constexpr const char* kButtonInitialName = "*.BTN";

// In these four tables the position is the image slot, so the entries of all of them have to stay
// in the same order.
constexpr std::array<int, 3> kPickerIds{IDC_KEY_COLOUR, IDC_KEY_COLOUR_HIGHLIGHT, IDC_KEY_COLOUR_CLICK};
constexpr std::array<int, 3> kFrameIds{IDC_NORMAL_FRAME, IDC_HIGHLIGHT_FRAME, IDC_CLICK_FRAME};
constexpr std::array<int, 3> kTransparentIds{IDC_TRANSPARENT, IDC_TRANSPARENT_HIGHLIGHT, IDC_TRANSPARENT_CLICK};
constexpr std::array<int, 3> kLoadIds{IDC_LOAD_NORMAL, IDC_LOAD_HIGHLIGHT, IDC_LOAD_CLICK};

// Positions and sizes are in the template's units. The custom entries carry the ids under which
// the constructor adopts the preview, pickers and frames.
constexpr DialogControl kControls[] = {
    ltext("Label", 7, 9, 24, 8),
    edit(IDC_LABEL, 34, 7, 120, 13),
    checkBox("Hide", IDC_HIDE, 162, 9, 34, 10),
    checkBox("Lock position", IDC_LOCK_POSITION, 200, 9, 64, 10),

    groupBox("Normal Image", 7, 26, 100, 100),
    custom(IDC_NORMAL_FRAME, "", 14, 38, 86, 50),
    pushButton("Load", IDC_LOAD_NORMAL, 14, 92, 32, 14),
    custom(IDC_KEY_COLOUR, "Color", 52, 92, 44, 14),
    checkBox("Transparent", IDC_TRANSPARENT, 14, 111, 60, 10),
    groupBox("Highlight Image", 113, 26, 100, 100),
    custom(IDC_HIGHLIGHT_FRAME, "", 120, 38, 86, 50),
    pushButton("Load", IDC_LOAD_HIGHLIGHT, 120, 92, 32, 14),
    custom(IDC_KEY_COLOUR_HIGHLIGHT, "Color", 158, 92, 44, 14),
    checkBox("Transparent", IDC_TRANSPARENT_HIGHLIGHT, 120, 111, 60, 10),
    groupBox("Click Image", 219, 26, 100, 100),
    custom(IDC_CLICK_FRAME, "", 226, 38, 86, 50),
    pushButton("Load", IDC_LOAD_CLICK, 226, 92, 32, 14),
    custom(IDC_KEY_COLOUR_CLICK, "Color", 264, 92, 44, 14),
    checkBox("Transparent", IDC_TRANSPARENT_CLICK, 226, 111, 60, 10),

    groupBox("Preview", 7, 130, 150, 110),
    custom(IDC_PREVIEW, "", 14, 142, 136, 92),
    groupBox("Refine Bitmaps Position", 163, 130, 156, 52),
    ltext("Highlight Image Offset", 170, 143, 74, 8),
    edit(IDC_HIGHLIGHT_OFFSET_X, 170, 155, 30, 13),
    edit(IDC_HIGHLIGHT_OFFSET_Y, 204, 155, 30, 13),
    ltext("Click Image Offset", 246, 143, 66, 8),
    edit(IDC_CLICK_OFFSET_X, 246, 155, 30, 13),
    edit(IDC_CLICK_OFFSET_Y, 280, 155, 30, 13),
    groupBox("Button Library", 163, 186, 72, 54),
    pushButton("Load", IDC_IMPORT_BUTTON, 170, 200, 58, 14),
    pushButton("Save", IDC_EXPORT_BUTTON, 170, 218, 58, 14),
    groupBox("Action", 241, 186, 78, 54),
    imageButton(IDC_EXTERNAL_COMMANDS, 248, 203, 22, 21),
    imageButton(IDC_INTERACTIONS, 272, 203, 22, 21),
    imageButton(IDC_SOUND_ACTIONS, 296, 203, 22, 21),

    defPushButton("OK", IDOK, 326, 7, 50, 14),
    pushButton("Cancel", IDCANCEL, 326, 24, 50, 14),
    pushButton("Apply", IDC_APPLY, 326, 41, 50, 14),
    imageButton(IDC_ACTION_HELP, 326, 60, 20, 18),
};

FileDialogRequest buttonFileRequest(bool open, const char* title)
{
    FileDialogRequest request;
    request.open = open;
    request.title = QString::fromLatin1(title);
    request.filter = imagefile::qtFilter(kButtonFilter);
    request.initialPath = QString::fromLatin1(kButtonInitialName);
    return request;
}

// The rectangle keeps its top-left corner and takes image 1's size.
void sizeToNormalImage(CGraphicObject& object)
{
    // A rectangle at left 10, top 20 with a 100 by 40 image gets right 110 and bottom 60.
    const win::Size size = object.m_imageSize[0];
    object.m_rect.right = object.m_rect.left + size.cx;
    object.m_rect.bottom = object.m_rect.top + size.cy;
}

} // namespace

CBitmapButtonDlg::CBitmapButtonDlg()
    : ActionPropertiesDlg(IDD_BITMAP_BUTTON, QStringLiteral("Bitmap Button"), 383, 247, IDC_LABEL, EnableCheck::Absent)
{
    // The member widgets are adopted under their ids before createControls works through the table
    // that names those ids.
    adopt(IDC_PREVIEW, m_preview);
    for (std::size_t i = 0; i < 3; ++i) {
        adopt(kPickerIds[i], m_pickers[i]);
        adopt(kFrameIds[i], m_frames[i]);
    }
    createControls(kControls);
    // Needs the three action buttons, so it follows createControls.
    ConnectActionHandlers();
    for (std::size_t i = 0; i < 3; ++i) {
        // Captured by value, so each handler keeps its own slot after the loop has moved on.
        const int slot = int(i);
        OnClicked(kLoadIds[i], [this, slot] { OnLoadImage(slot); });
        OnClicked(kTransparentIds[i], [this] { UpdatePreview(); });
        m_pickers[i].SetMessageHandler([this](unsigned message, COLORREF, int) {
            // Only a finished choice updates the preview; the picker's other messages are ignored.
            if (message == WM_COLOUR_SELENDOK)
                UpdatePreview();
        });
    }
    OnClicked(IDC_APPLY, [this] { UpdatePreview(); });
    OnClicked(IDC_EXPORT_BUTTON, [this] { OnExportButton(); });
    OnClicked(IDC_IMPORT_BUTTON, [this] { OnImportButton(); });
}

CBitmapButtonDlg::~CBitmapButtonDlg() = default;

void CBitmapButtonDlg::DoDataExchange(app::DataExchange& dx)
{
    ActionPropertiesDlg::DoDataExchange(dx);
    for (std::size_t i = 0; i < 3; ++i)
        DDX_Check(dx, kTransparentIds[i], m_fields.m_bTransparent[i]);
    // The offsets have no entry for the normal image, which the others are placed against: index 0
    // belongs to image slot 1 and index 1 to slot 2.
    DDX_Text(dx, IDC_HIGHLIGHT_OFFSET_X, m_fields.m_ptOffset[0].x);
    DDX_Text(dx, IDC_HIGHLIGHT_OFFSET_Y, m_fields.m_ptOffset[0].y);
    DDX_Text(dx, IDC_CLICK_OFFSET_X, m_fields.m_ptOffset[1].x);
    DDX_Text(dx, IDC_CLICK_OFFSET_Y, m_fields.m_ptOffset[1].y);
    for (std::size_t i = 0; i < 3; ++i)
        DDX_ColourPicker(dx, kPickerIds[i], m_fields.m_crColour[i]);
}

void CBitmapButtonDlg::OnInitOwn()
{
    setUpBitmapButton(IDC_ACTION_HELP, IDB_HELP, QStringLiteral("Help"));
    // The preview and the frames keep pointing at the caller's object, so it has to outlive their
    // use of it.
    m_preview.m_pObject = m_pObject;
    for (std::size_t i = 0; i < 3; ++i)
        m_frames[i].SetSource(m_pObject, int(i));
    UpdatePreview();
    ShowImages();
}

void CBitmapButtonDlg::UpdatePreview()
{
    // Reads the controls into m_fields first, so a caller that has changed m_fields itself has to
    // write the controls with updateData(false) beforehand, or the change is overwritten.
    updateData(true);
    m_preview.m_crKey = m_fields.m_crColour;
    m_preview.m_bTransparent = m_fields.m_bTransparent;
    m_preview.m_ptOffset = m_fields.m_ptOffset;
    m_preview.update();
}

void CBitmapButtonDlg::ShowImages()
{
    for (std::size_t i = 0; i < 3; ++i) {
        m_frames[i].update();
        // The test keeps the three reads below off an empty buffer. A slot without an image keeps
        // the picker's earlier default colour.
        if (m_pObject && m_pObject->HasImage(int(i))) {
            // The first three bytes of the buffer are the top-left pixel in the order red, green,
            // blue.
            const std::uint8_t* p = m_pObject->m_pImage[i].data();
            m_pickers[i].SetDefaultColour(RGB(p[0], p[1], p[2]));
        }
    }
    update();
}

void CBitmapButtonDlg::OnLoadImage(int slot)
{
    // Brings the preview up to date with the typed settings before the load, and does so even when
    // there is no object.
    UpdatePreview();
    if (!m_pObject)
        return;
    switch (slot) {
    case 0: m_pObject->LoadImage1(); break;
    case 1: m_pObject->LoadImage2(); break;
    default: m_pObject->LoadImage3(); break;
    }
    // The preview draws from the object, so it has to be repainted by hand after the load;
    // ShowImages repaints the frames but not the preview.
    m_preview.update();
    ShowImages();
}

void CBitmapButtonDlg::OnExportButton()
{
    updateData(true);
    if (!m_pObject)
        return;
    const std::optional<QString> path = ui().chooseFile(buttonFileRequest(false, "Export Button"));
    // No path means that the file dialog was cancelled, and the object is left unchanged.
    if (!path)
        return;
    // The dialog's settings go into the object once the file is open, and
    // the file holds them.
    LibraryFile::write(*path, [this](core::Archive& ar) {
        // Done inside the callback, ahead of ButtonFile::write, because the writer takes its
        // values from the object and not from m_fields.
        m_pObject->m_crColour = m_fields.m_crColour;
        m_pObject->m_bTransparent = m_fields.m_bTransparent;
        m_pObject->m_ptOffset = m_fields.m_ptOffset;
        UpdatePreview();
        ButtonFile::write(ar, *m_pObject);
    });
}

void CBitmapButtonDlg::OnImportButton()
{
    updateData(true);
    if (!m_pObject)
        return;
    FileDialogRequest request = buttonFileRequest(true, "Import Button from library");
    const std::optional<QString> path = ui().chooseFile(request);
    if (!path)
        return;
    // What a damaged file held up to the damage stays in the object, and
    // the dialog shows it.
    if (ButtonFile::readFile(*path, *m_pObject) == LibraryFileResult::CannotOpen)
        return;
    // Only the colours, flags and offsets are taken over; the label, actions and other fields of
    // the dialog keep their values.
    m_fields.m_crColour = m_pObject->m_crColour;
    m_fields.m_bTransparent = m_pObject->m_bTransparent;
    m_fields.m_ptOffset = m_pObject->m_ptOffset;
    // Has to come before UpdatePreview, which reads the controls back and would otherwise replace
    // the imported settings with the old ones.
    updateData(false);
    // The import may have brought a normal image of another size, so the object's rectangle is
    // fitted to it.
    sizeToNormalImage(*m_pObject);
    UpdatePreview();
    ShowImages();
}

} // namespace editor
