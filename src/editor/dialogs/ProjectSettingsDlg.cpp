/*
 * Edits the project-wide settings and the window's custom shape. Ordinary settings are exchanged
 * with a copy, but the shape commands work directly on the page manager: they trace a shape from
 * an image, load one from a file or save the current one. Those commands do nothing without a page
 * manager. The window type boxes decide which of the shape controls can be used.
 */
#include "editor/dialogs/ProjectSettingsDlg.h"

#include "core/Archive.h"
#include "editor/resources/BitmapIds.h"
#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "model/ImageFileLoad.h"
#include "model/LibraryFile.h"
#include "model/PageManager.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/Document.h"
#include "platform/services/UiServices.h"
#include "platform/win/Exceptions.h"

#include <QFile>

using namespace model;

namespace editor {

namespace {

using namespace app;

// The three start choices must keep their order, since their position is what gets stored. The
// edits between them belong to the second and third choice, and CS_GROUP on the page edit begins
// the next group.
constexpr DialogControl kControls[] = {
    groupBox("Window Size", 7, 7, 96, 46),
    ltext("Width", 14, 21, 30, 8),
    edit(IDC_WIDTH, 46, 19, 50, 13),
    ltext("Height", 14, 37, 30, 8),
    edit(IDC_HEIGHT, 46, 35, 50, 13),
    ltext("Window Title", 111, 11, 100, 8),
    edit(IDC_TITLE, 111, 21, 141, 13),
    checkBox("Standard Window (Caption, Close Button and Border)", IDC_STANDARD_WINDOW, 7, 60, 245, 10),
    checkBox("Client Border", IDC_CLIENT_BORDER, 7, 73, 245, 10),
    groupBox("Nonstandard window (no border, different shape)", 7, 88, 245, 92),
    checkBox("Window has custom shape", IDC_CUSTOM_SHAPE, 14, 101, 150, 10),
    ltext("Trace Shape", 14, 119, 56, 8),
    pushButton("From Image", IDC_FROM_IMAGE, 74, 116, 56, 14),
    ltext("Tracer Tolerance", 14, 138, 60, 8),
    edit(IDC_TOLERANCE, 74, 136, 30, 13),
    ltext("(0 - no tolerance)", 108, 138, 70, 8),
    ltext("Start tracing at:", 14, 158, 58, 8),
    ltext("x", 74, 158, 6, 8),
    edit(IDC_START_X, 81, 156, 30, 13),
    ltext("y", 115, 158, 6, 8),
    edit(IDC_START_Y, 122, 156, 30, 13),
    ltext("point", 156, 158, 24, 8),
    groupBox("Shape Library", 184, 100, 61, 56),
    pushButton("Load", IDC_LOAD_SHAPE, 191, 115, 47, 14),
    pushButton("Save", IDC_SAVE_SHAPE, 191, 134, 47, 14),
    groupBox("If 256 colors detected", 7, 185, 245, 56),
    radioButton("Run first page anyway", IDC_START_FIRST_PAGE, 14, 197, 120, 10, CS_GROUP),
    radioButton("Run another file", IDC_START_OTHER_FILE, 14, 211, 76, 10),
    edit(IDC_START_FILE, 92, 209, 152, 13),
    radioButton("Run another page", IDC_START_OTHER_PAGE, 14, 226, 76, 10),
    edit(IDC_START_PAGE, 92, 224, 152, 13, CS_GROUP),
    groupBox("DirectSound (TM)", 7, 245, 245, 26),
    checkBox("Use DirectSound where possible", IDC_DIRECTSOUND, 14, 257, 160, 10),
    imageButton(IDC_ACTION_HELP, 7, 275, 16, 14),
    defPushButton("OK", IDOK, 148, 275, 50, 14),
    pushButton("Cancel", IDCANCEL, 202, 275, 50, 14),
};

constexpr const char* kShapeFilter = "Window Shape Files (*.shp)|*.shp|All files (*.*)|*.*||";

// Serves both loading and saving; the flag selects an open or a save dialog, and the result is
// empty when the user cancels.
std::optional<QString> chooseShapeFile(bool open, const char* title)
{
    FileDialogRequest request;
    request.open = open;
    request.title = QString::fromLatin1(title);
    request.filter = imagefile::qtFilter(kShapeFilter);
    request.defaultSuffix = QStringLiteral("shp");
    request.initialPath = QStringLiteral("*.shp");
    return ui().chooseFile(request);
}

} // namespace

CProjectSettingsDlg::CProjectSettingsDlg()
    : app::Dialog(IDD_PROJECT_SETTINGS, QStringLiteral("Project Settings"), 259, 293)
{
    createControls(kControls);
    OnClicked(IDC_STANDARD_WINDOW, [this] { OnWindowTypeChanged(); });
    OnClicked(IDC_CUSTOM_SHAPE, [this] { OnWindowTypeChanged(); });
    OnClicked(IDC_FROM_IMAGE, [this] { OnFromImage(); });
    OnClicked(IDC_LOAD_SHAPE, [this] { OnLoadShape(); });
    OnClicked(IDC_SAVE_SHAPE, [this] { OnSaveShape(); });
}

void CProjectSettingsDlg::DoDataExchange(app::DataExchange& dx)
{
    DDX_Text(dx, IDC_WIDTH, m_settings.m_nWidth);
    DDX_Text(dx, IDC_HEIGHT, m_settings.m_nHeight);
    DDX_Text(dx, IDC_TITLE, m_settings.m_strTitle);
    // 0 runs the first page, 1 another file and 2 another page. Both edits below are exchanged
    // whichever is chosen, so switching the choice does not lose the text of the other.
    DDX_Radio(dx, IDC_START_FIRST_PAGE, m_settings.m_nStartChoice);
    DDX_Text(dx, IDC_START_FILE, m_settings.m_strStartFile);
    DDX_Text(dx, IDC_START_PAGE, m_settings.m_strStartPage);
    DDX_Check(dx, IDC_STANDARD_WINDOW, m_settings.m_bStandardWindow);
    DDX_Check(dx, IDC_CUSTOM_SHAPE, m_settings.m_bCustomShape);
    DDX_Text(dx, IDC_TOLERANCE, m_settings.m_nTracerTolerance);
    // The start point is held by the dialog and not by the settings copy; OnFromImage hands it to
    // the page manager for tracing.
    DDX_Text(dx, IDC_START_X, m_nStartX);
    DDX_Text(dx, IDC_START_Y, m_nStartY);
    DDX_Check(dx, IDC_DIRECTSOUND, m_settings.m_bDirectSound);
    DDX_Check(dx, IDC_CLIENT_BORDER, m_settings.m_bClientBorder);
}

bool CProjectSettingsDlg::OnInitDialog()
{
    app::Dialog::OnInitDialog();
    setUpBitmapButton(IDC_ACTION_HELP, IDB_HELP, QStringLiteral("Help"));
    // Needed once at the start, because the handlers that normally call it run only after a click.
    EnableControls();
    return true;
}

void CProjectSettingsDlg::EnableControls()
{
    // A standard window rules out a shape even when the shape box is ticked. With both boxes
    // ticked, nonstandard and shaped are false, so the shape box and its commands are disabled;
    // the tick stays, and unticking the standard window enables them all again.
    const bool nonstandard = !m_settings.m_bStandardWindow;
    const bool shaped = nonstandard && m_settings.m_bCustomShape;
    enableItem(IDC_CUSTOM_SHAPE, nonstandard);
    enableItem(IDC_FROM_IMAGE, shaped);
    enableItem(IDC_TOLERANCE, shaped);
    enableItem(IDC_LOAD_SHAPE, shaped);
    enableItem(IDC_SAVE_SHAPE, shaped);
    // The title is editable only for a standard window, the one that has a caption.
    enableItem(IDC_TITLE, !nonstandard);
}

void CProjectSettingsDlg::OnWindowTypeChanged()
{
    // EnableControls reads the settings copy, so the new tick has to be taken from the control
    // first.
    updateData(true);
    EnableControls();
}

void CProjectSettingsDlg::OnFromImage()
{
    // Brings in the tolerance and start point as typed, since the tracer gets them from these
    // members.
    updateData(true);
    // The image is loaded first, so a cancelled choice or a failed read leaves the tracer's start
    // point, tolerance and shape as they were.
    if (!m_pPageManager || !LoadTracerImage())
        return;
    m_pPageManager->m_nTracerStartX = m_nStartX;
    m_pPageManager->m_nTracerStartY = m_nStartY;
    m_pPageManager->m_nTracerTolerance = m_settings.m_nTracerTolerance;
    // Has to come last: the image and the three parameters reach the tracer through the page
    // manager's members, not as arguments.
    m_pPageManager->TraceShape();
}

// Returns 1 when a new image is in place and 0 when there is no page manager, the choice was
// cancelled or the read failed. The image goes straight to the page manager and does not wait for
// OK.
int CProjectSettingsDlg::LoadTracerImage()
{
    if (!m_pPageManager)
        return 0;
    const std::optional<QString> path =
        imagefile::chooseFile("Load Image", imagefile::kImageFilterWithAll, imagefile::kImageInitialName);
    if (!path)
        return 0;
    app::WaitCursor wait;
    imagefile::Result image = imagefile::read(*path);
    CPageManager& manager = *m_pPageManager;
    // A failed GIF read, and a picture that memory cannot hold, leave no
    // tracer image; a failed read of the other kinds keeps the old one.
    if (!image.loaded()) {
        if (image.reader == imagefile::Reader::Gif || image.status == imagefile::Result::Status::OutOfMemory) {
            // The size is cleared together with the pixels so that the three members keep
            // describing the same picture.
            manager.m_pTracerImage.clear();
            manager.m_nTracerWidth = 0;
            manager.m_nTracerHeight = 0;
        }
        imagefile::reportFailure(image);
        return 0;
    }
    // The pixels are moved, not copied, so the local result must not be used for them afterwards;
    // its width and height remain valid.
    manager.m_pTracerImage = std::move(image.pixels);
    manager.m_nTracerWidth = image.width;
    manager.m_nTracerHeight = image.height;
    return 1;
}

void CProjectSettingsDlg::OnLoadShape()
{
    if (!m_pPageManager)
        return;
    const std::optional<QString> path = chooseShapeFile(true, "Import Windows Shape from library");
    if (!path)
        return;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString name = *path;
    try {
        // The whole file is read into memory and the archive works on those bytes. SerializeShape
        // is also what OnSaveShape calls, so the one method defines the file layout for both
        // directions.
        core::Archive ar(file.readAll());
        m_pPageManager->SerializeShape(ar);
    } catch (const win::ArchiveException& e) {
        app::messageBox(app::archiveErrorMessage(name, QString::fromStdString(e.what())));
    }
    updateData(false);
}

void CProjectSettingsDlg::OnSaveShape()
{
    updateData(true);
    // With no shape there is nothing to export, so the file dialog is not even shown.
    if (!m_pPageManager || m_pPageManager->m_shape.empty())
        return;
    const std::optional<QString> path = chooseShapeFile(false, "Export Windows Shape from library");
    if (!path)
        return;
    // A failure is reported and leaves the previous file whole.
    LibraryFile::write(*path, [this](core::Archive& ar) { m_pPageManager->SerializeShape(ar); });
}

} // namespace editor
