#pragma once
// Resource ids of the editing view and its list bars: the context menu, the
// cursors, the icon strips and the bars' controls.

namespace editor {

// Menus.
inline constexpr int IDR_VIEW_CONTEXT = 104;

// Cursors.
inline constexpr int IDC_TRACKER_ARROW = 144;
inline constexpr int IDC_CROSSHAIR = 145;
inline constexpr int IDC_PLACE_PICTURE = 146;
inline constexpr int IDC_PLACE_TEXT = 147;
inline constexpr int IDC_SIZE_NS = 439;
inline constexpr int IDC_SIZE_WE = 440;
inline constexpr int IDC_SIZE_ALL = 442;
inline constexpr int IDC_SIZE_NESW = 443;
inline constexpr int IDC_SIZE_NWSE = 444;
inline constexpr int IDC_ADD_TO_SELECTION = 21781;
inline constexpr int IDC_OVER_OBJECT = 21782;
inline constexpr int IDC_RUBBER_BAND = 21783;
inline constexpr int IDC_CROP = 21784;

// Icon strips and icons.
inline constexpr int IDB_OBJECT_KINDS = 23280;
inline constexpr int IDB_OBJECT_COMMANDS = 23281;
inline constexpr int IDB_OBJECT_STATUS = 23282;
inline constexpr int IDI_PAGE = 129;
inline constexpr int IDI_CURRENT_PAGE = 130;

// Controls of the list bars.
inline constexpr int IDC_OBJECT_LIST = 132;
inline constexpr int IDC_PAGE_LIST = 133;
inline constexpr int IDC_SELECTION_PREVIEW = 135;
inline constexpr int IDC_PREVIEW_STRIP = 1138;

} // namespace editor
