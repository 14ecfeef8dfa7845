#pragma once
// The outside files a project's pages and objects refer to, one kind at a
// time, and the rewriting of their paths. Only the listed pages take part;
// the master page and the master top layer are never listed or changed.
// Strings are stored bytes in the ANSI code page.

#include <cstdint>
#include <string>
#include <vector>

namespace model {
class CPageManager;
}

namespace distribution {

// The kinds in the order of their radio buttons.
enum PathKind : std::int32_t {
    PATHKIND_COMMANDS = 0,
    PATHKIND_WAVES = 1,
    PATHKIND_VIDEOS = 2,
};

// One listed path: its list text and the stored field it stands for.
struct PathEntry {
    std::string text;
    std::string* field = nullptr;
};

// For each listed page in order, its background sound (wave files) and then
// each object back to front: its command and more parameters (when its
// actions are on and the command is one that takes a path or address), its
// mouse-over and mouse-click sounds, or its video path. Empty fields are not
// listed. The fields stay valid while the pages and objects do.
std::vector<PathEntry> CollectPathEntries(model::CPageManager& pages, std::int32_t kind);

// The replacement followed by the file name (what follows the last
// backslash); a path without backslash is returned unchanged.
std::string ReplaceWholePath(const std::string& path, const std::string& replacement);

// The first occurrence of `search`, found without regard to case, replaced;
// the rest keeps its case. An empty search is found at the start. A path
// without a match is returned unchanged.
std::string ReplaceText(const std::string& path, const std::string& search, const std::string& replacement);

// Rewrites every entry of the kind, one way or the other; the number of
// fields whose text changed.
int ReplaceAllPaths(model::CPageManager& pages, std::int32_t kind, bool wholePath, const std::string& search,
                    const std::string& replacement);

} // namespace distribution
