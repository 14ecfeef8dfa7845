/*
 * Runs the main window of an MDI application: menus, shortcuts, status bar, titles and the routing
 * of commands to the active document window. Menu actions and accelerators end in executeCommand,
 * which asks the command chain whether the command is enabled and then routes it along the same
 * chain. Input anywhere in the application, window activation and executed commands call
 * requestIdleUpdate, which folds them into one deferred pass that refreshes titles, the menu bar,
 * actions and indicators. Menus must be loaded before showMenuBar can show them, and closing first
 * lets the application save its modified documents.
 */
#include "platform/framework/MdiFrameWnd.h"

#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/framework/MdiChildWnd.h"
#include "platform/framework/RecentFileList.h"
#include "platform/framework/View.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/PixelMemory.h"
#include "platform/services/LockKeys.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

namespace app {
namespace {

// The input that may change what the commands can do.
bool startsIdleWork(QEvent::Type type)
{
    // Mouse moves, paints and timers are left out: the filter sees the events of the whole
    // application, and those would keep the idle pass running all the time.
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

MdiFrameWnd::MdiFrameWnd() : m_mdiArea(new QMdiArea(this))
{
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { requestIdleUpdate(); });
    // Filtering on the application object also catches input that goes to child widgets, dialogs
    // and floating bars, which the frame's own handlers would miss. The destructor takes the
    // filter off again.
    qApp->installEventFilter(this);

    onCommandId(
        ID_WINDOW_NEW,
        [this] {
            Document* doc = getActiveDocument();
            if (!doc || !doc->getDocTemplate())
                return;
            MdiChildWnd* frame = doc->getDocTemplate()->createNewFrame(*doc, *this);
            if (View* view = frame->getActiveView())
                view->OnInitialUpdate();
            frame->ActivateFrame();
        },
        [this](CommandUi& ui) { ui.enable(getActiveDocument() != nullptr); });
    onCommandId(
        ID_WINDOW_CASCADE, [this] { m_mdiArea->cascadeSubWindows(); },
        [this](CommandUi& ui) { ui.enable(mdiGetActive() != nullptr); });
    onCommandId(
        ID_WINDOW_TILE_HORZ, [this] { m_mdiArea->tileSubWindows(); },
        [this](CommandUi& ui) { ui.enable(mdiGetActive() != nullptr); });
    onCommandId(
        ID_WINDOW_ARRANGE,
        [this] {
            // Minimised windows line up along the bottom of the area.
            int x = 0;
            for (QMdiSubWindow* window : m_mdiArea->subWindowList())
                if (window->isMinimized()) {
                    window->move(x, m_mdiArea->viewport()->height() - window->height());
                    // Each minimised window starts where the last one ended: with widths of 160
                    // they stand at 0, 160 and 320.
                    x += window->width();
                }
        },
        [this](CommandUi& ui) { ui.enable(mdiGetActive() != nullptr); });

    // The platform's keys that step through the document windows.
    const std::pair<QKeySequence, int> steps[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_F6), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
    };
    for (const auto& [keys, step] : steps) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] { mdiNext(step); });
    }
}

MdiFrameWnd::~MdiFrameWnd()
{
    qApp->removeEventFilter(this);
    disconnectChildren();
}

void MdiFrameWnd::disconnectChildren()
{
    // Qt destroys the children after the frame's destructors, and some signal
    // as they go (a dock bar that hides): none may reach a frame that is gone.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

MdiChildWnd* MdiFrameWnd::mdiGetActive() const
{
    QMdiSubWindow* active = m_mdiArea->currentSubWindow();
    if (!active) {
        // The window on top, as long as the area has not chosen one.
        const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::StackingOrder);
        // Stacking order lists the topmost window last, so the walk runs from the end and stops at
        // the first visible one.
        for (auto it = windows.rbegin(); it != windows.rend() && !active; ++it)
            if ((*it)->isVisible())
                active = *it;
    }
    // A subwindow of another class gives null, which callers treat as no active document window.
    return dynamic_cast<MdiChildWnd*>(active);
}

View* MdiFrameWnd::getActiveView() const
{
    MdiChildWnd* child = mdiGetActive();
    return child ? child->getActiveView() : nullptr;
}

Document* MdiFrameWnd::getActiveDocument() const
{
    MdiChildWnd* child = mdiGetActive();
    return child ? child->getActiveDocument() : nullptr;
}

