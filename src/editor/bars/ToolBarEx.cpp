/*
 * Draws and runs a toolbar whose buttons all live in one child widget, the strip, while the bar
 * itself paints only its background and gripper. LoadToolBar cuts the button images from one
 * picture, creates the command actions and lays the strip out. The strip turns mouse input into
 * action triggers and tells the bar which button is hot; a timer in the bar clears that once the
 * mouse has left. When the bar floats, its frameless window is given a title bar, in a deferred
 * step after the framework has finished with the window.
 */
#include "editor/bars/ToolBarEx.h"

#include "editor/bars/CustomDrawNotifier.h"
#include "editor/controls/Artwork.h"
#include "editor/resources/MenuResources.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/framework/IconCachingStyle.h"
#include "platform/framework/MdiFrameWnd.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiConstants.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStatusTipEvent>
#include <QStyleFactory>
#include <QTimer>
#include <QToolTip>

#include <cstring>
#include <utility>

namespace editor {
namespace {

COLORREF colorRef(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

// The bar's geometry: room for the gripper at its leading edge and buttons
// side by side without gaps.
class ToolBarStyle : public app::IconCachingStyle {
public:
    ToolBarStyle() : IconCachingStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_ToolBarHandleExtent: return CToolBarEx::kGripperExtent;
        case PM_ToolBarItemSpacing: return 0;
        case PM_ToolBarItemMargin: return 1;
        case PM_ToolBarFrameWidth: return 1;
        case PM_ToolBarSeparatorExtent: return CToolBarEx::kSeparatorWidth;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

// One style for every bar, owned by the application.
QStyle* sharedStyle()
{
    // The pointer turns null when the application object deletes the style, so a later application
    // object gets a new one instead of a dangling pointer.
    static QPointer<QStyle> style;
    if (!style) {
        style = new ToolBarStyle;
        // QWidget::setStyle takes no ownership, so the style needs this parent to be freed.
        style->setParent(qApp);
    }
    return style;
}

// Paints `draw` through a device context on a picture of the widget's size.
template <typename Draw>
void paintThroughDc(QWidget& widget, Draw draw)
{
    // The picture starts with undefined pixels, so `draw` has to fill the whole rectangle.
    QImage buffer(widget.size(), QImage::Format_RGB32);
    {
        // The inner block ends the device context before the picture is drawn on the widget.
        auto dc = gdi::DeviceContext::createOnImage(buffer);
        draw(*dc, win::Rect{0, 0, widget.width(), widget.height()});
    }
    QPainter(&widget).drawImage(0, 0, buffer);
}

} // namespace

// The row of buttons and separators. Buttons are numbered without the separators: for a button, a
// separator and a button, m_buttons holds {0, 2}, and button 1 is item 2. Button numbers in this
// class and in the bar count this way, with -1 for no button.
class CToolBarEx::Strip : public QWidget {
public:
    explicit Strip(CToolBarEx& bar) : QWidget(&bar), m_bar(bar)
    {
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
    }

    void addButton(int commandId, QAction* action, QImage image)
    {
        const int button = int(m_buttons.size());
        m_buttons.push_back(int(m_items.size()));
        m_items.push_back({commandId, action, std::move(image), {}});
        // A change of the action's enabled or checked state repaints just its own button.
        connect(action, &QAction::changed, this, [this, button] { updateButton(button); });
    }
    void addSeparator() { m_items.push_back({}); }

    // Side by side along the bar, each item as thick as a button.
    void layoutItems()
    {
        const bool horizontal = m_bar.orientation() == Qt::Horizontal;
        const QSize button = m_bar.buttonSize();
        int along = 0;
        for (Item& item : m_items) {
            // With buttons 24 wide and a separator of 8, the items of button, separator, button
            // start at 0, 24 and 32, and the strip becomes 56 long.
            const int length = item.action ? (horizontal ? button.width() : button.height()) : kSeparatorWidth;
            item.rect = horizontal ? QRect(along, 0, length, button.height()) : QRect(0, along, button.width(), length);
            along += length;
        }
        m_size = horizontal ? QSize(along, button.height()) : QSize(button.width(), along);
        // The size hint has changed, and the toolbar's layout must ask for it again.
        updateGeometry();
        update();
    }

    int buttonCount() const { return int(m_buttons.size()); }
    int findButton(int commandId) const
    {
        // Only buttons are searched, so the id 0 of a separator is never found.
        for (int button = 0; button < buttonCount(); ++button)
            if (item(button).commandId == commandId)
                return button;
        return -1;
    }
    QAction* action(int button) const { return item(button).action; }
    const QImage& image(int button) const { return item(button).image; }
    QRect buttonRect(int button) const { return item(button).rect; }
    void updateButton(int button)
    {
        // Callers pass -1 for no button, which repaints nothing.
        if (button >= 0 && button < buttonCount())
            update(buttonRect(button));
    }

    QSize sizeHint() const override { return m_size; }
    // A bar narrower than its buttons shows as many as fit.
    QSize minimumSizeHint() const override { return m_bar.buttonSize(); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QRect update = event->rect();
        if (update.isEmpty())
            return;
        m_bar.updateImageOffset();
        const Qt::Orientation orientation = m_bar.orientation();
        const Colours& colours = m_bar.colours();
        paintThroughDc(*this, [&](gdi::DeviceContext& dc, const win::Rect& whole) {
            // The whole strip is filled even for a partial update, since the picture is new each
            // time; Qt clips the final drawing to the area being updated.
            dc.fillSolidRect(whole, colours.face);
            gdi::Font* oldFont = dc.selectFont(m_bar.m_labelFont.get());
            CCustomDrawNotifier notifier(m_bar, app::AFX_IDW_TOOLBAR, m_bar.m_pParent, &dc);
            notifier.PrePaint();
            int button = 0;
            for (const Item& item : m_items) {
                if (!item.action) {
                    DrawSeparatorLine(dc, winRect(item.rect), orientation, colours);
                    continue;
                }
                // Counted before the visibility test, so that a hidden or untouched button still
                // uses up its number and the later ones keep theirs.
                const int index = button++;
                if (!item.action->isVisible() || !item.rect.intersects(update))
                    continue;
                const ButtonState look = state(index);
                // Each image is centred across its button, while its height comes from the bar,
                // which moves it up when there are labels.
                const QPoint offset((item.rect.width() - m_bar.imageSize().width()) / 2, m_bar.imageOffset().y());
                // Set again for each button, because the parent can change the colours of the
                // device context while it handles a notification.
                dc.setTextColor(RGB(0, 0, 0));
                dc.setBkColor(colours.face);
                std::uint32_t itemState = look.enabled ? 0 : app::CDIS_DISABLED;
                if (look.checked || look.pressed)
                    itemState |= app::CDIS_CHECKED;
                // A button the parent draws itself gets neither the default painting nor a
                // post-paint notification.
                if (!notifier.ItemPrePaint(winRect(item.rect), item.commandId, itemState))
                    continue;
                DrawButton(dc, winRect(item.rect), item.image, look, colours, offset, m_bar.GetButtonText(index));
                notifier.ItemPostPaint();
            }
            // The label font belongs to the bar, so the old font is selected back before the
            // device context goes.
            dc.selectFont(oldFont);
            notifier.PostPaint();
        });
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint pos = event->position().toPoint();
        // While the mouse button is held, Qt keeps sending moves here even from outside the strip,
        // so the button comes up when the mouse leaves it and goes down again on return.
        if (m_pressed >= 0) {
            const bool inside = buttonRect(m_pressed).contains(pos);
            if (inside != m_pressedInside) {
                m_pressedInside = inside;
                updateButton(m_pressed);
            }
        }
        const int button = buttonAt(pos);
        showStatusTip(button);
        // A disabled button shows its status text but never becomes hot.
        m_bar.OnMouseMove(button >= 0 && action(button)->isEnabled() ? button : -1);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const int button = buttonAt(event->position().toPoint());
        if (event->button() != Qt::LeftButton || button < 0 || !action(button)->isEnabled()) {
            // An ignored press travels on to the toolbar, which can then use it, for instance to
            // start a drag.
            event->ignore();
            return;
        }
        m_pressed = button;
        m_pressedInside = true;
        updateButton(button);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || m_pressed < 0) {
            event->ignore();
            return;
        }
        // The pressed state is cleared before the action runs, as a command may open a dialog
        // whose event loop repaints the strip. Nothing here uses the strip after the trigger, so a
        // command may also delete the bar.
        const int button = std::exchange(m_pressed, -1);
        updateButton(button);
        // A press dragged off the button is no click.
        if (buttonRect(button).contains(event->position().toPoint()) && action(button)->isEnabled())
            action(button)->trigger();
    }
    void leaveEvent(QEvent* event) override
    {
        // Only the status text is cleared here; the hot button is left to the bar's timer.
        showStatusTip(-1);
        QWidget::leaveEvent(event);
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            // Over a separator or an empty stretch no button is found, and a tip still showing is
            // hidden.
            const int button = buttonAt(help->pos());
            if (button >= 0 && !action(button)->toolTip().isEmpty())
                QToolTip::showText(help->globalPos(), action(button)->toolTip(), this, buttonRect(button));
            else
                QToolTip::hideText();
            return true;
        }
        return QWidget::event(event);
    }

private:
    struct Item {
        int commandId = 0;
        QAction* action = nullptr; // null for a separator
        QImage image;
        QRect rect;
    };

