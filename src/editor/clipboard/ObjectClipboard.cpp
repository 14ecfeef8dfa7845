/*
 * Keeps one pointer to the registered clipboard for the whole program, without owning it.
 */
#include "editor/clipboard/ObjectClipboard.h"

namespace editor {
namespace {

ObjectClipboard* g_clipboard = nullptr;

} // namespace

ObjectClipboard* objectClipboard()
{
    return g_clipboard;
}

void setObjectClipboard(ObjectClipboard* clipboard)
{
    g_clipboard = clipboard;
}

} // namespace editor
