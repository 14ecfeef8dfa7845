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
#include "platform/app/UiServices.h"
#include "platform/win/WinPath.h"

namespace {

// The property routine's copy goes into the dialog's members, and back only
// on OK.
template <class Dialog>
int runOn(Dialog& dialog, ObjectProperties& values)
{
    dialog.Load(values);
    const int answer = dialog.DoModal();
    if (answer == app::IDOK)
        dialog.Store(values);
    return answer;
}

template <class Dialog>
int runWithPage(ObjectProperties& values, CPage* page)
{
    Dialog dialog;
    dialog.m_pPage = page;
    return runOn(dialog, values);
}

template <class Dialog>
int run(ObjectProperties& values)
{
    Dialog dialog;
    return runOn(dialog, values);
}

} // namespace

int EditorDialogs::editText(ObjectProperties& values, CPage* page)
{
    return runWithPage<CTextPropertiesDlg>(values, page);
}

int EditorDialogs::editParagraph(ObjectProperties& values)
{
    return run<CParagraphTextDlg>(values);
}

int EditorDialogs::editPrimitive(ObjectProperties& values, CPage* page)
{
    return runWithPage<CPrimitiveObjectDlg>(values, page);
}

int EditorDialogs::editHotSpot(ObjectProperties& values, CPage* page)
{
    return runWithPage<CHotSpotDlg>(values, page);
}

int EditorDialogs::editTextButton(ObjectProperties& values, CPage* page)
{
    return runWithPage<CTextButtonDlg>(values, page);
}

int EditorDialogs::editLine(ObjectProperties& values)
{
    return run<CLineDlg>(values);
}

int EditorDialogs::editMetafile(ObjectProperties& values)
{
    return run<CMetafileDlg>(values);
}

int EditorDialogs::editClone(ObjectProperties& values, CPage* page)
{
    return runWithPage<CCloneDlg>(values, page);
}

int EditorDialogs::editGroup(ObjectProperties& values, CGraphicObject& group, CPage* page)
{
    CGroupDlg dialog;
    dialog.m_pGroup = &group;
    dialog.m_pPage = page;
    return runOn(dialog, values);
}

int EditorDialogs::editBitmap(ObjectProperties& values, CGraphicObject& object, CPage* page)
{
    CBitmapDlg dialog;
    dialog.m_pPage = page;
    dialog.m_pObject = &object;
    return runOn(dialog, values);
}

int EditorDialogs::editBitmapButton(ObjectProperties& values, CGraphicObject& object, CPage* page)
{
    CBitmapButtonDlg dialog;
    dialog.m_pPage = page;
    dialog.m_pObject = &object;
    return runOn(dialog, values);
}

int EditorDialogs::editVideo(ObjectProperties& values, CGraphicObject& object)
{
    CVideoDlg dialog;
    dialog.m_pObject = &object;
    return runOn(dialog, values);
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
