#pragma once
// The frame of each project window: the first one opens maximised.

#include "platform/framework/MdiChildWnd.h"

namespace editor {

class CChildFrame : public app::MdiChildWnd {
public:
    CChildFrame();
    ~CChildFrame() override;

    // Maximised while no other project window is active yet, else as asked.
    void ActivateFrame(int showCommand = -1) override;
};

} // namespace editor
