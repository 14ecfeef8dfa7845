#pragma once
// The editor's menus (128 without a project, 129 with one, 130 the insert
// menu), accelerator table 128 and the button tables of the six toolbars.

#include "platform/framework/MenuResource.h"

#include <vector>

namespace editor {

const app::MenuResource& mainFrameMenu();
const app::MenuResource& documentMenu();
const app::MenuResource& insertMenu();
const std::vector<app::Accelerator>& mainAccelerators();

// A toolbar resource: its id, its floating title and its buttons in order
// (0 for a separator).
struct ToolBarResource {
    int id;
    const char* title;
    std::vector<int> buttons;
};

// The six toolbars, in the order of their ids 128, 129, 130, 176, 178, 180.
const std::vector<ToolBarResource>& toolBarResources();
const ToolBarResource& toolBarResource(int id);

} // namespace editor
