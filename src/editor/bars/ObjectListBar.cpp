#include "editor/bars/ObjectListBar.h"

#include "editor/controls/ImagePreview.h"
#include "editor/controls/ObjectIconListBox.h"
#include "editor/resources/ControlIds.h"
#include "model/Page.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <set>

using namespace model;

namespace editor {

CObjectListBar::CObjectListBar(QWidget* parent) : CResizableBar(parent)
{
    setWindowTitle(QStringLiteral("Objects"));
}

CObjectListBar::~CObjectListBar() = default;

int CObjectListBar::OnCreate()
{
    QWidget* client = ClientArea();
    m_pList = new CObjectIconListBox(client);
    m_pList->setObjectName(QString::number(IDC_OBJECT_LIST));
    // The list's own viewport filter came after the bar's and would take
    // the clicks first: the bar's goes in front again.
    m_pList->viewport()->installEventFilter(this);
    // No command serves the strip button, so it stays disabled and its
    // clicks reach the bar, which toggles the preview.
    m_stripButton = new QPushButton(client);
    m_stripButton->setObjectName(QString::number(IDC_PREVIEW_STRIP));
    m_stripButton->setEnabled(false);
    m_stripButton->setFocusPolicy(Qt::NoFocus);
    m_preview = new CImagePreview(client);
    m_preview->setObjectName(QString::number(IDC_SELECTION_PREVIEW));
    LayoutChildren();
    return 0;
}

QWidget* CObjectListBar::Preview() const
{
    return m_preview;
}

void CObjectListBar::OnSize(int, int)
{
    LayoutChildren();
}

void CObjectListBar::LayoutChildren()
{
    if (!m_pList)
        return;
    const int W = ClientArea()->width();
    const int H = ClientArea()->height();
    m_pList->setGeometry(5, 5, W - 10, m_bPreviewShown ? H - 160 : H - 30);
    m_stripButton->setGeometry(5, H - kStripHeight, W - 10, 10);
    if (m_bPreviewShown)
        m_preview->setGeometry(5, H - 150, W - 10, kPreviewHeight);
    else
        m_preview->setGeometry(5, H - 150, 0, 0);
}

void CObjectListBar::TogglePreview()
{
    m_bPreviewShown = !m_bPreviewShown;
    LayoutChildren();
}

void CObjectListBar::SetPreviewImage(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height)
{
    if (!m_preview)
        return;
    m_preview->m_pImage = pixels;
    m_preview->m_nWidth = pixels ? width : 0;
    m_preview->m_nHeight = pixels ? height : 0;
    m_preview->update();
}

void CObjectListBar::Refill()
{
    if (!m_pList)
        return;
    const int remembered = m_pList->currentRow();
    m_pList->clear();
    if (!m_pPage)
        return;
    // Each line goes in at the top, so the last visited is the first shown;
    // they are gathered and added from the bottom up, as inserting each at
    // row 0 moves all the others and costs the square of the page's size.
    std::vector<CGraphicObject*> lines;
    for (const auto& object : m_pPage->m_pObjects) {
        if (object->m_strGroup.empty()) {
            object->m_nListIndent = 0;
            AddObjectLine(object.get(), lines);
        }
    }
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        m_pList->InsertLine(m_pList->count(), *line);
    if (remembered >= 0 && remembered < m_pList->count())
        m_pList->setCurrentRow(remembered);
}

void CObjectListBar::AddObjectLine(CGraphicObject* object, std::vector<CGraphicObject*>& lines)
{
    // Groups that reach themselves through their members are followed once.
    std::set<const CGraphicObject*> seen;
    const auto add = [&](auto& self, CGraphicObject* line) -> void {
        if (line->m_nKind != KIND_GROUP) {
            lines.push_back(line);
            return;
        }
        if (line->m_members.empty() || !seen.insert(line).second)
            return;
        if (line->m_bListExpanded) {
            for (const std::string& label : line->m_members) {
                if (CGraphicObject* member = m_pPage->FindObjectByLabel(label)) {
                    member->m_nListIndent = line->m_nListIndent + 1;
                    self(self, member);
                }
            }
        }
        lines.push_back(line);
    };
    add(add, object);
}

int CObjectListBar::SelectObject(CGraphicObject* object)
{
    if (!object || !m_pList || !m_pPage)
        return 0;
    const int line = m_pList->FindObject(object);
    if (line < 0) {
        m_pList->clearSelection();
        m_pList->setCurrentRow(-1);
        return 0;
    }
    m_pList->setCurrentRow(line);
    return 1;
}

void CObjectListBar::ShowSelected(CGraphicObject* object)
{
    if (m_pList && !SelectObject(object)) {
        m_pList->clearSelection();
        m_pList->setCurrentRow(-1);
    }
}

CGraphicObject* CObjectListBar::LiveObject(int line) const
{
    if (!m_pList || !m_pPage)
        return nullptr;
    CGraphicObject* object = m_pList->ObjectAt(line);
    // A line refers to nothing once its object has left the page.
    return m_pPage->FindObjectPosition(object) ? object : nullptr;
}

bool CObjectListBar::InStrip(const QPoint& point) const
{
    const int bottom = ClientArea()->height();
    return point.y() > bottom - kStripHeight && point.y() < bottom;
}

void CObjectListBar::OnLButtonDown(const QPoint& point)
{
    if (InStrip(point))
        TogglePreview();
    else
        CResizableBar::OnLButtonDown(point);
}

void CObjectListBar::OnLButtonDblClk(const QPoint& point)
{
    if (!InStrip(point))
        CResizableBar::OnLButtonDblClk(point);
}

bool CObjectListBar::PreTranslateMessage(QObject* receiver, QEvent* event)
{
    if (!m_pList || receiver != m_pList->viewport())
        return false;
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonDblClick) {
        if (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton)
            OnLineDoubleClick(mouse->button() == Qt::LeftButton);
    } else if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && m_pView) {
        OnLinePressed(m_pList->indexAt(mouse->position().toPoint()).row());
    }
    // The right button leaves the selection alone, as in a list box.
    return mouse->button() == Qt::RightButton;
}

void CObjectListBar::OnLineDoubleClick(bool left)
{
    const QList<QListWidgetItem*> selected = m_pList->selectedItems();
    // The page changes only through the view, which refills the list.
    if (selected.isEmpty() || !m_pView)
        return;
    CGraphicObject* object = LiveObject(m_pList->row(selected.front()));
    if (!object)
        Refill();
    else if (left)
        m_pView->openObjectProperties(*object, this, *m_pPage);
    else
        m_pView->setObjectHidden(*object, *m_pPage, !object->m_bHidden);
}

void CObjectListBar::OnLinePressed(int line)
{
    CGraphicObject* object = LiveObject(line);
    if (!object)
        return;
    if (object->m_nKind == KIND_GROUP) {
        object->m_bListExpanded = !object->m_bListExpanded;
        Refill();
    }
    m_pView->selectListedObject(*object);
}

} // namespace editor
