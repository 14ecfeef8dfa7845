#pragma once
// The editor's application object: start-up (command line, profile, the
// recent-file list, the project template, the main frame, single-instance
// open, the shell command, the window, the start-up tip), the splash
// screen's look at every input first, and the object clipboard that every
// open project shares. The file-format version of the project being read
// lives in core (core::fileVersion()).

#include "editor/clipboard/MemoryObjectClipboard.h"
#include "platform/framework/WinApp.h"

#include <QStringList>

#include <memory>

namespace model {
class CGraphicObject;
}

namespace app {
class SingleInstance;
}

namespace editor {

class CMainFrame;

class CBrimletApp : public app::WinApp {
public:
    // `arguments` as the program got them (program name first);
    // `instanceServer` the local socket that makes a second start hand its
    // file over to this one.
    explicit CBrimletApp(QStringList arguments, QString instanceServer);
    ~CBrimletApp() override;

    static CBrimletApp* instance();

    bool InitInstance() override;
    bool PreTranslateMessage(QObject* receiver, QEvent* event) override;
    int ExitInstance() override;

    CMainFrame* mainFrame() const;

    // The object clipboard, head first; owned here, shared by all projects
    // and registered for the views' commands while the application exists.
    void ClearObjectClipboard() { m_objectClipboard.clear(); }
    // A full copy of `source` at the tail; nothing for null.
    void AddToObjectClipboard(const model::CGraphicObject* source) { m_objectClipboard.add(source); }
    bool HasClipboardObjects() const { return m_objectClipboard.hasObjects(); }
    const ObjectClipboard& objectClipboard() const { return m_objectClipboard; }

    void ShowTipAtStartup();
    void OnAppAbout();

private:
    // Takes the projects later starts hand over (SingleInstance).
    void ListenForHandOvers();
    void openHandedOverFiles(const QStringList& paths);

    QStringList m_arguments;
    QString m_instanceServer;
    MemoryObjectClipboard m_objectClipboard;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<app::SingleInstance> m_singleInstance;
};

} // namespace editor
