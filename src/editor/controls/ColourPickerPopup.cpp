/*
 * Shows a popup with a grid of named colours, optionally a default-colour box above it and a
 * custom-colour box below, and returns one result to the picker that opened it. The constructor
 * measures the boxes, places the window, marks the cell of the current colour and shows itself.
 * Mouse and keys meet in MoveHighlight, which records and reports the highlighted cell, and in
 * FinishSelection, which reports the end and closes the window. Painting and tool tips take their
 * geometry from CellRect. m_nCurrentSel is the moving highlight, while m_nChosenColourSel stays on
 * the colour the popup opened with.
 */
#include "editor/controls/ColourPickerPopup.h"

#include "editor/controls/ColourPicker.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FrameControls.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/SystemColors.h"
#include "platform/services/UiServices.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cassert>

namespace editor {

namespace {

// The position in this table is the cell number, filling the grid row by row, so reordering
// entries moves them on screen. The names appear as tool tips.
constexpr std::array<CColourPickerPopup::NamedColour, CColourPickerPopup::kColourCount> kColours{{
    {RGB(0, 0, 0), "Black"},
    {RGB(165, 42, 0), "Brown"},
    {RGB(0, 64, 64), "Dark Olive Green"},
    {RGB(0, 85, 0), "Dark Green"},
    {RGB(0, 0, 94), "Dark Teal"},
    {RGB(0, 0, 139), "Dark blue"},
    {RGB(75, 0, 130), "Indigo"},
    {RGB(40, 40, 40), "Dark grey"},
    {RGB(139, 0, 0), "Dark red"},
    {RGB(255, 104, 32), "Orange"},
    {RGB(139, 139, 0), "Dark yellow"},
    {RGB(0, 147, 0), "Green"},
    {RGB(56, 142, 142), "Teal"},
    {RGB(0, 0, 255), "Blue"},
    {RGB(123, 123, 192), "Blue-grey"},
    {RGB(102, 102, 102), "Grey - 40"},
    {RGB(255, 0, 0), "Red"},
    {RGB(255, 173, 91), "Light orange"},
    {RGB(50, 205, 50), "Lime"},
    {RGB(60, 179, 113), "Sea green"},
    {RGB(127, 255, 212), "Aqua"},
    {RGB(125, 158, 192), "Light blue"},
    {RGB(128, 0, 128), "Violet"},
    {RGB(127, 127, 127), "Grey - 50"},
    {RGB(255, 192, 203), "Pink"},
    {RGB(255, 215, 0), "Gold"},
    {RGB(255, 255, 0), "Yellow"},
    {RGB(0, 255, 0), "Bright green"},
    {RGB(64, 224, 208), "Turquoise"},
    {RGB(192, 255, 255), "Skyblue"},
    {RGB(72, 0, 72), "Plum"},
    {RGB(192, 192, 192), "Light grey"},
    {RGB(255, 228, 225), "Rose"},
    {RGB(210, 180, 140), "Tan"},
    {RGB(255, 255, 224), "Light yellow"},
    {RGB(152, 251, 152), "Pale green "},
    {RGB(175, 238, 238), "Pale turquoise"},
    {RGB(104, 131, 139), "Pale blue"},
    {RGB(230, 230, 250), "Lavender"},
    {RGB(255, 255, 255), "White"},
}};

constexpr unsigned kCaptionFormat = gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE;

win::Rect shrunk(const win::Rect& r, int by)
{
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

bool inside(const win::Rect& r, QPoint p)
{
    return r.contains({p.x(), p.y()});
}

} // namespace

const CColourPickerPopup::NamedColour& CColourPickerPopup::ColourEntry(int index)
{
    assert(index >= 0 && index < kColourCount);
    return kColours[std::size_t(index)];
}

CColourPickerPopup::CColourPickerPopup(QPoint position, COLORREF colour, COLORREF defaultColour,
                                       CColourPicker* parent, const QString& defaultText,
                                       const QString& customText)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint),
      m_crDefaultColour(defaultColour),
      m_nMargin(gdi::systemMetric(gdi::SM_CXEDGE)),
      m_strDefaultText(defaultText),
      m_strCustomText(customText),
      m_font(gdi::Font::create("MS Sans Serif", -11)),
      m_crInitialColour(colour),
      m_crColour(colour),
      m_pParent(parent)
{
    // The window frees itself once closed, so whoever opened it must not hold a plain pointer to
    // it; the picker uses a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Rounds up so that a partly filled last row counts: 40 colours in 7 columns need 6 rows.
    m_nNumRows = m_nNumColours / m_nNumColumns + (m_nNumColours % m_nNumColumns ? 1 : 0);
    // A swatch is inset by the margin plus one pixel on both sides, and this keeps it at least 5
    // pixels wide. With a margin of 2 the smallest box is 11, and 11 - 4 - 2 = 5.
    if (m_nBoxSize - 2 * m_nMargin - 2 < 5)
        m_nBoxSize = 2 * m_nMargin + 7;
    LayOutCells(position);
    // Must follow the row count and layout only in the sense that painting needs them too; the
    // mark has to be set before show() so the first paint includes it.
    m_nChosenColourSel = FindCellOfColour(colour);
    show();
    setFocus(Qt::PopupFocusReason);
}

CColourPickerPopup::~CColourPickerPopup() = default;

// Builds the window from top to bottom: default box, grid, custom box. The local rectangle starts
// at grid size and grows by one box height plus two margins for either caption that is present.
// The box rectangles are in client coordinates, while the window rectangle is in screen
// coordinates.
void CColourPickerPopup::LayOutCells(QPoint position)
{
    int textWidth = 0;
    int boxHeight = 0;
    if (!m_strDefaultText.isEmpty() || !m_strCustomText.isEmpty()) {
        const std::unique_ptr<gdi::DeviceContext> dc = gdi::DeviceContext::createMemory();
        gdi::Font* old = dc->selectFont(m_font.get());
        const win::Size defaultSize = dc->textExtent(QStringView(m_strDefaultText));
        const win::Size customSize = dc->textExtent(QStringView(m_strCustomText));
        dc->selectFont(old);
        // Both captions share the larger width and height. Widening for the custom caption
        // therefore cannot make the window wider than the default box was laid out for.
        textWidth = std::max(defaultSize.cx, customSize.cx) + 2 * m_nMargin;
        boxHeight = std::max(defaultSize.cy, customSize.cy) + 4 * m_nMargin + 2;
    }
    win::Rect window{position.x(), position.y(), position.x() + m_nNumColumns * m_nBoxSize + 2 * m_nMargin,
                     position.y() + m_nNumRows * m_nBoxSize + 2 * m_nMargin};
    if (!m_strDefaultText.isEmpty()) {
        if (window.width() < textWidth)
            window.right = window.left + textWidth;
        // With a margin of 2 and a box height of 20 the default box runs from 2 to 24 and the
        // window grows by 24. CellRect then puts the first grid row at 2 + 22 + 2 = 26.
        m_defaultTextRect = {m_nMargin, m_nMargin, window.width() - m_nMargin, boxHeight + 2 * m_nMargin};
        window.bottom += boxHeight + 2 * m_nMargin;
    }
    if (!m_strCustomText.isEmpty()) {
        if (window.width() < textWidth)
            window.right = window.left + textWidth;
        // The window height so far is the bottom of the grid plus one margin, so the custom box
        // starts there. This needs the default box to have been added first.
        m_customTextRect = {m_nMargin, window.height(), window.width() - m_nMargin,
                            window.height() + boxHeight + m_nMargin};
        window.bottom += boxHeight + 2 * m_nMargin;
    }

    // Keep it on the screen; near the bottom it opens above the picker.
    const QScreen* screen = QGuiApplication::screenAt(position);
    // A point outside the screens has no screen of its own, so the primary one sets the limits.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        const int screenRight = area.x() + area.width();
        const int screenBottom = area.y() + area.height();
        if (window.right > screenRight)
            window = window.translated(screenRight - window.right, 0);
        // Tested after the right edge, so a popup wider than the screen keeps its left side
        // visible.
        if (window.left < area.x())
            window = window.translated(area.x() - window.left, 0);
        // The position is the picker's bottom-left corner, so moving up by both heights puts the
        // popup on top of the picker. A popup 200 high at y 1000 for a picker 25 high moves to 775
        // and ends at 975, the picker's upper edge.
        if (window.bottom > screenBottom)
            window = window.translated(0, -(window.height() + (m_pParent ? m_pParent->height() : 0)));
    }
    m_windowRect = window;
    setGeometry(window.left, window.top, window.width(), window.height());
    update();
}

