/*
 * Routes menu commands for one document. The document's own handlers are asked first, then the
 * targets built by the registered extensions, in order of registration, until one reports the id
 * as handled. The factories sit in one list for the whole program, while each object makes and
 * owns its own targets.
 */
#include "editor/frame/BrimletDocCommands.h"

#include "editor/resources/CommandIds.h"
#include "model/BrimletDoc.h"

using namespace model;

namespace editor {
namespace {

std::vector<BrimletDocCommands::Extension>& extensions()
{
    // Built on first use, so registering works even from another static's initialiser.
    static std::vector<BrimletDocCommands::Extension> registered;
    return registered;
}

} // namespace

void BrimletDocCommands::AddExtension(Extension extension)
{
    extensions().push_back(std::move(extension));
}

bool BrimletDocCommands::onCommand(int id)
{
    if (CommandTarget::onCommand(id))
        return true;
    for (const auto& extension : m_extensions)
        if (extension->onCommand(id))
            return true;
    return false;
}

bool BrimletDocCommands::onUpdateCommandUi(app::CommandUi& ui)
{
    if (CommandTarget::onUpdateCommandUi(ui))
        return true;
    for (const auto& extension : m_extensions)
        if (extension->onUpdateCommandUi(ui))
            return true;
    return false;
}

BrimletDocCommands::BrimletDocCommands(CBrimletDoc& doc)
{
    // The handlers hold a reference to doc, which must outlive this object.
    onCommandId(ID_TILE_BACKGROUND, [&doc] { doc.OnTileBackground(); },
                [&doc](app::CommandUi& ui) { ui.setCheck(doc.OnUpdateTileBackground() ? 1 : 0); });
    onCommandId(ID_DELETE_BACKGROUND, [&doc] { doc.OnDeleteBackground(); });
    onCommandId(ID_GENERAL_SETTINGS, [&doc] { doc.OnGeneralSettings(); });
    onCommandId(ID_COMMENTS, [&doc] { doc.OnComments(); });
    for (const Extension& make : extensions())
        m_extensions.push_back(make(doc));
}

} // namespace editor
