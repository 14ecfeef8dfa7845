#pragma once
// The framework's application object: one per process, reached through
// WinApp::instance(). It holds the document templates (the document
// manager: New, Open with its file dialog, open by path, save-all and
// close-all), the recent-file list, the main frame, the show state, the
// printer settings, and sees every input event before it is dispatched
// (PreTranslateMessage). It is the last link of command routing.

#include "platform/framework/CommandTarget.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QEvent;
class QObject;
class QPagedPaintDevice;

namespace app {

struct CommandLineInfo;
class DocTemplate;
class Document;
class MdiFrameWnd;
class RecentFileList;

class WinApp : public CommandTarget {
public:
    WinApp();
    ~WinApp() override;
    WinApp(const WinApp&) = delete;
    WinApp& operator=(const WinApp&) = delete;

    // Null before the application object is built and after it is gone.
    static WinApp* instance();

    // Start-up; false ends the program with exitCode().
    virtual bool InitInstance() = 0;
    virtual int ExitInstance() { return 0; }
    // Sees each input event first; true consumes it.
    virtual bool PreTranslateMessage(QObject* receiver, QEvent* event);
    // InitInstance, then the event loop until the main frame closes, then
    // ExitInstance. Returns the exit status.
    int run();
    int exitCode() const { return m_nExitCode; }
    void setExitCode(int code) { m_nExitCode = code; }

    // The show state of the main window (platform show commands), set from
    // the profile before the frame is shown.
    int m_nCmdShow = 1;

    // Settings: the profile key is fixed by the organisation and application
    // names; the recent-file list is read here.
    void setRegistryKey(const QString& key) { m_strRegistryKey = key; }
    const QString& registryKey() const { return m_strRegistryKey; }
    void loadStdProfileSettings(int maxRecentFiles);
    RecentFileList* recentFileList() const { return m_recentFiles.get(); }
    void addToRecentFileList(const QString& path);

    // The document manager.
    void addDocTemplate(std::unique_ptr<DocTemplate> docTemplate);
    const std::vector<std::unique_ptr<DocTemplate>>& docTemplates() const { return m_templates; }
    // Activates the document when it is open already, else opens it with the
    // first template. A file that fails leaves the recent-file list.
    Document* openDocumentFile(const QString& path);
    void onFileNew();
    void onFileOpen();
    void onFilePrintSetup();
    void onFileMruFile(int id);
    void onAppExit();
    bool saveAllModified();
    void closeAllDocuments();
    int documentCount() const;
    // New for FileNew, open for FileOpen; false when that failed.
    bool processShellCommand(const CommandLineInfo& info);

    MdiFrameWnd* getMainWnd() const;
    void setMainWnd(MdiFrameWnd* frame);

private:
    class InputFilter;

    QString m_strRegistryKey;
    std::unique_ptr<RecentFileList> m_recentFiles;
    std::vector<std::unique_ptr<DocTemplate>> m_templates;
    QPointer<MdiFrameWnd> m_pMainWnd;
    // The printer whose settings Print Setup edits; made on first use.
    std::unique_ptr<QPagedPaintDevice> m_printer;
    std::unique_ptr<InputFilter> m_inputFilter;
    int m_nExitCode = 1;
};

} // namespace app
