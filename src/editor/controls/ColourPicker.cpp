/*
 * Draws a colour swatch button with a drop-down arrow and runs the exchange with its popup. A
 * click creates the popup, which calls back through the OnPopup methods; these update the colour
 * and pass messages to the owner's handler. m_bActive spans the time from the click to either end
 * callback and keeps the arrow drawn as pushed.
 */
#include "editor/controls/ColourPicker.h"

#include "editor/controls/ColourPickerPopup.h"
#include "platform/framework/DataExchange.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FrameControls.h"
#include "platform/gdi/SystemColors.h"

#include <QPainter>

#include <algorithm>
#include <cassert>

namespace editor {

namespace {

// The platform's scroll-thumb sizes are those of its scroll arrows.
int arrowSide()
{
    using namespace gdi;
    // One maximum over both axes keeps the arrow square: edges of 2 and arrows of 16 and 17 give
    // 17.
    return std::max({5 * systemMetric(SM_CXEDGE), systemMetric(SM_CXHSCROLL), 5 * systemMetric(SM_CYEDGE),
                     systemMetric(SM_CYVSCROLL)});
}

} // namespace

CColourPicker::CColourPicker(QWidget* parent)
    : QPushButton(parent),
      m_crBackground(gdi::sysColor(gdi::COLOR_BTNFACE)),
      m_crText(gdi::sysColor(gdi::COLOR_BTNTEXT))
{
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] { OnClicked(); });
    SizeToArrow();
}

CColourPicker::~CColourPicker() = default;

CColourPickerPopup* CColourPicker::Popup() const
{
    return m_popup.data();
}

int CColourPicker::ControlId() const
{
    bool ok = false;
    const int id = objectName().toInt(&ok);
    return ok ? id : 0;
}

// repaint() draws a visible button at once instead of queueing, so the new swatch shows before the
// end callbacks send their messages.
void CColourPicker::SetBkColour(COLORREF colour)
{
    m_crBackground = colour;
    repaint();
}

void CColourPicker::SetTextColour(COLORREF colour)
{
    m_crText = colour;
    repaint();
}

void CColourPicker::PreSubclassWindow()
{
    SizeToArrow();
}

// The height always follows the arrow, while the width is only raised to a minimum. With an edge
// of 2 and a side of 16 the button is 20 high and at least 36 wide. It must run again after the
// geometry changes, since m_arrowRect is computed from the width.
void CColourPicker::SizeToArrow()
{
    const int edgeX = gdi::systemMetric(gdi::SM_CXEDGE);
    const int edgeY = gdi::systemMetric(gdi::SM_CYEDGE);
    const int side = arrowSide();
    const int width = std::max(this->width(), 2 * (edgeX + side));
    const int height = side + 2 * edgeY;
    setGeometry(x(), y(), width, height);
    m_arrowRect = {width - edgeX - side, edgeY, width - edgeX, height - edgeY};
    update();
}

void CColourPicker::Send(unsigned message, COLORREF colour) const
{
    if (m_handler)
        m_handler(message, colour, ControlId());
}

void CColourPicker::OnClicked()
{
    // Set before the popup exists, because the popup shows itself in its constructor. The popup
    // also takes the current colour there as the one to return to on a cancel.
    m_bActive = true;
    m_popup = new CColourPickerPopup(mapToGlobal(QPoint(0, height())), GetColour(), m_crDefault, this,
                                     m_strDefaultText, m_strCustomText);
    Send(WM_COLOUR_DROPDOWN, GetColour());
}

void CColourPicker::OnPopupSelChange(COLORREF colour)
{
    // With the flag at its initial false, moving the highlight is only reported and the swatch
    // keeps its colour.
    if (m_bTrackSelection)
        SetColour(colour);
    Send(WM_COLOUR_SELCHANGE, colour);
}

void CColourPicker::OnPopupSelEndOK(COLORREF colour)
{
    m_bActive = false;
    // The old colour must be read before SetColour overwrites it. Picking red over blue sends
    // close-up, confirmed and change; picking blue again sends only the first two.
    const COLORREF before = GetColour();
    SetColour(colour);
    Send(WM_COLOUR_CLOSEUP, colour);
    Send(WM_COLOUR_SELENDOK, colour);
    if (colour != before)
        Send(WM_COLOUR_SELCHANGE, colour);
}

void CColourPicker::OnPopupSelEndCancel(COLORREF colour)
{
    m_bActive = false;
    SetColour(colour);
    Send(WM_COLOUR_CLOSEUP, colour);
    Send(WM_COLOUR_SELENDCANCEL, colour);
}

void CColourPicker::DrawItem(gdi::DeviceContext& dc) const
{
    using namespace gdi;
    const bool disabled = !isEnabled();
    unsigned arrowState = DFCS_SCROLLDOWN;
    if (isDown() || m_bActive)
        arrowState |= DFCS_PUSHED;
    if (disabled)
        arrowState |= DFCS_INACTIVE;
    drawFrameControl(dc, m_arrowRect, DFC_SCROLL, arrowState);

    win::Rect inside{0, 0, width(), height()};
    drawEdge(dc, inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    // BF_ADJUST has reduced the rectangle to the area within the edge. For width 60, edge 2 and
    // side 16 it runs from 2 to 58, so the swatch ends at 42, where the arrow starts.
    win::Rect swatch = inside;
    swatch.right -= m_arrowRect.width();
    const bool face = disabled || m_crBackground == CLR_DEFAULT;
    dc.fillSolidRect(swatch, face ? sysColor(COLOR_3DFACE) : m_crBackground);

    if (!text().isEmpty()) {
        const std::unique_ptr<Font> font = Font::create("MS Sans Serif", -11);
        Font* oldFont = dc.selectFont(font.get());
        const int oldMode = dc.setBkMode(TRANSPARENT);
        const unsigned format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        win::Rect textRect = swatch;
        if (disabled) {
            // Disabled text is drawn twice, a light copy one pixel down and right and then a dark
            // one over it, for an engraved look.
            win::Rect shifted = textRect.translated(1, 1);
            dc.setTextColor(sysColor(COLOR_3DHIGHLIGHT));
            dc.drawText(QStringView(text()), &shifted, format);
            dc.setTextColor(sysColor(COLOR_3DSHADOW));
        } else {
            dc.setTextColor(m_crText == CLR_DEFAULT ? RGB(0, 0, 0) : m_crText);
        }
        dc.drawText(QStringView(text()), &textRect, format);
        // The context must get its old font back before the local font is destroyed at the end of
        // this block.
        dc.setBkMode(oldMode);
        dc.selectFont(oldFont);
    }

    if (hasFocus())
        dc.drawFocusRect({swatch.left + 1, swatch.top + 1, swatch.right - 1, swatch.bottom - 1});
}

QImage CColourPicker::Render() const
{
    QImage image(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    image.fill(Qt::black);
    const std::unique_ptr<gdi::DeviceContext> dc = gdi::DeviceContext::createOnImage(image);
    DrawItem(*dc);
    return image;
}

void CColourPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, Render());
}

void DDX_ColourPicker(app::DataExchange& dx, int id, COLORREF& colour)
{
    auto* picker = dynamic_cast<CColourPicker*>(dx.control(id));
    assert(picker && "the control is not a colour picker");
    // Loading goes through SetColour, which sends no message, so filling a dialog does not look
    // like a user's choice.
    if (dx.m_bSaveAndValidate)
        colour = picker->GetColour();
    else
        picker->SetColour(colour);
}

} // namespace editor
