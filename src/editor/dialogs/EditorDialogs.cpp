/*
 * Connects the model's requests for editing to the dialogs that serve them. Most calls follow one
 * pattern: build a dialog on the stack, hand it a copy of the values and the pointers it needs,
 * run it modally, and copy the values back only for IDOK. The video still is moved instead of
 * copied, and two calls go back to the object's own methods. Installation registers EditorDialogs
 * with the model's services and sets the view's dialogs separately.
 */
#include "editor/dialogs/EditorDialogs.h"

#include "editor/dialogs/BitmapButtonDlg.h"
#include "editor/dialogs/BitmapDlg.h"
#include "editor/dialogs/CloneDlg.h"
#include "editor/dialogs/EditorViewDialogs.h"
#include "editor/dialogs/GroupDlg.h"
#include "editor/dialogs/HotSpotDlg.h"
#include "editor/dialogs/LineDlg.h"
#include "editor/dialogs/MasterPagePropertiesDlg.h"
#include "editor/dialogs/MetafileDlg.h"
#include "editor/dialogs/PagePropertiesDlg.h"
#include "editor/dialogs/ParagraphTextDlg.h"
#include "editor/dialogs/PrimitiveObjectDlg.h"
#include "editor/dialogs/ProjectSettingsDlg.h"
#include "editor/dialogs/TextButtonDlg.h"
#include "editor/dialogs/TextPropertiesDlg.h"
#include "editor/dialogs/VideoDlg.h"
#include "editor/dialogs/VideoImportDlg.h"
#include "model/GraphicObject.h"
#include "model/ports/ModelServices.h"
#include "platform/services/UiServices.h"
#include "platform/win/WinPath.h"

using namespace model;

