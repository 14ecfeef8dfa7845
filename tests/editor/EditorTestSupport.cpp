/*
 * Runs a whole editor inside a test and lets the test wait for it. The constructor clears the
 * profile sections and installs the recording screens before it creates the application, so both
 * are in place when start() runs. command() ends in settle(), which works through pending events
 * and then refreshes the command states once a main frame exists. The destructor ends the
 * application before it puts the earlier screens back.
 */
#include "EditorTestSupport.h"

#include "model/BrimletDoc.h"
#include "platform/services/Profile.h"

#include <QApplication>
#include <QWidget>

using namespace model;

namespace kvtest {

void RecordingScreens::record(const char* what)
{
    editor::CBrimletApp* app = editor::CBrimletApp::instance();
    const bool visible = app && app->mainFrame() && app->mainFrame()->isVisible();
    calls.push_back({what, visible});
}

std::vector<std::string> RecordingScreens::names() const
{
    std::vector<std::string> out;
    for (const Call& call : calls)
        out.push_back(call.what);
    return out;
}

void clearShellProfile()
{
    for (const char* section : {"Frame", "Recent File List", "Doc"})
        app::Profile::removeSection(QString::fromLatin1(section));
}

EditorSession::EditorSession(QStringList arguments)
    : m_server(m_dir.filePath(QStringLiteral("editor.socket")))
{
    clearShellProfile();
    auto screens = std::make_unique<RecordingScreens>();
    // The plain pointer is taken before ownership moves to the shell; it is good until the
    // destructor puts the earlier screens back.
    m_screens = screens.get();
    m_previousScreens = editor::setShellScreens(std::move(screens));
    arguments.prepend(QStringLiteral("korvantis"));
    m_app = std::make_unique<editor::CBrimletApp>(arguments, m_server);
}

EditorSession::~EditorSession()
{
    m_app.reset();
    editor::setShellScreens(std::move(m_previousScreens));
    QApplication::processEvents();
}

bool EditorSession::start()
{
    const bool started = m_app->InitInstance();
    settle();
    return started;
}

void EditorSession::settle()
{
    // Handling events can post further ones, hence more than one round.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    if (m_app->mainFrame())
        m_app->mainFrame()->onIdleUpdateCmdUI();
}

bool EditorSession::command(int id)
{
    const bool done = frame().executeCommand(id);
    settle();
    return done;
}

app::CommandUi EditorSession::state(int id)
{
    return frame().commandState(id);
}

app::Document* EditorSession::activeDocument()
{
    return frame().getActiveDocument();
}

void writeEmptyProject(const QString& path)
{
    CBrimletDoc doc;
    ASSERT_TRUE(doc.OnSaveDocument(path));
}

} // namespace kvtest