    // There is no range check, so callers pass only numbers from 0 to buttonCount() - 1.
    const Item& item(int button) const { return m_items[std::size_t(m_buttons[std::size_t(button)])]; }
    // QRect's right and bottom are the last pixels inside, while win::Rect's lie one past them: a
    // button at 24 with width 24 has right() 47 and becomes 24 to 48.
    static win::Rect winRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

    int buttonAt(QPoint pos) const
    {
        for (int button = 0; button < buttonCount(); ++button)
            if (buttonRect(button).contains(pos))
                return button;
        return -1;
    }
    ButtonState state(int button) const
    {
        const QAction* a = action(button);
        ButtonState s;
        s.enabled = a->isEnabled();
        s.checked = a->isChecked();
        s.pressed = m_pressed == button && m_pressedInside;
        s.hot = m_bar.hotButton() == button;
        return s;
    }
    // The status bar tells what the button under the mouse does, as a menu
    // item's does.
    void showStatusTip(int button)
    {
        // Mouse moves within one button send no further events.
        if (button == m_tipButton)
            return;
        m_tipButton = button;
        // An empty text takes the previous message away. Qt offers the event to the parents in
        // turn until one accepts it.
        QStatusTipEvent tip(button >= 0 ? action(button)->statusTip() : QString());
        QCoreApplication::sendEvent(this, &tip);
    }

