#pragma once
// The document's commands for handing a project out: "Distribute Files..."
// (File menu; "Check && Distribute..." in the Project menu), "Reduce size..."
// (File menu) and "Path Replace..." (Project menu). None has an update
// handler: they are always enabled.

#include "editor/resources/CommandIds.h"
#include "platform/framework/CommandTarget.h"

namespace model {
class CBrimletDoc;
}

namespace distribution {

using editor::ID_DISTRIBUTE_FILES;
using editor::ID_PATH_REPLACE;
using editor::ID_REDUCE_SIZE;

// The check dialog, then the copies and the data file into the chosen folder.
void OnDistributeFiles(model::CBrimletDoc& doc);
// Makes every processed bitmap's working image its original, after asking.
void OnReduceSize(model::CBrimletDoc& doc);
// The path replacement dialog on the document's pages.
void OnPathReplace(model::CBrimletDoc& doc);

// The three commands as a link of the routing chain for one document; the
// editor's document target passes the ids on to it.
class DistributionCommands : public app::CommandTarget {
public:
    explicit DistributionCommands(model::CBrimletDoc& doc);
};

} // namespace distribution
