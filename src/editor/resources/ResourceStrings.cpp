/*
 * Answers lookups of user-visible text by number and registers the artwork compiled into the
 * program. The texts sit in one constant map, built at the first lookup, from which resourceString
 * copies a match into a QString; nothing changes the map afterwards, so lookups can come in any
 * order. The number is the whole key: menus, toolbars and commands share one number space here,
 * and an entry answers for whichever constant has its value. Artwork takes a separate path, from
 * initResources through a helper in the global namespace to Qt's resource system, and the text
 * lookups do not depend on it.
 */
#include "editor/resources/ResourceStrings.h"

#include "editor/resources/CommandIds.h"
#include "editor/resources/ResourceIds.h"

#include <QtGlobal>

#include <unordered_map>

// Outside any namespace, as the resource initialiser must be.
static void initArtwork()
{
    // The macro declares and calls an initialiser function whose name is built from its argument,
    // so korvantis must match the name the resources were compiled under, by default the base name
    // of the .qrc file; otherwise linking fails. The explicit call matters when the resources come
    // from a static library, where the linker may drop an initialiser that nothing refers to.
    Q_INIT_RESOURCE(korvantis);
}

namespace editor {
namespace {

// Holding the map in a function delays its construction to the first call, so it is ready even for
// a lookup made while another file's globals are being initialised. Callers get a reference to
// that one map, which lives until static objects are destroyed at program exit.
const std::unordered_map<int, const char*>& table()
{
    // In a command's entry the text before the line break is the prompt and the text after it the
    // tip: ID_FILE_OPEN splits into "Open an existing project" and "Open". The recent-file entries
    // have no break and so no tip. The string of IDR_BRIMLETYPE has seven fields instead, told
    // apart by position as in an MFC document template; its leading break makes the first field
    // empty and must stay, or the others move up by one. Keys must differ in value, not just in
    // name, since the map keeps one entry per number and drops a duplicate silently.
    static const std::unordered_map<int, const char*> strings = {
        {AFX_IDS_APP_TITLE, "Korvantis"},
        {IDR_MAINFRAME, "Korvantis"},
        {IDR_BRIMLETYPE, "\nMedia\nKorvantis\nKorvantis (*.kvx)\n.kvx\nKorvantis.Document\nKorvantis Document"},

        {ID_FILE_NEW, "Create a new project\nNew"},
        {ID_FILE_OPEN, "Open an existing project\nOpen"},
        {ID_FILE_CLOSE, "Close the active project\nClose"},
        {ID_FILE_SAVE, "Save the active project\nSave"},
        {ID_FILE_SAVE_AS, "Save the active project under a new name\nSave As"},
        {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
        {ID_FILE_PRINT, "Print the current page\nPrint"},
        {ID_FILE_PRINT_PREVIEW, "Show the current page as it will be printed\nPrint Preview"},
        {ID_FILE_MRU_FILE1, "Open this project"},
        {ID_FILE_MRU_FILE1 + 1, "Open this project"},
        {ID_FILE_MRU_FILE1 + 2, "Open this project"},
        {ID_FILE_MRU_FILE1 + 3, "Open this project"},
        {ID_APP_EXIT, "Quit the application; asks to save projects\nExit"},
        {ID_APP_ABOUT, "Show program information, version number and copyright\nAbout"},
        {ID_TIP_OF_THE_DAY, "Show a tip\nTip of the Day"},
        {ID_HELP_FINDER, "List help topics\nHelp Topics"},
        {ID_HELP, "Show help for the current task\nHelp"},
        {ID_WINDOW_NEW, "Open another window for the active project\nNew Window"},
        {ID_WINDOW_CASCADE, "Arrange windows so they overlap\nCascade Windows"},
        {ID_WINDOW_TILE_HORZ, "Arrange windows as non-overlapping tiles\nTile Windows"},
        {ID_WINDOW_ARRANGE, "Arrange icons at the bottom of the window\nArrange Icons"},
        {ID_VIEW_TOOLBAR, "Show or hide the main toolbar\nToggle Toolbar"},
        {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle Status Bar"},

        {ID_EDIT_COPY, "Copy the selected objects\nCopy Objects"},
        {ID_EDIT_INCREMENTAL_COPY, "Add the selected objects to the copied ones\nIncremental Copy of Objects"},
        {ID_EDIT_PASTE, "Paste the copied objects\nPaste Objects"},
        {ID_EDIT_PASTE_BITMAP, "Paste a picture from the clipboard as a bitmap\nPaste Bitmap from Windows Clipboard"},
        {ID_EDIT_UNDO, "Undo the last change on this page\nUndo"},
        {ID_EDIT_REDO, "Redo the change undone last\nRedo"},
        {ID_EDIT_DELETE, "Delete the selected objects\nDelete"},
        {ID_EDIT_HIDE_SHOW, "Hide or show the selected object\nHide/Show Object"},
        {ID_EDIT_CLONE, "Make a clone of the selected bitmap\nClone Graphics"},
        {ID_EDIT_SELECT_ALL, "Select every object of the page\nSelect All"},
        {ID_OBJECT_PROPERTIES, "Edit the properties of the selected object\nProperties"},

        {ID_GENERAL_SETTINGS, "General project settings (Size, title ..)\nGeneral project settings (Size, title ..)"},
        {ID_VIEW_PAGE_LIST, "Show or hide the list of pages\nList of Pages"},
        {ID_VIEW_OBJECT_LIST, "Show or hide the list of objects\nList of Objects"},
        {ID_VIEW_OBJECT_TOOLS, "Show or hide the selection tools\nObject Tools"},
        {ID_VIEW_PAGE_TOOLS, "Show or hide the page tools\nPage Tools"},
        {ID_VIEW_TOOLS, "Show or hide the object tools\nTools"},
        {ID_VIEW_EFFECTS, "Show or hide the effects toolbar\nEffects"},
        {ID_VIEW_RULERS, "Show or hide the rulers\nRulers"},
        {ID_VIEW_SELECTION, "Selection view\nSelection View"},

        {ID_TOOL_POINTER, "New Page\nNew Page"},
        {ID_TOOL_TEXT, "Create a text object\nText"},
        {ID_TOOL_PARAGRAPH, "Create a paragraph of text\nParagraph Text"},
        {ID_TOOL_TEXT_BUTTON, "Create a text button\nText Button"},
        {ID_TOOL_BITMAP, "Create a bitmap object\nBitmap"},
        {ID_TOOL_BITMAP_BUTTON, "Create a bitmap button\nBitmap button"},
        {ID_TOOL_VIDEO, "Create a video object\nVideo"},
        {ID_TOOL_RECTANGLE, "Create a filled rectangle\nFill Rectangle"},
        {ID_TOOL_CIRCLE, "Create a circle\nCircle"},
        {ID_TOOL_LINE, "Create a line\nLine"},
        {ID_TOOL_HOTSPOT, "Create a hot spot\nHot Spot"},
        {ID_TOOL_POLYGON, "Create a polygon\nPolygon"},
        {ID_TOOL_METAFILE, "Create a metafile object\nMetafile"},

        {ID_ADD_PAGE, "Add a page at the end of the project\nAdd Page"},
        {ID_MASTER_PAGE, "Edit the master page\nMaster Page"},
        {ID_MASTER_TOP_LAYER, "Edit the master top layer\nMaster Top Layer"},
        {ID_SHOW_MASTER_PAGES, "Show the objects of the master pages\nShow Objects from Master Pages"},
        {ID_DELETE_PAGE, "Delete the current page\nDeletePage"},
        {ID_PREVIOUS_PAGE, "Go to the previous page\nPrevious Page"},
        {ID_NEXT_PAGE, "Go to the next page\nNext Page"},
        {ID_PAGE_PROPERTIES, "Edit the properties of the current page\nPage Properties"},
        {ID_TEST_CURRENT_PAGE, "Run the project from the current page\nTest Current Page"},
        {ID_INSERT_PAGE_AFTER, "Insert a page after the current page\nInsert After"},
        {ID_INSERT_PAGE_BEFORE, "Insert a page before the current page\nInsert Before"},
        {ID_LOAD_BACKGROUND, "Load a background image for the page\nLoad Background"},
        {ID_TILE_BACKGROUND, "Tile the background image over the page\nTile Background"},
        {ID_DELETE_BACKGROUND, "Remove the background image of the page\nDelete Background"},

        {ID_BRING_TO_FRONT, "Bring the object to the front\nBring to Front"},
        {ID_SEND_TO_BACK, "Send the object to the back\nSend to Back"},
        {ID_BRING_FORWARD, "Bring the object one step forward\nBring Forward"},
        {ID_SEND_BACKWARD, "Send the object one step backward\nSend Backward"},
        {ID_MOVE_UP, "Move the selection one pixel up\nMove Up"},
        {ID_MOVE_DOWN, "Move the selection one pixel down\nMove Down"},
        {ID_MOVE_LEFT, "Move the selection one pixel left\nMove Left"},
        {ID_MOVE_RIGHT, "Move the selection one pixel right\nMove Right"},
        {ID_ALIGN_LEFT, "Align the selected objects on the left\nAlign Left"},
        {ID_ALIGN_RIGHT, "Align the selected objects on the right\nAlign Right"},
        {ID_ALIGN_TOP, "Align the selected objects at the top\nAlign Top"},
        {ID_ALIGN_BOTTOM, "Align the selected objects at the bottom\nAlign Bottom"},
        {ID_GROUP_MANAGER, "Group and ungroup the objects of the page\nGroup Manager"},
        {ID_GROUP, "Group the selected objects\nGroup"},
        {ID_UNGROUP, "Ungroup the selected group\nUngroup"},
        {ID_ADD_TO_GROUP, "Add selected object to the selected group\nAdd selected object to the selected group"},
        {ID_REMOVE_FROM_GROUP, "Remove Selected object from the Group\nRemove Selected object from the Group"},
        {ID_COMBINE_WITH_BACKGROUND, "Combine the selection with the background\nObjects with Background"},

        {ID_CONVERT_TO_BITMAP, "Convert Text Object to Bitmap Object\nConvert Text Object to Bitmap Object"},
        {ID_DROP_SHADOW, "Give the object a drop shadow\nDrop Shadow"},
        {ID_GLOW, "Give the object a glow\nGlow"},
        {ID_EFFECT_BLUR, "Blur the bitmap\nBlur"},
        {ID_EFFECT_SHARPEN, "Sharpen the bitmap\nSharpen"},
        {ID_FLIP_HORIZONTAL, "Flip the picture horizontally\nFlip Horizontal"},
        {ID_FLIP_VERTICAL, "Flip the picture vertically\nFlip Vertical"},
        {ID_EFFECT_GRAY_SCALE, "Convert the bitmap to grey\nGray Scale"},
        {ID_EFFECT_TILE, "Tile the bitmap over the object\nTile"},
        {ID_EFFECT_CROP, "Crop the bitmap\nCrop"},
        {ID_RESTORE_ORIGINAL, "Restore original bitmap (Size, Effects)\nRestore original bitmap (Size, Effects)"},
        {ID_MAKE_NEW_ORIGINAL, "Keep the effects as the new original\nMake new Original"},

        {ID_WIZARD, "Insert ready-made objects\nWizard"},
        {ID_INSERT_BUBBLE, "Insert a bubble\nInsert Buble"},
        {ID_INSERT_BACK_NEXT, "Insert buttons to the previous and next page\nInsert Back/Next Buttons"},
        {ID_GLOW_ON_MOUSE_MOVE, "Let the object glow under the mouse\nGlow on Mouse Move"},
        {ID_INSERT_VIDEO_CONTROLS, "Insert buttons that control the video\nInsert Video Controls"},
        {ID_INSERT_CLOSE_BUTTON, "Insert a button that ends the presentation\nInsert Close Button"},
        {ID_FILE_IMPORT, "Insert objects from an object library\nImport"},
        {ID_FILE_EXPORT_SELECTED, "Save the selected objects as an object library\nExport Selected"},

        {ID_DISTRIBUTE_FILES, "Check and Distribute the project\nCheck and Distribute the project"},
        {ID_REDUCE_SIZE, "Remove the original images kept beside edited bitmaps\nReduce size"},
        {ID_PATH_REPLACE, "Replace the paths of the files the project uses\nPath Replace"},
        {ID_COMMENTS, "Show the project's comments\nComments"},
        {ID_RUN, "Compile and Run the project\nCompile and Run the project"},
    };
    return strings;
}

} // namespace

// Returns the stored string whole, line breaks included, so separating prompt from tip is left to
// the caller. For example, 128 gives "Korvantis", while 129 gives the seven-field document string,
// even when the caller passes IDR_TOOLS, which has the same number.
QString resourceString(int id)
{
    const auto it = table().find(id);
    // A miss yields a null QString, for which isEmpty() is true as well. The literals are read as
    // Latin-1, one byte to one character: plain ASCII comes through unchanged, but a character
    // stored as two UTF-8 bytes would appear as two wrong ones, so new texts should stay within
    // ASCII.
    return it == table().end() ? QString() : QString::fromLatin1(it->second);
}

void initResources()
{
    // Expanding the macro here instead would declare the initialiser as a member of namespace
    // editor, a function that is defined nowhere, and linking would fail.
    initArtwork();
}

} // namespace editor