// The default box wins over a grid cell of the same colour. A colour found in neither place marks
// the custom box, if there is one: RGB(128, 128, 128) is not in the table, whose nearest grey is
// 127.
int CColourPickerPopup::FindCellOfColour(COLORREF colour) const
{
    if (colour == m_crDefaultColour && !m_strDefaultText.isEmpty())
        return kDefaultBox;
    for (int i = 0; i < m_nNumColours; ++i) {
        if (kColours[std::size_t(i)].colour == colour)
            return i;
    }
    return m_strCustomText.isEmpty() ? kNoCell : kCustomBox;
}

// The box codes are tested before the range check because they are not grid indices. Any other
// cell outside the grid gets an empty rectangle, which contains no point and so yields no tool
// tip.
win::Rect CColourPickerPopup::CellRect(int cell) const
{
    if (cell == kDefaultBox)
        return m_defaultTextRect;
    if (cell == kCustomBox)
        return m_customTextRect;
    if (cell < 0 || cell >= m_nNumColours)
        return {};
    const int row = cell / m_nNumColumns;
    const int column = cell % m_nNumColumns;
    win::Rect r;
    r.left = column * m_nBoxSize + m_nMargin;
    r.top = row * m_nBoxSize + m_nMargin;
    if (!m_strDefaultText.isEmpty())
        r.top += m_defaultTextRect.height() + m_nMargin;
    r.right = r.left + m_nBoxSize;
    r.bottom = r.top + m_nBoxSize;
    return r;
}

