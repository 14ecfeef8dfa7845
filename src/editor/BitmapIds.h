#pragma once
// Bitmap resources of the editor. Their pictures are this project's own
// artwork, drawn at run time (controls/Artwork.h).

inline constexpr int IDB_SPLASH = 108;
inline constexpr int IDB_LIGHTBULB = 109;
inline constexpr int IDB_ABOUT_BANNER = 184;
inline constexpr int IDB_ABOUT_EMBLEM = 188;
