#pragma once
// The screens the shell shows around start-up and from the Help menu: the
// splash screen, the Tip of the Day and the About box. The application and
// the main frame call them at the points of start-up; the windows
// themselves are plugged in here (the default set shows none of them), and
// tests install a recorder.

#include <memory>

class QEvent;
class QObject;
class QWidget;

namespace editor {

class ShellScreens {
public:
    virtual ~ShellScreens() = default;

    // Whether the splash screen may show at all (not for embedding).
    virtual void AllowSplash(bool allow) {}
    // During the main frame's creation, with the frame as parent.
    virtual void ShowSplash(QWidget* parent) {}
    // Sees every input event first; true when the splash consumed it.
    virtual bool FilterAppMessage(QObject* receiver, QEvent* event) { return false; }
    // The start-up tip: builds the tip dialog, which reads its start-up
    // setting and next tip; shows it modally when that setting is on; the
    // dialog moves on to the next tip either way.
    virtual void ShowTipAtStartup() {}
    // "Tip of the Day" from the Help menu, whatever the start-up setting.
    virtual void ShowTipOfTheDay() {}
    virtual void ShowAboutBox(QWidget* parent) {}
};

ShellScreens& shellScreens();
// Installs screens and returns the previous ones.
std::unique_ptr<ShellScreens> setShellScreens(std::unique_ptr<ShellScreens> screens);

} // namespace editor