int CColourPickerPopup::CellAt(QPoint point) const
{
    QPoint p = point - QPoint(m_nMargin, m_nMargin);
    if (!m_strCustomText.isEmpty() && inside(m_customTextRect, p))
        return kCustomBox;
    if (!m_strDefaultText.isEmpty() && inside(m_defaultTextRect, p))
        return kDefaultBox;
    if (!m_strDefaultText.isEmpty())
        p.ry() -= m_defaultTextRect.height();
    const int row = p.y() / m_nBoxSize;
    const int column = p.x() / m_nBoxSize;
    // Division truncates towards zero, so x = -3 would count as column 0; the signs have to be
    // tested separately.
    if (p.x() < 0 || p.y() < 0 || column >= m_nNumColumns)
        return kNoCell;
    const int cell = row * m_nNumColumns + column;
    // The last row may be partly filled, and its unused places are no cell.
    return cell < m_nNumColours ? cell : kNoCell;
}

QString CColourPickerPopup::ToolTipAt(QPoint point) const
{
    for (int i = 0; i < m_nNumColours; ++i) {
        if (inside(CellRect(i), point))
            return QString::fromLatin1(kColours[std::size_t(i)].name);
    }
    return {};
}

COLORREF CColourPickerPopup::CellColour(int cell) const
{
    return cell == kDefaultBox ? m_crDefaultColour : kColours[std::size_t(cell)].colour;
}

// The new cell is stored and redrawn before the picker is told. A grid cell or the default box
// also updates m_crColour, which a later confirmation returns. The custom box has no colour yet,
// so the initial one is reported and m_crColour stays as it was until FinishSelection settles it.
void CColourPickerPopup::MoveHighlight(int cell)
{
    if (cell >= m_nNumColours)
        cell = kCustomBox;
    m_nCurrentSel = cell;
    update();
    COLORREF reported = m_crInitialColour;
    if (cell == kDefaultBox || (cell >= 0 && cell < m_nNumColours)) {
        m_crColour = CellColour(cell);
        reported = m_crColour;
    }
    if (m_pParent)
        m_pParent->OnPopupSelChange(reported);
}

// Returns kNoCell for a box whose caption is empty, for a position outside the grid and for the
// unused end of the last row. NextCell relies on this to notice that a step has left the grid.
int CColourPickerPopup::CellIndex(int row, int column) const
{
    if (row == kCustomBox && column == kCustomBox)
        return m_strCustomText.isEmpty() ? kNoCell : kCustomBox;
    if (row == kDefaultBox && column == kDefaultBox)
        return m_strDefaultText.isEmpty() ? kNoCell : kDefaultBox;
    if (row < 0 || column < 0 || row >= m_nNumRows || column >= m_nNumColumns)
        return kNoCell;
    const int cell = row * m_nNumColumns + column;
    return cell < m_nNumColours ? cell : kNoCell;
}

