/*
 * Gives each editor command one number that the tables in MenuResources.cpp share, so a menu
 * entry, a toolbar button and a key with the same id ask for the same command. For example,
 * ID_GROUP (32815) is in the Arrange menu, on the Selection Tools bar and behind Ctrl+G. No two
 * constants defined here share a value, and a new one must keep to that, since the tables tell
 * commands apart by id alone. The groups follow subject, not value: 32775 deletes while 32773 and
 * 32777 pick tools, so a test on a range of ids would catch unrelated commands.
 */
#pragma once
// Command ids of the editor's menus, toolbars and accelerators. The
// framework's own ids (New, Open, Copy, the bar toggles...) are those of
// platform/framework/FrameworkIds.h, named here again for the editor's tables.

#include "platform/framework/FrameworkIds.h"

namespace editor {

using app::ID_APP_ABOUT;
using app::ID_APP_EXIT;
using app::ID_EDIT_COPY;
using app::ID_EDIT_CUT;
using app::ID_EDIT_PASTE;
using app::ID_EDIT_REDO;
using app::ID_EDIT_UNDO;
using app::ID_FILE_CLOSE;
using app::ID_FILE_MRU_FILE1;
using app::ID_FILE_NEW;
using app::ID_FILE_OPEN;
using app::ID_FILE_PRINT;
using app::ID_FILE_PRINT_DIRECT;
using app::ID_FILE_PRINT_PREVIEW;
using app::ID_FILE_PRINT_SETUP;
using app::ID_FILE_SAVE;
using app::ID_FILE_SAVE_AS;
using app::ID_HELP;
using app::ID_HELP_FINDER;
using app::ID_NEXT_PANE;
using app::ID_PREV_PANE;
using app::ID_VIEW_STATUS_BAR;
using app::ID_VIEW_TOOLBAR;
using app::ID_WINDOW_ARRANGE;
using app::ID_WINDOW_CASCADE;
using app::ID_WINDOW_NEW;
using app::ID_WINDOW_TILE_HORZ;

// Application.
inline constexpr int ID_TIP_OF_THE_DAY = 111;

// Object tools (the view's).
inline constexpr int ID_TOOL_POINTER = 32796;
inline constexpr int ID_TOOL_TEXT = 32772;
inline constexpr int ID_TOOL_PARAGRAPH = 32906;
// The text button and the circle are on the Tools bar but not in the Object menu; the polygon and
// the metafile are in the menu but not on the bar.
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

// Edit and arrange commands (the view's).
inline constexpr int ID_EDIT_DELETE = 32775;
// Bound to the bare Space key, besides its Edit menu entry and its button on the Selection Tools
// bar.
inline constexpr int ID_EDIT_HIDE_SHOW = 32810;
inline constexpr int ID_EDIT_CLONE = 32789;
inline constexpr int ID_EDIT_SELECT_ALL = 32885;
inline constexpr int ID_EDIT_INCREMENTAL_COPY = 32841;
inline constexpr int ID_EDIT_PASTE_BITMAP = 32869;
inline constexpr int ID_OBJECT_PROPERTIES = 32823;
// Front and back use Shift with the page keys, one step forward or backward uses Ctrl, so only the
// modifier separates the two pairs.
inline constexpr int ID_BRING_TO_FRONT = 32778;
inline constexpr int ID_SEND_TO_BACK = 32779;
inline constexpr int ID_BRING_FORWARD = 32813;
inline constexpr int ID_SEND_BACKWARD = 32814;
// The four moves are bound to the arrow keys without a modifier.
inline constexpr int ID_MOVE_UP = 32792;
inline constexpr int ID_MOVE_DOWN = 32793;
inline constexpr int ID_MOVE_LEFT = 32794;
inline constexpr int ID_MOVE_RIGHT = 32795;
inline constexpr int ID_ALIGN_LEFT = 32832;
inline constexpr int ID_ALIGN_RIGHT = 32833;
inline constexpr int ID_ALIGN_TOP = 32834;
inline constexpr int ID_ALIGN_BOTTOM = 32835;
inline constexpr int ID_GROUP = 32815;
inline constexpr int ID_UNGROUP = 32816;
inline constexpr int ID_ADD_TO_GROUP = 32894;
inline constexpr int ID_REMOVE_FROM_GROUP = 32895;
inline constexpr int ID_GROUP_MANAGER = 32862;
inline constexpr int ID_COMBINE_WITH_BACKGROUND = 32883;

// Object clipboard, libraries and inserts (the view's).
inline constexpr int ID_FILE_EXPORT_SELECTED = 32878;
inline constexpr int ID_FILE_IMPORT = 32877;
// Must stay the first button of the Compile and Run bar, since the main frame opens the insert
// menu below that button.
inline constexpr int ID_WIZARD = 32859;
inline constexpr int ID_INSERT_BACK_NEXT = 32860;
inline constexpr int ID_GLOW_ON_MOUSE_MOVE = 32861;
inline constexpr int ID_INSERT_VIDEO_CONTROLS = 32879;
inline constexpr int ID_INSERT_CLOSE_BUTTON = 32901;
// Has its own button on the Compile and Run bar and is not an entry of insertMenu().
inline constexpr int ID_INSERT_BUBBLE = 32904;

// Bitmap effects (the view's).
inline constexpr int ID_EFFECT_SHARPEN = 32803;
inline constexpr int ID_EFFECT_BLUR = 32802;
// Horizontal has the higher of the two numbers, although the Flip menu lists it first.
inline constexpr int ID_FLIP_HORIZONTAL = 32801;
inline constexpr int ID_FLIP_VERTICAL = 32800;
inline constexpr int ID_EFFECT_GRAY_SCALE = 32873;
inline constexpr int ID_EFFECT_TILE = 32896;
inline constexpr int ID_EFFECT_CROP = 32898;
inline constexpr int ID_RESTORE_ORIGINAL = 32797;
inline constexpr int ID_MAKE_NEW_ORIGINAL = 32900;
inline constexpr int ID_DROP_SHADOW = 32805;
inline constexpr int ID_GLOW = 32807;
inline constexpr int ID_CONVERT_TO_BITMAP = 32843;

// Page commands (the view's).
inline constexpr int ID_LOAD_BACKGROUND = 32783;
inline constexpr int ID_ADD_PAGE = 32818;
inline constexpr int ID_DELETE_PAGE = 32819;
inline constexpr int ID_NEXT_PAGE = 32820;
inline constexpr int ID_PREVIOUS_PAGE = 32821;
inline constexpr int ID_INSERT_PAGE_AFTER = 32867;
inline constexpr int ID_INSERT_PAGE_BEFORE = 32868;
inline constexpr int ID_PAGE_PROPERTIES = 32822;
inline constexpr int ID_MASTER_PAGE = 32908;
inline constexpr int ID_MASTER_TOP_LAYER = 32909;
inline constexpr int ID_SHOW_MASTER_PAGES = 32911;
// Has the F5 key; ID_RUN is reached from the Project menu and the Compile and Run bar, without a
// key.
inline constexpr int ID_TEST_CURRENT_PAGE = 32849;
inline constexpr int ID_RUN = 32781;

// View commands (the view's).
inline constexpr int ID_VIEW_RULERS = 32842;
inline constexpr int ID_VIEW_SELECTION = 32905;

// Document commands.
inline constexpr int ID_TILE_BACKGROUND = 32785;
inline constexpr int ID_DELETE_BACKGROUND = 32787;
inline constexpr int ID_GENERAL_SETTINGS = 32786;
inline constexpr int ID_COMMENTS = 32893;
inline constexpr int ID_PATH_REPLACE = 32881;
// Appears in the File menu, in the Project menu under another text, and on the Compile and Run
// bar; all three carry this one id.
inline constexpr int ID_DISTRIBUTE_FILES = 32882;
inline constexpr int ID_REDUCE_SIZE = 32897;

// The main frame's bar toggles.
inline constexpr int ID_VIEW_OBJECT_LIST = 32806;
inline constexpr int ID_VIEW_PAGE_LIST = 32853;
inline constexpr int ID_VIEW_OBJECT_TOOLS = 32852;
inline constexpr int ID_VIEW_PAGE_TOOLS = 32830;
inline constexpr int ID_VIEW_TOOLS = 32831;
inline constexpr int ID_VIEW_EFFECTS = 32855;

} // namespace editor