namespace editor {

namespace {

// The copy of the object's fields goes into the dialog, and back only on
// OK; the dialog takes the page and the object where it has a use for
// them.
template <class Dialog>
int run(ObjectFields& fields, CGraphicObject& object, CPage* page)
{
    // Which pointers a dialog gets is decided at compile time by whether it has an accessible
    // member of that name; CBitmapDlg, for one, declares m_pObject. A renamed member still
    // compiles but is no longer set, so these names must stay in step with the dialog classes. All
    // of them are set before DoModal, so they are there while the dialog initialises.
    Dialog dialog;
    dialog.m_fields = fields;
    if constexpr (requires { dialog.m_pPage; })
        dialog.m_pPage = page;
    if constexpr (requires { dialog.m_pObject; })
        dialog.m_pObject = &object;
    if constexpr (requires { dialog.m_pGroup; })
        dialog.m_pGroup = &object;
    const int answer = dialog.DoModal();
    if (answer == app::IDOK)
        fields = dialog.m_fields;
    return answer;
}

} // namespace

int EditorDialogs::editObject(PropertyDialog dialog, ObjectFields& fields, CGraphicObject& object, CPage* page)
{
    switch (dialog) {
    case PropertyDialog::Text: return run<CTextPropertiesDlg>(fields, object, page);
    case PropertyDialog::Paragraph: return run<CParagraphTextDlg>(fields, object, page);
    case PropertyDialog::Primitive: return run<CPrimitiveObjectDlg>(fields, object, page);
    case PropertyDialog::Bitmap: return run<CBitmapDlg>(fields, object, page);
    case PropertyDialog::HotSpot: return run<CHotSpotDlg>(fields, object, page);
    case PropertyDialog::BitmapButton: return run<CBitmapButtonDlg>(fields, object, page);
    case PropertyDialog::Line: return run<CLineDlg>(fields, object, page);
    case PropertyDialog::Group: return run<CGroupDlg>(fields, object, page);
    case PropertyDialog::TextButton: return run<CTextButtonDlg>(fields, object, page);
    case PropertyDialog::Video: return run<CVideoDlg>(fields, object, page);
    case PropertyDialog::Metafile: return run<CMetafileDlg>(fields, object, page);
    case PropertyDialog::Clone: return run<CCloneDlg>(fields, object, page);
    }
    // Reached only for a value that no case names. The switch has no default, so a new kind of
    // dialog needs its own case or it ends here.
    return PropertyDialogs::kNoDialog;
}

int EditorDialogs::captureVideoStill(const QString& nativePath, VideoStill& still)
{
    CVideoImportDlg dialog;
    dialog.m_strFile = win::windowsPath(nativePath);
    // The pixels are lent to the dialog by moving them, which leaves the caller's still without
    // them while it runs.
    dialog.m_pStill = std::move(still.pixels);
    dialog.m_nVideoWidth = still.width;
    dialog.m_nVideoHeight = still.height;
    const int answer = dialog.DoModal();
    // Done before the answer is looked at, so that the caller has its pixels back after a cancel
    // too. The sizes and the sound flag below change only on OK.
    still.pixels = std::move(dialog.m_pStill);
    if (answer != app::IDOK)
        return answer;
    still.width = dialog.m_nVideoWidth;
    still.height = dialog.m_nVideoHeight;
    still.frameWidth = dialog.SourceWidth();
    still.frameHeight = dialog.SourceHeight();
    still.hasSound = dialog.m_bHasAudio;
    return answer;
}

int EditorDialogs::editBitmapButton(CGraphicObject& object, CPage& page)
{
    return object.EditBitmapButtonProperties(&page);
}

int EditorDialogs::insertVideo(CGraphicObject& object)
{
    return object.InsertVideo();
}

namespace {

// The page and project dialogs, like the objects', work on a copy of the
// settings that goes back only on OK.
template <class Dialog, class Settings>
int runOnCopy(Dialog& dialog, Settings& settings)
{
    // The callers set the page, view or manager pointers first, because the dialog runs within
    // this call.
    dialog.m_settings = settings;
    const int answer = dialog.DoModal();
    if (answer == app::IDOK)
        settings = dialog.m_settings;
    return answer;
}

} // namespace

int EditorDialogs::pageProperties(CPage& page, RunWindow* view, bool firstPage, PageSettings& values)
{
    CPagePropertiesDlg dialog;
    dialog.m_pPage = &page;
    dialog.m_pView = view;
    dialog.m_bFirstPage = firstPage ? 1 : 0;
    return runOnCopy(dialog, values);
}

int EditorDialogs::masterPageProperties(CPage& page, RunWindow* view, PageSettings& values)
{
    CMasterPagePropertiesDlg dialog;
    dialog.m_pPage = &page;
    dialog.m_pView = view;
    return runOnCopy(dialog, values);
}

bool EditorDialogs::editProjectSettings(ProjectSettings& settings, CPageManager& manager)
{
    CProjectSettingsDlg dialog;
    dialog.m_pPageManager = &manager;
    // Any answer other than IDOK counts as false and leaves the settings as they were.
    return runOnCopy(dialog, settings) == app::IDOK;
}

namespace {

// Used by both installing and removing, so a service added here is taken into account in both.
ModelServices editorDialogServices()
{
    ModelServices services;
    // Each port owns an EditorDialogs of its own. That works because the class has no data
    // members, so the two have no state to share.
    services.propertyDialogs = std::make_unique<EditorDialogs>();
    services.pageEditDialogs = std::make_unique<EditorDialogs>();
    services.projectSettings = &EditorDialogs::editProjectSettings;
    return services;
}

} // namespace

void installEditorDialogs()
{
    installModelServices(editorDialogServices());
    setViewDialogs(std::make_unique<EditorViewDialogs>());
}

void removeEditorDialogs()
{
    // Passes empty services together with a selection made from a freshly built set of the
    // editor's own. The objects in that set are temporary and serve only to make the selection.
    installModelServices(ModelServices{}, app::setMembers(editorDialogServices()));
    setViewDialogs(nullptr);
}

} // namespace editor