std::vector<CommandTarget*> MdiFrameWnd::commandChain() const
{
    MdiChildWnd* child = mdiGetActive();
    View* view = child ? child->getActiveView() : nullptr;
    // The order decides who answers first: view, document, child frame, main frame, application.
    // The chain is built anew for each use, so it follows the active window; without one the first
    // three entries are null, and the routing has to accept that.
    return {view, view ? view->getDocument() : nullptr, child, const_cast<MdiFrameWnd*>(this), WinApp::instance()};
}

CommandUi MdiFrameWnd::commandState(int id) const
{
    return routeUpdateCommandUi(commandChain(), id);
}

bool MdiFrameWnd::executeCommand(int id)
{
    // The state is asked again here because a shortcut can fire between idle passes, when an
    // action's enabled look may be out of date. A disabled command is refused with false and
    // reaches no handler.
    if (!commandState(id).enabled())
        return false;
    const bool handled = routeCommand(commandChain(), id);
    requestIdleUpdate();
    return handled;
}

void MdiFrameWnd::loadMenu(const MenuResource& resource)
{
    std::vector<QMenu*>& menus = m_menus[resource.id];
    for (const MenuItem& item : resource.items) {
        auto* menu = new QMenu(item.text, this);
        populateMenu(menu, item.popup);
        menus.push_back(menu);
    }
    // Forgetting the current id makes the next showMenuBar fill the bar again, even when it is
    // asked for the same menu; otherwise newly loaded popups would not appear.
    m_currentMenuId = -1;
    requestIdleUpdate();
}

void MdiFrameWnd::populateMenu(QMenu* menu, const std::vector<MenuItem>& items)
{
    // Submenus come through here as well, so each popup refreshes its own items just before it
    // opens and need not wait for the idle pass.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateMenuActions(menu); });
    for (const MenuItem& item : items) {
        // Looking up the key creates an empty list, and that entry marks this popup as one that
        // shows the open windows. updateWindowList leaves popups without an entry alone.
        if (item.id == ID_WINDOW_NEW)
            m_windowLists[menu];
        if (item.isSeparator()) {
            menu->addSeparator();
        } else if (item.isPopup()) {
            QMenu* sub = menu->addMenu(item.text);
            populateMenu(sub, item.popup);
        } else if (item.id == ID_FILE_MRU_FILE1) {
            // The placeholder of the recent-file entries.
            for (int i = 0; i < 4; ++i) {
                // One placeholder becomes four actions with consecutive ids, 57616 to 57619.
                // updateRecentFileActions depends on these groups of four, so the two counts must
                // change together.
                QAction* action = createCommandAction(ID_FILE_MRU_FILE1 + i, item.text, menu);
                menu->addAction(action);
                m_recentFileActions.emplace_back(action);
            }
        } else {
            menu->addAction(createCommandAction(item.id, item.text, menu));
        }
    }
}

const std::vector<QMenu*>& MdiFrameWnd::menus(int resourceId) const
{
    static const std::vector<QMenu*> none;
    const auto it = m_menus.find(resourceId);
    return it == m_menus.end() ? none : it->second;
}

void MdiFrameWnd::showMenuBar(int resourceId)
{
    // An id without loaded menus falls back to the frame's own menu, so a document type need not
    // bring one.
    if (!m_menus.count(resourceId))
        resourceId = m_frameMenuId;
    if (resourceId == m_currentMenuId)
        return;
    m_currentMenuId = resourceId;
    // Clearing takes the popups off the bar without deleting them; they are children of the frame
    // and come back when their id is shown again.
    menuBar()->clear();
    for (QMenu* menu : menus(resourceId))
        menuBar()->addMenu(menu);
}

