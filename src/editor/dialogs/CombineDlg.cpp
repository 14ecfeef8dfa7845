/*
 * Shows a finished picture and collects two answers, a choice and a check, in public members that
 * the opener sets before the dialog runs and reads after it. OnInitDialog hands the picture to the
 * preview by pointer.
 */
#include "editor/dialogs/CombineDlg.h"

#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "platform/framework/DataExchange.h"
#include "platform/services/UiServices.h"

namespace editor {

namespace {

using namespace app;

// The picture is drawn inside the frame shrunk by this much on every side.
constexpr int kPreviewInset = 2;

// The two radio buttons form one group, and their order must match the enum Choice: the first
// gives 0, NewBackground, the second 1, NewObject.
constexpr DialogControl kControls[] = {
    custom(IDC_COMBINE_PREVIEW, "", 7, 7, 304, 150),
    groupBox("What to Do ?", 7, 163, 200, 52),
    radioButton("Use this image to create new Background", IDC_COMBINE_BACKGROUND, 14, 177, 186, 10, CS_GROUP),
    radioButton("Create new floating Graphic Object", IDC_COMBINE_FLOATING, 14, 193, 186, 10),
    checkBox("Delete Source Objects", IDC_COMBINE_DELETE_SOURCES, 214, 168, 97, 10),
    defPushButton("OK", IDOK, 261, 184, 50, 14),
    pushButton("Cancel", IDCANCEL, 261, 201, 50, 14),
};

} // namespace

CCombineDlg::CCombineDlg() : app::Dialog(IDD_COMBINE, QStringLiteral("Combine Objects With Background"), 318, 223)
{
    m_preview.setFrameStyle(QFrame::Box | QFrame::Plain);
    m_preview.setLineWidth(kPreviewInset);
    adopt(IDC_COMBINE_PREVIEW, m_preview);
    createControls(kControls);
}

bool CCombineDlg::OnInitDialog()
{
    app::Dialog::OnInitDialog();
    m_preview.m_pImage = m_pImage;
    // Without a picture both sizes are 0. A negative size is raised to 0 before the cast, since -1
    // would turn into 4294967295.
    m_preview.m_nWidth = m_pImage ? std::uint32_t(std::max(m_nImageWidth, 0)) : 0;
    m_preview.m_nHeight = m_pImage ? std::uint32_t(std::max(m_nImageHeight, 0)) : 0;
    m_preview.update();
    return true;
}

void CCombineDlg::DoDataExchange(app::DataExchange& dx)
{
    DDX_Radio(dx, IDC_COMBINE_BACKGROUND, m_nChoice);
    DDX_Check(dx, IDC_COMBINE_DELETE_SOURCES, m_bDeleteSources);
}

} // namespace editor
