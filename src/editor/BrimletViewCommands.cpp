// The view's command table with its enabling rules, its keys and its
// context menu.

#include "editor/BrimletView.h"

#include "editor/EditorFrame.h"
#include "editor/ViewCommandIds.h"
#include "editor/ViewResourceIds.h"
#include "model/BrimletDoc.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace {

using app::CommandUi;

// The keys of the view's commands, as the accelerator table gives them.
struct Key {
    int key;
    // Compared for equality, so an extra modifier makes the key a different one: Ctrl+Shift+G does
    // not group.
    Qt::KeyboardModifiers modifiers;
    int commandId;
};
// KeyCommand takes the first match, so a key and modifier pair should appear once. A command may
// have several keys, as undo does with Ctrl+Z and Alt+Backspace.
const Key kKeys[] = {
    {Qt::Key_Delete, Qt::NoModifier, ids::ID_EDIT_DELETE},
    {Qt::Key_Space, Qt::NoModifier, ids::ID_EDIT_HIDESHOW},
    {Qt::Key_PageUp, Qt::ShiftModifier, ids::ID_ARRANGE_BRINGTOFRONT},
    {Qt::Key_PageDown, Qt::ShiftModifier, ids::ID_ARRANGE_SENDTOBACK},
    {Qt::Key_PageUp, Qt::ControlModifier, ids::ID_ARRANGE_BRINGFORWARD},
    {Qt::Key_PageDown, Qt::ControlModifier, ids::ID_ARRANGE_SENDBACKWARD},
    {Qt::Key_Up, Qt::NoModifier, ids::ID_NUDGE_UP},
    {Qt::Key_Down, Qt::NoModifier, ids::ID_NUDGE_DOWN},
    {Qt::Key_Left, Qt::NoModifier, ids::ID_NUDGE_LEFT},
    {Qt::Key_Right, Qt::NoModifier, ids::ID_NUDGE_RIGHT},
    {Qt::Key_G, Qt::ControlModifier, ids::ID_ARRANGE_GROUP},
    {Qt::Key_U, Qt::ControlModifier, ids::ID_ARRANGE_UNGROUP},
    {Qt::Key_A, Qt::ControlModifier, ids::ID_EDIT_SELECTALL},
    {Qt::Key_Z, Qt::ControlModifier, ids::ID_EDIT_UNDO},
    {Qt::Key_Backspace, Qt::AltModifier, ids::ID_EDIT_UNDO},
    {Qt::Key_Y, Qt::ControlModifier, ids::ID_EDIT_REDO},
    {Qt::Key_F5, Qt::NoModifier, ids::ID_PAGE_TESTCURRENT},
};

// An "&" in the text marks the mnemonic letter, and what follows a tab is shown in the shortcut
// column. That part is display only: the key itself works through kKeys, so both must be changed
// together.
struct MenuItem {
    const char* text;
    int commandId; // 0: a separator
};
// The menu comes in three tables because the Arrange submenu sits between the first and the last;
// showContextMenu adds them in that order.
const MenuItem kContextMenu[] = {
    {"&Copy", ids::ID_EDIT_COPY},
    {"&Paste", ids::ID_EDIT_PASTE},
    {"Delete\tDel", ids::ID_EDIT_DELETE},
    {"Clone Graphics", ids::ID_EDIT_CLONE},
    {nullptr, 0},
    {"Hide\tSpace", ids::ID_EDIT_HIDESHOW},
};
const MenuItem kArrangeMenu[] = {
    {"Bring to front", ids::ID_ARRANGE_BRINGTOFRONT},
    {"Send to Back", ids::ID_ARRANGE_SENDTOBACK},
    {"Bring Forward", ids::ID_ARRANGE_BRINGFORWARD},
    {"Send Backward", ids::ID_ARRANGE_SENDBACKWARD},
};
const MenuItem kContextMenuEnd[] = {
    {"Restore Original", ids::ID_BITMAP_RESTOREORIGINAL},
    {nullptr, 0},
    {"Group\tCtrl G", ids::ID_ARRANGE_GROUP},
    {"Ungroup\tCtrl U", ids::ID_ARRANGE_UNGROUP},
    {nullptr, 0},
    {"Properties...", ids::ID_OBJECT_PROPERTIES},
    {nullptr, 0},
    {"Test current page", ids::ID_PAGE_TESTCURRENT},
};

} // namespace