void MdiFrameWnd::loadAccelTable(const std::vector<Accelerator>& table)
{
    for (const Accelerator& entry : table) {
        auto* shortcut = new QShortcut(entry.keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setObjectName(QString::number(entry.id));
        // Going through executeCommand gives a key the same enabled check as a menu item.
        connect(shortcut, &QShortcut::activated, this, [this, id = entry.id] { executeCommand(id); });
    }
}

QAction* MdiFrameWnd::createCommandAction(int id, const QString& text, QObject* parent)
{
    auto* action = new QAction(text, parent);
    const QString string = commandString(id);
    if (!string.isEmpty()) {
        const qsizetype newline = string.indexOf(QLatin1Char('\n'));
        // The command string is the status text, a newline and the tool tip: "Save the file\nSave"
        // gives the tip "Save". Without a newline the position is -1, for which left() returns the
        // whole string.
        action->setStatusTip(string.left(newline));
        if (newline >= 0)
            action->setToolTip(string.mid(newline + 1));
    }
    registerCommandAction(action, id);
    return action;
}

void MdiFrameWnd::registerCommandAction(QAction* action, int id)
{
    // The action's data is its command id (a dynamic property would cost an
    // event per action, and a frame makes hundreds).
    action->setData(id);
    if (action->objectName().isEmpty())
        action->setObjectName(QString::number(id));
    // Several actions may share an id, such as a menu item and a toolbar button, and all of them
    // are kept so that each gets the command's state.
    m_actions.emplace(id, action);
    connect(action, &QAction::triggered, this, [this, id] { executeCommand(id); });
}

std::vector<QAction*> MdiFrameWnd::commandActions(int id) const
{
    std::vector<QAction*> actions;
    const auto [first, last] = m_actions.equal_range(id);
    for (auto it = first; it != last; ++it)
        if (it->second)
            actions.push_back(it->second);
    return actions;
}

void MdiFrameWnd::applyCommandUi(const CommandUi& ui, QAction* action) const
{
    action->setEnabled(ui.enabled());
    // An action that was once checkable stays so; an unchecked state then clears the mark and does
    // not turn the item into a plain one.
    const bool checkable = ui.check() != 0 || ui.radio() || action->isCheckable();
    action->setCheckable(checkable);
    // A menu shows a checkable item's icon in place of its check mark, so
    // its state could not be seen; toolbars keep the icon.
    action->setIconVisibleInMenu(!checkable);
    // setChecked does not emit triggered, so refreshing the mark cannot run the command.
    if (checkable)
        action->setChecked(ui.check() != 0);
    if (ui.text())
        action->setText(*ui.text());
}

void MdiFrameWnd::updateMenuActions(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        const QVariant id = action->data();
        // Separators, submenu titles and the window entries carry no data and are skipped; for
        // them there is no command to ask.
        if (id.isValid())
            applyCommandUi(commandState(id.toInt()), action);
    }
    updateRecentFileActions();
    // The window list is rebuilt after the loop because it deletes and adds actions of this same
    // menu.
    updateWindowList(menu);
}

void MdiFrameWnd::updateWindowList(QMenu* menu)
{
    const auto list = m_windowLists.find(menu);
    if (list == m_windowLists.end())
        return;
    // Deleting an action also takes it out of the menu. The guarded pointer is null for one that
    // has already gone, and deleting null does nothing.
    for (const QPointer<QAction>& action : list->second)
        delete action.data();
    list->second.clear();
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    list->second.emplace_back(menu->addSeparator());
    const MdiChildWnd* active = mdiGetActive();
    for (qsizetype i = 0; i < windows.size() && i < kWindowListLength; ++i) {
        QMdiSubWindow* window = windows[i];
        QString title = window->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The number is the entry's mnemonic, as in "&1 Media1". Ampersands in the title are
        // doubled above so that "R&D" is shown as written and does not claim a second mnemonic.
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title));
        action->setObjectName(QString::number(AFX_IDM_FIRST_MDICHILD + i));
        // Only the active window's entry carries a mark; the others none.
        action->setCheckable(window == active);
        action->setChecked(window == active);
        // The window may close while its entry still exists, so the action holds a guarded pointer
        // and then does nothing.
        connect(action, &QAction::triggered, this, [this, guarded = QPointer<QMdiSubWindow>(window)] {
            if (!guarded)
                return;
            if (guarded->isMinimized())
                guarded->showNormal();
            m_mdiArea->setActiveSubWindow(guarded);
            requestIdleUpdate();
        });
        list->second.emplace_back(action);
    }
}

void MdiFrameWnd::mdiNext(int step)
{
    if (m_mdiArea->subWindowList().size() < 2)
        return;
    if (step > 0)
        m_mdiArea->activateNextSubWindow();
    else
        m_mdiArea->activatePreviousSubWindow();
    requestIdleUpdate();
}

