#pragma once
// The check a project goes through before it is handed out: every outside
// path must be relative to the player, because the player runs on another
// machine. The check walks the listed pages (not the master page or the
// master top layer), reports each drive-letter path, counts the wave and
// video files the author copies by hand, notices bitmaps that still keep an
// original beside their working image, and proposes a player.
//
// Strings are stored bytes in the ANSI code page.

#include <cstdint>
#include <string>
#include <vector>

namespace model {
class CPageManager;
}

namespace distribution {

// The player variants in the order of their radio buttons.
enum PlayerChoice : std::int32_t {
    PLAYER_STANDARD = 0,
    PLAYER_DIRECTSOUND = 1,
    PLAYER_AUTO = 2,
};

struct ProjectCheckResult {
    // The log, one line each, in the order it is written.
    std::vector<std::string> lines;
    std::int32_t player = PLAYER_STANDARD;
    // Every non-empty wave reference counts once per place it appears; a
    // "CD:" click sound counts as none.
    std::int32_t waveCount = 0;
    // Video objects, fixed path or not.
    std::int32_t aviCount = 0;
    std::int32_t errorCount = 0;
    // Bitmaps (clones included) that show their working image.
    std::int32_t keptOriginals = 0;
};

// True when the stored path is fixed, with either kind of slash: it holds
// ":\" anywhere or a drive letter of its own before ":/" (a drive-letter
// path), or it begins with a single slash or backslash (rooted on this
// machine). Network paths ("\\server\share", "//server/share"), relative
// paths and the token forms are accepted.
bool IsFixedPath(const std::string& path);

// Reads the project only. Empty entries in the page or object lists are
// passed over.
ProjectCheckResult CheckProject(const model::CPageManager& pages);

} // namespace distribution
