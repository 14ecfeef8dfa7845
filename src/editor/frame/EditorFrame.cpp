#include "editor/frame/EditorFrame.h"

namespace {

EditorFrame* g_frame = nullptr;

} // namespace

EditorFrame* editorFrame()
{
    return g_frame;
}

void setEditorFrame(EditorFrame* frame)
{
    g_frame = frame;
}
