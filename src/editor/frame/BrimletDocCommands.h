#pragma once
// The project document's message map: the commands the document carries
// out for the menus (background tile and delete, general settings,
// comments), with their update handlers. Layers above the editor (project
// distribution) add commands of their own through a registered extension,
// asked after the document's own.

#include "platform/framework/CommandTarget.h"

#include <functional>
#include <memory>
#include <vector>

namespace model {
class CBrimletDoc;
}

namespace editor {

class BrimletDocCommands : public app::CommandTarget {
public:
    explicit BrimletDocCommands(model::CBrimletDoc& document);

    bool onCommand(int id) override;
    bool onUpdateCommandUi(app::CommandUi& ui) override;

    using Extension = std::function<std::unique_ptr<app::CommandTarget>(model::CBrimletDoc&)>;
    // Every document made afterwards also routes to the extension's target.
    static void AddExtension(Extension extension);

private:
    std::vector<std::unique_ptr<app::CommandTarget>> m_extensions;
};

} // namespace editor
