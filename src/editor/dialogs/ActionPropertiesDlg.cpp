#include "editor/dialogs/ActionPropertiesDlg.h"

#include "editor/dialogs/ExternalCommandDlg.h"
#include "editor/dialogs/InteractionDlg.h"
#include "editor/dialogs/SoundActionsDlg.h"
#include "editor/resources/BitmapIds.h"
#include "editor/resources/ControlIds.h"
#include "platform/framework/DataExchange.h"
#include "platform/services/UiServices.h"

CActionPropertiesDlg::CActionPropertiesDlg(int templateId, const QString& title, int cx, int cy, int labelId,
                                           EnableCheck check)
    : CObjectPropertiesDlg(templateId, title, cx, cy, labelId), m_enableCheck(check)
{
}

void CActionPropertiesDlg::ConnectActionHandlers()
{
    OnClicked(IDC_EXTERNAL_COMMANDS, [this] { OnExternalCommands(); });
    OnClicked(IDC_INTERACTIONS, [this] { OnInteractions(); });
    OnClicked(IDC_SOUND_ACTIONS, [this] { OnSoundActions(); });
    if (m_enableCheck == EnableCheck::Present)
        OnClicked(IDC_ENABLE_ACTIONS, [this] { OnEnableActions(); });
}

bool CActionPropertiesDlg::OnInitDialog()
{
    CObjectPropertiesDlg::OnInitDialog();
    SetUpBitmapButton(IDC_EXTERNAL_COMMANDS, IDB_EXTERNAL_COMMANDS, QStringLiteral("External Commands and Page Actions"));
    SetUpBitmapButton(IDC_INTERACTIONS, IDB_INTERACTIONS, QStringLiteral("Interactions with other Objects and Video"));
    SetUpBitmapButton(IDC_SOUND_ACTIONS, IDB_SOUND_ACTIONS, QStringLiteral("Sound Actions"));
    OnInitOwn();
    if (m_enableCheck == EnableCheck::Present)
        EnableActionControls(m_fields.m_bActions != 0);
    return true;
}

void CActionPropertiesDlg::DoDataExchange(app::DataExchange& dx)
{
    CObjectPropertiesDlg::DoDataExchange(dx);
    if (m_enableCheck == EnableCheck::Present)
        app::DDX_Check(dx, IDC_ENABLE_ACTIONS, m_fields.m_bActions);
}

void CActionPropertiesDlg::EnableActionButtons(bool enable)
{
    EnableItem(IDC_EXTERNAL_COMMANDS, enable);
    EnableItem(IDC_INTERACTIONS, enable);
    EnableItem(IDC_SOUND_ACTIONS, enable);
}

void CActionPropertiesDlg::EnableActionControls(bool enable)
{
    EnableActionButtons(enable);
}

void CActionPropertiesDlg::OnEnableActions()
{
    if (UpdateData(true))
        EnableActionControls(m_fields.m_bActions != 0);
}

void CActionPropertiesDlg::OnExternalCommands()
{
    if (!UpdateData(true))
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

void CActionPropertiesDlg::OnInteractions()
{
    if (!UpdateData(true))
        return;
    CInteractionDlg dlg;
    dlg.m_pPage = m_pPage;
    dlg.m_strOverTarget = m_fields.m_strOverTarget;
    dlg.m_nOverAction = m_fields.m_nOverAction;
    dlg.m_strTarget1 = m_fields.m_strClickTarget1;
    dlg.m_nAction1 = m_fields.m_nClickAction1;
    dlg.m_strTarget2 = m_fields.m_strClickTarget2;
    dlg.m_nAction2 = m_fields.m_nClickAction2;
    if (dlg.DoModal() != app::IDOK)
        return;
    m_fields.m_strOverTarget = dlg.m_strOverTarget;
    m_fields.m_nOverAction = dlg.m_nOverAction;
    m_fields.m_strClickTarget1 = dlg.m_strTarget1;
    m_fields.m_nClickAction1 = dlg.m_nAction1;
    m_fields.m_strClickTarget2 = dlg.m_strTarget2;
    m_fields.m_nClickAction2 = dlg.m_nAction2;
}

void CActionPropertiesDlg::OnSoundActions()
{
    if (!UpdateData(true))
        return;
    CSoundActionsDlg dlg;
    dlg.m_strOverSound = m_fields.m_strOverSound;
    dlg.m_strClickSound = m_fields.m_strClickSound;
    if (dlg.DoModal() != app::IDOK)
        return;
    m_fields.m_strOverSound = dlg.m_strOverSound;
    m_fields.m_strClickSound = dlg.m_strClickSound;
}
