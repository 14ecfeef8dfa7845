/*
 * Shows graphic objects as list lines by letting each object draw itself. The delegate renders a
 * line into an off-screen image through a device context, calls the list's virtual DrawItem with
 * client coordinates, and copies the image to the view. The list keeps bare pointers, so an object
 * must live as long as its line.
 */
#include "editor/controls/ObjectListBox.h"

#include "model/GraphicObject.h"
#include "platform/gdi/DeviceContext.h"

#include <QPainter>
#include <QStyledItemDelegate>

using namespace model;

namespace editor {

namespace {

constexpr COLORREF kSelected = RGB(0, 0, 128);
constexpr COLORREF kUnselected = RGB(255, 255, 255);
constexpr int kObjectRole = Qt::UserRole + 1;

// Hands every line's painting and measuring to the list box.
class ObjectLineDelegate : public QStyledItemDelegate {
public:
    explicit ObjectLineDelegate(CObjectListBox& list) : QStyledItemDelegate(&list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        if (r.isEmpty())
            return;
        QImage line(r.size(), QImage::Format_RGB32);
        line.fill(Qt::white);
        auto dc = gdi::DeviceContext::createOnImage(line);
        // Client coordinates in, line pixels out.
        dc->setViewportOrg(-r.left(), -r.top());
        CObjectListBox::DrawItemStruct dis;
        dis.dc = dc.get();
        dis.itemID = index.row();
        // Right and bottom are exclusive, hence left + width; QRect::right() would be one less.
        dis.rcItem = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        dis.selected = (option.state & QStyle::State_Selected) != 0;
        m_list.DrawItem(dis);
        // The context is released before the image it draws on is copied to the view.
        dc.reset();
        painter->drawImage(r.topLeft(), line);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), m_list.MeasureItem()};
    }

private:
    CObjectListBox& m_list;
};

} // namespace

CObjectListBox::CObjectListBox(QWidget* parent)
    : QListWidget(parent)
{
    setItemDelegate(new ObjectLineDelegate(*this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Scrolling by whole items would jump a full line height at a time.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

CObjectListBox::~CObjectListBox() = default;

int CObjectListBox::AddString(const QString& text)
{
    addItem(text);
    return count() - 1;
}

int CObjectListBox::InsertString(int index, const QString& text)
{
    // An index outside the list appends, and the returned index tells where the line went: -1 on
    // three lines gives 3.
    if (index < 0 || index > count())
        index = count();
    insertItem(index, text);
    return index;
}

void CObjectListBox::ResetContent()
{
    clear();
}

int CObjectListBox::GetCount() const
{
    return count();
}

int CObjectListBox::GetCurSel() const
{
    // Qt can have a current row that is not selected; that counts as no selection here.
    return currentItem() && currentItem()->isSelected() ? currentRow() : -1;
}

int CObjectListBox::SetCurSel(int index)
{
    // Both the selection and the current row are dropped, so GetCurSel gives -1 afterwards.
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentRow(-1);
        return -1;
    }
    setCurrentRow(index);
    return index;
}

void CObjectListBox::SetItemDataPtr(int index, CGraphicObject* object)
{
    if (QListWidgetItem* line = item(index))
        line->setData(kObjectRole, QVariant::fromValue(static_cast<void*>(object)));
}

CGraphicObject* CObjectListBox::GetItemDataPtr(int index) const
{
    const QListWidgetItem* line = item(index);
    return line ? static_cast<CGraphicObject*>(line->data(kObjectRole).value<void*>()) : nullptr;
}

// A negative itemID paints nothing, and one past the end gets only the background, as does a line
// without an object.
void CObjectListBox::DrawItem(const DrawItemStruct& dis)
{
    gdi::DeviceContext& dc = *dis.dc;
    dc.setBkMode(gdi::TRANSPARENT);
    if (dis.itemID < 0)
        return;
    CGraphicObject* object = dis.itemID < GetCount() ? GetItemDataPtr(dis.itemID) : nullptr;
    // The rectangle must be set before Draw. It is written at each paint, so an object listed
    // twice keeps that of the line painted last.
    if (object)
        object->m_rect = dis.rcItem;
    dc.fillSolidRect(dis.rcItem, dis.selected ? kSelected : kUnselected);
    if (object)
        object->Draw(&dc, 0, 0);
}

} // namespace editor
