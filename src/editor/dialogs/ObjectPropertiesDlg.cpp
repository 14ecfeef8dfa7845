/*
 * Exchanges the fields common to the object dialogs and runs the font dialog for those that have a
 * font.
 */
#include "editor/dialogs/ObjectPropertiesDlg.h"

#include "editor/resources/ControlIds.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/FontDialog.h"
#include "platform/services/UiServices.h"

namespace editor {

ObjectPropertiesDlg::ObjectPropertiesDlg(int templateId, const QString& title, int cx, int cy, int labelId)
    : app::Dialog(templateId, title, cx, cy), m_labelId(labelId)
{
}

void ObjectPropertiesDlg::DoDataExchange(app::DataExchange& dx)
{
    app::DDX_Text(dx, m_labelId, m_fields.m_strLabel);
    app::DDX_Check(dx, IDC_HIDE, m_fields.m_bHidden);
    app::DDX_Check(dx, IDC_LOCK_POSITION, m_fields.m_bLockPos);
}

bool ObjectPropertiesDlg::ChooseFont(LOGFONT& font)
{
    // Edits still in the controls are taken first, since the refresh below would otherwise
    // overwrite them with older values. If they cannot be taken, no font dialog opens.
    if (!updateData(true))
        return false;
    app::FontDialog dialog(font);
    if (dialog.DoModal() != app::IDOK)
        return false;
    font = dialog.logFont();
    updateData(false);
    return true;
}

} // namespace editor
