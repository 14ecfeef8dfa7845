#pragma once
// The editor's own start-up and Help screens behind the shell's hooks: the
// splash window, the Tip of the Day and the About box.

#include "editor/frame/ShellScreens.h"

namespace editor {

class EditorScreens : public ShellScreens {
public:
    void AllowSplash(bool allow) override;
    void ShowSplash(QWidget* parent) override;
    bool FilterAppMessage(QObject* receiver, QEvent* event) override;
    void ShowTipAtStartup() override;
    void ShowTipOfTheDay() override;
    void ShowAboutBox(QWidget* parent) override;
};

// Installs the screens above and the editor's progress and comment windows
// for the model; called once at start-up.
void installEditorScreens();

} // namespace editor
