#include "editor/frame/BrimletApp.h"

#include "editor/frame/BrimletDocCommands.h"
#include "editor/frame/ChildFrame.h"
#include "editor/frame/MainFrame.h"
#include "editor/frame/ShellScreens.h"
#include "editor/resources/CommandIds.h"
#include "editor/resources/ResourceIds.h"
#include "editor/resources/ResourceStrings.h"
#include "editor/view/EditingView.h"
#include "model/BrimletDoc.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/SingleInstance.h"
#include "platform/services/CommandLine.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <functional>

using namespace model;

namespace editor {
namespace {

// How long a shown window may take to be drawn before what waits for its
// first paint goes ahead anyway.
constexpr int kFirstPaintWait = 1000;

// Runs an action once, from the event loop, right after the first paint of
// a window: what it opens comes up over a drawn window and costs the first
// frame nothing. A minimised window is not drawn: the action runs at once.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget& window, std::function<void()> action) : QObject(&window), m_action(std::move(action))
    {
        window.installEventFilter(this);
        QTimer::singleShot(window.isMinimized() ? 0 : kFirstPaintWait, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { run(); });
        return false;
    }

private:
    void run()
    {
        if (!m_action)
            return;
        const std::function<void()> action = std::move(m_action);
        m_action = nullptr;
        parent()->removeEventFilter(this);
        deleteLater();
        action();
    }

    std::function<void()> m_action;
};

} // namespace

CBrimletApp::CBrimletApp(QStringList arguments, QString instanceServer)
    : m_arguments(std::move(arguments)), m_instanceServer(std::move(instanceServer))
{
    initResources();
    setObjectClipboard(&m_objectClipboard);
    onCommandId(ID_TIP_OF_THE_DAY, [] { shellScreens().ShowTipOfTheDay(); });
    onCommandId(ID_APP_ABOUT, [this] { OnAppAbout(); });
    onCommandId(ID_FILE_NEW, [this] { onFileNew(); });
    onCommandId(ID_FILE_OPEN, [this] { onFileOpen(); });
    onCommandId(ID_FILE_PRINT_SETUP, [this] { onFilePrintSetup(); });
}

CBrimletApp::~CBrimletApp()
{
    // The documents go before the frame that shows them.
    closeAllDocuments();
    m_mainFrame.reset();
    ClearObjectClipboard();
    if (editor::objectClipboard() == &m_objectClipboard)
        setObjectClipboard(nullptr);
}

CBrimletApp* CBrimletApp::instance()
{
    return dynamic_cast<CBrimletApp*>(app::WinApp::instance());
}

CMainFrame* CBrimletApp::mainFrame() const
{
    return m_mainFrame.get();
}

bool CBrimletApp::InitInstance()
{
    const app::CommandLineInfo first = app::parseCommandLine(m_arguments);
    // A project named while an editor runs opens there.
    if (first.m_nShellCommand == app::CommandLineInfo::FileOpen && !m_instanceServer.isEmpty() &&
        app::SingleInstance::handOver(m_instanceServer, {first.m_strFileName})) {
        setExitCode(0);
        return false;
    }
    // The splash and the frame have their pictures made meanwhile.
    shellScreens().AllowSplash(first.m_bShowSplash);
    CMainFrame::PrepareImages();
    setRegistryKey(resourceString(AFX_IDS_APP_TITLE));
    loadStdProfileSettings(4);
    addDocTemplate(std::make_unique<app::DocTemplate>(
        IDR_BRIMLETYPE, resourceString(IDR_BRIMLETYPE),
        [] {
            auto doc = std::make_unique<CBrimletDoc>();
            doc->setCommandMap(std::make_unique<BrimletDocCommands>(*doc));
            return std::unique_ptr<app::Document>(std::move(doc));
        },
        [] { return new CChildFrame; }, &CreateEditingView));

    m_mainFrame = std::make_unique<CMainFrame>();
    if (!m_mainFrame->LoadFrame())
        return false;
    setMainWnd(m_mainFrame.get());

    const app::CommandLineInfo second = app::parseCommandLine(m_arguments);
    m_mainFrame->dragAcceptFiles();
    if (!processShellCommand(second))
        return false;

    switch (m_nCmdShow) {
    case app::MdiChildWnd::SW_SHOWMINIMIZED: m_mainFrame->showMinimized(); break;
    case app::MdiChildWnd::SW_SHOWMAXIMIZED: m_mainFrame->showMaximized(); break;
    default: m_mainFrame->show(); break;
    }
    // Projects named by later starts are taken once the window is up.
    new AfterFirstPaint(*m_mainFrame, [this] {
        ListenForHandOvers();
        ShowTipAtStartup();
    });
    return true;
}

void CBrimletApp::ListenForHandOvers()
{
    if (m_instanceServer.isEmpty() || m_singleInstance)
        return;
    m_singleInstance = std::make_unique<app::SingleInstance>(m_instanceServer);
    m_singleInstance->listen([this](const QStringList& paths) { openHandedOverFiles(paths); });
}

void CBrimletApp::ShowTipAtStartup()
{
    if (app::parseCommandLine(m_arguments).m_bShowSplash)
        shellScreens().ShowTipAtStartup();
}

bool CBrimletApp::PreTranslateMessage(QObject* receiver, QEvent* event)
{
    return shellScreens().FilterAppMessage(receiver, event);
}

int CBrimletApp::ExitInstance()
{
    return 0;
}

void CBrimletApp::OnAppAbout()
{
    shellScreens().ShowAboutBox(m_mainFrame.get());
}

void CBrimletApp::openHandedOverFiles(const QStringList& paths)
{
    for (const QString& path : paths)
        openDocumentFile(path);
    if (m_mainFrame) {
        if (m_mainFrame->isMinimized())
            m_mainFrame->showNormal();
        m_mainFrame->raise();
        m_mainFrame->activateWindow();
    }
}

} // namespace editor
