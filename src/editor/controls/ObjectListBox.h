#pragma once
// An owner-drawn list box whose every line, 100 pixels high, shows a graphic
// object drawn by the object itself. Each line holds a label as its text and
// a CGraphicObject the list does not own as its item data. Listing an object
// moves it: drawing a line sets the object's rectangle to the line's.

#include "platform/win/WinTypes.h"

#include <QListWidget>

namespace model {
class CGraphicObject;
}

namespace gdi {
class DeviceContext;
}

namespace editor {

class CObjectListBox : public QListWidget {
public:
    static constexpr int kLineHeight = 100;

    // What one line's drawing is given: the context, the line index (negative
    // for an empty list with the focus), the line's rectangle in the list's
    // client coordinates and its selected state.
    struct DrawItemStruct {
        gdi::DeviceContext* dc = nullptr;
        int itemID = -1;
        win::Rect rcItem;
        bool selected = false;
    };

    explicit CObjectListBox(QWidget* parent = nullptr);
    ~CObjectListBox() override;

    // The list box operations; indexes count from 0, -1 is none.
    int AddString(const QString& text);
    int InsertString(int index, const QString& text);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    void SetItemDataPtr(int index, model::CGraphicObject* object);
    model::CGraphicObject* GetItemDataPtr(int index) const;

    virtual void DrawItem(const DrawItemStruct& dis);
    virtual int MeasureItem() const { return kLineHeight; }
};

} // namespace editor
