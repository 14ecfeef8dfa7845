/*
 * Points the two list bars at the view that last reported a change and has them rebuild or select
 * lines. Each update looks its bar up through the frame's virtual getters and skips a missing one.
 * The view and page are set before Refill, so the lines are rebuilt for the new binding.
 */
#include "editor/frame/EditorFrame.h"

#include "editor/bars/ObjectListBar.h"
#include "editor/bars/PageListBar.h"

using namespace model;

namespace editor {

namespace {

EditorFrame* g_frame = nullptr;

} // namespace

bool EditorFrame::objectsChanged(editor::ListBarHost& view, CPage* page, CGraphicObject* selected)
{
    CObjectListBar* bar = objectListBar();
    if (!bar)
        return false;
    bar->SetView(&view);
    bar->SetPage(page);
    bar->Refill();
    // The refill keeps the line index, whose object may be another now.
    bar->ShowSelected(selected);
    return true;
}

void EditorFrame::pagesChanged(editor::ListBarHost& view, CPageManager& pages)
{
    CPageListBar* bar = pageListBar();
    if (!bar)
        return;
    bar->SetView(&view);
    bar->SetPageManager(&pages);
    bar->Refill();
}

int EditorFrame::selectInObjectList(editor::ListBarHost& view, CPage* page, CGraphicObject* object)
{
    CObjectListBar* bar = objectListBar();
    if (!bar)
        return 0;
    bar->SetView(&view);
    bar->SetPage(page);
    return bar->SelectObject(object);
}

void EditorFrame::viewClosing(editor::ListBarHost& view, const CPageManager& pages)
{
    if (CObjectListBar* bar = objectListBar()) {
        // Only a bar still bound to the closing view is cleared: if another view has taken it over
        // since, that view's list stays.
        if (bar->View() == &view) {
            bar->SetView(nullptr);
            bar->SetPage(nullptr);
            // The bar does not copy the preview pixels, so it has to drop them before their owner
            // goes.
            bar->SetPreviewImage(nullptr, 0, 0);
            bar->Refill();
        }
    }
    if (CPageListBar* bar = pageListBar()) {
        if (bar->View() == &view) {
            bar->SetView(nullptr);
            // The document may go right after its view; the list must
            // not keep its pages.
            if (bar->PageManager() == &pages) {
                bar->SetPageManager(nullptr);
                bar->Refill();
            }
        }
    }
}

bool EditorFrame::selectionPreviewShown()
{
    CObjectListBar* bar = objectListBar();
    return bar && bar->IsPreviewShown() && bar->isVisible();
}

void EditorFrame::setSelectionPreview(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height)
{
    if (CObjectListBar* bar = objectListBar())
        bar->SetPreviewImage(pixels, width, height);
}

EditorFrame* editorFrame()
{
    return g_frame;
}

void setEditorFrame(EditorFrame* frame)
{
    // Only the pointer is kept; the frame stays its creator's to destroy.
    g_frame = frame;
}

} // namespace editor
