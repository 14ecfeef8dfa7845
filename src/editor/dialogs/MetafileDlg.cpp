/*
 * Builds the property dialog of a metafile object and adds one value, the flip, to the exchange
 * inherited from the shared frame.
 */
#include "editor/dialogs/MetafileDlg.h"

#include "editor/resources/BitmapIds.h"
#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "platform/framework/DataExchange.h"
#include "platform/services/UiServices.h"

namespace editor {

namespace {

using namespace app;

// The order of the four flip buttons is part of the stored format, because the exchange saves a
// position and not an id. CS_GROUP on the first one starts the group.
constexpr DialogControl kControls[] = {
    ltext("Label", 7, 9, 26, 8),
    edit(IDC_LABEL_METAFILE_GROUP, 34, 7, 130, 13),
    checkBox("Hide", IDC_HIDE, 34, 25, 40, 10),
    checkBox("Lock position", IDC_LOCK_POSITION, 80, 25, 70, 10),
    groupBox("Flip", 7, 43, 157, 68),
    radioButton("None", IDC_FLIP_NONE, 14, 56, 100, 10, CS_GROUP),
    radioButton("Vertical ", IDC_FLIP_VERTICAL, 14, 69, 100, 10),
    radioButton("Horizontal ", IDC_FLIP_HORIZONTAL, 14, 82, 100, 10),
    radioButton("Vertical and Horizontal", IDC_FLIP_BOTH, 14, 95, 100, 10),
    picture(IDB_METAFILE_FLIP, 120, 58, 32, 30),
    defPushButton("OK", IDOK, 173, 7, 50, 14),
    pushButton("Cancel", IDCANCEL, 173, 24, 50, 14),
};

} // namespace

CMetafileDlg::CMetafileDlg()
    : ObjectPropertiesDlg(IDD_METAFILE, QStringLiteral("Metafile"), 230, 118, IDC_LABEL_METAFILE_GROUP)
{
    createControls(kControls);
}

void CMetafileDlg::DoDataExchange(app::DataExchange& dx)
{
    ObjectPropertiesDlg::DoDataExchange(dx);
    // Names the first button of the group; the value is the offset from it, so "Horizontal", the
    // third button, is stored as 2.
    DDX_Radio(dx, IDC_FLIP_NONE, m_fields.m_nVariant);
}

} // namespace editor
