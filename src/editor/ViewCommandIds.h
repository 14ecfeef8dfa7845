/*
 * Gives each command of the editing view one number for the menus, toolbars, keys and handlers
 * that refer to it. The values form two bands: 32771 to 32911 for the application's own commands,
 * and 57607 to 57644 for commands that the framework numbers itself. No value occurs twice, and a
 * new one must keep it so. Every value is above 32767, so a signed 16-bit variable would turn it
 * negative: 32771 would read as -32765.
 */
#pragma once
// Command ids of the editing view: its menu items, toolbar buttons, keys and
// context-menu items. The framework's own commands keep their numbers.

namespace editor {

// Object tools.
inline constexpr int ID_TOOL_POINTER = 32796;
// The numbers do not follow the order of the list, so a range test over the tools would catch
// other commands: delete, 32775, lies between this tool and the hotspot tool, 32777.
inline constexpr int ID_TOOL_TEXT = 32772;
inline constexpr int ID_TOOL_PARAGRAPH = 32906;
inline constexpr int ID_TOOL_TEXT_BUTTON = 32851;
inline constexpr int ID_TOOL_BITMAP = 32773;
inline constexpr int ID_TOOL_BITMAP_BUTTON = 32788;
inline constexpr int ID_TOOL_VIDEO = 32876;
inline constexpr int ID_TOOL_RECTANGLE = 32771;
inline constexpr int ID_TOOL_CIRCLE = 32808;
inline constexpr int ID_TOOL_LINE = 32809;
inline constexpr int ID_TOOL_HOTSPOT = 32777;
inline constexpr int ID_TOOL_POLYGON = 32884;
inline constexpr int ID_TOOL_METAFILE = 32892;

// Edit and arrange.
inline constexpr int ID_EDIT_DELETE = 32775;
inline constexpr int ID_EDIT_HIDE_SHOW = 32810;
inline constexpr int ID_EDIT_CLONE = 32789;
inline constexpr int ID_EDIT_SELECT_ALL = 32885;
// Copy, paste, undo and redo lie in the framework's band; renumbering them would cut them off from
// what the framework does for these ids.
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_REDO = 57644;
inline constexpr int ID_BRING_TO_FRONT = 32778;
inline constexpr int ID_SEND_TO_BACK = 32779;
inline constexpr int ID_BRING_FORWARD = 32813;
inline constexpr int ID_SEND_BACKWARD = 32814;
// The four moves are consecutive, so an id minus ID_MOVE_UP gives 0 to 3 for up, down, left and
// right.
inline constexpr int ID_MOVE_UP = 32792;
inline constexpr int ID_MOVE_DOWN = 32793;
inline constexpr int ID_MOVE_LEFT = 32794;
inline constexpr int ID_MOVE_RIGHT = 32795;
// The four alignments are consecutive too: ID_ALIGN_BOTTOM minus ID_ALIGN_LEFT is 3.
inline constexpr int ID_ALIGN_LEFT = 32832;
inline constexpr int ID_ALIGN_RIGHT = 32833;
inline constexpr int ID_ALIGN_TOP = 32834;
inline constexpr int ID_ALIGN_BOTTOM = 32835;
inline constexpr int ID_GROUP = 32815;
inline constexpr int ID_UNGROUP = 32816;
inline constexpr int ID_ADD_TO_GROUP = 32894;
inline constexpr int ID_REMOVE_FROM_GROUP = 32895;
inline constexpr int ID_GROUP_MANAGER = 32862;
inline constexpr int ID_OBJECT_PROPERTIES = 32823;
inline constexpr int ID_COMBINE_WITH_BACKGROUND = 32883;

// Bitmap effects, shadows and glows.
inline constexpr int ID_EFFECT_SHARPEN = 32803;
inline constexpr int ID_EFFECT_BLUR = 32802;
inline constexpr int ID_FLIP_HORIZONTAL = 32801;
inline constexpr int ID_FLIP_VERTICAL = 32800;
inline constexpr int ID_EFFECT_GRAY_SCALE = 32873;
inline constexpr int ID_EFFECT_TILE = 32896;
inline constexpr int ID_EFFECT_CROP = 32898;
inline constexpr int ID_RESTORE_ORIGINAL = 32797;
inline constexpr int ID_MAKE_NEW_ORIGINAL = 32900;
inline constexpr int ID_DROP_SHADOW = 32805;
inline constexpr int ID_GLOW = 32807;
inline constexpr int ID_GLOW_ON_MOUSE_MOVE = 32861;
inline constexpr int ID_CONVERT_TO_BITMAP = 32843;

// View.
inline constexpr int ID_VIEW_RULERS = 32842;
inline constexpr int ID_VIEW_SELECTION = 32905;
inline constexpr int ID_SHOW_MASTER_PAGES = 32911;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;

// Page and project.
inline constexpr int ID_LOAD_BACKGROUND = 32783;
inline constexpr int ID_ADD_PAGE = 32818;
inline constexpr int ID_DELETE_PAGE = 32819;
inline constexpr int ID_NEXT_PAGE = 32820;
inline constexpr int ID_PREVIOUS_PAGE = 32821;
inline constexpr int ID_INSERT_PAGE_AFTER = 32867;
inline constexpr int ID_INSERT_PAGE_BEFORE = 32868;
// The next number, 32823, is ID_OBJECT_PROPERTIES, so a range of page commands must end here.
inline constexpr int ID_PAGE_PROPERTIES = 32822;
inline constexpr int ID_MASTER_PAGE = 32908;
inline constexpr int ID_MASTER_TOP_LAYER = 32909;
inline constexpr int ID_TEST_CURRENT_PAGE = 32849;
inline constexpr int ID_RUN = 32781;

} // namespace editor