// The keys walk one closed cycle: the grid, the custom box, the default box and the grid again,
// passing over a box without a caption. With both captions, Down from the last row goes to the
// custom box, then the default box, then cell 0.
int CColourPickerPopup::NextCell(int key) const
{
    const bool hasDefault = !m_strDefaultText.isEmpty();
    const bool hasCustom = !m_strCustomText.isEmpty();
    const int last = m_nNumColours - 1;
    const int current = m_nCurrentSel;
    const int row = current < 0 ? current : current / m_nNumColumns;
    const int column = current < 0 ? current : current % m_nNumColumns;
    // Past the grid's end the boxes follow, then the grid starts again.
    const int afterLast = hasCustom ? kCustomBox : hasDefault ? kDefaultBox : 0;
    // The mirror of afterLast: going back from the first row reaches the default box first, as it
    // lies above the grid. With no boxes it wraps to the last colour.
    const int beforeFirst = hasDefault ? kDefaultBox : hasCustom ? kCustomBox : last;
    switch (key) {
    case Qt::Key_Down:
        if (current == kDefaultBox)
            return 0;
        if (current == kCustomBox)
            return hasDefault ? kDefaultBox : 0;
        if (const int cell = CellIndex(row + 1, column); cell >= 0)
            return cell;
        return afterLast;
    case Qt::Key_Up:
        if (current == kDefaultBox)
            return hasCustom ? kCustomBox : last;
        if (current == kCustomBox)
            return last;
        if (row > 0)
            return CellIndex(row - 1, column);
        return beforeFirst;
    case Qt::Key_Right: {
        if (current == kDefaultBox)
            return 0;
        if (current == kCustomBox)
            return hasDefault ? kDefaultBox : 0;
        // At the right end of a row the step goes to the start of the next one: with 8 columns,
        // cell 7 leads to cell 8. From the last colour there is no such cell and afterLast
        // applies.
        const int cell = column < m_nNumColumns - 1 ? CellIndex(row, column + 1) : CellIndex(row + 1, 0);
        return cell >= 0 ? cell : afterLast;
    }
    case Qt::Key_Left:
        if (current == kDefaultBox)
            return hasCustom ? kCustomBox : last;
        if (current == kCustomBox)
            return last;
        if (column > 0)
            return CellIndex(row, column - 1);
        // The row above is always full, since only the last row can be short, so its last column
        // is a valid cell.
        if (row > 0)
            return CellIndex(row - 1, m_nNumColumns - 1);
        return beforeFirst;
    default:
        return kNoCell;
    }
}

void CColourPickerPopup::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Left:
        MoveHighlight(NextCell(event->key()));
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        FinishSelection(true);
        return;
    case Qt::Key_Escape:
        FinishSelection(false);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CColourPickerPopup::mouseMoveEvent(QMouseEvent* event)
{
    const int cell = CellAt(event->position().toPoint());
    // Off the cells the highlight stays where it was, and moving within one cell does not report
    // it again.
    if (cell != kNoCell && cell != m_nCurrentSel)
        MoveHighlight(cell);
}

void CColourPickerPopup::mousePressEvent(QMouseEvent* event)
{
    // The popup keeps the mouse until a button is released.
    event->accept();
}

void CColourPickerPopup::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Only the window is tested, not the cell, so a release on the margin confirms the last
    // highlight. A release outside cancels.
    FinishSelection(rect().contains(event->position().toPoint()));
}

// The single exit for keys, mouse and outside closing. A confirmed custom box asks for a colour
// first, and a dismissed dialog gives the initial colour but still ends as confirmed. A confirmed
// cell returns the colour MoveHighlight stored, or the initial colour if none was stored.
void CColourPickerPopup::FinishSelection(bool confirmed)
{
    if (m_bFinished)
        return;
    // Set before the dialog and before close(), because closing comes back here through
    // closeEvent. Without the flag a confirmed choice would be followed by a cancel that restores
    // the old colour.
    m_bFinished = true;
    if (confirmed && m_nCurrentSel == kCustomBox) {
        const std::optional<COLORREF> chosen = app::ui().chooseColour(m_crInitialColour);
        m_crColour = chosen ? *chosen : m_crInitialColour;
    } else if (!confirmed) {
        m_crColour = m_crInitialColour;
    }
    if (m_pParent) {
        if (confirmed)
            m_pParent->OnPopupSelEndOK(m_crColour);
        else
            m_pParent->OnPopupSelEndCancel(m_crColour);
    }
    close();
}

void CColourPickerPopup::closeEvent(QCloseEvent* event)
{
    // Closed from outside (another window took the focus): a cancel.
    FinishSelection(false);
    event->accept();
}

// Tool tips are answered here because they depend on the cell under the pointer. Over the boxes
// and margins the name is empty, and the old tip is hidden rather than left showing.
bool CColourPickerPopup::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = ToolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

