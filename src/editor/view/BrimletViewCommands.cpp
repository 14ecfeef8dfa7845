// The view's command table with its enabling rules, its keys and its
// context menu.

#include "editor/view/BrimletView.h"

#include "editor/frame/EditorFrame.h"
#include "editor/resources/CommandIds.h"
#include "editor/resources/ResourceIds.h"
#include "model/BrimletDoc.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

using namespace model;

namespace editor {

namespace {

using app::CommandUi;

// The keys of the view's commands, as the accelerator table gives them.
struct Key {
    int key;
    // Must match exactly, after KeyCommand has masked out the modifiers that do not count.
    Qt::KeyboardModifiers modifiers;
    int commandId;
};
// Searched from the top, first match wins. A command may have several keys, as undo has with
// Ctrl+Z and Alt+Backspace, and a key may serve several commands by its modifiers, as Page Up does
// with Shift and with Ctrl.
const Key kKeys[] = {
    {Qt::Key_Delete, Qt::NoModifier, editor::ID_EDIT_DELETE},
    {Qt::Key_Space, Qt::NoModifier, editor::ID_EDIT_HIDE_SHOW},
    {Qt::Key_PageUp, Qt::ShiftModifier, editor::ID_BRING_TO_FRONT},
    {Qt::Key_PageDown, Qt::ShiftModifier, editor::ID_SEND_TO_BACK},
    {Qt::Key_PageUp, Qt::ControlModifier, editor::ID_BRING_FORWARD},
    {Qt::Key_PageDown, Qt::ControlModifier, editor::ID_SEND_BACKWARD},
    {Qt::Key_Up, Qt::NoModifier, editor::ID_MOVE_UP},
    {Qt::Key_Down, Qt::NoModifier, editor::ID_MOVE_DOWN},
    {Qt::Key_Left, Qt::NoModifier, editor::ID_MOVE_LEFT},
    {Qt::Key_Right, Qt::NoModifier, editor::ID_MOVE_RIGHT},
    {Qt::Key_G, Qt::ControlModifier, editor::ID_GROUP},
    {Qt::Key_U, Qt::ControlModifier, editor::ID_UNGROUP},
    {Qt::Key_A, Qt::ControlModifier, editor::ID_EDIT_SELECT_ALL},
    {Qt::Key_Z, Qt::ControlModifier, editor::ID_EDIT_UNDO},
    {Qt::Key_Backspace, Qt::AltModifier, editor::ID_EDIT_UNDO},
    {Qt::Key_Y, Qt::ControlModifier, editor::ID_EDIT_REDO},
    {Qt::Key_F5, Qt::NoModifier, editor::ID_TEST_CURRENT_PAGE},
};

struct MenuItem {
    // Null for a separator. An ampersand marks the mnemonic, and Qt shows what follows a tab in
    // the shortcut column; that part is only a label, the key itself is bound in kKeys.
    const char* text;
    int commandId; // 0: a separator
};
// The part above the Arrange submenu. The menu is split into tables because the submenu is
// inserted between them.
const MenuItem kContextMenu[] = {
    {"&Copy", editor::ID_EDIT_COPY},
    {"&Paste", editor::ID_EDIT_PASTE},
    {"Delete\tDel", editor::ID_EDIT_DELETE},
    {"Clone Graphics", editor::ID_EDIT_CLONE},
    {nullptr, 0},
    {"Hide\tSpace", editor::ID_EDIT_HIDE_SHOW},
};
const MenuItem kArrangeMenu[] = {
    {"Bring to front", editor::ID_BRING_TO_FRONT},
    {"Send to Back", editor::ID_SEND_TO_BACK},
    {"Bring Forward", editor::ID_BRING_FORWARD},
    {"Send Backward", editor::ID_SEND_BACKWARD},
};
const MenuItem kContextMenuEnd[] = {
    {"Restore Original", editor::ID_RESTORE_ORIGINAL},
    {nullptr, 0},
    {"Group\tCtrl G", editor::ID_GROUP},
    {"Ungroup\tCtrl U", editor::ID_UNGROUP},
    {nullptr, 0},
    {"Properties...", editor::ID_OBJECT_PROPERTIES},
    {nullptr, 0},
    {"Test current page", editor::ID_TEST_CURRENT_PAGE},
};

} // namespace

// Fills the table with a handler for each command and, for many, an update handler that enables or
// ticks its item. The handlers hold the view itself and read its state when called, so nothing has
// to be registered again when the selection, page or tool changes.
void CBrimletView::registerCommands()
{
    // Unlike the helper of the same name in registerClipboardCommands, this one adds no test for a
    // current page; a rule that needs one must make it itself.
    const auto enableIf = [](auto rule) { return [rule](CommandUi& ui) { ui.enable(rule()); }; };
    const auto current = [this] { return m_pCurrentObject != nullptr; };
    const auto several = [this] { return SelectedCount() > 1; };
    // Several objects can be selected while there is no current one, so both are tested.
    const auto currentOrSeveral = [this] { return m_pCurrentObject != nullptr || SelectedCount() > 1; };
    // Used for moving to the very front or back, which is disabled on a group; moving one step
    // forward or backward needs only a current object and so stays enabled there.
    const auto currentNotGroup = [this] { return m_pCurrentObject && m_pCurrentObject->m_nKind != KIND_GROUP; };

    // Tools.
    onCommandId(editor::ID_TOOL_POINTER, [this] { OnPointer(); },
                [this](CommandUi& ui) { ui.setCheck(m_bToolActive ? 0 : 1); });
    for (int id : {editor::ID_TOOL_TEXT, editor::ID_TOOL_PARAGRAPH, editor::ID_TOOL_TEXT_BUTTON, editor::ID_TOOL_BITMAP,
                   editor::ID_TOOL_BITMAP_BUTTON, editor::ID_TOOL_VIDEO, editor::ID_TOOL_RECTANGLE, editor::ID_TOOL_CIRCLE,
                   editor::ID_TOOL_LINE, editor::ID_TOOL_HOTSPOT, editor::ID_TOOL_POLYGON, editor::ID_TOOL_METAFILE}) {
        // Worked out once per tool at registration; the update handler then compares it with the
        // kind of the active tool.
        const int kind = ToolKindOf(id);
        // The hot spot's item shows no tick.
        const bool ticks = id != editor::ID_TOOL_HOTSPOT;
        // The loop variable is captured by value, so each handler keeps its own tool. A tick needs
        // an active tool as well as the right kind, since the pointer's item is ticked exactly
        // when no tool is active.
        onCommandId(id, [this, id] { OnTool(id); }, [this, kind, ticks](CommandUi& ui) {
            ui.setCheck(ticks && m_bToolActive && m_nToolKind == kind ? 1 : 0);
        });
    }

    // Edit, arrange and group.
    onCommandId(editor::ID_EDIT_DELETE, [this] { OnDelete(); }, enableIf(currentOrSeveral));
    onCommandId(editor::ID_EDIT_HIDE_SHOW, [this] { OnHideShow(); }, enableIf(current));
    onCommandId(editor::ID_BRING_TO_FRONT, [this] { OnBringToFront(); }, enableIf(currentNotGroup));
    onCommandId(editor::ID_SEND_TO_BACK, [this] { OnSendToBack(); }, enableIf(currentNotGroup));
    onCommandId(editor::ID_BRING_FORWARD, [this] { OnBringForward(); }, enableIf(current));
    onCommandId(editor::ID_SEND_BACKWARD, [this] { OnSendBackward(); }, enableIf(current));
    // The offsets are x, then y, with y growing downwards, so up is -1.
    onCommandId(editor::ID_MOVE_UP, [this] { OnMovePixel(0, -1); });
    onCommandId(editor::ID_MOVE_DOWN, [this] { OnMovePixel(0, 1); });
    onCommandId(editor::ID_MOVE_LEFT, [this] { OnMovePixel(-1, 0); });
    onCommandId(editor::ID_MOVE_RIGHT, [this] { OnMovePixel(1, 0); });
    for (int id : {editor::ID_ALIGN_LEFT, editor::ID_ALIGN_RIGHT, editor::ID_ALIGN_TOP, editor::ID_ALIGN_BOTTOM})
        onCommandId(id, [this, id] { OnAlign(id); }, enableIf(several));
    onCommandId(editor::ID_GROUP, [this] { OnGroup(); }, enableIf(several));
    onCommandId(editor::ID_UNGROUP, [this] { OnUngroup(); },
                enableIf([this] { return m_pCurrentObject && m_pCurrentObject->m_nKind == KIND_GROUP; }));
    onCommandId(editor::ID_ADD_TO_GROUP, [this] { OnAddToGroup(); }, enableIf(several));
    onCommandId(editor::ID_REMOVE_FROM_GROUP, [this] { OnRemoveFromGroup(); },
                enableIf([this] { return m_pCurrentObject && !m_pCurrentObject->m_strGroup.empty(); }));
    onCommandId(editor::ID_EDIT_SELECT_ALL, [this] { OnSelectAll(); });
    onCommandId(editor::ID_OBJECT_PROPERTIES, [this] { OnProperties(); }, enableIf(currentOrSeveral));
    // Undo is enabled at depths 0 to 2 and redo from 1 upwards: at 0 only undo is offered, at 1 or
    // 2 both, and at 3 only redo.
    onCommandId(editor::ID_EDIT_UNDO, [this] { OnUndo(); },
                enableIf([this] { return m_pDocument->m_nUndoDepth < 3; }));
    onCommandId(editor::ID_EDIT_REDO, [this] { OnRedo(); },
                enableIf([this] { return m_pDocument->m_nUndoDepth > 0; }));
    onCommandId(editor::ID_GROUP_MANAGER, [this] { OnGroupManager(); });

    // View.
    onCommandId(editor::ID_VIEW_RULERS, [this] { OnRulers(); },
                [this](CommandUi& ui) { ui.setCheck(m_bShowRulers ? 1 : 0); });
    onCommandId(editor::ID_VIEW_SELECTION, [] {});
    onCommandId(editor::ID_FILE_PRINT, [this] { OnPrint(); });
    onCommandId(editor::ID_FILE_PRINT_DIRECT, [this] { OnPrintDirect(); });
    onCommandId(editor::ID_FILE_PRINT_PREVIEW, [this] { OnPrintPreview(); });

    // Pages.
    const auto ordinary = [this] { return IsOrdinaryPage(); };
    onCommandId(editor::ID_LOAD_BACKGROUND, [this] { OnLoadBackground(); });
    onCommandId(editor::ID_ADD_PAGE, [this] { OnAddPage(); }, enableIf(ordinary));
    onCommandId(editor::ID_DELETE_PAGE, [this] { OnDeletePage(); }, enableIf(ordinary));
    onCommandId(editor::ID_NEXT_PAGE, [this] { OnNextPage(); }, enableIf(ordinary));
    onCommandId(editor::ID_PREVIOUS_PAGE, [this] { OnPreviousPage(); }, enableIf(ordinary));
    onCommandId(editor::ID_INSERT_PAGE_AFTER, [this] { OnInsertPageAfter(); });
    onCommandId(editor::ID_INSERT_PAGE_BEFORE, [this] { OnInsertPageBefore(); });
    // Compares page pointers: the properties are disabled while the master layer is the current
    // page, but the master page still has them.
    onCommandId(editor::ID_PAGE_PROPERTIES, [this] { OnPageProperties(); },
                enableIf([this] { return CurrentPage() != m_pDocument->m_pageManager.m_masterLayer.get(); }));
    onCommandId(editor::ID_MASTER_PAGE, [this] { OnMasterPage(); }, [this](CommandUi& ui) {
        ui.setCheck(CurrentPage() == m_pDocument->m_pageManager.m_masterPage.get() ? 1 : 0);
    });
    onCommandId(editor::ID_MASTER_TOP_LAYER, [this] { OnMasterTopLayer(); }, [this](CommandUi& ui) {
        ui.setCheck(CurrentPage() == m_pDocument->m_pageManager.m_masterLayer.get() ? 1 : 0);
    });
    // Sets both the tick and the enabled state, so it cannot use enableIf.
    onCommandId(editor::ID_SHOW_MASTER_PAGES, [this] { OnShowMasterPages(); }, [this](CommandUi& ui) {
        ui.setCheck(m_bShowMasterLayers ? 1 : 0);
        ui.enable(IsOrdinaryPage());
    });
    onCommandId(editor::ID_TEST_CURRENT_PAGE, [this] { OnTestCurrentPage(); });
    onCommandId(editor::ID_RUN, [this] { OnRun(); });

    registerClipboardCommands();
}

// Returns the command bound to a key with exactly these modifiers, or 0 if there is none.
// Ctrl+Shift+Page Up gives 0, for instance, although Page Up is bound with either modifier alone.
int CBrimletView::KeyCommand(int key, Qt::KeyboardModifiers modifiers)
{
    // Drops flags such as Qt's keypad modifier, which can accompany the arrow keys and would
    // otherwise defeat the exact comparison below.
    const Qt::KeyboardModifiers relevant =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    for (const Key& k : kKeys) {
        if (k.key == key && k.modifiers == relevant)
            return k.commandId;
    }
    return 0;
}

// Refreshes the status after any command the base class reports as handled, so the single handlers
// need not do it.
bool CBrimletView::onCommand(int id)
{
    if (!app::View::onCommand(id))
        return false;
    UpdateStatus();
    return true;
}

// The common way in for keys and menu items. The enabled state is asked for again right before
// running, so a key cannot start a command whose rule forbids it. Returns whether the command ran.
bool CBrimletView::RunCommand(int id)
{
    // With a frame, both the question and the command go through the frame's routing, not straight
    // to this view.
    if (EditorFrame* frame = editorFrame())
        return frame->updateCommandUi(id).enabled() && frame->routeCommand(id);
    // Without a frame the view answers for itself; a command it has no update answer for is not
    // run.
    app::CommandUi ui(id);
    if (!onUpdateCommandUi(ui) || !ui.enabled())
        return false;
    return onCommand(id);
}

void CBrimletView::keyPressEvent(QKeyEvent* event)
{
    // While tracking, Escape ends it and other keys are swallowed, so a command such as delete
    // cannot change the objects in the middle of it.
    if (isTracking()) {
        if (event->key() == Qt::Key_Escape)
            finishTracking(false, false);
        return;
    }
    // Pressing Shift produces no mouse move, so the cursor shape is refreshed here from the
    // present pointer position, in viewport coordinates. Shift has no entry in kKeys, so the event
    // then goes on to the base class.
    if (event->key() == Qt::Key_Shift) {
        const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
        updateCursor({p.x(), p.y()}, true);
    }
    if (const int id = KeyCommand(event->key(), event->modifiers())) {
        // The result is ignored on purpose of the binding: a bound key is used up even when its
        // command is disabled, so Delete with nothing selected does not reach the base class.
        RunCommand(id);
        event->accept();
        return;
    }
    app::View::keyPressEvent(event);
}

void CBrimletView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu key shows the menu just inside the view's top-left corner.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? viewport()->mapToGlobal(QPoint(5, 5))
                                                                      : event->globalPos();
    showContextMenu(at);
}