// Fills the view's command table, which keys, the context menu and the frame's command routing
// share. The handlers capture the view and read its state when they run, so the rules follow the
// selection and page of that moment, not those at registration.
void CBrimletView::registerCommands()
{
    // Turns a yes or no rule into an update handler. The rule is copied into the handler, since
    // the local lambdas below are gone once this method returns.
    const auto enableIf = [](auto rule) { return [rule](CommandUi& ui) { ui.enable(rule()); }; };
    const auto current = [this] { return m_pCurrentObject != nullptr; };
    const auto several = [this] { return SelectedCount() > 1; };
    const auto currentOrSeveral = [this] { return m_pCurrentObject != nullptr || SelectedCount() > 1; };
    // Bringing to front and sending to back are refused for a group, while the single steps
    // forward and backward need only a current object.
    const auto currentNotGroup = [this] { return m_pCurrentObject && m_pCurrentObject->m_nKind != KIND_GROUP; };

    // Tools.
    onCommandId(ids::ID_OBJECT_POINTER, [this] { OnPointer(); },
                [this](CommandUi& ui) { ui.setCheck(m_bToolActive ? 0 : 1); });
    for (int id : {ids::ID_OBJECT_TEXT, ids::ID_OBJECT_PARAGRAPH, ids::ID_OBJECT_TEXTBUTTON, ids::ID_OBJECT_BITMAP,
                   ids::ID_OBJECT_BITMAPBUTTON, ids::ID_OBJECT_VIDEO, ids::ID_OBJECT_RECTANGLE, ids::ID_OBJECT_CIRCLE,
                   ids::ID_OBJECT_LINE, ids::ID_OBJECT_HOTSPOT, ids::ID_OBJECT_POLYGON, ids::ID_OBJECT_METAFILE}) {
        // The kind is looked up once here, and the handlers hold id, kind and ticks by value
        // because the loop variables end with each pass.
        const int kind = ToolKindOf(id);
        // The hot spot's item shows no tick.
        const bool ticks = id != ids::ID_OBJECT_HOTSPOT;
        onCommandId(id, [this, id] { OnTool(id); }, [this, kind, ticks](CommandUi& ui) {
            // At most one tool is ticked, and only while a tool is active. With the hot spot armed
            // neither a tool nor the pointer shows a tick, as the pointer's rule looks at
            // m_bToolActive alone.
            ui.setCheck(ticks && m_bToolActive && m_nToolKind == kind ? 1 : 0);
        });
    }

    // Edit, arrange and group.
    onCommandId(ids::ID_EDIT_DELETE, [this] { OnDelete(); }, enableIf(currentOrSeveral));
    onCommandId(ids::ID_EDIT_HIDESHOW, [this] { OnHideShow(); }, enableIf(current));
    onCommandId(ids::ID_ARRANGE_BRINGTOFRONT, [this] { OnBringToFront(); }, enableIf(currentNotGroup));
    onCommandId(ids::ID_ARRANGE_SENDTOBACK, [this] { OnSendToBack(); }, enableIf(currentNotGroup));
    onCommandId(ids::ID_ARRANGE_BRINGFORWARD, [this] { OnBringForward(); }, enableIf(current));
    onCommandId(ids::ID_ARRANGE_SENDBACKWARD, [this] { OnSendBackward(); }, enableIf(current));
    // The nudges move by one pixel, with y growing downwards: up is (0, -1) and down is (0, 1).
    onCommandId(ids::ID_NUDGE_UP, [this] { OnMovePixel(0, -1); });
    onCommandId(ids::ID_NUDGE_DOWN, [this] { OnMovePixel(0, 1); });
    onCommandId(ids::ID_NUDGE_LEFT, [this] { OnMovePixel(-1, 0); });
    onCommandId(ids::ID_NUDGE_RIGHT, [this] { OnMovePixel(1, 0); });
    for (int id : {ids::ID_ALIGN_LEFT, ids::ID_ALIGN_RIGHT, ids::ID_ALIGN_TOP, ids::ID_ALIGN_BOTTOM})
        onCommandId(id, [this, id] { OnAlign(id); }, enableIf(several));
    onCommandId(ids::ID_ARRANGE_GROUP, [this] { OnGroup(); }, enableIf(several));
    onCommandId(ids::ID_ARRANGE_UNGROUP, [this] { OnUngroup(); },
                enableIf([this] { return m_pCurrentObject && m_pCurrentObject->m_nKind == KIND_GROUP; }));
    onCommandId(ids::ID_ARRANGE_ADDTOGROUP, [this] { OnAddToGroup(); }, enableIf(several));
    onCommandId(ids::ID_ARRANGE_REMOVEFROMGROUP, [this] { OnRemoveFromGroup(); },
                enableIf([this] { return m_pCurrentObject && !m_pCurrentObject->m_strGroup.empty(); }));
    onCommandId(ids::ID_EDIT_SELECTALL, [this] { OnSelectAll(); });
    onCommandId(ids::ID_OBJECT_PROPERTIES, [this] { OnProperties(); }, enableIf(currentOrSeveral));
    // The two rules bound the undo depth to 0 to 3: at 0 only undo is enabled, at 1 and 2 both
    // are, and at 3 only redo.
    onCommandId(ids::ID_EDIT_UNDO, [this] { OnUndo(); },
                enableIf([this] { return m_pDocument->m_nUndoDepth < 3; }));
    onCommandId(ids::ID_EDIT_REDO, [this] { OnRedo(); },
                enableIf([this] { return m_pDocument->m_nUndoDepth > 0; }));
    onCommandId(ids::ID_ARRANGE_GROUPMANAGER, [this] { OnGroupManager(); });

    // View.
    onCommandId(ids::ID_VIEW_RULERS, [this] { OnRulers(); },
                [this](CommandUi& ui) { ui.setCheck(m_bShowRulers ? 1 : 0); });
    onCommandId(ids::ID_VIEW_SELECTION, [] {});
    onCommandId(ids::ID_FILE_PRINT, [this] { OnPrint(); });
    onCommandId(ids::ID_FILE_PRINT_DIRECT, [this] { OnPrintDirect(); });
    onCommandId(ids::ID_FILE_PRINT_PREVIEW, [this] { OnPrintPreview(); });

    // Pages.
    const auto ordinary = [this] { return IsOrdinaryPage(); };
    onCommandId(ids::ID_PAGE_LOADBACKGROUND, [this] { OnLoadBackground(); });
    onCommandId(ids::ID_PAGE_ADD, [this] { OnAddPage(); }, enableIf(ordinary));
    onCommandId(ids::ID_PAGE_DELETE, [this] { OnDeletePage(); }, enableIf(ordinary));
    onCommandId(ids::ID_PAGE_NEXT, [this] { OnNextPage(); }, enableIf(ordinary));
    onCommandId(ids::ID_PAGE_PREVIOUS, [this] { OnPreviousPage(); }, enableIf(ordinary));
    onCommandId(ids::ID_PAGE_INSERTAFTER, [this] { OnInsertPageAfter(); });
    onCommandId(ids::ID_PAGE_INSERTBEFORE, [this] { OnInsertPageBefore(); });
    // Properties are open to ordinary pages and the master page, but not to the master top layer.
    onCommandId(ids::ID_PAGE_PROPERTIES, [this] { OnPageProperties(); },
                enableIf([this] { return CurrentPage() != m_pDocument->m_pageManager.m_masterLayer.get(); }));
    onCommandId(ids::ID_PAGE_MASTERPAGE, [this] { OnMasterPage(); }, [this](CommandUi& ui) {
        ui.setCheck(CurrentPage() == m_pDocument->m_pageManager.m_masterPage.get() ? 1 : 0);
    });
    onCommandId(ids::ID_PAGE_MASTERTOPLAYER, [this] { OnMasterTopLayer(); }, [this](CommandUi& ui) {
        ui.setCheck(CurrentPage() == m_pDocument->m_pageManager.m_masterLayer.get() ? 1 : 0);
    });
    // The tick shows the setting even where the item is disabled, since the two are set
    // independently.
    onCommandId(ids::ID_VIEW_MASTERPAGES, [this] { OnShowMasterPages(); }, [this](CommandUi& ui) {
        ui.setCheck(m_bShowMasterLayers ? 1 : 0);
        ui.enable(IsOrdinaryPage());
    });
    onCommandId(ids::ID_PAGE_TESTCURRENT, [this] { OnTestCurrentPage(); });
    onCommandId(ids::ID_PROJECT_RUN, [this] { OnRun(); });
}

