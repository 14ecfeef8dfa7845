#pragma once
// A dialog template: the controls of a dialog with their ids, captions,
// places and sizes in dialog units, in the order they are created (which is
// also the tab order). Written as tables, the way resource scripts list
// them:
//
//     const app::DialogControl kControls[] = {
//         app::ltext("Label", 7, 9, 24, 8),
//         app::edit(1015, 34, 7, 120, 12),
//         app::defPushButton("OK", IDOK, 170, 7, 50, 14),
//     };

namespace app {

enum class ControlKind {
    Text,          // static text, wrapped in its rectangle
    GroupBox,
    Edit,
    Button,
    DefaultButton,
    CheckBox,
    RadioButton,
    DropList,      // combo box without an edit field
    DropDown,      // combo box with an edit field
    ListBox,
    Picture,       // a bitmap resource shown as it is
    ImageButton,   // the toolkit's bitmap button; the dialog loads its image
    Separator,     // an etched horizontal line
    Custom,        // a control of the program's own class, adopted by the dialog
};

// Style bits of a template control.
enum ControlStyle : unsigned {
    CS_GROUP = 0x001,     // the first radio button of a group
    CS_HIDDEN = 0x002,
    CS_DISABLED = 0x004,
    CS_READONLY = 0x008,
    CS_MULTILINE = 0x010, // edit: several lines, both scroll bars, Enter makes a new line
    CS_SORTED = 0x020,    // combo and list boxes keep their items sorted
    CS_RIGHT = 0x040,     // text aligned right
    CS_CENTER = 0x080,    // text centred
    CS_NOWRAP = 0x100,    // text on one line, cut at the right
};

inline constexpr int kNoId = -1;

struct DialogControl {
    ControlKind kind = ControlKind::Text;
    int id = kNoId;
    // The caption; for combo and list boxes the initial items, one a line.
    // UTF-8.
    const char* text = "";
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    unsigned style = 0;
    // Pictures: the bitmap resource shown.
    int bitmap = 0;
};

constexpr DialogControl ltext(const char* text, int x, int y, int cx, int cy, unsigned style = 0, int id = kNoId)
{
    return {ControlKind::Text, id, text, x, y, cx, cy, style, 0};
}
constexpr DialogControl groupBox(const char* text, int x, int y, int cx, int cy, int id = kNoId)
{
    return {ControlKind::GroupBox, id, text, x, y, cx, cy, 0, 0};
}
constexpr DialogControl edit(int id, int x, int y, int cx, int cy, unsigned style = 0)
{
    return {ControlKind::Edit, id, "", x, y, cx, cy, style, 0};
}
constexpr DialogControl pushButton(const char* text, int id, int x, int y, int cx, int cy, unsigned style = 0)
{
    return {ControlKind::Button, id, text, x, y, cx, cy, style, 0};
}
constexpr DialogControl defPushButton(const char* text, int id, int x, int y, int cx, int cy)
{
    return {ControlKind::DefaultButton, id, text, x, y, cx, cy, 0, 0};
}
constexpr DialogControl checkBox(const char* text, int id, int x, int y, int cx, int cy, unsigned style = 0)
{
    return {ControlKind::CheckBox, id, text, x, y, cx, cy, style, 0};
}
constexpr DialogControl radioButton(const char* text, int id, int x, int y, int cx, int cy, unsigned style = 0)
{
    return {ControlKind::RadioButton, id, text, x, y, cx, cy, style, 0};
}
constexpr DialogControl dropList(int id, const char* items, int x, int y, int cx, int cy, unsigned style = 0)
{
    return {ControlKind::DropList, id, items, x, y, cx, cy, style, 0};
}
constexpr DialogControl dropDown(int id, int x, int y, int cx, int cy, unsigned style = 0)
{
    return {ControlKind::DropDown, id, "", x, y, cx, cy, style, 0};
}
constexpr DialogControl listBox(int id, int x, int y, int cx, int cy, unsigned style = 0)
{
    return {ControlKind::ListBox, id, "", x, y, cx, cy, style, 0};
}
constexpr DialogControl picture(int bitmap, int x, int y, int cx, int cy, unsigned style = 0, int id = kNoId)
{
    return {ControlKind::Picture, id, "", x, y, cx, cy, style, bitmap};
}
constexpr DialogControl imageButton(int id, int x, int y, int cx, int cy, unsigned style = 0)
{
    return {ControlKind::ImageButton, id, "", x, y, cx, cy, style, 0};
}
constexpr DialogControl separator(int x, int y, int cx)
{
    return {ControlKind::Separator, kNoId, "", x, y, cx, 1, 0, 0};
}
constexpr DialogControl custom(int id, const char* text, int x, int y, int cx, int cy, unsigned style = 0)
{
    return {ControlKind::Custom, id, text, x, y, cx, cy, style, 0};
}

} // namespace app