void MdiFrameWnd::updateRecentFileActions()
{
    WinApp* winApp = WinApp::instance();
    RecentFileList* list = winApp ? winApp->recentFileList() : nullptr;
    const int count = list ? list->count() : 0;
    for (std::size_t i = 0; i < m_recentFileActions.size(); ++i) {
        QAction* action = m_recentFileActions[i];
        if (!action)
            continue;
        // The list holds one group of four per loaded placeholder, so index 5 is the second entry
        // of the second menu. With two recent files, entries 0 and 1 show and 2 and 3 are hidden.
        const int entry = int(i % 4);
        if (count == 0) {
            // An empty list shows its placeholder, disabled.
            action->setVisible(entry == 0);
            action->setText(QStringLiteral("Recent File"));
            action->setEnabled(false);
        } else {
            action->setVisible(entry < count);
            if (entry < count) {
                action->setText(list->menuText(entry));
                action->setEnabled(true);
            }
        }
    }
}

void MdiFrameWnd::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QString::number(AFX_IDW_STATUS_BAR));
    m_messagePane = new QLabel(QString::fromLatin1(kIdleMessage), bar);
    m_messagePane->setObjectName(QStringLiteral("message"));
    bar->addWidget(m_messagePane, 1);
    for (const char* name : {"CAP", "NUM", "SCRL"}) {
        auto* pane = new QLabel(bar);
        pane->setObjectName(QString::fromLatin1(name));
        pane->setAlignment(Qt::AlignCenter);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        // The pane is empty while its key is off, so the width is reserved from the full text plus
        // 12 pixels; without it the panes would shift whenever a lock key changes.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QString::fromLatin1(name)) + 12);
        bar->addPermanentWidget(pane);
        // updateIndicators pairs panes with keys by position, so this order must match its two
        // tables.
        m_indicators.push_back(pane);
    }
    updateIndicators();
}

QString MdiFrameWnd::messageText() const
{
    // The bar is searched for because statusBar() would create one in a frame that has none.
    QStatusBar* bar = findChild<QStatusBar*>();
    // A temporary message covers the message pane, so it is the text the user sees and it wins.
    if (bar && !bar->currentMessage().isEmpty())
        return bar->currentMessage();
    return m_messagePane ? m_messagePane->text() : QString();
}

void MdiFrameWnd::setMessageText(const QString& text)
{
    if (!m_messagePane || m_messagePane->text() == text)
        return;
    m_messagePane->setText(text);
    // Painting at once shows the text even when the caller goes on with long work before returning
    // to the event loop.
    m_messagePane->repaint();
}

QLabel* MdiFrameWnd::indicatorPane(int index) const
{
    return index >= 0 && index < int(m_indicators.size()) ? m_indicators[std::size_t(index)] : nullptr;
}

void MdiFrameWnd::updateIndicators()
{
    static const LockKey keys[] = {LockKey::Caps, LockKey::Num, LockKey::Scroll};
    static const char* const names[] = {"CAP", "NUM", "SCRL"};
    for (std::size_t i = 0; i < m_indicators.size(); ++i) {
        const QString text = isLockKeyOn(keys[i]) ? QString::fromLatin1(names[i]) : QString();
        if (m_indicators[i]->text() != text)
            m_indicators[i]->setText(text);
    }
}

void MdiFrameWnd::addBarToggle(int id, QWidget* bar)
{
    // The handlers outlive the call and perhaps the bar; once the bar is deleted the pointer is
    // null and showControlBar returns early.
    QPointer<QWidget> guarded(bar);
    onCommandId(
        id, [this, guarded] { showControlBar(guarded, !isBarVisible(guarded)); },
        [guarded](CommandUi& ui) { ui.setCheck(isBarVisible(guarded) ? 1 : 0); });
}

void MdiFrameWnd::showControlBar(QWidget* bar, bool show)
{
    if (!bar)
        return;
    bar->setVisible(show);
    requestIdleUpdate();
}

void MdiFrameWnd::onUpdateFrameTitle()
{
    MdiChildWnd* child = mdiGetActive();
    // A maximised child's title stands in brackets, as MDI frames show it.
    QString docTitle = child ? child->documentTitle() : QString();
    // A title that is not empty implies a child, so the pointer needs no test of its own here.
    if (!docTitle.isEmpty() && child->isMaximized())
        docTitle = QLatin1Char('[') + docTitle + QLatin1Char(']');
    // With the base title "Editor" and a maximised, modified "Media1", this gives "Editor -
    // [Media1*]"; without a document the base title stands alone.
    const QString title = docTitle.isEmpty() ? m_baseTitle : m_baseTitle + QStringLiteral(" - ") + docTitle;
    if (windowTitle() != title)
        setWindowTitle(title);
}