    CToolBarEx& m_bar;
    std::vector<Item> m_items;
    std::vector<int> m_buttons; // the buttons' places among the items
    QSize m_size;
    int m_pressed = -1;
    bool m_pressedInside = false;
    int m_tipButton = -1;
};

namespace {

// The label font: the stock GUI font's, or the system font's with the face
// "MS Sans Serif" and normal weight where there is no GUI font; 6 high.
std::unique_ptr<gdi::Font> makeLabelFont()
{
    LOGFONT logFont;
    if (const gdi::Font* gui = gdi::stockFont(gdi::DEFAULT_GUI_FONT)) {
        logFont = gui->logFont();
    } else {
        if (const gdi::Font* system = gdi::stockFont(gdi::SYSTEM_FONT))
            logFont = system->logFont();
        std::strncpy(logFont.lfFaceName, "MS Sans Serif", sizeof logFont.lfFaceName - 1);
        logFont.lfWeight = gdi::FW_NORMAL;
    }
    // A positive height measures the whole character cell, and width 0 lets the font choose its
    // natural width.
    logFont.lfHeight = 6;
    logFont.lfWidth = 0;
    return gdi::Font::create(logFont);
}

} // namespace

CToolBarEx::CToolBarEx(QWidget* parent)
    : QToolBar(parent), m_pParent(parent), m_labelFont(makeLabelFont()), m_strip(new Strip(*this))
{
    updateImageOffset();
    // setStyle sends a style change at once, and changeEvent then uses the strip, so the strip has
    // to exist by now.
    setStyle(sharedStyle());
    setIconSize(QSize(kImageWidth, kImageHeight));
    OnSysColorChange();
    connect(this, &QToolBar::orientationChanged, m_strip, [this] { m_strip->layoutItems(); });
    connect(this, &QToolBar::topLevelChanged, this, [this] { requestFloatingCaption(); });
}

CToolBarEx::~CToolBarEx() = default;

bool CToolBarEx::LoadToolBar(const ToolBarResource& resource, app::MdiFrameWnd& frame)
{
    // The picture is loaded before anything is changed, so a failure leaves the bar as it was.
    const QImage strip = loadImageFile(ImageStripPath(resource.id));
    if (strip.isNull())
        return false;
    m_nResourceId = resource.id;
    setObjectName(QString::number(resource.id));
    setWindowTitle(QString::fromLatin1(resource.title));
    const QImage images = strip.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int imageIndex = 0;
    for (int id : resource.buttons) {
        // Id 0 stands for a separator and uses no image: with the ids A, 0, B, button B takes the
        // second image, at x = kImageWidth.
        if (id == 0) {
            m_strip->addSeparator();
            continue;
        }
        const QString string = frame.commandString(id);
        // The tip is what follows the newline: "Copies the selection\nCopy" gives "Copy". Without
        // a newline indexOf returns -1, the start becomes 0 and the whole string is the tip.
        const QString tip = string.mid(string.indexOf(QLatin1Char('\n')) + 1);
        QAction* action = frame.createCommandAction(id, tip, this);
        m_strip->addButton(id, action, images.copy(imageIndex * kImageWidth, 0, kImageWidth, kImageHeight));
        ++imageIndex;
    }
    // Laid out before it is added, so that the toolbar finds a finished size hint.
    m_strip->layoutItems();
    addWidget(m_strip);
    return true;
}

QString CToolBarEx::ImageStripPath(int resourceId)
{
    return QStringLiteral(":/toolbars/%1.png").arg(resourceId);
}

void CToolBarEx::SetSizes(QSize button, QSize image)
{
    OnSetButtonSize(button);
    OnSetBitmapSize(image);
}

void CToolBarEx::OnSetButtonSize(QSize size)
{
    // A size with a zero or negative side is refused, and the present one stays.
    if (size.isEmpty())
        return;
    m_sizeButton = size;
    updateImageOffset();
    m_strip->layoutItems();
}

void CToolBarEx::OnSetBitmapSize(QSize size)
{
    if (size.isEmpty())
        return;
    m_sizeImage = size;
    updateImageOffset();
    // The image size does not affect the buttons' rectangles, so a repaint is enough.
    m_strip->update();
}

void CToolBarEx::updateImageOffset()
{
    const int x = (m_sizeButton.width() - m_sizeImage.width()) / 2;
    // For a 40 by 38 button and a 16 by 16 image, x is 12 and y is 11; with labels y is 3, which
    // leaves the room below for the text.
    m_sizeOffset = hasTextLabels() ? QPoint(x, 3) : QPoint(x, (m_sizeButton.height() - m_sizeImage.height()) / 2);
}

void CToolBarEx::SetButtonText(int index, const QString& text)
{
    if (index < 0 || index >= m_strip->buttonCount())
        return;
    // An empty text removes the entry instead of storing it, so the map holds only real labels.
    if (text.isEmpty())
        m_buttonText.erase(index);
    else
        m_buttonText[index] = text;
    // The first label added or the last one removed shifts the images of all buttons, so the whole
    // strip is repainted.
    updateImageOffset();
    m_strip->update();
}

QString CToolBarEx::GetButtonText(int index) const
{
    const auto it = m_buttonText.find(index);
    return it == m_buttonText.end() ? QString() : it->second;
}

QWidget* CToolBarEx::buttonStrip() const
{
    return m_strip;
}

QRect CToolBarEx::buttonRect(int commandId) const
{
    // The rectangle is in the strip's coordinates, not the bar's; an unknown id gives an empty
    // one.
    const int button = m_strip->findButton(commandId);
    return button >= 0 ? m_strip->buttonRect(button) : QRect();
}

QImage CToolBarEx::buttonImage(int commandId) const
{
    const int button = m_strip->findButton(commandId);
    return button >= 0 ? m_strip->image(button) : QImage();
}

QAction* CToolBarEx::buttonAction(int commandId) const
{
    const int button = m_strip->findButton(commandId);
    return button >= 0 ? m_strip->action(button) : nullptr;
}

void CToolBarEx::OnMouseMove(int button)
{
    const int previous = std::exchange(m_nHotButton, button);
    if (previous != button) {
        m_strip->updateButton(previous);
        m_strip->updateButton(button);
    }
    if (m_nTimer)
        killTimer(m_nTimer);
    // Each move restarts the timer, so the first check comes kHotTrackingMs after the last move.
    m_nTimer = startTimer(kHotTrackingMs);
}

void CToolBarEx::OnTimer()
{
    if (m_nHotButton < 0)
        return;
    // Over the gripper or a gap the mouse is still on the bar; the button stays hot and the
    // repeating timer looks again later.
    if (rect().contains(mapFromGlobal(QCursor::pos())))
        return;
    m_strip->updateButton(std::exchange(m_nHotButton, -1));
    killTimer(m_nTimer);
    m_nTimer = 0;
}

void CToolBarEx::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_nTimer)
        OnTimer();
    else
        QToolBar::timerEvent(event);
}

