#pragma once
// The object property dialogs whose objects act at run time: the frame plus
// the eleven action values, edited through three image buttons that open
// the action dialogs, and, in some, "Enable Actions". The action dialogs
// work on the dialog's copy of the fields; the object sees them only on this
// dialog's OK.

#include "editor/dialogs/ObjectPropertiesDlg.h"

namespace model {
class CPage;
}

namespace editor {

class ActionPropertiesDlg : public ObjectPropertiesDlg {
public:
    // Enables or disables the three action buttons.
    void EnableActionButtons(bool enable);

    // The page whose objects the interaction dialog lists.
    model::CPage* m_pPage = nullptr;

protected:
    enum class EnableCheck { Present, Absent };
    ActionPropertiesDlg(int templateId, const QString& title, int cx, int cy, int labelId, EnableCheck check);

    // The framework's initialisation, the action buttons, the dialog's own
    // steps (OnInitOwn), then the action controls enabled by "Enable
    // Actions" where the dialog has it.
    bool OnInitDialog() override;
    virtual void OnInitOwn() {}
    // What "Enable Actions" switches: the action buttons unless a dialog
    // switches more.
    virtual void EnableActionControls(bool enable);
    void DoDataExchange(app::DataExchange& dx) override;
    // Connects the action buttons and "Enable Actions"; call once the
    // template's controls exist.
    void ConnectActionHandlers();

private:
    void OnExternalCommands();
    void OnInteractions();
    void OnSoundActions();
    void OnEnableActions();

    EnableCheck m_enableCheck;
};

} // namespace editor
