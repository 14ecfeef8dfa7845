#pragma once
// Resource ids of the editor: menus, toolbars, templates, cursors, icons,
// windows and strings, with their numbers. Dialog templates, their controls
// and bitmaps have headers of their own (DialogIds.h, ControlIds.h,
// BitmapIds.h); commands are in CommandIds.h.

namespace editor {

// The main frame's menu, accelerators, icon, title and main toolbar.
inline constexpr int IDR_MAINFRAME = 128;
// The project document's template: its menu, icon and document string.
inline constexpr int IDR_BRIMLETYPE = 129;
// The insert menu of the compile-and-run toolbar's first button.
inline constexpr int IDR_INSERT_MENU = 130;
// The editing view's context menu.
inline constexpr int IDR_VIEW_CONTEXT = 104;

inline constexpr int IDR_TOOLS = 129;
inline constexpr int IDR_PAGE_TOOLS = 130;
inline constexpr int IDR_SELECTION_TOOLS = 176;
inline constexpr int IDR_EFFECTS = 178;
inline constexpr int IDR_COMPILE_RUN = 180;

// The editing view's cursors.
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

// The page list's icons: a page and the current page.
inline constexpr int IDI_PAGE = 129;
inline constexpr int IDI_CURRENT_PAGE = 130;

// The docking bars' window ids.
inline constexpr int IDW_OBJECT_LIST_BAR = 0xE821;
inline constexpr int IDW_PAGE_LIST_BAR = 0xE823;

// The application's name.
inline constexpr int AFX_IDS_APP_TITLE = 57344;

} // namespace editor
