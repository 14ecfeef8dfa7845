#pragma once
// The object list box of the "Objects" bar and of the group dialogs: one
// line per object with its label, drawn with three icons (its kind, its
// click command, its status) and indented by its group depth. Each line
// holds the object's label as text and the object (not owned) as item data.

#include "editor/controls/ListIcons.h"

#include <QColor>
#include <QListWidget>

namespace model {
class CGraphicObject;
}
class QPainter;

namespace editor {

class CObjectIconListBox : public QListWidget {
public:
    // Pixels a group member's line moves right per group level.
    static constexpr int kIndentStep = 11;

    explicit CObjectIconListBox(QWidget* parent = nullptr);
    ~CObjectIconListBox() override;

    // Inserts a line at `index` (0: the top) showing the object's label,
    // or `text` when one is given.
    void InsertLine(int index, const model::CGraphicObject* object);
    void InsertLine(int index, const model::CGraphicObject* object, const QString& text);
    // "label [text]", the text's line breaks as blanks: the lines of the
    // group dialogs.
    static QString LabelWithText(const model::CGraphicObject& object);
    // Whether lines move right by their object's group depth (the bar's
    // tree); a flat list of one page level draws every line at the left.
    void SetIndented(bool indented) { m_bIndented = indented; }
    // The object a line holds; null for none or an index outside.
    model::CGraphicObject* ObjectAt(int index) const;
    // The line that holds the object; -1 when none does.
    int FindObject(const model::CGraphicObject* object) const;

    // Draws line `index` into `rect`; a negative index draws nothing.
    void DrawItem(QPainter& painter, const QRect& rect, int index, bool selected) const;
    // The status icon of an object: 1 hidden, else 2 with a sound, else 0.
    static int StatusIcon(const model::CGraphicObject& object);

private:
    void DrawLineIcons(QPainter& painter, QRect& rect, const QColor& background, int kind, int command,
                       int status, int indent) const;

    IconStrip m_kindIcons;
    IconStrip m_commandIcons;
    IconStrip m_statusIcons;
    bool m_bKindIcons = false;
    bool m_bCommandIcons = false;
    bool m_bStatusIcons = false;
    bool m_bIndented = true;
    QColor m_crHighlight;
    QColor m_crWindowText;
    QColor m_crHighlightText;
    QColor m_crWindow;
};

} // namespace editor
