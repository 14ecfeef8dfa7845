/*
 * Builds toolbars that paint their own buttons, separators and gripper through a device context.
 * LoadToolBar cuts a picture strip into buttons and binds them to the frame's command actions.
 * Buttons report mouse movement to the bar, which keeps a single hot index that they read back
 * when painting; a timer clears it once the pointer has left the bar. Colours are cached from the
 * palette in the bar, and its buttons and separators take them from there.
 */
#include "editor/ToolBarEx.h"

#include "editor/MenuResources.h"
#include "editor/controls/Artwork.h"
#include "platform/app/IconCachingStyle.h"
#include "platform/app/MdiFrameWnd.h"
#include "platform/gdi/DeviceContext.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleFactory>
#include <QToolButton>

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
    // Turns null by itself when the application deletes the style, so a later application object
    // gets a new style instead of a dangling pointer.
    static QPointer<QStyle> style;
    if (!style) {
        style = new ToolBarStyle;
        // A widget does not own the style set on it, so the application has to.
        style->setParent(qApp);
    }
    return style;
}

// Paints `draw` through a device context on a picture of the widget's size.
template <typename Draw>
void paintThroughDc(QWidget& widget, Draw draw)
{
    // The pixels start out uninitialised, so `draw` must cover the whole rectangle.
    QImage buffer(widget.size(), QImage::Format_RGB32);
    {
        // The inner scope ends the device context before the picture is copied to the widget.
        auto dc = gdi::DeviceContext::createOnImage(buffer);
        draw(*dc, win::Rect{0, 0, widget.width(), widget.height()});
    }
    QPainter(&widget).drawImage(0, 0, buffer);
}

} // namespace

class CToolBarEx::Button : public QToolButton {
public:
    Button(CToolBarEx& bar, int index, QImage image)
        : QToolButton(&bar), m_bar(bar), m_index(index), m_image(std::move(image))
    {
        setFixedSize(kButtonWidth, kButtonHeight);
        // Without tracking, move events would arrive only while a mouse button is held.
        setMouseTracking(true);
        // Clicking a tool must not take the keyboard focus away from the view.
        setFocusPolicy(Qt::NoFocus);
    }

    int index() const { return m_index; }
    const QImage& image() const { return m_image; }

    // The button draws its own face at its fixed size: the tool button's
    // own hint would measure its text for nothing.
    QSize sizeHint() const override { return {kButtonWidth, kButtonHeight}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    ButtonState state() const
    {
        ButtonState s;
        s.enabled = isEnabled();
        s.checked = isChecked();
        s.pressed = isDown();
        // The bar holds the hot index, not the button, so at most one button of a bar can be hot.
        s.hot = m_bar.hotButton() == m_index;
        return s;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        paintThroughDc(*this, [this](gdi::DeviceContext& dc, const win::Rect& rect) {
            DrawButton(dc, rect, m_image, state(), m_bar.colours());
        });
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        m_bar.OnMouseMove(this);
        QToolButton::mouseMoveEvent(event);
    }
    void enterEvent(QEnterEvent* event) override
    {
        m_bar.OnMouseMove(this);
        QToolButton::enterEvent(event);
    }

private:
    CToolBarEx& m_bar;
    int m_index;
    QImage m_image;
};

class CToolBarEx::Separator : public QWidget {
public:
    explicit Separator(CToolBarEx& bar) : QWidget(&bar), m_bar(bar)
    {
        // Set in both directions, because the bar can be docked either way.
        setMinimumSize(kSeparatorWidth, kSeparatorWidth);
    }

