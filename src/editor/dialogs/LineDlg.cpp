/*
 * Builds a line object's property dialog from a control table and ties it to the copied fields.
 * The constructor registers the colour picker and creates the controls. Each exchange runs the
 * shared part first, then adds the colour and the end points.
 */
#include "editor/dialogs/LineDlg.h"

#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "platform/framework/DataExchange.h"
#include "platform/services/UiServices.h"

namespace editor {

namespace {

using namespace app;

constexpr DialogControl kControls[] = {
    ltext("Label", 7, 9, 26, 8),
    edit(IDC_LABEL_HOTSPOT_LINE, 34, 7, 120, 13),
    checkBox("Hide", IDC_HIDE, 34, 25, 40, 10),
    checkBox("Lock position", IDC_LOCK_POSITION, 80, 25, 70, 10),
    ltext("Line Color", 7, 45, 40, 8),
    custom(IDC_LINE_COLOUR, "Color", 50, 42, 44, 14),
    groupBox("Position", 7, 62, 147, 50),
    ltext("x1", 14, 77, 10, 8),
    edit(IDC_X1, 26, 75, 50, 13),
    ltext("y1", 86, 77, 10, 8),
    edit(IDC_Y1, 98, 75, 50, 13),
    ltext("x2", 14, 95, 10, 8),
    edit(IDC_X2, 26, 93, 50, 13),
    ltext("y2", 86, 95, 10, 8),
    edit(IDC_Y2, 98, 93, 50, 13),
    defPushButton("OK", IDOK, 163, 7, 50, 14),
    pushButton("Cancel", IDCANCEL, 163, 24, 50, 14),
    pushButton("Help", IDC_HELP, 163, 41, 50, 14, CS_HIDDEN),
};

void DDX_EndPoint(DataExchange& dx, int id, std::int32_t& coordinate)
{
    // The conversion wraps: -4 is shown as 4294967292, and reading that back gives -4. The write
    // back is unconditional, so it also runs when the controls are being filled.
    auto shown = std::uint32_t(coordinate);
    DDX_Text(dx, id, shown);
    coordinate = std::int32_t(shown);
}

} // namespace

CLineDlg::CLineDlg() : ObjectPropertiesDlg(IDD_LINE, QStringLiteral("Line"), 220, 119, IDC_LABEL_HOTSPOT_LINE)
{
    adopt(IDC_LINE_COLOUR, m_cpLine);
    createControls(kControls);
}

void CLineDlg::DoDataExchange(app::DataExchange& dx)
{
    ObjectPropertiesDlg::DoDataExchange(dx);
    DDX_ColourPicker(dx, IDC_LINE_COLOUR, m_fields.m_crColour[0]);
    // The rectangle serves as two points and nothing here orders them: x1 = 50 with x2 = 10 is
    // stored as left 50, right 10.
    win::Rect& points = m_fields.m_rect;
    DDX_EndPoint(dx, IDC_X1, points.left);
    DDX_EndPoint(dx, IDC_Y1, points.top);
    DDX_EndPoint(dx, IDC_X2, points.right);
    DDX_EndPoint(dx, IDC_Y2, points.bottom);
}

} // namespace editor
