// The view's commands on the application's object clipboard, the object
// library files and the ready-made inserts. The work is done by the
// clipboard and insert commands on the current page and selection; the view
// takes the undo snapshots when they ask and does what they hand back.

#include "editor/view/BrimletView.h"

#include "editor/clipboard/ObjectClipboard.h"
#include "editor/clipboard/ObjectClipboardCommands.h"
#include "editor/resources/CommandIds.h"
#include "editor/view/ObjectInsertCommands.h"
#include "model/BrimletDoc.h"

namespace editor {

void CBrimletView::registerClipboardCommands()
{
    using namespace editor;
    const auto selection = [this] { return ViewSelection{m_pSelection, m_pCurrentObject}; };
    const auto saveUndo = [this] { SaveUndo(); };
    // Runs a command on the current page; nothing without one.
    const auto onPage = [this](auto command) {
        return [this, command] {
            if (CPage* page = CurrentPage())
                finishCommand(command(*page));
        };
    };
    const auto onClipboard = [onPage](auto command) {
        return onPage([command](CPage& page) {
            ObjectClipboard* clipboard = objectClipboard();
            return clipboard ? command(page, *clipboard) : ViewUpdate{};
        });
    };
    const auto enableIf = [this](auto rule) {
        return [this, rule](app::CommandUi& ui) { ui.enable(CurrentPage() && rule()); };
    };
    const auto copyable = [selection] { return objectClipboard() && CanCopy(selection()); };

    onCommandId(ID_EDIT_COPY, onClipboard([this, selection](CPage& page, ObjectClipboard& clipboard) {
                    return CopyObjects(page, selection(), clipboard, m_nErrSuffix);
                }),
                enableIf(copyable));
    onCommandId(ID_EDIT_INCREMENTAL_COPY, onClipboard([this, selection](CPage& page, ObjectClipboard& clipboard) {
                    return IncrementalCopyObjects(page, selection(), clipboard, m_nErrSuffix);
                }),
                enableIf(copyable));
    onCommandId(ID_EDIT_PASTE, onClipboard([saveUndo](CPage& page, ObjectClipboard& clipboard) {
                    return PasteObjects(page, clipboard, saveUndo);
                }),
                enableIf([] { return objectClipboard() && CanPaste(*objectClipboard()); }));
    onCommandId(ID_EDIT_PASTE_BITMAP,
                onPage([this, saveUndo](CPage& page) { return PasteBitmap(page, this, saveUndo); }),
                enableIf([] { return CanPasteBitmap(); }));
    onCommandId(ID_EDIT_CLONE,
                onPage([this, saveUndo](CPage& page) { return CloneGraphics(page, m_pCurrentObject, saveUndo); }),
                enableIf([this] { return CanClone(m_pCurrentObject); }));
    onCommandId(ID_FILE_EXPORT_SELECTED, onClipboard([this, selection](CPage& page, ObjectClipboard& clipboard) {
                    return ExportSelected(page, selection(), clipboard, m_nErrSuffix);
                }),
                enableIf(copyable));
    onCommandId(ID_FILE_IMPORT, onPage([saveUndo](CPage& page) { return ImportObjects(page, saveUndo); }),
                enableIf([] { return true; }));

    onCommandId(ID_INSERT_BACK_NEXT, onPage([this](CPage& page) {
                    return InsertBackNextButtons(page, {m_pDocument->m_nWidth, m_pDocument->m_nHeight});
                }),
                enableIf([] { return true; }));
    onCommandId(ID_INSERT_VIDEO_CONTROLS,
                onPage([this](CPage& page) { return InsertVideoControls(page, m_pCurrentObject); }),
                enableIf([this] { return CanInsertVideoControls(m_pCurrentObject); }));
    onCommandId(ID_INSERT_CLOSE_BUTTON, onPage([](CPage& page) { return InsertCloseButton(page); }),
                enableIf([] { return true; }));
    onCommandId(ID_INSERT_BUBBLE, onPage([](CPage& page) { return InsertBubble(page); }),
                enableIf([] { return true; }));
}

} // namespace editor
