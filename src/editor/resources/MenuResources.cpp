/*
 * Holds the editor's menus, key table and toolbar lists as data, tied together by the ids of
 * CommandIds.h. Each table is a constant built inside its function on the first call, and callers
 * get a reference that stays valid until the program ends. The functions need no set-up and can be
 * called in any order. Menu texts only display a key; the binding itself is an entry of
 * mainAccelerators(), so a changed key has to be edited in both places. A command added to a menu
 * is likewise not on a toolbar until its id is put into toolBarResources().
 */
#include "editor/resources/MenuResources.h"

#include "editor/resources/CommandIds.h"
#include "editor/resources/ResourceIds.h"

#include <stdexcept>

namespace editor {
namespace {

using app::MenuItem;

// In the text, an ampersand marks the letter that selects the entry, a doubled one stands for a
// plain ampersand, and what follows the tab is the key shown at the right. "&Save\tCtrl+S" thus
// gives Save with S underlined and Ctrl+S beside it.
MenuItem cmd(int id, const char* text)
{
    return MenuItem::command(id, text);
}

// Has neither id nor text, so it can be repeated freely within a popup.
MenuItem sep()
{
    return MenuItem::separator();
}

// Takes the entries by value and moves them on, so a nested popup is not copied again at this
// step. Popups can hold popups, as Nudge inside Arrange does.
MenuItem popup(const char* text, std::vector<MenuItem> items)
{
    return MenuItem::submenu(text, std::move(items));
}

} // namespace

// The short menu, with commands that make sense without an open document: there is no Save, Close
// or Edit here. Its Toolbar entry has the same id as Main in the document menu's Toolbars popup,
// so both toggle the same bar under different texts.
const app::MenuResource& mainFrameMenu()
{
    // Initialised once, even if several threads make the first call together. IDR_MAINFRAME also
    // names the first toolbar, which is no clash, because menus and toolbars are kept in separate
    // tables.
    static const app::MenuResource menu{
        IDR_MAINFRAME,
        {
            popup("&File", {cmd(ID_FILE_NEW, "&New\tCtrl+N"), cmd(ID_FILE_OPEN, "&Open...\tCtrl+O"), sep(),
                            cmd(ID_FILE_PRINT_SETUP, "P&rint Setup..."), sep(),
                            cmd(ID_FILE_MRU_FILE1, "Recent File"), sep(), cmd(ID_APP_EXIT, "E&xit")}),
            popup("&View", {cmd(ID_VIEW_TOOLBAR, "&Toolbar"), cmd(ID_VIEW_STATUS_BAR, "&Status Bar")}),
            popup("&Help", {cmd(ID_APP_ABOUT, "&About Brimlet...")}),
        }};
    return menu;
}

// The full menu for work on a project. Some commands appear twice on purpose of access, such as
// ID_EDIT_CLONE under Edit and Object or ID_DISTRIBUTE_FILES under File and Project, so code that
// looks for an entry by id must not stop at the first one it finds.
const app::MenuResource& documentMenu()
{
    // The underlined letters of the top-level popups are all different: F, E, V, O, A, C, P, R, W
    // and H. That is why Effects uses its C, as E belongs to Edit, and Project its R, as P belongs
    // to Page. A new popup needs a letter outside this set.
    static const app::MenuResource menu{
        IDR_BRIMLETYPE,
        {
            popup("&File",
                  {cmd(ID_FILE_NEW, "&New\tCtrl+N"), cmd(ID_FILE_OPEN, "&Open...\tCtrl+O"),
                   cmd(ID_FILE_CLOSE, "&Close"), cmd(ID_FILE_SAVE, "&Save\tCtrl+S"),
                   cmd(ID_FILE_SAVE_AS, "Save &As..."), sep(), cmd(ID_FILE_IMPORT, "Import"),
                   cmd(ID_FILE_EXPORT_SELECTED, "Export Selected"), sep(),
                   cmd(ID_DISTRIBUTE_FILES, "Distribute Files..."), cmd(ID_REDUCE_SIZE, "Reduce size..."), sep(),
                   cmd(ID_FILE_PRINT, "&Print...\tCtrl+P"), cmd(ID_FILE_PRINT_PREVIEW, "Print Pre&view"),
                   cmd(ID_FILE_PRINT_SETUP, "P&rint Setup..."), sep(), cmd(ID_FILE_MRU_FILE1, "Recent File"),
                   sep(), cmd(ID_APP_EXIT, "E&xit")}),
            popup("&Edit",
                  {cmd(ID_EDIT_UNDO, "&Undo\tCtrl+Z"), cmd(ID_EDIT_REDO, "Redo\tCtrl+Y"), sep(),
                   cmd(ID_EDIT_COPY, "&Copy\tCtrl+C"), cmd(ID_EDIT_INCREMENTAL_COPY, "Incremental Copy"),
                   cmd(ID_EDIT_PASTE, "&Paste\tCtrl+V"), cmd(ID_EDIT_PASTE_BITMAP, "Paste Bitmap\tCtrl+B"), sep(),
                   cmd(ID_EDIT_DELETE, "Delete\tDel"), cmd(ID_EDIT_HIDE_SHOW, "Hide/Show\tSpace"),
                   cmd(ID_EDIT_CLONE, "Clone Graphics"), sep(), cmd(ID_EDIT_SELECT_ALL, "Select All\tCtrl+A")}),
            popup("&View",
                  {popup("Toolbars", {cmd(ID_VIEW_TOOLBAR, "&Main"), cmd(ID_VIEW_OBJECT_TOOLS, "Object Tools"),
                                      cmd(ID_VIEW_PAGE_TOOLS, "Pages"), cmd(ID_VIEW_TOOLS, "Tools"),
                                      cmd(ID_VIEW_EFFECTS, "Effects")}),
                   cmd(ID_VIEW_STATUS_BAR, "&Status Bar"), sep(), cmd(ID_VIEW_OBJECT_LIST, "Object List"),
                   cmd(ID_VIEW_PAGE_LIST, "Page List"), sep(), cmd(ID_VIEW_RULERS, "Rullers"),
                   cmd(ID_SHOW_MASTER_PAGES, "Master Pages"), cmd(ID_VIEW_SELECTION, "Selection View")}),
            popup("&Object",
                  {cmd(ID_TOOL_TEXT, "Text"), cmd(ID_TOOL_PARAGRAPH, "Paragraph Text"), cmd(ID_TOOL_BITMAP, "Bitmap"),
                   cmd(ID_TOOL_BITMAP_BUTTON, "Bitmap Button"), cmd(ID_TOOL_VIDEO, "Video"),
                   cmd(ID_TOOL_RECTANGLE, "Rectangle"), cmd(ID_TOOL_LINE, "Line"), cmd(ID_TOOL_HOTSPOT, "Hot Spot"),
                   cmd(ID_TOOL_POLYGON, "Polygon"), cmd(ID_TOOL_METAFILE, "Metafile"), sep(),
                   cmd(ID_EDIT_CLONE, "Clone"), cmd(ID_CONVERT_TO_BITMAP, "Convert to Bitmap"), sep(),
                   cmd(ID_OBJECT_PROPERTIES, "Properties...")}),
            popup("&Arrange",
                  {popup("Nudge", {cmd(ID_MOVE_UP, "Move Pixel Up\t Arrow Up"), cmd(ID_MOVE_DOWN, "Move Down\tArrow Down"),
                                   cmd(ID_MOVE_LEFT, "Move Left\tArrow Left"),
                                   cmd(ID_MOVE_RIGHT, "Move Right\tArrow Right")}),
                   popup("Order", {cmd(ID_BRING_TO_FRONT, "Bring to front\tShift PgUp"),
                                   cmd(ID_SEND_TO_BACK, "Send to Back\tShift PgDn"),
                                   cmd(ID_BRING_FORWARD, "Bring Forward\tCtrl PgUp"),
                                   cmd(ID_SEND_BACKWARD, "Send Backward\tCtrl PgDn")}),
                   popup("Align", {cmd(ID_ALIGN_LEFT, "Left"), cmd(ID_ALIGN_RIGHT, "Right"), cmd(ID_ALIGN_TOP, "Top"),
                                   cmd(ID_ALIGN_BOTTOM, "Bottom")}),
                   popup("Combine", {cmd(ID_COMBINE_WITH_BACKGROUND, "Objects with Background...")}), sep(),
                   cmd(ID_GROUP, "Group\tCtrl G"), cmd(ID_UNGROUP, "Ungroup\tCtrl U"),
                   cmd(ID_ADD_TO_GROUP, "Add to Group"), cmd(ID_REMOVE_FROM_GROUP, "Remove from Group"),
                   cmd(ID_GROUP_MANAGER, "Group Manager...")}),
            popup("Effe&cts",
                  {cmd(ID_EFFECT_SHARPEN, "Sharpen"), cmd(ID_EFFECT_BLUR, "Blur"),
                   popup("Flip", {cmd(ID_FLIP_HORIZONTAL, "Horizontally"), cmd(ID_FLIP_VERTICAL, "Vertically")}),
                   cmd(ID_EFFECT_GRAY_SCALE, "Convert to Gray Scale"), cmd(ID_EFFECT_TILE, "Tile"),
                   cmd(ID_EFFECT_CROP, "Crop"), sep(), cmd(ID_DROP_SHADOW, "Create Drop Shadow"),
                   cmd(ID_GLOW, "Create Glow"), sep(), cmd(ID_RESTORE_ORIGINAL, "Restore Original"),
                   cmd(ID_MAKE_NEW_ORIGINAL, "Make new Original")}),
            popup("&Page",
                  {cmd(ID_ADD_PAGE, "Add Page"),
                   popup("Insert", {cmd(ID_INSERT_PAGE_AFTER, "After"), cmd(ID_INSERT_PAGE_BEFORE, "Before")}),
                   cmd(ID_DELETE_PAGE, "Delete Page"), sep(), cmd(ID_NEXT_PAGE, "Next Page"),
                   cmd(ID_PREVIOUS_PAGE, "Previous Page"), sep(), cmd(ID_MASTER_PAGE, "Master Page"),
                   cmd(ID_MASTER_TOP_LAYER, "Master Top Layer"), sep(),
                   popup("Background", {cmd(ID_LOAD_BACKGROUND, "Load background Image"),
                                        cmd(ID_TILE_BACKGROUND, "Tile Background Image"),
                                        cmd(ID_DELETE_BACKGROUND, "Delete Background Image")}),
                   cmd(ID_PAGE_PROPERTIES, "Properties"), sep(), cmd(ID_TEST_CURRENT_PAGE, "Test current page\tF5")}),
            popup("P&roject", {cmd(ID_GENERAL_SETTINGS, "General Settings"), cmd(ID_PATH_REPLACE, "Path Replace..."),
                               cmd(ID_DISTRIBUTE_FILES, "Check && Distribute..."), cmd(ID_COMMENTS, "Comments..."),
                               sep(), cmd(ID_RUN, "Run")}),
            popup("&Window", {cmd(ID_WINDOW_NEW, "&New Window"), cmd(ID_WINDOW_CASCADE, "&Cascade"),
                              cmd(ID_WINDOW_TILE_HORZ, "&Tile"), cmd(ID_WINDOW_ARRANGE, "&Arrange Icons")}),
            popup("&Help", {cmd(ID_HELP_FINDER, "Help Topics"), cmd(ID_TIP_OF_THE_DAY, "Tip of the Day"), sep(),
                            cmd(ID_APP_ABOUT, "&About ...")}),
        }};
    return menu;
}

// The popup that the Wizard button of the Compile and Run bar opens.
const app::MenuResource& insertMenu()
{
    // The single top-level entry is the Insert popup, so the four commands lie one level down; a
    // caller that wants them directly has to step into that popup first.
    static const app::MenuResource menu{
        IDR_INSERT_MENU,
        {popup("Insert", {cmd(ID_INSERT_BACK_NEXT, "Insert Back/Next Buttons"),
                          cmd(ID_GLOW_ON_MOUSE_MOVE, "Glow on Mouse Move"),
                          cmd(ID_INSERT_VIDEO_CONTROLS, "Insert Video Controls"),
                          cmd(ID_INSERT_CLOSE_BUTTON, "Insert Close Button")})}};
    return menu;
}

// Maps keys to command ids. Several keys may lead to one command, as Ctrl+C and Ctrl+Insert both
// copy, but no key sequence occurs twice, and a new entry must keep it so or the key becomes
// ambiguous.
const std::vector<app::Accelerator>& mainAccelerators()
{
    using K = QKeySequence;
    // The modifier is part of the match: Delete alone deletes, while Shift+Delete cuts. Space,
    // Delete and the arrows stand here without a modifier although text fields use the same keys
    // for typing, which matters to any code that applies this table while a field has the focus.
    // Cut is reached through its two keys alone, as no menu or toolbar table here lists it.
    static const std::vector<app::Accelerator> table = {
        {K(Qt::CTRL | Qt::Key_A), ID_EDIT_SELECT_ALL},
        {K(Qt::CTRL | Qt::Key_B), ID_EDIT_PASTE_BITMAP},
        {K(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY},
        {K(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
        {K(Qt::CTRL | Qt::Key_G), ID_GROUP},
        {K(Qt::CTRL | Qt::Key_N), ID_FILE_NEW},
        {K(Qt::CTRL | Qt::Key_O), ID_FILE_OPEN},
        {K(Qt::CTRL | Qt::Key_P), ID_FILE_PRINT},
        {K(Qt::CTRL | Qt::Key_S), ID_FILE_SAVE},
        {K(Qt::CTRL | Qt::Key_U), ID_UNGROUP},
        {K(Qt::CTRL | Qt::Key_V), ID_EDIT_PASTE},
        {K(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE},
        {K(Qt::CTRL | Qt::Key_X), ID_EDIT_CUT},
        {K(Qt::SHIFT | Qt::Key_Delete), ID_EDIT_CUT},
        {K(Qt::CTRL | Qt::Key_Y), ID_EDIT_REDO},
        {K(Qt::CTRL | Qt::Key_Z), ID_EDIT_UNDO},
        {K(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO},
        {K(Qt::Key_Delete), ID_EDIT_DELETE},
        {K(Qt::Key_Space), ID_EDIT_HIDE_SHOW},
        {K(Qt::Key_Up), ID_MOVE_UP},
        {K(Qt::Key_Down), ID_MOVE_DOWN},
        {K(Qt::Key_Left), ID_MOVE_LEFT},
        {K(Qt::Key_Right), ID_MOVE_RIGHT},
        {K(Qt::SHIFT | Qt::Key_PageUp), ID_BRING_TO_FRONT},
        {K(Qt::SHIFT | Qt::Key_PageDown), ID_SEND_TO_BACK},
        {K(Qt::CTRL | Qt::Key_PageUp), ID_BRING_FORWARD},
        {K(Qt::CTRL | Qt::Key_PageDown), ID_SEND_BACKWARD},
        {K(Qt::Key_F1), ID_HELP},
        {K(Qt::Key_F5), ID_TEST_CURRENT_PAGE},
        {K(Qt::Key_F6), ID_NEXT_PANE},
        {K(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE},
    };
    return table;
}

// Each entry gives a toolbar's resource number, its title and its command ids from left to right.
const std::vector<ToolBarResource>& toolBarResources()
{
    // A 0 is no command but a gap between groups of buttons: Compile and Run has five values, one
    // of them 0, and so four buttons. The order within a list matters, because the main frame
    // places the insert menu below the first button of that last bar. Every other value has to be
    // a command id, and one command may be on a bar and in several menus at once.
    static const std::vector<ToolBarResource> bars = {
        {IDR_MAINFRAME, "",
         {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_COPY, ID_EDIT_INCREMENTAL_COPY, ID_EDIT_PASTE,
          ID_EDIT_PASTE_BITMAP, 0, ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_GENERAL_SETTINGS, 0, ID_VIEW_PAGE_LIST,
          ID_VIEW_OBJECT_LIST}},
        {IDR_TOOLS, "Tools",
         {ID_TOOL_POINTER, ID_TOOL_TEXT, ID_TOOL_PARAGRAPH, ID_TOOL_TEXT_BUTTON, 0, ID_TOOL_BITMAP,
          ID_TOOL_BITMAP_BUTTON, ID_TOOL_VIDEO, ID_TOOL_RECTANGLE, ID_TOOL_CIRCLE, ID_TOOL_LINE, ID_TOOL_HOTSPOT}},
        {IDR_PAGE_TOOLS, "Page Tools",
         {ID_ADD_PAGE, 0, ID_MASTER_PAGE, ID_MASTER_TOP_LAYER, ID_SHOW_MASTER_PAGES, 0, ID_DELETE_PAGE, 0,
          ID_PREVIOUS_PAGE, ID_NEXT_PAGE, 0, ID_PAGE_PROPERTIES, 0, ID_TEST_CURRENT_PAGE}},
        {IDR_SELECTION_TOOLS, "Selection Tools",
         {ID_BRING_TO_FRONT, ID_SEND_TO_BACK, ID_BRING_FORWARD, ID_SEND_BACKWARD, 0, ID_ALIGN_LEFT, ID_ALIGN_RIGHT,
          ID_ALIGN_TOP, ID_ALIGN_BOTTOM, 0, ID_GROUP_MANAGER, ID_GROUP, ID_UNGROUP, 0, ID_ADD_TO_GROUP,
          ID_REMOVE_FROM_GROUP, 0, ID_EDIT_HIDE_SHOW}},
        {IDR_EFFECTS, "Effects",
         {ID_CONVERT_TO_BITMAP, ID_DROP_SHADOW, ID_GLOW, 0, ID_EFFECT_BLUR, ID_EFFECT_SHARPEN, ID_FLIP_HORIZONTAL,
          ID_FLIP_VERTICAL, ID_RESTORE_ORIGINAL}},
        {IDR_COMPILE_RUN, "Compile and Run", {ID_WIZARD, ID_INSERT_BUBBLE, 0, ID_DISTRIBUTE_FILES, ID_RUN}},
    };
    return bars;
}

// Finds a toolbar by its resource number, for callers that need one bar and not the whole table.
const ToolBarResource& toolBarResource(int id)
{
    // Walks the bars in table order and returns the first match, so a second bar with the same
    // number would never be found. For IDR_EFFECTS the fifth comparison succeeds. The reference
    // points into the constant table, which never grows or moves, so a caller may keep it.
    for (const ToolBarResource& bar : toolBarResources())
        if (bar.id == id)
            return bar;
    // An unknown number throws instead of giving an empty bar, so callers need no check of the
    // result but must pass a number from the table or be ready for the exception.
    throw std::out_of_range("no toolbar resource");
}

} // namespace editor
