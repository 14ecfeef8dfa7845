/*
 * Implements a small tooltip-like balloon that shows one or two centred lines of text and can roll
 * open downwards. Create has to succeed before Show does anything; Show sizes the window to the
 * text, moves it onto the desktop and either shows it whole or starts a timer that lets it grow
 * step by step. Font and row height are shared by all balloons, so measuring and painting both go
 * through the same shared state.
 */
#include "editor/controls/Bubble.h"

#include "platform/framework/WidgetDc.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/SystemColors.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimerEvent>
#include <QWindow>

#include <cmath>
#include <memory>
#include <optional>

namespace editor {

namespace {

// What all balloons share for the life of the process.
struct BubbleShared {
    bool classRegistered = false;
    std::unique_ptr<gdi::Font> font;
    // Measured when first asked for: loading the face waits for a balloon.
    std::optional<int> rowHeight;
};

BubbleShared& shared()
{
    static BubbleShared instance;
    return instance;
}

// The balloon's drawing surface, with the shared font when there is one.
struct MeasuringDc {
    MeasuringDc() : image(1, 1, QImage::Format_RGB32), dc(gdi::DeviceContext::createOnImage(image))
    {
        if (shared().font)
            dc->selectFont(shared().font.get());
    }
    // Declared before the context, which is created on this image: members are built in this order
    // and destroyed in reverse, so the image outlasts the context.
    QImage image;
    std::unique_ptr<gdi::DeviceContext> dc;
};

struct TextLines {
    int count = 1;
    QString first;
    QString second;
    // The line with more characters; the second when both are as long.
    const QString& longer() const { return count == 1 || first.size() > second.size() ? first : second; }
};

// Splits at the first newline only, so a later one stays inside the second line. Text without a
// newline gives count 1 and an empty second line.
TextLines splitLines(const QString& text)
{
    TextLines lines;
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    if (newline < 0) {
        lines.first = text;
        return lines;
    }
    lines.count = 2;
    lines.first = text.left(newline);
    lines.second = text.mid(newline + 1);
    return lines;
}

// The desktop in the platform's form: right and bottom exclusive.
QRect desktopRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

CBubble::CBubble()
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setObjectName(QStringLiteral("CBubble"));
}

CBubble::~CBubble() = default;

// Can be called again after DestroyWindow. Without the tooltip background brush it returns false,
// and the next call tries again, since the flag is set only on success.
bool CBubble::Create(QWidget* parent)
{
    BubbleShared& s = shared();
    if (!s.classRegistered)
        s.classRegistered = gdi::sysColorBrush(gdi::COLOR_INFOBK) != nullptr;
    if (!s.classRegistered)
        return false;

    setGeometry(0, 0, 0, 0);
    // Asking for the id makes Qt create the native window now; before that windowHandle() would be
    // null and no transient parent could be set.
    winId();
    m_owner = parent ? parent->window() : nullptr;
    if (m_owner && m_owner->windowHandle() && windowHandle())
        windowHandle()->setTransientParent(m_owner->windowHandle());
    m_bCreated = true;

    if (!s.font)
        CreateSharedFont(m_nFontSize);
    return m_bCreated;
}

void CBubble::CreateSharedFont(int points)
{
    BubbleShared& s = shared();
    auto screen = gdi::DeviceContext::createScreen();
    const int dpi = screen->deviceCaps(gdi::LOGPIXELSY);
    LOGFONT lf;
    // A negative height asks for the character height instead of the cell height: 9 points at 96
    // dpi give 9 * 96 / 72 = 12, so -12.
    lf.lfHeight = -int(std::lround(double(points) * dpi / 72.0));
    lf.lfCharSet = gdi::DEFAULT_CHARSET;
    lf.lfQuality = gdi::DEFAULT_QUALITY;
    lf.lfClipPrecision = 0x12;
    lf.lfPitchAndFamily = gdi::FF_SWISS | gdi::DEFAULT_PITCH;
    s.font = gdi::Font::create(lf);
    // The cached row height was measured with the previous font, so GetRowHeight has to measure
    // again.
    s.rowHeight.reset();
}

// Clearing m_bCreated makes later Show calls return at once until Create runs again. The shared
// font stays for the other balloons.
bool CBubble::DestroyWindow()
{
    m_bCreated = false;
    m_bShown = false;
    m_rollTimer.stop();
    hide();
    destroy();
    return true;
}

int CBubble::GetRowHeight() const
{
    BubbleShared& s = shared();
    if (!s.font)
        return 0;
    if (!s.rowHeight) {
        MeasuringDc measure;
        const gdi::TextMetrics tm = measure.dc->textMetrics();
        // With a text height of 13, a border of 1 and no external leading, a row is 13 + 6 + 0 =
        // 19 pixels high.
        s.rowHeight = tm.height + 6 * gdi::systemMetric(gdi::SM_CYBORDER) + tm.externalLeading;
    }
    return *s.rowHeight;
}

void CBubble::Hide()
{
    if (!m_bShown)
        return;
    m_bShown = false;
    if (m_bCreated)
        hide();
    // Stops a roll still in progress, which would otherwise go on resizing the hidden window.
    m_rollTimer.stop();
}

// Only stores the size. Create reads it when no shared font exists yet; an existing font is left
// as it is.
void CBubble::SetFontSize(int points)
{
    m_nFontSize = points;
}

void CBubble::Show(int x, int y, const QString& text)
{
    if (!m_bCreated)
        return;
    // Read before Hide, which would make it false; a balloon that was already on screen is shown
    // whole instead of rolling open again.
    const bool wasVisible = isVisible();
    Hide();
    update();

    // Resizes the window to the new text, so it has to come before width and height are read for
    // the placement.
    SetWindowText(text);

    const int w = width();
    const int h = height();
    const QRect desktop = desktopRect();
    // Computed from the width because QRect::right() is one less than the exclusive edge: 1919 for
    // a desktop 1920 wide at 0.
    const int desktopRight = desktop.x() + desktop.width();
    const int desktopBottom = desktop.y() + desktop.height();
    if (y < 0)
        y = 0;
    // With the desktop ending at 1080 and a balloon 40 high, a y of 1060 becomes 1039.
    if (y + h > desktopBottom)
        y = desktopBottom - h - 1;
    if (x < 0)
        x = -x - w / 2;
    if (x > desktopRight)
        x = desktopRight - w - 1;

    // Keeps the full size for OnTimer, since the window itself is only one pixel high when a roll
    // starts.
    m_nWidth = w;
    m_nHeight = h;
    m_nRolledHeight = 1;

    if (wasVisible || !m_bRollOpen) {
        move(x, y);
        raise();
        show();
    } else {
        setGeometry(x, y, w, 1);
        raise();
        show();
        m_rollTimer.start(kRollInterval, Qt::PreciseTimer, this);
    }
    m_bShown = true;
}

void CBubble::OnTimer(int nIDEvent)
{
    if (nIDEvent != kRollTimer)
        return;
    m_nRolledHeight += kRollStep;
    // The last step is cut to the full height, so the balloon never overshoots, and the timer ends
    // there.
    if (m_nRolledHeight >= m_nHeight) {
        m_rollTimer.stop();
        m_nRolledHeight = m_nHeight;
    }
    resize(m_nWidth, m_nRolledHeight);
    raise();
}

void CBubble::timerEvent(QTimerEvent* event)
{
    // Qt assigns its own timer ids, so the roll timer's id is translated to the constant OnTimer
    // checks for.
    if (event->timerId() == m_rollTimer.timerId())
        OnTimer(kRollTimer);
    else
        QWidget::timerEvent(event);
}

void CBubble::SetWindowText(const QString& text)
{
    OnSetText(text);
    m_text = text;
}

void CBubble::OnSetText(const QString& text)
{
    const TextLines lines = splitLines(text);
    MeasuringDc measure;
    const win::Size extent = measure.dc->textExtent(QStringView(lines.longer()));
    const int w = extent.cx + 6 * gdi::systemMetric(gdi::SM_CXBORDER);
    // Two lines of height 13 give 2 * 13 + 4 = 30; the painted border takes 2 of these, leaving 28
    // for the 26 of text.
    const int h = extent.cy * lines.count + 4;
    resize(w, h);
    update();
}

void CBubble::paintEvent(QPaintEvent*)
{
    WidgetDc painter(*this);
    gdi::DeviceContext& dc = painter.dc();
    const win::Rect window{0, 0, width(), height()};
    dc.fillSolidRect(window, gdi::sysColor(gdi::COLOR_WINDOWFRAME));
    // The border is one pixel; the client area lies inside it.
    const int border = 1;
    const int cw = std::max(0, width() - 2 * border);
    // While rolling open the window can be 1 pixel high, which would give -1 here.
    const int ch = std::max(0, height() - 2 * border);
    dc.fillRect({border, border, border + cw, border + ch}, gdi::sysColorBrush(gdi::COLOR_INFOBK));
    // The clip is set before the origin moves, because it is given in window coordinates;
    // afterwards (0, 0) is the corner inside the border.
    dc.intersectClipRect(border, border, border + cw, border + ch);
    dc.setViewportOrg(border, border);

    if (shared().font)
        dc.selectFont(shared().font.get());
    dc.setTextAlign(gdi::TA_CENTER | gdi::TA_TOP);
    dc.setBkMode(gdi::TRANSPARENT);
    dc.setTextColor(gdi::sysColor(gdi::COLOR_INFOTEXT));
    const TextLines lines = splitLines(m_text);
    if (lines.count == 1) {
        const int lineHeight = dc.textExtent(QStringView(lines.first)).cy;
        // Centred alignment makes x the middle of the text. A client height of 15 and a line of 13
        // put the top at 1.
        dc.textOut(cw / 2, (ch - lineHeight) / 2, QStringView(lines.first));
    } else {
        const int lineHeight = dc.textExtent(QStringView(lines.longer())).cy;
        dc.textOut(cw / 2, 0, QStringView(lines.first));
        dc.textOut(cw / 2, lineHeight, QStringView(lines.second));
    }
}

} // namespace editor
