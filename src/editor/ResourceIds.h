#pragma once
// Resource ids of the editor: menus, toolbars, templates, icons, windows
// and strings, with their numbers.

namespace editor {

// The main frame's menu, accelerators, icon, title and main toolbar.
inline constexpr int IDR_MAINFRAME = 128;
// The project document's template: its menu, icon and document string.
inline constexpr int IDR_BRIMLETYPE = 129;
// The insert menu of the compile-and-run toolbar's first button.
inline constexpr int IDR_INSERT_MENU = 130;

inline constexpr int IDR_TOOLS = 129;
inline constexpr int IDR_PAGE_TOOLS = 130;
inline constexpr int IDR_SELECTION_TOOLS = 176;
inline constexpr int IDR_EFFECTS = 178;
inline constexpr int IDR_COMPILE_RUN = 180;

// The docking bars' window ids.
inline constexpr int IDW_OBJECT_LIST_BAR = 0xE821;
inline constexpr int IDW_PAGE_LIST_BAR = 0xE823;

// The application's name.
inline constexpr int AFX_IDS_APP_TITLE = 57344;

} // namespace editor