// Returns the command for a key press, or 0 when the key has none; no command may therefore use
// the id 0.
int CBrimletView::KeyCommand(int key, Qt::KeyboardModifiers modifiers)
{
    // Drops modifier bits that do not matter, above all the keypad bit: an arrow key on the keypad
    // then still equals the Qt::NoModifier entry and nudges.
    const Qt::KeyboardModifiers relevant =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    for (const Key& k : kKeys) {
        if (k.key == key && k.modifiers == relevant)
            return k.commandId;
    }
    return 0;
}

// Runs a command only if its update handler leaves it enabled, and returns whether it was carried
// out. Keys need this check because no greyed menu item stands in their way.
bool CBrimletView::RunCommand(int id)
{
    // With a frame, the command takes the frame's route, which can reach handlers outside the
    // view; without one, only the view's own table is asked.
    if (EditorFrame* frame = editorFrame())
        return frame->updateCommandUi(id).enabled() && frame->routeCommand(id);
    app::CommandUi ui(id);
    if (!onUpdateCommandUi(ui) || !ui.enabled())
        return false;
    return onCommand(id);
}

void CBrimletView::keyPressEvent(QKeyEvent* event)
{
    // While a drag is tracked, keys run no commands, so a deletion or an undo cannot change the
    // objects under it. Escape ends the tracking.
    if (IsTracking()) {
        if (event->key() == Qt::Key_Escape)
            finishTracking(false, false);
        return;
    }
    if (event->key() == Qt::Key_Shift) {
        // Pressing Shift causes no mouse move, so the pointer's position is fetched here to update
        // the cursor at once.
        const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
        updateCursor({p.x(), p.y()}, true);
    }
    if (const int id = KeyCommand(event->key(), event->modifiers())) {
        RunCommand(id);
        // The key counts as used even if the command was disabled; otherwise an arrow key could go
        // on to scroll the view.
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CBrimletView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu key shows the menu just inside the view's top-left corner.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? viewport()->mapToGlobal(QPoint(5, 5))
                                                                      : event->globalPos();
    showContextMenu(at);
}

void CBrimletView::showContextMenu(const QPoint& globalPos)
{
    EditorFrame* frame = editorFrame();
    QWidget* owner = frame && frame->frameWindow() ? frame->frameWindow() : static_cast<QWidget*>(this);
    auto* menu = new QMenu(owner);
    menu->setObjectName(QString::number(ids::IDR_VIEW_CONTEXT));
    // popup() returns at once, so the menu must live on the heap after this method ends; it
    // deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto addItems = [this, frame](QMenu* to, const auto& items) {
        for (const MenuItem& item : items) {
            // Separators carry a null text and no command, so they are handled before an action is
            // made.
            if (!item.commandId) {
                to->addSeparator();
                continue;
            }
            QAction* action = to->addAction(QString::fromLatin1(item.text));
            action->setObjectName(QString::number(item.commandId));
            // The enabled state is taken once, while the menu is built; RunCommand checks it again
            // when the item is chosen. Without a frame, a command the view cannot update is
            // disabled.
            app::CommandUi ui(item.commandId);
            if (frame)
                ui = frame->updateCommandUi(item.commandId);
            else if (!onUpdateCommandUi(ui))
                ui.enable(false);
            action->setEnabled(ui.enabled());
            const int id = item.commandId;
            QObject::connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        }
    };
    addItems(menu, kContextMenu);
    QMenu* arrange = menu->addMenu(QStringLiteral("Arrange"));
    addItems(arrange, kArrangeMenu);
    addItems(menu, kContextMenuEnd);
    menu->popup(globalPos);
}
