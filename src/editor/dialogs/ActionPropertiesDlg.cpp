/*
 * Adds the action part shared by several property dialogs: three buttons that open sub-dialogs
 * and, in some, a check box that switches them. Each button handler first reads the controls into
 * m_fields, copies the values concerned into a sub-dialog, and copies them back only if that ends
 * with IDOK. Derived dialogs plug in through OnInitOwn and EnableActionControls, and have to
 * create their controls before calling ConnectActionHandlers.
 */
#include "editor/dialogs/ActionPropertiesDlg.h"

#include "editor/dialogs/ExternalCommandDlg.h"
#include "editor/dialogs/InteractionDlg.h"
#include "editor/dialogs/SoundActionsDlg.h"
#include "editor/resources/BitmapIds.h"
#include "editor/resources/ControlIds.h"
#include "platform/framework/DataExchange.h"
#include "platform/services/UiServices.h"

namespace editor {

ActionPropertiesDlg::ActionPropertiesDlg(int templateId, const QString& title, int cx, int cy, int labelId,
                                         EnableCheck check)
    : ObjectPropertiesDlg(templateId, title, cx, cy, labelId), m_enableCheck(check)
{
}

void ActionPropertiesDlg::ConnectActionHandlers()
{
    OnClicked(IDC_EXTERNAL_COMMANDS, [this] { OnExternalCommands(); });
    OnClicked(IDC_INTERACTIONS, [this] { OnInteractions(); });
    OnClicked(IDC_SOUND_ACTIONS, [this] { OnSoundActions(); });
    // A dialog without the check box has no such control to connect, exchange or obey; the same
    // test guards each use of it.
    if (m_enableCheck == EnableCheck::Present)
        OnClicked(IDC_ENABLE_ACTIONS, [this] { OnEnableActions(); });
}

bool ActionPropertiesDlg::OnInitDialog()
{
    ObjectPropertiesDlg::OnInitDialog();
    setUpBitmapButton(IDC_EXTERNAL_COMMANDS, IDB_EXTERNAL_COMMANDS,
                      QStringLiteral("External Commands and Page Actions"));
    setUpBitmapButton(IDC_INTERACTIONS, IDB_INTERACTIONS, QStringLiteral("Interactions with other Objects and Video"));
    setUpBitmapButton(IDC_SOUND_ACTIONS, IDB_SOUND_ACTIONS, QStringLiteral("Sound Actions"));
    // The derived dialog's steps run before the enabling below, so an EnableActionControls
    // override can rely on what they set up.
    OnInitOwn();
    if (m_enableCheck == EnableCheck::Present)
        EnableActionControls(m_fields.m_bActions != 0);
    return true;
}

void ActionPropertiesDlg::DoDataExchange(app::DataExchange& dx)
{
    // CBitmapDlg skips this override and exchanges the check box itself, after its opacity.
    ObjectPropertiesDlg::DoDataExchange(dx);
    if (m_enableCheck == EnableCheck::Present)
        app::DDX_Check(dx, IDC_ENABLE_ACTIONS, m_fields.m_bActions);
}

void ActionPropertiesDlg::EnableActionButtons(bool enable)
{
    enableItem(IDC_EXTERNAL_COMMANDS, enable);
    enableItem(IDC_INTERACTIONS, enable);
    enableItem(IDC_SOUND_ACTIONS, enable);
}

// Kept apart from EnableActionButtons so that an override can switch further controls and still
// call that for the three buttons.
void ActionPropertiesDlg::EnableActionControls(bool enable)
{
    EnableActionButtons(enable);
}

void ActionPropertiesDlg::OnEnableActions()
{
    // The check box's new state has to reach m_fields before it is used; if the exchange fails,
    // the buttons stay as they were.
    if (updateData(true))
        EnableActionControls(m_fields.m_bActions != 0);
}

void ActionPropertiesDlg::OnExternalCommands()
{
    // A refused value in this dialog keeps the sub-dialog from opening.
    if (!updateData(true))
        return;
    CExternalCommandDlg dlg;
    dlg.m_nCommand = m_fields.m_nCommand;
    dlg.m_strCommand = m_fields.m_strCommand;
    dlg.m_strParams = m_fields.m_strParams;
    if (dlg.DoModal() != app::IDOK)
        return;
    m_fields.m_nCommand = dlg.m_nCommand;
    m_fields.m_strCommand = dlg.m_strCommand;
    m_fields.m_strParams = dlg.m_strParams;
}

void ActionPropertiesDlg::OnInteractions()
{
    if (!updateData(true))
        return;
    CInteractionDlg dlg;
    // The sub-dialog gets the page pointer itself, not a copy, and so works with the page's own
    // objects.
    dlg.m_pPage = m_pPage;
    dlg.m_strOverTarget = m_fields.m_strOverTarget;
    dlg.m_nOverAction = m_fields.m_nOverAction;
    dlg.m_strTarget1 = m_fields.m_strClickTarget1;
    dlg.m_nAction1 = m_fields.m_nClickAction1;
    dlg.m_strTarget2 = m_fields.m_strClickTarget2;
    dlg.m_nAction2 = m_fields.m_nClickAction2;
    if (dlg.DoModal() != app::IDOK)
        return;
    // All six values come back together, so Cancel leaves the target and action pairs as they
    // were.
    m_fields.m_strOverTarget = dlg.m_strOverTarget;
    m_fields.m_nOverAction = dlg.m_nOverAction;
    m_fields.m_strClickTarget1 = dlg.m_strTarget1;
    m_fields.m_nClickAction1 = dlg.m_nAction1;
    m_fields.m_strClickTarget2 = dlg.m_strTarget2;
    m_fields.m_nClickAction2 = dlg.m_nAction2;
}

void ActionPropertiesDlg::OnSoundActions()
{
    if (!updateData(true))
        return;
    CSoundActionsDlg dlg;
    dlg.m_strOverSound = m_fields.m_strOverSound;
    dlg.m_strClickSound = m_fields.m_strClickSound;
    if (dlg.DoModal() != app::IDOK)
        return;
    m_fields.m_strOverSound = dlg.m_strOverSound;
    m_fields.m_strClickSound = dlg.m_strClickSound;
}

} // namespace editor