void CColourPickerPopup::PaintBox(gdi::DeviceContext& dc, int cell) const
{
    using namespace gdi;
    const win::Rect box = CellRect(cell);
    win::Rect button = box;
    if (cell == kCustomBox) {
        // The strip above the custom button holds the separator, a dark line with a light one
        // under it, which looks engraved. The caption and edges use the reduced rectangle.
        button.top += 2 * m_nMargin;
        const int lineLeft = box.left + 2 * m_nMargin;
        const int lineRight = box.right - 2 * m_nMargin;
        dc.fillSolidRect({lineLeft, box.top, lineRight, box.top + 1}, sysColor(COLOR_3DSHADOW));
        dc.fillSolidRect({lineLeft, box.top + 1, lineRight, box.top + 2}, sysColor(COLOR_3DHIGHLIGHT));
    }
    dc.fillSolidRect(button, sysColor(COLOR_3DFACE));
    // A box that is both chosen and highlighted is drawn as highlighted: raised edge and plain
    // face. Only the chosen one without the highlight is sunken and lighter.
    const bool chosenOnly = m_nChosenColourSel == cell && m_nCurrentSel != cell;
    dc.fillSolidRect(shrunk(button, 1), sysColor(chosenOnly ? COLOR_3DLIGHT : COLOR_3DFACE));
    win::Rect edge = button;
    if (m_nCurrentSel == cell)
        drawEdge(dc, edge, EDGE_RAISED, BF_RECT);
    else if (m_nChosenColourSel == cell)
        drawEdge(dc, edge, EDGE_SUNKEN, BF_RECT);

    // The swatch fills most of the box and the caption is drawn over it, so the text has to come
    // later.
    if (cell == kDefaultBox) {
        const std::unique_ptr<Brush> brush = Brush::createSolid(m_crDefaultColour);
        Brush* oldBrush = dc.selectBrush(brush.get());
        Pen* oldPen = dc.selectPen(stockPen(BLACK_PEN));
        const win::Rect swatch = shrunk(button, m_nMargin + 1);
        dc.rectangle(swatch.left, swatch.top, swatch.right, swatch.bottom);
        dc.selectPen(oldPen);
        dc.selectBrush(oldBrush);
    }
    Font* oldFont = dc.selectFont(m_font.get());
    const int oldMode = dc.setBkMode(TRANSPARENT);
    win::Rect text = button;
    dc.drawText(QStringView(cell == kDefaultBox ? m_strDefaultText : m_strCustomText), &text, kCaptionFormat);
    dc.setBkMode(oldMode);
    dc.selectFont(oldFont);
}

void CColourPickerPopup::PaintCell(gdi::DeviceContext& dc, int cell) const
{
    using namespace gdi;
    const win::Rect r = CellRect(cell);
    const bool chosenOnly = m_nChosenColourSel == cell && m_nCurrentSel != cell;
    dc.fillSolidRect(r, sysColor(chosenOnly ? COLOR_3DHIGHLIGHT : COLOR_3DFACE));
    win::Rect edge = r;
    if (m_nCurrentSel == cell)
        drawEdge(dc, edge, EDGE_RAISED, BF_RECT);
    else if (m_nChosenColourSel == cell)
        drawEdge(dc, edge, EDGE_SUNKEN, BF_RECT);
    const std::unique_ptr<Brush> brush = Brush::createSolid(kColours[std::size_t(cell)].colour);
    const std::unique_ptr<Pen> pen = Pen::create(PS_SOLID, 1, sysColor(COLOR_3DSHADOW));
    Brush* oldBrush = dc.selectBrush(brush.get());
    Pen* oldPen = dc.selectPen(pen.get());
    const win::Rect swatch = shrunk(r, m_nMargin + 1);
    dc.rectangle(swatch.left, swatch.top, swatch.right, swatch.bottom);
    // The old pen and brush go back before the local ones are destroyed at the end of the method,
    // so the context never holds a deleted object.
    dc.selectPen(oldPen);
    dc.selectBrush(oldBrush);
}

QImage CColourPickerPopup::Render() const
{
    // A zero-sized QImage is null and could not be drawn on, hence at least one pixel.
    QImage image(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    const std::unique_ptr<gdi::DeviceContext> dc = gdi::DeviceContext::createOnImage(image);
    // A new QImage has undefined contents, so the background is filled before the cells, which
    // leave the margins unpainted.
    dc->fillRect({0, 0, width(), height()}, gdi::stockBrush(gdi::LTGRAY_BRUSH));
    if (!m_strDefaultText.isEmpty())
        PaintBox(*dc, kDefaultBox);
    for (int i = 0; i < m_nNumColours; ++i)
        PaintCell(*dc, i);
    if (!m_strCustomText.isEmpty())
        PaintBox(*dc, kCustomBox);
    // The frame comes last so that nothing drawn before can cover it.
    win::Rect client{0, 0, width(), height()};
    gdi::drawEdge(*dc, client, gdi::EDGE_RAISED, gdi::BF_RECT);
    return image;
}

void CColourPickerPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, Render());
}

} // namespace editor