// Builds the menu afresh each time, so its enabled states are those of the moment it opens, and
// shows it without waiting for a choice.
void CBrimletView::showContextMenu(const QPoint& globalPos)
{
    EditorFrame* frame = editorFrame();
    // The frame's window owns the menu if there is one, otherwise the view does.
    QWidget* owner = frame && frame->frameWindow() ? frame->frameWindow() : static_cast<QWidget*>(this);
    auto* menu = new QMenu(owner);
    menu->setObjectName(QString::number(editor::IDR_VIEW_CONTEXT));
    // popup returns at once, so the menu cannot be deleted here; it deletes itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Taking the table by reference to its array type keeps its length, so the three tables can
    // differ in size.
    const auto addItems = [this, frame](QMenu* to, const auto& items) {
        for (const MenuItem& item : items) {
            if (!item.commandId) {
                to->addSeparator();
                continue;
            }
            QAction* action = to->addAction(QString::fromLatin1(item.text));
            action->setObjectName(QString::number(item.commandId));
            app::CommandUi ui(item.commandId);
            // Asks the same source as RunCommand, so an item looks enabled by the same rule that
            // decides whether it runs.
            if (frame)
                ui = frame->updateCommandUi(item.commandId);
            else if (!onUpdateCommandUi(ui))
                ui.enable(false);
            action->setEnabled(ui.enabled());
            const int id = item.commandId;
            // Passing the view as context makes Qt drop the connection if the view is destroyed
            // while the menu, perhaps owned by the frame's window, still exists.
            QObject::connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        }
    };
    addItems(menu, kContextMenu);
    QMenu* arrange = menu->addMenu(QStringLiteral("Arrange"));
    addItems(arrange, kArrangeMenu);
    addItems(menu, kContextMenuEnd);
    menu->popup(globalPos);
}

} // namespace editor
