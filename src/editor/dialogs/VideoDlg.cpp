/*
 * Edits a copy of a video object's fields while two of its buttons work on the object itself. The
 * named members are references into the base's m_fields, so DoDataExchange and OnLoadNew write
 * straight into that copy. OnSaveStill exports image 0 of the object, the same image that the
 * preview frame is given in OnInitDialog. The opener must set m_pObject before the dialog runs.
 */
#include "editor/dialogs/VideoDlg.h"

#include "editor/dialogs/ImageExport.h"
#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "model/GraphicObject.h"
#include "platform/framework/DataExchange.h"
#include "platform/services/UiServices.h"

namespace editor {

namespace {

using namespace app;

constexpr const char* kNoStill = "No image to save !";

constexpr DialogControl kControls[] = {
    ltext("Label", 7, 9, 24, 8),
    edit(IDC_LABEL, 40, 7, 144, 13),
    checkBox("Hide Still Screen", IDC_HIDE, 40, 25, 76, 10),
    checkBox("Lock position", IDC_LOCK_POSITION, 120, 25, 64, 10),
    ltext("AVI file", 7, 45, 30, 8),
    edit(IDC_VIDEO_FILE, 40, 43, 144, 13),
    pushButton("Load New", IDC_VIDEO_LOAD_NEW, 134, 60, 50, 14),
    checkBox("Loop", IDC_VIDEO_LOOP, 40, 63, 40, 10),
    checkBox("Sound", IDC_VIDEO_SOUND, 84, 63, 40, 10),
    ltext("Speed", 7, 82, 30, 8),
    edit(IDC_VIDEO_SPEED, 40, 80, 40, 13),
    ltext("(1:1 -> 1000)", 84, 82, 60, 8),
    custom(IDC_VIDEO_STILL, "", 40, 100, 92, 66),
    pushButton("Save Still", IDC_VIDEO_SAVE_STILL, 136, 152, 48, 14),
    defPushButton("OK", IDOK, 191, 7, 50, 14),
    pushButton("Cancel", IDCANCEL, 191, 24, 50, 14),
    pushButton("Help", IDC_HELP, 191, 41, 50, 14),
};

} // namespace

CVideoDlg::CVideoDlg() : ObjectPropertiesDlg(IDD_VIDEO, QStringLiteral("Video"), 248, 173, IDC_LABEL)
{
    // The preview is registered before createControls because the table has a custom entry with
    // its id.
    adopt(IDC_VIDEO_STILL, m_stillFrame);
    createControls(kControls);
    OnClicked(IDC_VIDEO_SAVE_STILL, [this] { OnSaveStill(); });
    OnClicked(IDC_VIDEO_LOAD_NEW, [this] { OnLoadNew(); });
}

CVideoDlg::~CVideoDlg() = default;

bool CVideoDlg::OnInitDialog()
{
    ObjectPropertiesDlg::OnInitDialog();
    // The frame gets its source only now because m_pObject is still null during construction.
    m_stillFrame.SetSource(m_pObject, 0);
    return true;
}

void CVideoDlg::DoDataExchange(app::DataExchange& dx)
{
    DDX_Text(dx, IDC_VIDEO_SPEED, m_nSpeed);
    DDX_Check(dx, IDC_VIDEO_LOOP, m_bLoop);
    DDX_Check(dx, IDC_VIDEO_SOUND, m_bSound);
    // The base's exchange covers the shared object properties; this method itself transfers only
    // speed, loop, sound and file.
    ObjectPropertiesDlg::DoDataExchange(dx);
    DDX_Text(dx, IDC_VIDEO_FILE, m_strAviFile);
}

void CVideoDlg::OnSaveStill()
{
    updateData(true);
    if (!m_pObject)
        return;
    // Checked before the size and the pixels are touched: a video without a still has nothing to
    // export, and the user gets a message instead.
    if (!m_pObject->HasImage(0)) {
        app::messageBox(std::string(kNoStill));
        return;
    }
    // Size and pixels are both taken from index 0 of the object, not from the preview, so they
    // belong to the same image.
    const win::Size size = m_pObject->m_imageSize[0];
    imageexport::exportImage(QStringLiteral("Save Still Image"), m_pObject->m_pImage[0].data(), std::uint32_t(size.cx),
                             std::uint32_t(size.cy), QStringLiteral("jpg"));
}

void CVideoDlg::OnLoadNew()
{
    if (!m_pObject)
        return;
    // Saves what was typed before the new video is chosen. The label and the hide flag are not
    // taken over from the object below, so without this the exchange back would undo unsaved edits
    // to them.
    updateData(true);
    // The object holds the new file now; the fields follow it, or OK would
    // put the old path back beside the new still.
    if (m_pObject->InsertVideo()) {
        // Each assignment goes through a reference into m_fields, and only the exchange at the end
        // brings the values into the controls. If InsertVideo reports failure, fields and controls
        // stay as they were.
        m_strAviFile = m_pObject->m_strText;
        m_bSound = m_pObject->m_nStyle;
        m_bLoop = m_pObject->m_nVariant;
        m_nSpeed = m_pObject->m_nVideoSpeed;
        m_bLock = m_pObject->m_bLockPos;
        updateData(false);
    }
    // Repaints whether or not a video was loaded, since the frame shows the object's image and not
    // a field of the form.
    m_stillFrame.update();
    update();
}

} // namespace editor
