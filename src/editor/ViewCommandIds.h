#pragma once
// Command ids of the editing view: its menu items, toolbar buttons, keys and
// context-menu items. The framework's own commands keep their numbers.

namespace ids {

// Object tools.
inline constexpr int ID_OBJECT_POINTER = 32796;
inline constexpr int ID_OBJECT_TEXT = 32772;
inline constexpr int ID_OBJECT_PARAGRAPH = 32906;
inline constexpr int ID_OBJECT_TEXTBUTTON = 32851;
inline constexpr int ID_OBJECT_BITMAP = 32773;
inline constexpr int ID_OBJECT_BITMAPBUTTON = 32788;
inline constexpr int ID_OBJECT_VIDEO = 32876;
inline constexpr int ID_OBJECT_RECTANGLE = 32771;
inline constexpr int ID_OBJECT_CIRCLE = 32808;
inline constexpr int ID_OBJECT_LINE = 32809;
inline constexpr int ID_OBJECT_HOTSPOT = 32777;
inline constexpr int ID_OBJECT_POLYGON = 32884;
inline constexpr int ID_OBJECT_METAFILE = 32892;

// Edit and arrange.
inline constexpr int ID_EDIT_DELETE = 32775;
inline constexpr int ID_EDIT_HIDESHOW = 32810;
inline constexpr int ID_EDIT_CLONE = 32789;
inline constexpr int ID_EDIT_SELECTALL = 32885;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_REDO = 57644;
inline constexpr int ID_ARRANGE_BRINGTOFRONT = 32778;
inline constexpr int ID_ARRANGE_SENDTOBACK = 32779;
inline constexpr int ID_ARRANGE_BRINGFORWARD = 32813;
inline constexpr int ID_ARRANGE_SENDBACKWARD = 32814;
inline constexpr int ID_NUDGE_UP = 32792;
inline constexpr int ID_NUDGE_DOWN = 32793;
inline constexpr int ID_NUDGE_LEFT = 32794;
inline constexpr int ID_NUDGE_RIGHT = 32795;
inline constexpr int ID_ALIGN_LEFT = 32832;
inline constexpr int ID_ALIGN_RIGHT = 32833;
inline constexpr int ID_ALIGN_TOP = 32834;
inline constexpr int ID_ALIGN_BOTTOM = 32835;
inline constexpr int ID_ARRANGE_GROUP = 32815;
inline constexpr int ID_ARRANGE_UNGROUP = 32816;
inline constexpr int ID_ARRANGE_ADDTOGROUP = 32894;
inline constexpr int ID_ARRANGE_REMOVEFROMGROUP = 32895;
inline constexpr int ID_ARRANGE_GROUPMANAGER = 32862;
inline constexpr int ID_OBJECT_PROPERTIES = 32823;
inline constexpr int ID_BITMAP_RESTOREORIGINAL = 32797;

// View.
inline constexpr int ID_VIEW_RULERS = 32842;
inline constexpr int ID_VIEW_SELECTION = 32905;
inline constexpr int ID_VIEW_MASTERPAGES = 32911;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;

// Page and project.
inline constexpr int ID_PAGE_LOADBACKGROUND = 32783;
inline constexpr int ID_PAGE_ADD = 32818;
inline constexpr int ID_PAGE_DELETE = 32819;
inline constexpr int ID_PAGE_NEXT = 32820;
inline constexpr int ID_PAGE_PREVIOUS = 32821;
inline constexpr int ID_PAGE_INSERTAFTER = 32867;
inline constexpr int ID_PAGE_INSERTBEFORE = 32868;
inline constexpr int ID_PAGE_PROPERTIES = 32822;
inline constexpr int ID_PAGE_MASTERPAGE = 32908;
inline constexpr int ID_PAGE_MASTERTOPLAYER = 32909;
inline constexpr int ID_PAGE_TESTCURRENT = 32849;
inline constexpr int ID_PROJECT_RUN = 32781;

} // namespace ids
