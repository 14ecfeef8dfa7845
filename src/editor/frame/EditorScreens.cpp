/*
 * Passes the shell's screen hooks on to the static functions of the splash, tip and About classes,
 * so callers of shellScreens() need not know them.
 */
#include "editor/frame/EditorScreens.h"

#include "editor/controls/ProgressDlg.h"
#include "editor/controls/SplashWindow.h"
#include "editor/dialogs/AboutBoxDlg.h"
#include "editor/dialogs/CommentDlg.h"
#include "editor/dialogs/TipOfTheDayDlg.h"

#include <QApplication>

namespace editor {

void EditorScreens::AllowSplash(bool allow)
{
    CSplashWindow::AllowSplash(allow);
}

void EditorScreens::ShowSplash(QWidget* parent)
{
    CSplashWindow::ShowSplash(parent);
}

bool EditorScreens::FilterAppMessage(QObject* receiver, QEvent* event)
{
    return CSplashWindow::FilterAppMessage(receiver, event);
}

void EditorScreens::ShowTipAtStartup()
{
    // activeWindow() is null while no window of the program is active; the tip then gets no
    // parent.
    CTipOfTheDayDlg::ShowTipAtStartup(QApplication::activeWindow());
}

void EditorScreens::ShowTipOfTheDay()
{
    CTipOfTheDayDlg::ShowTipOfTheDay(QApplication::activeWindow());
}

void EditorScreens::ShowAboutBox(QWidget* parent)
{
    CAboutBoxDlg::ShowAboutBox(parent);
}

// Has to run before CBrimletApp::InitInstance, which calls shellScreens() early to allow the
// splash.
void installEditorScreens()
{
    setShellScreens(std::make_unique<EditorScreens>());
    CProgressDlg::InstallAsProgressPort();
    CCommentDlg::InstallAsCommentWindow();
}

} // namespace editor
