#include "editor/dialogs/ObjectPropertiesDlg.h"

#include "editor/resources/ControlIds.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/FontDialog.h"
#include "platform/services/UiServices.h"

CObjectPropertiesDlg::CObjectPropertiesDlg(int templateId, const QString& title, int cx, int cy, int labelId)
    : app::Dialog(templateId, title, cx, cy), m_labelId(labelId)
{
}

void CObjectPropertiesDlg::DoDataExchange(app::DataExchange& dx)
{
    app::DDX_Text(dx, m_labelId, m_fields.m_strLabel);
    app::DDX_Check(dx, IDC_HIDE, m_fields.m_bHidden);
    app::DDX_Check(dx, IDC_LOCK_POSITION, m_fields.m_bLockPos);
}

bool CObjectPropertiesDlg::ChooseFont(LOGFONT& font)
{
    if (!UpdateData(true))
        return false;
    app::FontDialog dialog(font);
    if (dialog.DoModal() != app::IDOK)
        return false;
    font = dialog.logFont();
    UpdateData(false);
    return true;
}
