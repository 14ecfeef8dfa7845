#pragma once
// The framework's multi-document main frame: a QMainWindow around a
// QMdiArea with the menu bar of the active document's template (or the
// frame's own menu while no document is open), accelerators, the status bar
// with its message and lock-key panes, toggles for its bars, the window
// placement kept in the profile and dropped files.
//
// Command routing: menu items, toolbar buttons and accelerators carry a
// command id; the active view, its document, the active child frame, this
// frame and the application are asked in that order. A command whose
// update handler disables it is not carried out. The command UI (enabled,
// checked, text) of every action is brought up to date when the program
// falls idle after input and before a menu shows.

#include "platform/framework/CommandTarget.h"
#include "platform/framework/FrameWndNotify.h"
#include "platform/framework/MenuResource.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <vector>

class QLabel;
class QMdiArea;
class QMenu;

namespace app {

class Document;
class MdiChildWnd;
class View;

class MdiFrameWnd : public QMainWindow, public CommandTarget {
public:
    // The window list at the end of the Window menu: one numbered entry per
    // document window, the first with this id, the active one checked.
    static constexpr int AFX_IDM_FIRST_MDICHILD = 0xFF00;
    static constexpr int kWindowListLength = 9;

    // The string of a command: "status prompt\ntool tip"; empty for none.
    using StringTable = std::function<QString(int id)>;

    MdiFrameWnd();
    ~MdiFrameWnd() override;

    QMdiArea* mdiArea() const { return m_mdiArea; }
    MdiChildWnd* mdiGetActive() const;
    View* getActiveView() const;
    Document* getActiveDocument() const;

    // The chain a command is offered to, in the framework's order.
    std::vector<CommandTarget*> commandChain() const;
    // The command's state as the chain's update handlers give it.
    CommandUi commandState(int id) const;
    // Carries out the command unless it is disabled; true when a target ran it.
    bool executeCommand(int id);

    void setStringTable(StringTable strings) { m_strings = std::move(strings); }
    QString commandString(int id) const { return m_strings ? m_strings(id) : QString(); }

    // A menu bar for the frame's own resource (shown while no document is
    // open) or a document template's (shown while one of its documents is
    // active).
    void loadMenu(const MenuResource& menu);
    void setFrameMenuId(int id) { m_frameMenuId = id; }
    // The resource id of the menu bar shown now.
    int currentMenuId() const { return m_currentMenuId; }
    // The top-level menus of a loaded menu resource.
    const std::vector<QMenu*>& menus(int resourceId) const;
    void loadAccelTable(const std::vector<Accelerator>& table);

    // An action that carries out `id` when triggered and follows the
    // command's UI state; owned by `parent`.
    QAction* createCommandAction(int id, const QString& text, QObject* parent);
    void registerCommandAction(QAction* action, int id);
    // Every registered action for the command, in creation order.
    std::vector<QAction*> commandActions(int id) const;

    // The status bar with the message pane and the lock-key indicators
    // "CAP", "NUM", "SCRL" (the panes stay empty while the key is off).
    void createStatusBar();
    QString messageText() const;
    // The message pane's text, repainted at once.
    void setMessageText(const QString& text);
    QLabel* indicatorPane(int index) const;

    // A command that shows a hidden bar or hides a visible one, checked
    // while the bar is visible (also after the bar closed itself).
    void addBarToggle(int id, QWidget* bar);
    static bool isBarVisible(const QWidget* bar) { return bar && !bar->isHidden(); }
    void showControlBar(QWidget* bar, bool show);

    // Dropped files open as documents.
    void dragAcceptFiles(bool accept = true) { setAcceptDrops(accept); }

    // The frame's title ("Korvantis"), to which the active document's title
    // is added.
    void setBaseTitle(const QString& title) { m_baseTitle = title; }
    void onUpdateFrameTitle();

    // Asks for a command-UI update once the pending events are handled.
    void requestIdleUpdate();
    // The idle update itself: titles, menu bar, every action, the panes.
    virtual void onIdleUpdateCmdUI();
    // Brings the menu's items up to date as it is about to show (and the
    // window list of a Window menu: the popup holding "New Window").
    void updateMenuActions(QMenu* menu);

    void setVisible(bool visible) override;

protected:
    // Makes the window's back buffer at the window's present size and gives
    // it its memory now, while there is time to spare: left to the first
    // paint, filling it takes a page fault for every 4 KB. Nothing is done
    // for a frame to be shown maximised or minimised, or where the platform
    // makes its buffer only when it paints.
    void prepareBackBuffer();
    // Cuts every connection from the frame's children to the frame; each
    // frame class calls it in its destructor.
    void disconnectChildren();
    // The framework's close: saves or discards every modified document (a
    // cancel keeps the frame open), then closes the documents.
    virtual bool OnClose();

    // A notification from a child control (sendNotify); true when handled,
    // with the answer in `result`. The framework handles none and answers 0.
    virtual bool onNotify(std::uintptr_t wParam, NMHDR* header, std::intptr_t* result);

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void populateMenu(QMenu* menu, const std::vector<MenuItem>& items);
    void applyCommandUi(const CommandUi& ui, QAction* action) const;
    void updateRecentFileActions();
    void updateIndicators();
    void showMenuBar(int resourceId);
    // The menu bar of the active document, or the frame's own.
    void updateMenuBar();
    void updateWindowList(QMenu* menu);
    // Activates the next document window (`step` 1) or the previous (-1).
    void mdiNext(int step);

    QMdiArea* m_mdiArea;
    StringTable m_strings;
    std::map<int, std::vector<QMenu*>> m_menus;
    int m_frameMenuId = 0;
    int m_currentMenuId = -1;
    std::multimap<int, QPointer<QAction>> m_actions;
    std::vector<QPointer<QAction>> m_recentFileActions;
    // Each Window menu with the items of its window list.
    std::map<QMenu*, std::vector<QPointer<QAction>>> m_windowLists;
    QLabel* m_messagePane = nullptr;
    std::vector<QLabel*> m_indicators;
    QString m_baseTitle;
    bool m_idlePending = false;
};

} // namespace app