void CToolBarEx::paintEvent(QPaintEvent*)
{
    // A floating bar is moved by its window's title bar and gets no gripper.
    const bool floating = isFloating();
    const Qt::Orientation orientation = this->orientation();
    paintThroughDc(*this, [&](gdi::DeviceContext& dc, const win::Rect& rect) {
        dc.fillSolidRect(rect, m_colours.face);
        if (!floating)
            DrawGripper(dc, rect, orientation, m_colours);
    });
}

namespace {

// How the framework makes a floating toolbar: frameless, and while it is
// dragged also past the window manager.
constexpr Qt::WindowFlags kFramelessFloating = Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint;
// CustomizeWindowHint switches off the default decorations, so only the title and the close button
// named here are requested.
constexpr Qt::WindowFlags kCaptionedFloating = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowCloseButtonHint;

// Room for the title in the window system's title bar, which a bar of a few
// buttons would cut short: the text in a bold face, and the icon and the
// buttons of the title bar, each about as wide as the bar is high.
int captionWidth(const QWidget& bar)
{
    QFont bold = bar.font();
    bold.setBold(true);
    const int text = QFontMetrics(bold).horizontalAdvance(bar.windowTitle());
    // A title 40 wide and a title bar 20 high give 40 + 80 + 16 = 136.
    return text + 4 * bar.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &bar) + 16;
}

} // namespace

