#pragma once
// The project document's message map: the commands the document carries
// out for the menus (background tile and delete, general settings,
// comments), with their update handlers.

#include "platform/app/CommandTarget.h"

class CBrimletDoc;

namespace editor {

class CBrimletDocCommands : public app::CommandTarget {
public:
    explicit CBrimletDocCommands(CBrimletDoc& document);
};

} // namespace editor