    QSize sizeHint() const override
    {
        // The separator is narrow along the bar and as long as a button across it, so its hint
        // swaps with the orientation.
        return m_bar.orientation() == Qt::Horizontal ? QSize(kSeparatorWidth, kButtonHeight)
                                                      : QSize(kButtonWidth, kSeparatorWidth);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Qt::Orientation orientation = m_bar.orientation();
        paintThroughDc(*this, [&](gdi::DeviceContext& dc, const win::Rect& rect) {
            dc.fillSolidRect(rect, m_bar.colours().face);
            // Capped at kSeparatorWidth along the bar, because DrawSeparatorLine draws nothing in
            // a wider rectangle.
            win::Rect line = rect;
            // The line runs the button's length, not the bar's.
            if (orientation == Qt::Horizontal)
                line.right = line.left + std::min(rect.width(), int(kSeparatorWidth));
            else
                line.bottom = line.top + std::min(rect.height(), int(kSeparatorWidth));
            DrawSeparatorLine(dc, line, orientation, m_bar.colours());
        });
    }

private:
    CToolBarEx& m_bar;
};

CToolBarEx::CToolBarEx(QWidget* parent) : QToolBar(parent)
{
    setStyle(sharedStyle());
    setIconSize(QSize(kImageWidth, kImageHeight));
    // Fills m_colours before the first paint; later changes arrive through changeEvent.
    OnSysColorChange();
    // Separator hints depend on the orientation, so the layout must ask for them again after a
    // turn.
    connect(this, &QToolBar::orientationChanged, this, [this] {
        for (QObject* child : children())
            if (auto* separator = dynamic_cast<Separator*>(child))
                separator->updateGeometry();
    });
}

CToolBarEx::~CToolBarEx() = default;

// Fails only when the strip cannot be loaded, and that is tested before the bar is changed in any
// way. The strip holds the button pictures side by side, in the order of the resource's buttons.
bool CToolBarEx::LoadToolBar(const ToolBarResource& resource, app::MdiFrameWnd& frame)
{
    const QImage strip = loadImageFile(ImageStripPath(resource.id));
    if (strip.isNull())
        return false;
    m_nResourceId = resource.id;
    setObjectName(QString::number(resource.id));
    setWindowTitle(QString::fromLatin1(resource.title));
    const QImage images = strip.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Counts pictures, not entries: id 0 makes a separator and uses no picture. For the ids 10, 0,
    // 20 the last button takes the second picture, starting at x = kImageWidth.
    int imageIndex = 0;
    for (int id : resource.buttons) {
        if (id == 0) {
            addWidget(new Separator(*this));
            continue;
        }
        const QString string = frame.commandString(id);
        // The tip is what follows the newline in the command string. Without a newline indexOf
        // gives -1, so mid(0) takes the whole string.
        const QString tip = string.mid(string.indexOf(QLatin1Char('\n')) + 1);
        QAction* action = frame.createCommandAction(id, tip, this);
        // The index is the button's place in m_buttons, separators not counted; OnTimer uses it to
        // find the button again.
        auto* button = new Button(*this, int(m_buttons.size()),
                                  images.copy(imageIndex * kImageWidth, 0, kImageWidth, kImageHeight));
        ++imageIndex;
        button->setDefaultAction(action);
        // buttonWidget() finds buttons by this name.
        button->setObjectName(QString::number(id));
        addWidget(button);
        m_buttons.push_back(button);
    }
    return true;
}

QString CToolBarEx::ImageStripPath(int resourceId)
{
    return QStringLiteral(":/toolbars/%1.png").arg(resourceId);
}

// Returns the first button with the id, or null; buttonImage and buttonAction rely on this and
// pass on an empty result.
QWidget* CToolBarEx::buttonWidget(int commandId) const
{
    for (Button* button : m_buttons)
        if (button->defaultAction() && button->objectName() == QString::number(commandId))
            return button;
    return nullptr;
}

QImage CToolBarEx::buttonImage(int commandId) const
{
    auto* button = dynamic_cast<Button*>(buttonWidget(commandId));
    return button ? button->image() : QImage();
}

QAction* CToolBarEx::buttonAction(int commandId) const
{
    auto* button = dynamic_cast<QToolButton*>(buttonWidget(commandId));
    return button ? button->defaultAction() : nullptr;
}

// Runs when the pointer enters a button or moves over it. The hot index is cleared and set again
// only for an enabled button, so a disabled one under the pointer leaves none hot. Repaints are
// limited to the buttons whose state changes, not made on each move.
void CToolBarEx::OnMouseMove(QWidget* widget)
{
    const int previous = m_nHotButton;
    m_nHotButton = -1;
    for (Button* button : m_buttons) {
        if (!button->isEnabled())
            continue;
        if (button == widget) {
            m_nHotButton = button->index();
            if (button->index() != previous)
                button->update();
        } else if (button->index() == previous) {
            // update() only schedules the paint, so the old button sees the final m_nHotButton
            // even if the new one comes later in the loop.
            button->update();
        }
    }
    // Restarted on each move, so the check in OnTimer first runs after kHotTrackingMs without
    // movement over a button, and then repeats.
    if (m_nTimer)
        killTimer(m_nTimer);
    m_nTimer = startTimer(kHotTrackingMs);
}

void CToolBarEx::OnTimer()
{
    if (m_nHotButton < 0)
        return;
    // The whole bar counts, so a pointer resting on a separator or the gripper keeps the last
    // button hot.
    if (rect().contains(mapFromGlobal(QCursor::pos())))
        return;
    const int hot = m_nHotButton;
    // Cleared before the repaint, so that the button paints itself without the raised frame.
    m_nHotButton = -1;
    if (hot < int(m_buttons.size()))
        m_buttons[std::size_t(hot)]->update();
    // With no hot button there is nothing to watch; the next mouse move starts a new timer.
    killTimer(m_nTimer);
    m_nTimer = 0;
}

void CToolBarEx::timerEvent(QTimerEvent* event)
{
    // Timers of the base class arrive here too and must be passed on.
    if (event->timerId() == m_nTimer)
        OnTimer();
    else
        QToolBar::timerEvent(event);
}

void CToolBarEx::paintEvent(QPaintEvent*)
{
    // Only a docked bar shows the gripper; a floating one is just filled with the face colour.
    const bool floating = isFloating();
    const Qt::Orientation orientation = this->orientation();
    paintThroughDc(*this, [&](gdi::DeviceContext& dc, const win::Rect& rect) {
        dc.fillSolidRect(rect, m_colours.face);
        if (!floating)
            DrawGripper(dc, rect, orientation, m_colours);
    });
}

void CToolBarEx::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        OnSysColorChange();
    QToolBar::changeEvent(event);
}

// Also called from the constructor, when m_buttons is still empty.
void CToolBarEx::OnSysColorChange()
{
    const QPalette& p = palette();
    m_colours.face = colorRef(p.color(QPalette::Window));
    m_colours.highlight = colorRef(p.color(QPalette::Light));
    m_colours.shadow = colorRef(p.color(QPalette::Dark));
    update();
    for (Button* button : m_buttons)
        button->update();
}

} // namespace editor
