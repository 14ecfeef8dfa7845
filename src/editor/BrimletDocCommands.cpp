/*
 * Binds four project commands to handlers of one CBrimletDoc. The handlers keep a reference to it,
 * so the document must outlive this table; only the tile command has an update handler.
 */
#include "editor/BrimletDocCommands.h"

#include "editor/CommandIds.h"
#include "model/BrimletDoc.h"

namespace editor {

CBrimletDocCommands::CBrimletDocCommands(CBrimletDoc& doc)
{
    onCommandId(ID_TILE_BACKGROUND, [&doc] { doc.OnTileBackground(); },
                [&doc](app::CommandUi& ui) { ui.setCheck(doc.OnUpdateTileBackground() ? 1 : 0); });
    onCommandId(ID_DELETE_BACKGROUND, [&doc] { doc.OnDeleteBackground(); });
    onCommandId(ID_GENERAL_SETTINGS, [&doc] { doc.OnGeneralSettings(); });
    onCommandId(ID_COMMENTS, [&doc] { doc.OnComments(); });
}

} // namespace editor
