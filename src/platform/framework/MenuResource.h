#pragma once
// Menus and accelerator tables as the program's resources describe them:
// items with command ids and texts ("&New\tCtrl+N": the part after the tab
// shows the key), separators and popups.

#include <QKeySequence>
#include <QString>

#include <vector>

namespace app {

struct MenuItem {
    int id = 0;                  // 0 for a separator or a popup
    QString text;                // empty for a separator
    std::vector<MenuItem> popup; // the items of a popup

    static MenuItem command(int id, const char* text) { return {id, QString::fromLatin1(text), {}}; }
    static MenuItem separator() { return {}; }
    static MenuItem submenu(const char* text, std::vector<MenuItem> items)
    {
        return {0, QString::fromLatin1(text), std::move(items)};
    }
    bool isSeparator() const { return id == 0 && popup.empty(); }
    bool isPopup() const { return !popup.empty(); }
};

struct MenuResource {
    int id = 0;
    std::vector<MenuItem> items; // the menu bar's popups
};

struct Accelerator {
    QKeySequence keys;
    int id = 0;
};

} // namespace app
