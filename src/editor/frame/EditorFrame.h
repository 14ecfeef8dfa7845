#pragma once
// What the editing view needs of the main frame: its two list bars kept up
// to date, the first pane of its status bar and the routing of commands
// through the frame. The main frame registers itself when it is made and
// takes itself back before it goes; while none is registered (the program
// starting or ending, a view in a test window of its own) the view's bar
// updates do nothing.
//
// The view does not reach the bars itself: it tells the frame what changed
// and the frame's bars follow.

#include "platform/framework/CommandTarget.h"

#include <QString>

#include <cstdint>

namespace model {
class CGraphicObject;
class CPage;
class CPageManager;
} // namespace model
class QWidget;
namespace editor {
class ListBarHost;

class CObjectListBar;
class CPageListBar;

class EditorFrame {
public:
    virtual ~EditorFrame() = default;

    // Null when the frame has no such bar.
    virtual CObjectListBar* objectListBar() = 0;
    virtual CPageListBar* pageListBar() = 0;
    // Pane 0 of the status bar, repainted at once.
    virtual void setStatusText(const QString& text) = 0;
    // The window that owns popup menus; their commands go through the
    // frame's routing (the active view first).
    virtual QWidget* frameWindow() = 0;
    virtual bool routeCommand(int id) = 0;
    virtual app::CommandUi updateCommandUi(int id) = 0;

    // The view's page, its objects or its selection changed: the "Objects"
    // bar lists the page for that view, with `selected`'s line selected.
    // False when the frame has no such bar.
    bool objectsChanged(editor::ListBarHost& view, model::CPage* page, model::CGraphicObject* selected);
    // The view's pages changed, or which one is current: the "Pages" bar
    // lists them for that view.
    void pagesChanged(editor::ListBarHost& view, model::CPageManager& pages);
    // Binds the "Objects" bar as objectsChanged does but keeps its lines,
    // and selects the object's line: 1 when one holds it, else 0.
    int selectInObjectList(editor::ListBarHost& view, model::CPage* page, model::CGraphicObject* object);
    // The view goes: the bars it bound let go of it, and of its pages.
    void viewClosing(editor::ListBarHost& view, const model::CPageManager& pages);

    // Whether the "Objects" bar shows the selection's preview now; the view
    // draws one only then.
    bool selectionPreviewShown();
    // The selection's picture for the preview (an RgbBuffer, not copied: it
    // must stay until the next call); null shows nothing.
    void setSelectionPreview(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height);
};

// The registered frame, or null.
EditorFrame* editorFrame();
// Null takes the frame back.
void setEditorFrame(EditorFrame* frame);

} // namespace editor