void MdiFrameWnd::requestIdleUpdate()
{
    // A burst of events, such as a key press, its release and a focus change, costs a single pass.
    if (m_idlePending)
        return;
    m_idlePending = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared before the pass so that a request made during it queues another one
        // and is not lost.
        m_idlePending = false;
        // As the framework's idle time: nothing to bring up to date on a
        // frame nobody sees (the pass runs when it is shown).
        if (isVisible())
            onIdleUpdateCmdUI();
    });
}

void MdiFrameWnd::updateMenuBar()
{
    MdiChildWnd* child = mdiGetActive();
    Document* doc = child ? child->getActiveDocument() : nullptr;
    // The active document's template chooses the menu; with no document, or one without a
    // template, the frame's own menu is shown.
    showMenuBar(doc && doc->getDocTemplate() ? doc->getDocTemplate()->resourceId() : m_frameMenuId);
}

void MdiFrameWnd::setVisible(bool visible)
{
    // The menu is in place before the window is laid out and first drawn:
    // left to the idle pass, it would arrive after the first frame and move
    // every bar down.
    if (visible)
        updateMenuBar();
    QMainWindow::setVisible(visible);
}

void MdiFrameWnd::prepareBackBuffer()
{
    // A frame shown maximised or minimised gets its buffer at that size.
    if (const WinApp* winApp = WinApp::instance(); winApp && winApp->m_nCmdShow != MdiChildWnd::SW_SHOWNORMAL)
        return;
    // The backing store belongs to the native window, which a frame that has not been shown may
    // still lack.
    create();
    QBackingStore* store = backingStore();
    if (!store)
        return;
    store->resize(size());
    // The cast to QImage holds only for a device that reports itself as an image; other kinds are
    // left alone.
    if (QPaintDevice* device = store->paintDevice(); device && device->devType() == QInternal::Image)
        gdi::faultInPixels(*static_cast<QImage*>(device));
}

void MdiFrameWnd::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Passes that came due while the frame was hidden did nothing, so showing it has to ask for a
    // new one.
    requestIdleUpdate();
}

void MdiFrameWnd::onIdleUpdateCmdUI()
{
    for (QMdiSubWindow* window : m_mdiArea->subWindowList())
        if (auto* frame = dynamic_cast<MdiChildWnd*>(window))
            frame->onUpdateFrameTitle();
    onUpdateFrameTitle();
    updateMenuBar();
    int lastId = -1;
    CommandUi state(0);
    for (const auto& [id, action] : m_actions) {
        if (!action)
            continue;
        // Actions with the same id stand next to each other in the map, so the chain is asked once
        // per command and the answer serves its menu item and toolbar button alike.
        if (id != lastId) {
            state = commandState(id);
            lastId = id;
        }
        applyCommandUi(state, action);
    }
    updateRecentFileActions();
    updateIndicators();
}

bool MdiFrameWnd::OnClose()
{
    WinApp* winApp = WinApp::instance();
    // Saving comes before closing: when it returns false, because the user cancelled for example,
    // no document has been closed yet and the frame stays.
    if (winApp && !winApp->saveAllModified())
        return false;
    if (winApp)
        winApp->closeAllDocuments();
    return true;
}

bool MdiFrameWnd::onNotify(std::uintptr_t, NMHDR*, std::intptr_t* result)
{
    *result = 0;
    // This handler answers 0, the same value a sender gets when it has no parent.
    return false;
}

bool MdiFrameWnd::event(QEvent* event)
{
    if (event->type() == NotifyEvent::type()) {
        auto* notify = static_cast<NotifyEvent*>(event);
        std::intptr_t result = 0;
        onNotify(notify->wParam(), &notify->header(), &result);
        // sendNotify reads this field once the event has been delivered; it is how the answer
        // travels back to the control.
        notify->result = result;
        return true;
    }
    return QMainWindow::event(event);
}

void MdiFrameWnd::closeEvent(QCloseEvent* event)
{
    if (OnClose())
        event->accept();
    else
        event->ignore();
}

void MdiFrameWnd::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag without URLs is not accepted, so Qt does not deliver its drop to the frame.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MdiFrameWnd::dropEvent(QDropEvent* event)
{
    WinApp* winApp = WinApp::instance();
    if (!winApp)
        return;
    activateWindow();
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            winApp->openDocumentFile(url.toLocalFile());
    event->acceptProposedAction();
    requestIdleUpdate();
}

bool MdiFrameWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (startsIdleWork(event->type()))
        requestIdleUpdate();
    // The filter just watches: the base class decides the result, so the input still reaches its
    // target.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace app
