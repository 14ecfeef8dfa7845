/*
 * Builds and paints list lines that carry an object pointer in their item data. InsertLine stores
 * text and pointer; at paint time the delegate passes the row to DrawItem, which reads the object
 * back through ObjectAt. Icons and indent therefore follow the object at the next repaint, while
 * the text stays as inserted. An object must outlive its line, since painting dereferences it.
 */
#include "editor/controls/ObjectIconListBox.h"

#include "editor/resources/BitmapIds.h"
#include "model/GraphicObject.h"
#include "platform/win/Cp1252.h"

#include <QPainter>
#include <QStyledItemDelegate>

using namespace model;

namespace editor {

namespace {

constexpr int kObjectRole = Qt::UserRole;

// Sends each line's painting to DrawItem of the box, which is also its QObject parent and so
// outlives it in normal use.
class LineDelegate : public QStyledItemDelegate {
public:
    explicit LineDelegate(CObjectIconListBox* box) : QStyledItemDelegate(box), m_box(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_box->DrawItem(*painter, option.rect, index.row(), (option.state & QStyle::State_Selected) != 0);
    }
    // Lines keep the height of the list's font.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize hint = QStyledItemDelegate::sizeHint(option, index);
        // The 60 extra pixels cover the icon band of 42 pixels, the 2-pixel text gap and one
        // indent step of 11.
        return {hint.width() + 60, option.fontMetrics.height()};
    }

private:
    CObjectIconListBox* m_box;
};

void drawImage(QPainter& painter, const IconStrip& strip, int index, int x, int y)
{
    // A code without an image draws nothing; imageWidth() gives 0 for the same codes, so such an
    // icon takes no room either.
    if (index < 0 || index >= strip.count())
        return;
    painter.drawPixmap(x, y, strip.strip, index * strip.imageWidth, 0, strip.imageWidth, strip.imageHeight);
}

int imageWidth(const IconStrip& strip, int index)
{
    return index >= 0 && index < strip.count() ? strip.imageWidth : 0;
}

} // namespace

CObjectIconListBox::CObjectIconListBox(QWidget* parent)
    : QListWidget(parent),
      m_kindIcons(listIconStrip(IDB_OBJECT_KINDS)),
      m_commandIcons(listIconStrip(IDB_OBJECT_COMMANDS)),
      m_statusIcons(listIconStrip(IDB_OBJECT_STATUS)),
      m_bKindIcons(!m_kindIcons.isNull()),
      m_bCommandIcons(!m_commandIcons.isNull()),
      m_bStatusIcons(!m_statusIcons.isNull()),
      m_crHighlight(palette().color(QPalette::Highlight)),
      m_crWindowText(palette().color(QPalette::WindowText)),
      m_crHighlightText(palette().color(QPalette::HighlightedText)),
      m_crWindow(palette().color(QPalette::Base))
{
    setItemDelegate(new LineDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

CObjectIconListBox::~CObjectIconListBox() = default;

void CObjectIconListBox::InsertLine(int index, const CGraphicObject* object)
{
    // A null object is allowed: its line has no text, and DrawItem uses code 0 for its kind,
    // command and status.
    InsertLine(index, object, object ? win::toUnicode(object->m_strLabel) : QString());
}

void CObjectIconListBox::InsertLine(int index, const CGraphicObject* object, const QString& text)
{
    auto* item = new QListWidgetItem(text);
    // The pointer is kept as an integer, which drops its const; ObjectAt gives it back as a
    // changeable object.
    item->setData(kObjectRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(object)));
    insertItem(index, item);
}

CGraphicObject* CObjectIconListBox::ObjectAt(int index) const
{
    const QListWidgetItem* line = item(index);
    return line ? reinterpret_cast<CGraphicObject*>(line->data(kObjectRole).value<quintptr>()) : nullptr;
}

int CObjectIconListBox::FindObject(const CGraphicObject* object) const
{
    // The first match wins, so an object listed twice gives its upper line, and null finds the
    // first line without an object.
    for (int i = 0; i < count(); ++i) {
        if (ObjectAt(i) == object)
            return i;
    }
    return -1;
}

QString CObjectIconListBox::LabelWithText(const CGraphicObject& object)
{
    QString shown = win::toUnicode(object.m_strLabel + " [" + object.m_strText + "]");
    // The pair goes first so that it becomes one blank; replacing the line feed alone would leave
    // the carriage return in the text.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return shown;
}

int CObjectIconListBox::StatusIcon(const CGraphicObject& object)
{
    int status = 0;
    if (!object.m_strClickSound.empty() || !object.m_strOverSound.empty())
        status = 2;
    // Tested last so that the hidden sign replaces the sound sign.
    if (object.m_bHidden)
        status = 1;
    return status;
}

void CObjectIconListBox::DrawItem(QPainter& painter, const QRect& lineRect, int index, bool selected) const
{
    if (index < 0)
        return;
    const CGraphicObject* object = ObjectAt(index);
    int kind = 0, command = 0, indent = 0, status = 0;
    if (object) {
        kind = object->m_nKind;
        command = object->m_nCommand;
        indent = m_bIndented ? object->m_nListIndent : 0;
        status = StatusIcon(*object);
    }
    const QColor background = selected ? m_crHighlight : m_crWindow;
    const QColor text = selected ? m_crHighlightText : (object ? m_crWindowText : QColor(128, 128, 128));
    // The whole line is filled before the indent is applied, so the strip left of an indented line
    // gets the selection colour too.
    painter.fillRect(lineRect, background);

    QRect rect = lineRect;
    rect.setLeft(rect.left() + kIndentStep * indent);
    // The icons are drawn only when all three strips loaded; otherwise the text starts right at
    // the indent.
    if (m_bKindIcons && m_bCommandIcons && m_bStatusIcons)
        DrawLineIcons(painter, rect, background, kind, command, status, indent);
    rect.setLeft(rect.left() + 2);
    painter.setPen(text);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item(index)->text());
}

// Draws the icon band and moves the left edge of `rect` past it, which is where DrawItem then puts
// the text. With three 13-pixel images they stand at 0, 14 and 28, and the band ends at 42.
void CObjectIconListBox::DrawLineIcons(QPainter& painter, QRect& rect, const QColor& background, int kind,
                                       int command, int status, int indent) const
{
    const int w1 = imageWidth(m_kindIcons, kind);
    const int w2 = imageWidth(m_commandIcons, command);
    const int w3 = imageWidth(m_statusIcons, status);
    const int h1 = m_kindIcons.imageHeight;
    const int band = w1 + w2 + w3 + 3;
    painter.fillRect(QRect(rect.left(), rect.top(), band, rect.height()), background);
    // Centres the icons by the kind strip's height: in a 17-pixel line, 13-pixel images start 2
    // pixels down.
    const int y = h1 < rect.height() ? rect.top() + (rect.height() - h1) / 2 : rect.top();
    const int left = rect.left();
    // The group-member sign goes into the last indent step, which a line at depth 0 lacks. It is
    // 13 pixels wide in a step of 11, so it is drawn before the kind icon it reaches into.
    if (indent > 0)
        drawImage(painter, m_statusIcons, 3, left - kIndentStep, y);
    drawImage(painter, m_kindIcons, kind, left, y);
    drawImage(painter, m_commandIcons, command, left + w1 + 1, y);
    drawImage(painter, m_statusIcons, status, left + w1 + w2 + 2, y);
    rect.setLeft(left + band);
}

} // namespace editor