bool CToolBarEx::hasFloatingCaption() const
{
    return isWindow() && !(windowFlags() & kFramelessFloating) && (windowFlags() & Qt::WindowTitleHint);
}

bool CToolBarEx::event(QEvent* event)
{
    // The base class goes first, as it is the one that resets the window flags at the end of a
    // drag.
    const bool handled = QToolBar::event(event);
    // The framework gives a floating bar its frameless flags again at the
    // end of every drag and shows the window it made anew.
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::MouseButtonRelease:
    case QEvent::ParentChange: requestFloatingCaption(); break;
    default: break;
    }
    return handled;
}

void CToolBarEx::requestFloatingCaption()
{
    // One drag can raise several of these events; they are gathered into a single pass.
    if (m_bCaptionPending)
        return;
    m_bCaptionPending = true;
    // After the framework is done with the window it made.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the call, because changing the flags and showing the window raise the
        // same events again. The pass they request finds the caption in place and stops.
        m_bCaptionPending = false;
        showFloatingCaption();
    });
}

void CToolBarEx::showFloatingCaption()
{
    if (!isWindow()) {
        // A docked bar must lose the minimum that made room for its title, or it would stay that
        // wide in its dock.
        setMinimumWidth(0);
        return;
    }
    // On its way (the drag's window goes past the window manager).
    if ((windowFlags() & Qt::X11BypassWindowManagerHint) || hasFloatingCaption())
        return;
    // setWindowFlags hides the widget and may move it, so visibility and position are noted first
    // and restored afterwards.
    const bool shown = !isHidden();
    const QRect placed = geometry();
    setWindowFlags(kCaptionedFloating);
    setMinimumWidth(captionWidth(*this));
    // The top left corner stays and the bar only grows: 60 wide with a minimum of 136 becomes 136.
    setGeometry(QRect(placed.topLeft(), placed.size().expandedTo(minimumSize())));
    if (shown)
        show();
}

void CToolBarEx::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        OnSysColorChange();
    QToolBar::changeEvent(event);
}

void CToolBarEx::OnSysColorChange()
{
    // The colours are copies of the palette's, so they must be read again whenever the palette or
    // the style changes.
    const QPalette& p = palette();
    m_colours.face = colorRef(p.color(QPalette::Window));
    m_colours.highlight = colorRef(p.color(QPalette::Light));
    m_colours.shadow = colorRef(p.color(QPalette::Dark));
    update();
    m_strip->update();
}

} // namespace editor
