#include "editor/dialogs/LineDlg.h"

#include "editor/ControlIds.h"
#include "editor/DialogIds.h"
#include "platform/app/DataExchange.h"
#include "platform/app/UiServices.h"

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

} // namespace

CLineDlg::CLineDlg()
    : CObjectPropertiesDlg(IDD_LINE, QStringLiteral("Line"), 220, 119, IDC_LABEL_HOTSPOT_LINE)
{
    Adopt(IDC_LINE_COLOUR, m_cpLine);
    CreateControls(kControls);
}

void CLineDlg::DoDataExchange(app::DataExchange& dx)
{
    CObjectPropertiesDlg::DoDataExchange(dx);
    DDX_ColourPicker(dx, IDC_LINE_COLOUR, m_crLine);
    DDX_Text(dx, IDC_X1, m_nX1);
    DDX_Text(dx, IDC_Y1, m_nY1);
    DDX_Text(dx, IDC_X2, m_nX2);
    DDX_Text(dx, IDC_Y2, m_nY2);
}

void CLineDlg::Load(const ObjectProperties& values)
{
    CObjectPropertiesDlg::Load(values);
    m_crLine = values.colours[0];
    m_nX1 = std::uint32_t(values.x1);
    m_nY1 = std::uint32_t(values.y1);
    m_nX2 = std::uint32_t(values.x2);
    m_nY2 = std::uint32_t(values.y2);
}

void CLineDlg::Store(ObjectProperties& values) const
{
    CObjectPropertiesDlg::Store(values);
    values.colours[0] = m_crLine;
    values.x1 = std::int32_t(m_nX1);
    values.y1 = std::int32_t(m_nY1);
    values.x2 = std::int32_t(m_nX2);
    values.y2 = std::int32_t(m_nY2);
}
