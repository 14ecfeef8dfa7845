/*
 * Runs the application around a main frame and a list of document templates. The constructor
 * publishes the object for instance() and hooks into the QApplication, so that input meant for
 * widgets passes through PreTranslateMessage first. The open dialog, the recent-file entries and a
 * shell open lead to openDocumentFile; New goes straight to the first template. Both paths do
 * nothing until a template and a main frame are set, and the recent-file list exists only after
 * loadStdProfileSettings.
 */
#include "platform/framework/WinApp.h"

#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/framework/MdiChildWnd.h"
#include "platform/framework/MdiFrameWnd.h"
#include "platform/framework/Printing.h"
#include "platform/framework/RecentFileList.h"
#include "platform/framework/View.h"
#include "platform/services/CommandLine.h"
#include "platform/services/UiServices.h"

#include <QApplication>
#include <QFileInfo>

namespace app {
namespace {

WinApp* g_app = nullptr;

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

// Lets the application see input before the widget it is meant for.
class WinApp::InputFilter : public QObject {
public:
    explicit InputFilter(WinApp& owner) : m_owner(owner) { qApp->installEventFilter(this); }
    ~InputFilter() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The order matters: PreTranslateMessage is called only for input aimed at a widget, not
        // for other events or for objects that are not widgets. Its true return makes Qt drop the
        // event.
        return isInput(event->type()) && watched->isWidgetType() && m_owner.PreTranslateMessage(watched, event);
    }

private:
    WinApp& m_owner;
};

WinApp::WinApp()
{
    g_app = this;
    // Without a QApplication there is nothing to install the filter on, and PreTranslateMessage is
    // then not called from here.
    if (qApp)
        m_inputFilter = std::make_unique<InputFilter>(*this);
    onCommandId(ID_APP_EXIT, [this] { onAppExit(); });
    onCommandRange(
        ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](int id) { onFileMruFile(id); },
        [this](CommandUi& ui) { ui.enable(m_recentFiles && ui.id() - ID_FILE_MRU_FILE1 < m_recentFiles->count()); });
}

WinApp::~WinApp()
{
    // The filter goes first, so that no input event calls into this object while the templates are
    // being destroyed.
    m_inputFilter.reset();
    m_templates.clear();
    if (g_app == this)
        g_app = nullptr;
}

WinApp* WinApp::instance()
{
    return g_app;
}

bool WinApp::PreTranslateMessage(QObject*, QEvent*)
{
    return false;
}

int WinApp::run()
{
    // A failed start still runs ExitInstance but ignores its result: the status stays m_nExitCode,
    // which is 1 unless setExitCode changed it. After a normal run ExitInstance's result replaces
    // it, and the event loop's own return value is not used.
    if (!InitInstance()) {
        ExitInstance();
        return m_nExitCode;
    }
    QApplication::exec();
    m_nExitCode = ExitInstance();
    return m_nExitCode;
}

void WinApp::loadStdProfileSettings(int maxRecentFiles)
{
    m_recentFiles = std::make_unique<RecentFileList>(maxRecentFiles);
    m_recentFiles->readList();
}

void WinApp::addToRecentFileList(const QString& path)
{
    if (m_recentFiles)
        m_recentFiles->add(path);
}

void WinApp::addDocTemplate(std::unique_ptr<DocTemplate> docTemplate)
{
    m_templates.push_back(std::move(docTemplate));
}

// Every template is searched for the path before the first one is asked to open it. A document
// found open is returned without touching the recent-file list. Null means that the open failed,
// or that there is no template or main frame yet.
Document* WinApp::openDocumentFile(const QString& path)
{
    if (m_templates.empty() || !m_pMainWnd)
        return nullptr;
    for (const auto& docTemplate : m_templates)
        if (Document* open = docTemplate->findDocument(path)) {
            if (!open->views().empty())
                if (auto* frame = dynamic_cast<MdiChildWnd*>(open->views().front()->parentWidget()))
                    frame->ActivateFrame();
            return open;
        }
    Document* doc = m_templates.front()->openDocumentFile(path, *m_pMainWnd);
    if (doc) {
        addToRecentFileList(path);
    } else if (m_recentFiles) {
        // The entry is matched through QFileInfo, not as plain text, since the same file can be
        // written in more than one way. Removing it changes the list, so the loop ends there.
        for (int i = 0; i < m_recentFiles->count(); ++i)
            if (QFileInfo((*m_recentFiles)[i]) == QFileInfo(path)) {
                m_recentFiles->remove(i);
                break;
            }
    }
    return doc;
}

void WinApp::onFileNew()
{
    // The empty path stands for a new document; going past openDocumentFile keeps it out of the
    // recent-file list.
    if (!m_templates.empty() && m_pMainWnd)
        m_templates.front()->openDocumentFile(QString(), *m_pMainWnd);
}

void WinApp::onFileOpen()
{
    FileDialogRequest request;
    request.open = true;
    request.title = QStringLiteral("Open");
    if (!m_templates.empty()) {
        request.filter = m_templates.front()->fileDialogFilter();
        request.defaultSuffix = m_templates.front()->defaultSuffix();
    }
    if (const std::optional<QString> path = ui().chooseFile(request))
        openDocumentFile(*path);
}

void WinApp::onFilePrintSetup()
{
    // The printer is kept between calls, so a later Print Setup starts from the same object.
    if (!m_printer)
        m_printer = newPrinter();
    if (!m_printer)
        return;
    if (const std::unique_ptr<QDialog> dialog = newPageSetupDialog(*m_printer, m_pMainWnd)) {
        dialog->setObjectName(QString::number(ID_FILE_PRINT_SETUP));
        ui().runModal(*dialog);
    }
}

void WinApp::onFileMruFile(int id)
{
    // The fourth entry has the id ID_FILE_MRU_FILE1 + 3, so index 3, and needs a count of at least
    // 4.
    const int index = id - ID_FILE_MRU_FILE1;
    if (!m_recentFiles || index < 0 || index >= m_recentFiles->count())
        return;
    openDocumentFile((*m_recentFiles)[index]);
}

void WinApp::onAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->close();
}

bool WinApp::saveAllModified()
{
    // The first document that returns false ends the walk; those before it have already been
    // handled, and the rest are not asked.
    for (const auto& docTemplate : m_templates)
        for (const auto& doc : docTemplate->documents())
            if (!doc->saveModified())
                return false;
    return true;
}

void WinApp::closeAllDocuments()
{
    for (const auto& docTemplate : m_templates)
        docTemplate->closeAllDocuments();
}

int WinApp::documentCount() const
{
    int count = 0;
    for (const auto& docTemplate : m_templates)
        count += int(docTemplate->documents().size());
    return count;
}

bool WinApp::processShellCommand(const CommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    // onFileNew returns nothing, so the result is read from the number of open documents.
    case CommandLineInfo::FileNew: onFileNew(); return documentCount() > 0;
    case CommandLineInfo::FileOpen: return openDocumentFile(info.m_strFileName) != nullptr;
    default:
        return false;
    }
}

MdiFrameWnd* WinApp::getMainWnd() const
{
    return m_pMainWnd;
}

void WinApp::setMainWnd(MdiFrameWnd* frame)
{
    // The QPointer does not own the frame and turns null when the frame is destroyed, so users of
    // m_pMainWnd test it first.
    m_pMainWnd = frame;
}

} // namespace app
