/*
 * Numbers the dialog templates, and with them the object names by which an open dialog can be
 * recognised. The values are unique among the dialogs, which a new template must respect, but not
 * among other kinds of resource, so a bare number says nothing without its kind.
 */
#pragma once
// The dialog templates of the editor by number. A dialog's object name is
// its number.

namespace editor {

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_PROGRESS = 102;
inline constexpr int IDD_TIP = 110;
inline constexpr int IDD_COMMENT = 210;

inline constexpr int IDD_PROJECT_SETTINGS = 137;
inline constexpr int IDD_TEXT_PROPERTIES = 140;
inline constexpr int IDD_CLONE = 142;
inline constexpr int IDD_PRIMITIVE_OBJECT = 146;
inline constexpr int IDD_HOTSPOT = 154;
inline constexpr int IDD_LINE = 155;
inline constexpr int IDD_GROUP = 158;
inline constexpr int IDD_PAGE_PROPERTIES = 159;
// 160 to 163 are bitmap numbers too: 160 is this dialog and also IDB_LOAD_IMAGE.
inline constexpr int IDD_SOUND_ACTIONS = 160;
inline constexpr int IDD_INTERACTION = 161;
inline constexpr int IDD_EXTERNAL_COMMAND = 162;
inline constexpr int IDD_TEXT_BUTTON = 163;
inline constexpr int IDD_METAFILE = 213;
inline constexpr int IDD_PARAGRAPH_TEXT = 217;
inline constexpr int IDD_MASTER_PAGE_PROPERTIES = 218;

inline constexpr int IDD_GROUP_MANAGER = 182;
inline constexpr int IDD_INSERT_METAFILE_OBJECT = 212;
// Pictures, buttons and videos.
inline constexpr int IDD_BITMAP_BUTTON = 138;
inline constexpr int IDD_BITMAP = 148;
inline constexpr int IDD_SHADOW_GLOW = 150;
inline constexpr int IDD_VIDEO_IMPORT = 192;
inline constexpr int IDD_VIDEO = 193;
inline constexpr int IDD_COMBINE = 203;

} // namespace editor
