#pragma once
// What the editing view needs of the main frame: its two list bars, the
// first pane of its status bar and the routing of commands through the
// frame. The main frame registers itself when it is made and takes itself
// back before it goes; while none is registered (the program starting or
// ending, a view in a test window of its own) the view's bar updates do
// nothing.

#include "platform/framework/CommandTarget.h"

#include <QString>

class CObjectListBar;
class CPageListBar;
class QWidget;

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
};

// The registered frame, or null.
EditorFrame* editorFrame();
// Null takes the frame back.
void setEditorFrame(EditorFrame* frame);
