#pragma once
// The player window: runs a saved project as the delivered presentation
// would. It owns its own page manager, reads the project file with a reader
// of its own, sizes and shapes itself after the project settings, paints the
// current page double-buffered, routes the mouse to the pages and carries out
// the page commands they hand back. It is the RunWindow of its pages: it
// repaints for them, runs their timers and owns the host windows of their
// videos, which are its children.
//
// Calling order: construct; LoadProject; only when it returned 1, maybe set
// m_strStartPageName; DoModal; destroy.
//
// The window always has the size of the project it runs: the user cannot
// resize or maximise it (the page would only sit in a band of background
// colour). A project run by a page command, or by the start choice, sets the
// window up as the first did: size, caption or shape, title.

#include "model/PageManager.h"
#include "model/ProjectSettings.h"
#include "model/ports/ModelServices.h"
#include "model/ports/RunWindow.h"
#include "platform/framework/BackBuffer.h"
#include "platform/framework/WindowTimers.h"
#include "platform/gdi/Region.h"
#include "platform/media/audio/OXSound.h"
#include "platform/win/WinTypes.h"

#include <QDialog>
#include <QImage>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace core {
class Archive;
}

// The settings of the project it runs are the window's base, as the file
// gives them (ProjectSettings.h).
class CRuntimeDlg : public QDialog,
                    public media::SoundNotifyWindow,
                    public model::RunWindow,
                    public model::ProjectSettings {
public:
    // Resource ids: the dialog template, the pointing hand shown over objects
    // with an external command, the grabbing hand shown while a paragraph's
    // text is dragged, and the context menu whose only item closes.
    static constexpr int IDD = 152;
    static constexpr int IDC_LINK = 3000;
    static constexpr int IDC_GRAB = 21780;
    static constexpr int IDR_RUNTIME_MENU = 117;
    // Window sides beyond this are cut to it, so a project's stored size can
    // never ask for a back buffer that cannot be allocated.
    static constexpr int kMaxClientSide = 8192;

    explicit CRuntimeDlg(QWidget* pParent = nullptr);
    ~CRuntimeDlg() override;

    // Reads a project file (a stored, Windows-form path in the ANSI code
    // page); 1 when it was read, 0 after a message when it does not open or
    // cannot be read. A file that fails leaves the pages the window had.
    int LoadProject(const std::string& strPath);
    // The same for a native path.
    int LoadProjectFile(const QString& nativePath);
    // The reader, load direction only: the pages and settings change only
    // when the whole record was read.
    void Serialize(core::Archive& ar);
    // The reader itself: any magic is accepted (the three known ones set the
    // file-format version), then the document's own reading of the settings
    // with the page-manager block going into `pages`; the comments are not
    // read. Throws win::ArchiveException on a stream that ends early or is
    // malformed.
    static model::ProjectSettings ReadProjectRecord(core::Archive& ar, model::CPageManager& pages);

    // Sets the window up, then runs it through the UI services.
    int DoModal();
    int OnInitDialog();
    void DoStartAction();
    void ApplyWindowShape();
    std::string ExpandPathTokens(const std::string& strPath) const;

    // The message handlers; flags are win::MouseKeys, points client
    // coordinates.
    void OnLButtonDown(std::uint32_t nFlags, win::Point point);
    void OnLButtonDblClk(std::uint32_t nFlags, win::Point point);
    void OnMouseMove(std::uint32_t nFlags, win::Point point);
    void OnLButtonUp(std::uint32_t nFlags, win::Point point);
    void OnTimer(int nIDEvent);
    void OnOK();
    void OnCancel();
    // Carries out a command a page handed back on a release.
    void RunPageCommand(std::int32_t nCommand, const std::string& strParam, std::uint32_t nFlags,
                        win::Point point);

    // The client pixels of `clip` as a paint draws them: the page at the
    // client origin, then the client border.
    QImage RenderFrame(const QRect& clip);

    // ---- RunWindow ----
    // Repaints the rectangle (client pixels); nothing for an empty one.
    void invalidate(const win::Rect& rect, bool) override { app::invalidateRect(*this, rect); }
    // The window timers the pages set: the fade steps (id 1) and the video
    // skip stepping (id 0). Setting a running timer restarts its period.
    void setRunTimer(int nIDEvent, int ms) override { m_timers.set(nIDEvent, ms); }
    void killRunTimer(int nIDEvent) override { m_timers.kill(nIDEvent); }
    std::unique_ptr<media::VideoWindow> createVideoHost(const win::Rect& rect) override;
    media::SoundNotifyWindow* soundWindow() override { return this; }
    void closeWindow() override { close(); }
    // ---- end of RunWindow ----
    bool IsRunTimerActive(int nIDEvent) const { return m_timers.isActive(nIDEvent); }

    void postMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

    model::CPageManager m_pageManager;
    std::int32_t m_bLinkCursor = 0;
    std::int32_t m_bGrabCursor = 0;
    std::string m_strStartPageName;
    std::unique_ptr<gdi::Region> m_rgnWindow;

protected:
    // Whether the display works with a palette; the start choices act only
    // there. This platform's screen is true colour.
    virtual bool DisplayHasPalette() const;
    // Lets the system move a caption-less window with the mouse.
    virtual void BeginWindowDrag();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // OnInitDialog's steps 2 to 5: the caption or its absence, the fixed
    // size, the title and the shape, from the project's settings.
    void setUpWindow();
    // Loads another project into the running window and starts it as the
    // window starts its first: set up, sound, the first page entered. A
    // project that does not load leaves the running one as it was.
    void runAnotherProject(const std::string& strPath);
    // How a run starts on its page: the current page's wave player tells
    // this window, and the page is entered.
    void enterCurrentPage();
    int loadFrom(const QString& nativePath, const QString& shownPath);
    model::CGraphicObject* pressAt(win::Point point);
    void updateCursor();
    void endDialog(int result);
    // The client pixels, page at the client origin, on a context that draws
    // in client coordinates; the whole client is drawn over, white without
    // a current page.
    void drawClient(gdi::DeviceContext& dc);
    // The page rectangle that the current page's drawing fills with a plain
    // background colour first; empty when the background is a picture.
    // Only with a current page.
    QRect plainPageBackground() const;

    app::WindowTimers m_timers{*this};
    bool m_bEnded = false;
    // What the paints draw into, the size of the client area.
    app::BackBuffer m_frame;
};

// The player window as the document's project runner, for installing with
// the other services at start-up (installModelServices).
model::ModelServices playerServices();

// The project named on the command line ("FILE" or "--play FILE"), if any.
std::optional<QString> playerFileFromArguments(const QStringList& arguments);
// Plays a project file in the player window; the process exit code.
int playProjectFile(const QString& path);
