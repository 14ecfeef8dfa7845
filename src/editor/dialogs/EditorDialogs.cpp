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

namespace editor {

namespace {

// The copy of the object's fields goes into the dialog, and back only on
// OK; the dialog takes the page and the object where it has a use for
// them.
template <class Dialog>
int run(ObjectFields& fields, CGraphicObject& object, CPage* page)
{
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
    return PropertyDialogs::kNoDialog;
}

int EditorDialogs::captureVideoStill(const QString& nativePath, VideoStill& still)
{
    CVideoImportDlg dialog;
    dialog.m_strFile = win::windowsPath(nativePath);
    dialog.m_pStill = std::move(still.pixels);
    dialog.m_nVideoWidth = still.width;
    dialog.m_nVideoHeight = still.height;
    const int answer = dialog.DoModal();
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

int EditorDialogs::pageProperties(CPage& page, CBrimletView* view, bool firstPage, PageProperties& values)
{
    CPagePropertiesDlg dialog;
    dialog.m_pPage = &page;
    dialog.m_pView = view;
    dialog.m_bFirstPage = firstPage ? 1 : 0;
    dialog.m_strName = values.name;
    dialog.m_bFromFirstPage = values.fromFirstPage;
    dialog.m_bTile = values.tile;
    dialog.m_strWave = values.wave;
    dialog.m_bLoopWave = values.loopWave;
    dialog.m_bKillSounds = values.killSounds;
    dialog.m_nCDTrack = values.cdTrack;
    dialog.m_bFromMasterPage = values.fromMasterPage;
    dialog.m_crBackground = values.background;
    const int answer = dialog.DoModal();
    if (answer != app::IDOK)
        return answer;
    values.name = dialog.m_strName;
    values.fromFirstPage = dialog.m_bFromFirstPage;
    values.tile = dialog.m_bTile;
    values.wave = dialog.m_strWave;
    values.loopWave = dialog.m_bLoopWave;
    values.killSounds = dialog.m_bKillSounds;
    values.cdTrack = dialog.m_nCDTrack;
    values.fromMasterPage = dialog.m_bFromMasterPage;
    values.background = dialog.m_crBackground;
    return answer;
}

int EditorDialogs::masterPageProperties(CPage& page, CBrimletView* view, PageProperties& values)
{
    CMasterPagePropertiesDlg dialog;
    dialog.m_pPage = &page;
    dialog.m_pView = view;
    dialog.m_bTile = values.tile;
    dialog.m_crBackground = values.background;
    const int answer = dialog.DoModal();
    if (answer != app::IDOK)
        return answer;
    values.tile = dialog.m_bTile;
    values.background = dialog.m_crBackground;
    return answer;
}

bool EditorDialogs::editProjectSettings(ProjectSettings& settings, CPageManager& manager)
{
    CProjectSettingsDlg dialog;
    dialog.m_nWidth = settings.width;
    dialog.m_nHeight = settings.height;
    dialog.m_strTitle = settings.title;
    dialog.m_bClientBorder = settings.clientBorder;
    dialog.m_nStartChoice = settings.startChoice;
    dialog.m_strStartFile = settings.startFile;
    dialog.m_strStartPage = settings.startPage;
    dialog.m_bStandardWindow = settings.standardWindow;
    dialog.m_bCustomShape = settings.customShape;
    dialog.m_nTolerance = settings.tracerTolerance;
    dialog.m_bDirectSound = settings.directSound;
    dialog.m_pPageManager = &manager;
    if (dialog.DoModal() != app::IDOK)
        return false;
    settings.width = dialog.m_nWidth;
    settings.height = dialog.m_nHeight;
    settings.title = dialog.m_strTitle;
    settings.clientBorder = dialog.m_bClientBorder;
    settings.startChoice = dialog.m_nStartChoice;
    settings.startFile = dialog.m_strStartFile;
    settings.startPage = dialog.m_strStartPage;
    settings.standardWindow = dialog.m_bStandardWindow;
    settings.customShape = dialog.m_bCustomShape;
    settings.tracerTolerance = dialog.m_nTolerance;
    settings.directSound = dialog.m_bDirectSound;
    return true;
}

namespace {

ModelServices editorDialogServices()
{
    ModelServices services;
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
    installModelServices(ModelServices{}, app::setMembers(editorDialogServices()));
    setViewDialogs(nullptr);
}

} // namespace editor
