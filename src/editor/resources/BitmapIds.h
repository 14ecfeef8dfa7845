#pragma once
// Bitmap resources of the editor by number. The dialogs' pictures are
// resources/bitmaps/<number>.bmp; the splash, tip and About pictures are
// drawn at run time (controls/Artwork.h). All are this project's own.

namespace editor {

inline constexpr int IDB_SPLASH = 108;
inline constexpr int IDB_LIGHTBULB = 109;
inline constexpr int IDB_ABOUT_BANNER = 184;
inline constexpr int IDB_ABOUT_EMBLEM = 188;

inline constexpr int IDB_LOAD_IMAGE = 160;
inline constexpr int IDB_ERASE_BACKGROUND = 161;
inline constexpr int IDB_SAVE_IMAGE = 162;
inline constexpr int IDB_FILL_COLOUR = 163;
inline constexpr int IDB_INTERACTIONS = 164;
inline constexpr int IDB_SOUND_ACTIONS = 165;
inline constexpr int IDB_EXTERNAL_COMMANDS = 166;
inline constexpr int IDB_MOUSE_OVER = 169;
inline constexpr int IDB_MOUSE_CLICK = 170;
inline constexpr int IDB_HELP = 191;
inline constexpr int IDB_BACKGROUND_MUSIC = 195;
inline constexpr int IDB_CD_AUDIO = 197;
inline constexpr int IDB_VIDEO_PLAY = 207;
inline constexpr int IDB_METAFILE_FLIP = 214;
inline constexpr int IDB_ALIGN_LEFT = 219;
inline constexpr int IDB_VIDEO_PAUSE = 23284;
inline constexpr int IDB_VIDEO_STOP = 23285;
inline constexpr int IDB_VIDEO_SKIP_FORWARD = 23286;
inline constexpr int IDB_VIDEO_SKIP_BACKWARD = 23287;
inline constexpr int IDB_SHOW_HIDE = 23288;
inline constexpr int IDB_VIDEO = 23289;
inline constexpr int IDB_ALIGN_CENTER = 23290;
inline constexpr int IDB_ALIGN_RIGHT = 23291;
inline constexpr int IDB_ALIGN_JUSTIFY = 23292;

// The object icon list's strips: one image per object kind, per click
// command, and the status signs.
inline constexpr int IDB_OBJECT_KINDS = 23280;
inline constexpr int IDB_OBJECT_COMMANDS = 23281;
inline constexpr int IDB_OBJECT_STATUS = 23282;

// The Group Manager's buttons.
inline constexpr int IDB_GROUP_MANAGER_GROUP = 183;
inline constexpr int IDB_GROUP_MANAGER_UNGROUP = 23283;

} // namespace editor
