/*
 * Numbers the controls so that dialog code can find each one by the object name its id spells. A
 * number has a meaning only together with its dialog: 1055 is left alignment, a text colour, a
 * border colour, no flip and a choice of the combine dialog. A search therefore has to start at
 * the dialog, not at the whole widget tree. To the compiler the shared values are equal ints, so
 * it accepts a name from the wrong dialog; only two such names as cases of one switch fail to
 * compile. A new control needs a number that is free in its own template.
 */
#pragma once
// Control ids of the editor's dialog templates and bars. A control's object
// name is its id ("1004"). OK and Cancel buttons carry app::IDOK and
// app::IDCANCEL. Templates reuse numbers, so several names share a value;
// each name says what the control is in the dialogs that use it.

namespace editor {

inline constexpr int IDC_TIP_AREA = 1000;
inline constexpr int IDC_TIP_STARTUP = 1001;
inline constexpr int IDC_TIP_NEXT = 1002;
// 1004 is also IDC_PROGRESS_PERCENT and IDC_LOCK_POSITION, which belong to other dialogs.
inline constexpr int IDC_TIP_TEXT = 1004;

// Progress window
inline constexpr int IDC_PROGRESS_BAR = 1003;
inline constexpr int IDC_PROGRESS_PERCENT = 1004;

// About box
inline constexpr int IDC_ABOUT_DISK = 1094;
inline constexpr int IDC_ABOUT_MEMORY = 1095;

// Comment window
inline constexpr int IDC_COMMENT_SHOW = 1132;
inline constexpr int IDC_COMMENT_TEXT = 1133;

// The label has three numbers, 1015, 1072 and 1079, so code shared by several object dialogs has
// to be told which one its template uses.
inline constexpr int IDC_LABEL = 1015;
inline constexpr int IDC_LABEL_HOTSPOT_LINE = 1072;
inline constexpr int IDC_LABEL_METAFILE_GROUP = 1079;
inline constexpr int IDC_HIDE = 1016;
inline constexpr int IDC_LOCK_POSITION = 1004;
inline constexpr int IDC_ENABLE_ACTIONS = 1077;
inline constexpr int IDC_EXTERNAL_COMMANDS = 1088;
inline constexpr int IDC_INTERACTIONS = 1086;
inline constexpr int IDC_SOUND_ACTIONS = 1087;
// The action dialogs use another number for help, IDC_ACTION_HELP (1103), so code for both kinds
// of dialog has to handle two ids.
inline constexpr int IDC_HELP = 1131;

// "Text Properties" and "Paragraph Text".
inline constexpr int IDC_TEXT = 1000;
inline constexpr int IDC_ALIGN_LEFT = 1055;
inline constexpr int IDC_ALIGN_CENTER = 1056;
inline constexpr int IDC_ALIGN_RIGHT = 1057;
// Same value as IDC_COLOUR_OVER, so a lookup of 1058 finds a justify button or a colour, depending
// on which dialog is searched.
inline constexpr int IDC_ALIGN_JUSTIFY = 1058;
inline constexpr int IDC_COLOUR_NORMAL = 1054;
inline constexpr int IDC_COLOUR_OVER = 1058;
inline constexpr int IDC_COLOUR_CLICK = 1059;
inline constexpr int IDC_FONT = 1018;
inline constexpr int IDC_SCROLL_LOOK = 1144;

// "Text Button", "Primitive Object", "Line".
inline constexpr int IDC_BUTTON_TEXT = 1013;
inline constexpr int IDC_COLOUR_FILL = 1054;
inline constexpr int IDC_COLOUR_TEXT = 1055;
// Equal to IDC_COLOUR_TEXT: the second colour of a dialog is the text's or the border's, and one
// switch cannot list both names.
inline constexpr int IDC_COLOUR_BORDER = 1055;
inline constexpr int IDC_LOOK_BUTTON = 1056;
inline constexpr int IDC_LOOK_MENU_ITEM = 1057;
inline constexpr int IDC_BORDER_STYLE = 1023;
inline constexpr int IDC_LINE_COLOUR = 1054;
// The four coordinates run from 1048 to 1051; the bitmap dialogs use the same numbers for the
// highlight offsets and the import and export buttons.
inline constexpr int IDC_X1 = 1048;
inline constexpr int IDC_Y1 = 1049;
inline constexpr int IDC_X2 = 1050;
inline constexpr int IDC_Y2 = 1051;

// "Metafile", "Clone graphic", "Group".
inline constexpr int IDC_FLIP_NONE = 1055;
inline constexpr int IDC_FLIP_VERTICAL = 1056;
inline constexpr int IDC_FLIP_HORIZONTAL = 1057;
// Out of sequence with the other three, so a flip mode cannot be computed by subtracting
// IDC_FLIP_NONE: 1055, 1056 and 1057 give 0, 1 and 2, but 1136 gives 81.
inline constexpr int IDC_FLIP_BOTH = 1136;
inline constexpr int IDC_CLONE_SOURCE = 1013;
inline constexpr int IDC_MEMBERS = 1005;

// The action dialogs.
inline constexpr int IDC_ACTION_HELP = 1103;
// Each target is its action plus 47: 1029 and 1076, 1030 and 1077, 1031 and 1078. Renumbering one
// side alone breaks that pairing.
inline constexpr int IDC_OVER_ACTION = 1029;
inline constexpr int IDC_OVER_TARGET = 1076;
inline constexpr int IDC_ACTION1 = 1030;
inline constexpr int IDC_TARGET1 = 1077;
inline constexpr int IDC_ACTION2 = 1031;
inline constexpr int IDC_TARGET2 = 1078;
inline constexpr int IDC_COMMAND_CHOICE = 1023;
inline constexpr int IDC_COMMAND = 1047;
inline constexpr int IDC_BROWSE_COMMAND = 1046;
inline constexpr int IDC_PARAMS = 1052;
inline constexpr int IDC_OVER_SOUND = 1073;
inline constexpr int IDC_BROWSE_OVER_SOUND = 1075;
inline constexpr int IDC_CLICK_SOUND = 1074;
// Does not follow its field as the other browse button nearly does: the fields are 1073 and 1074,
// the buttons 1075 and 1018.
inline constexpr int IDC_BROWSE_CLICK_SOUND = 1018;

// "Project Settings".
inline constexpr int IDC_WIDTH = 1013;
inline constexpr int IDC_HEIGHT = 1014;
inline constexpr int IDC_TITLE = 1015;
inline constexpr int IDC_START_FIRST_PAGE = 1089;
// The three start choices are 1089, 1056 and 1057, so they have to be tested by name and not as a
// range from the first to the last.
inline constexpr int IDC_START_OTHER_FILE = 1056;
inline constexpr int IDC_START_OTHER_PAGE = 1057;
inline constexpr int IDC_START_FILE = 1090;
inline constexpr int IDC_START_PAGE = 1091;
inline constexpr int IDC_STANDARD_WINDOW = 1095;
inline constexpr int IDC_CUSTOM_SHAPE = 1096;
inline constexpr int IDC_FROM_IMAGE = 1097;
inline constexpr int IDC_LOAD_SHAPE = 1098;
inline constexpr int IDC_SAVE_SHAPE = 1099;
inline constexpr int IDC_TOLERANCE = 1100;
inline constexpr int IDC_START_X = 1101;
inline constexpr int IDC_START_Y = 1102;
inline constexpr int IDC_DIRECTSOUND = 1116;
inline constexpr int IDC_CLIENT_BORDER = 1134;

// "Page Properties" and "Master Page Properties".
inline constexpr int IDC_LOAD_IMAGE = 1083;
inline constexpr int IDC_ERASE_BACKGROUND = 1084;
inline constexpr int IDC_BACKGROUND_COLOUR = 1030;
inline constexpr int IDC_FROM_FIRST_PAGE = 1082;
inline constexpr int IDC_PAGE_NAME = 1013;
inline constexpr int IDC_TILE = 1092;
inline constexpr int IDC_WAVE = 1105;
// 1104 and 1105 are a loop switch and a file here and again in the video dialogs, as
// IDC_VIDEO_LOOP and IDC_VIDEO_FILE.
inline constexpr int IDC_LOOP_WAVE = 1104;
inline constexpr int IDC_KILL_SOUNDS = 1115;
inline constexpr int IDC_CD_TRACK = 1139;
inline constexpr int IDC_FROM_MASTER_PAGE = 1143;
inline constexpr int IDC_BROWSE_WAVE = 1017;

// "Insert Metafile Object" and "Group Mnagaer".
inline constexpr int IDC_OBJECT_CHOOSER_LIST = 1005;
// The object chooser, the group manager and the group's member list (IDC_MEMBERS) all use 1005.
inline constexpr int IDC_GROUP_MANAGER_LIST = 1005;
inline constexpr int IDC_GROUP_MANAGER_GROUP = 1080;
inline constexpr int IDC_GROUP_MANAGER_UNGROUP = 1093;

// The list bars: the object list, the page list, the selection preview and
// the strip that shows or hides it.
inline constexpr int IDC_OBJECT_LIST = 132;
inline constexpr int IDC_PAGE_LIST = 133;
inline constexpr int IDC_SELECTION_PREVIEW = 135;
inline constexpr int IDC_PREVIEW_STRIP = 1138;

// "DropShadow/Glow".
inline constexpr int IDC_SHADOW_COLOUR = 1054;
inline constexpr int IDC_SHADOW_OFFSET_X = 1068;
inline constexpr int IDC_SHADOW_OFFSET_Y = 1069;
inline constexpr int IDC_SHADOW_WIDTH = 1070;
inline constexpr int IDC_SHADOW_OPACITY = 1071;
inline constexpr int IDC_SHADOW_LABEL = 1072;
inline constexpr int IDC_SHADOW_DIRECTION = 1023;
inline constexpr int IDC_SHADOW_GROUP = 1080;

// "Combine Objects With Background".
inline constexpr int IDC_COMBINE_PREVIEW = 1117;
inline constexpr int IDC_COMBINE_BACKGROUND = 1055;
inline constexpr int IDC_COMBINE_FLOATING = 1056;
inline constexpr int IDC_COMBINE_DELETE_SOURCES = 1006;

// "Bitmap" and "Bitmap Button": the preview, the frames, the key colours
// (normal, highlight, click) and the image commands.
inline constexpr int IDC_PREVIEW = 1056;
// No number repeats within this group, so the names can be used side by side in one dialog or one
// switch.
inline constexpr int IDC_APPLY = 1053;
inline constexpr int IDC_KEY_COLOUR = 1033;
inline constexpr int IDC_TRANSPARENT = 1034;
inline constexpr int IDC_BITMAP_IMAGE_FRAME = 1065;
inline constexpr int IDC_BITMAP_ALPHA_FRAME = 1064;
inline constexpr int IDC_ALPHA_ENABLED = 1028;
inline constexpr int IDC_OPACITY = 1058;
inline constexpr int IDC_LOAD_ALPHA = 1066;
inline constexpr int IDC_CLEAR_ALPHA = 1067;
inline constexpr int IDC_SAVE_ALPHA = 1068;
inline constexpr int IDC_ALPHA_INVERT = 1069;
inline constexpr int IDC_LOAD_BITMAP = 1070;
inline constexpr int IDC_FILL_COLOUR = 1071;
inline constexpr int IDC_ALPHA_GRAY = 1072;
inline constexpr int IDC_ALPHA_BLUR = 1073;
inline constexpr int IDC_SAVE_IMAGE = 1074;
inline constexpr int IDC_KEY_COLOUR_HIGHLIGHT = 1036;
inline constexpr int IDC_KEY_COLOUR_CLICK = 1040;
// No fixed step leads from a key colour to its transparent switch: it is 1033 to 1034 for normal,
// but 1036 to 1035 for highlight and 1040 to 1039 for click.
inline constexpr int IDC_TRANSPARENT_HIGHLIGHT = 1035;
inline constexpr int IDC_TRANSPARENT_CLICK = 1039;
inline constexpr int IDC_NORMAL_FRAME = 1043;
inline constexpr int IDC_HIGHLIGHT_FRAME = 1044;
inline constexpr int IDC_CLICK_FRAME = 1045;
inline constexpr int IDC_LOAD_NORMAL = 1031;
inline constexpr int IDC_LOAD_HIGHLIGHT = 1038;
inline constexpr int IDC_LOAD_CLICK = 1042;
inline constexpr int IDC_HIGHLIGHT_OFFSET_X = 1048;
inline constexpr int IDC_HIGHLIGHT_OFFSET_Y = 1049;
inline constexpr int IDC_CLICK_OFFSET_X = 1017;
inline constexpr int IDC_CLICK_OFFSET_Y = 1018;
inline constexpr int IDC_IMPORT_BUTTON = 1050;
inline constexpr int IDC_EXPORT_BUTTON = 1051;

// "Video" and "Video Import and capturing Still Image".
inline constexpr int IDC_VIDEO_LOAD_NEW = 1017;
inline constexpr int IDC_VIDEO_LOOP = 1104;
inline constexpr int IDC_VIDEO_FILE = 1105;
inline constexpr int IDC_VIDEO_SOUND = 1111;
inline constexpr int IDC_VIDEO_SPEED = 1112;
inline constexpr int IDC_VIDEO_STILL = 1113;
inline constexpr int IDC_VIDEO_SAVE_STILL = 1114;
inline constexpr int IDC_VIDEO_PLAY = 1106;
inline constexpr int IDC_VIDEO_STOP = 1107;
inline constexpr int IDC_VIDEO_SKIP_FORWARD = 1108;
inline constexpr int IDC_VIDEO_SKIP_BACKWARD = 1109;
// Same value as IDC_VIDEO_SOUND, so the dialog being searched decides whether 1111 is the pause
// button or the sound control.
inline constexpr int IDC_VIDEO_PAUSE = 1111;
inline constexpr int IDC_VIDEO_LINE = 1117;

} // namespace editor
