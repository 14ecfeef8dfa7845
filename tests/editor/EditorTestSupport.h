#pragma once
// A running editor for the GUI tests: the application object started as
// the program starts it (with a fresh profile section for the frame and the
// recent files), the shell's screens recorded, the UI services recording.

#include "TestSupport.h"

#include "editor/frame/BrimletApp.h"
#include "editor/frame/MainFrame.h"
#include "editor/frame/ShellScreens.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/SingleInstance.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace kvtest {

// Records what the shell asked of its screens, with whether the main
// window was visible at the time.
class RecordingScreens : public editor::ShellScreens {
public:
    struct Call {
        std::string what;
        bool windowVisible = false;
    };

    void AllowSplash(bool allow) override { record(allow ? "allow splash" : "no splash"); }
    void ShowSplash(QWidget*) override { record("splash"); }
    void ShowTipAtStartup() override { record("startup tip"); }
    void ShowTipOfTheDay() override { record("tip"); }
    void ShowAboutBox(QWidget*) override { record("about"); }

    std::vector<std::string> names() const;
    std::vector<Call> calls;

private:
    void record(const char* what);
};

class EditorSession {
public:
    // `arguments` after the program name; the hand-over socket is private
    // to the session.
    explicit EditorSession(QStringList arguments = {});
    ~EditorSession();

    // Runs the start-up; false when it ended the program.
    bool start();

    editor::CBrimletApp& app() { return *m_app; }
    editor::CMainFrame& frame() { return *m_app->mainFrame(); }
    RecordingScreens& screens() { return *m_screens; }
    app::RecordingUi& ui() { return m_ui.ui(); }
    const QString& serverName() const { return m_server; }
    QString folder() const { return m_dir.path(); }

    // Runs the pending events, the idle update among them.
    void settle();
    // Carries out a command as a menu item would.
    bool command(int id);
    app::CommandUi state(int id);
    app::Document* activeDocument();
    int documentCount() { return m_app->documentCount(); }

private:
    QTemporaryDir m_dir;
    QString m_server;
    UiRecorderScope m_ui;
    RecordingScreens* m_screens;
    std::unique_ptr<editor::ShellScreens> m_previousScreens;
    std::unique_ptr<editor::CBrimletApp> m_app;
};

// Clears the profile sections the shell writes.
void clearShellProfile();

// A saved project (the default new project) at `path`.
void writeEmptyProject(const QString& path);

} // namespace kvtest
