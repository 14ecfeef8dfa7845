// The view's commands on the application's object clipboard, the object
// library files and the ready-made inserts. The work is done by the
// clipboard and insert commands on the current page and selection; each runs
// in a command scope, which takes the undo snapshot when the command asks
// and ends the command as it tells.

#include "editor/view/BrimletView.h"

#include "editor/clipboard/ObjectClipboard.h"
#include "editor/clipboard/ObjectClipboardCommands.h"
#include "editor/resources/CommandIds.h"
#include "editor/view/CommandScope.h"
#include "editor/view/ObjectInsertCommands.h"
#include "model/BrimletDoc.h"

using namespace model;

namespace editor {

// Binds the view's copy, paste, clone, library file and insert commands to free functions, each
// with a rule that says when it is enabled. Three small wrappers do the common work: one finds the
// current page and opens a command scope, one adds the object clipboard on top of that, and one
// turns a condition into an update handler. What the free function returns is handed to the scope,
// which ends the command with it. registerCommands calls this last, so both sets of commands share
// the view's one table.
void CBrimletView::registerClipboardCommands()
{
    using namespace editor;
    // Called anew each time a rule or command needs it, so the selection and current object are
    // those of that moment, not of registration.
    const auto selection = [this] { return ViewSelection{m_pSelection, m_pCurrentObject}; };
    // Runs a command on the current page, given the page and the scope's
    // snapshot; nothing without a page.
    const auto onPage = [this](auto command) {
        // The command is captured by copy because the handler runs long after this wrapper's
        // parameter is gone.
        return [this, command] {
            CPage* page = CurrentPage();
            if (!page)
                return;
            CommandScope scope(*this, {});
            // The snapshot callback refers to the local scope, so a command may call it only while
            // it runs and must not keep it.
            scope.endAs(command(*page, editor::SaveUndo([&scope] { scope.saveUndo(); })));
        };
    };
    const auto onClipboard = [onPage](auto command) {
        return onPage([command](CPage& page, const editor::SaveUndo& saveUndo) {
            ObjectClipboard* clipboard = objectClipboard();
            // With no clipboard the command is skipped, but the scope is already open and still
            // ends, with a default ViewUpdate.
            return clipboard ? command(page, *clipboard, saveUndo) : ViewUpdate{};
        });
    };
    const auto enableIf = [this](auto rule) {
        // The page is tested first, so a rule is not evaluated without one; a rule that just
        // returns true therefore means "enabled whenever there is a page".
        return [this, rule](app::CommandUi& ui) { ui.enable(CurrentPage() && rule()); };
    };
    const auto copyable = [selection] { return objectClipboard() && CanCopy(selection()); };

    // Copying receives the snapshot callback but leaves it unnamed, so it asks the scope for no
    // undo step.
    onCommandId(ID_EDIT_COPY,
                onClipboard([this, selection](CPage& page, ObjectClipboard& clipboard, const editor::SaveUndo&) {
                    return CopyObjects(page, selection(), clipboard, m_nErrSuffix);
                }),
                enableIf(copyable));
    onCommandId(ID_EDIT_INCREMENTAL_COPY,
                onClipboard([this, selection](CPage& page, ObjectClipboard& clipboard, const editor::SaveUndo&) {
                    return IncrementalCopyObjects(page, selection(), clipboard, m_nErrSuffix);
                }),
                enableIf(copyable));
    onCommandId(ID_EDIT_PASTE,
                onClipboard([](CPage& page, ObjectClipboard& clipboard, const editor::SaveUndo& saveUndo) {
                    return PasteObjects(page, clipboard, saveUndo);
                }),
                enableIf([] { return objectClipboard() && CanPaste(*objectClipboard()); }));
    // Goes through onPage rather than onClipboard, so it does not depend on the object clipboard
    // being there.
    onCommandId(ID_EDIT_PASTE_BITMAP, onPage([this](CPage& page, const editor::SaveUndo& saveUndo) {
                    return PasteBitmap(page, this, saveUndo);
                }),
                enableIf([] { return CanPasteBitmap(); }));
    onCommandId(ID_EDIT_CLONE, onPage([this](CPage& page, const editor::SaveUndo& saveUndo) {
                    return CloneGraphics(page, m_pCurrentObject, saveUndo);
                }),
                enableIf([this] { return CanClone(m_pCurrentObject); }));
    onCommandId(ID_FILE_EXPORT_SELECTED,
                onClipboard([this, selection](CPage& page, ObjectClipboard& clipboard, const editor::SaveUndo&) {
                    return ExportSelected(page, selection(), clipboard, m_nErrSuffix);
                }),
                enableIf(copyable));
    onCommandId(ID_FILE_IMPORT,
                onPage([](CPage& page, const editor::SaveUndo& saveUndo) { return ImportObjects(page, saveUndo); }),
                enableIf([] { return true; }));

    onCommandId(ID_INSERT_BACK_NEXT, onPage([this](CPage& page, const editor::SaveUndo&) {
                    return InsertBackNextButtons(page, {m_pDocument->m_nWidth, m_pDocument->m_nHeight});
                }),
                enableIf([] { return true; }));
    onCommandId(ID_INSERT_VIDEO_CONTROLS, onPage([this](CPage& page, const editor::SaveUndo&) {
                    return InsertVideoControls(page, m_pCurrentObject);
                }),
                enableIf([this] { return CanInsertVideoControls(m_pCurrentObject); }));
    onCommandId(ID_INSERT_CLOSE_BUTTON,
                onPage([](CPage& page, const editor::SaveUndo&) { return InsertCloseButton(page); }),
                enableIf([] { return true; }));
    onCommandId(ID_INSERT_BUBBLE, onPage([](CPage& page, const editor::SaveUndo&) { return InsertBubble(page); }),
                enableIf([] { return true; }));
}

} // namespace editor
