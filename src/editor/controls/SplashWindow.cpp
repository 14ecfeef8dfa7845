/*
 * Keeps at most one splash window up and takes it down by timer, key or mouse button. A file-level
 * flag decides whether ShowSplash may act, so AllowSplash has to run before it, and a file-level
 * pointer names the splash that is up. Both the timer and the application's event filter end in
 * HideSplash, which clears that pointer first and leaves the deletion of the object to the event
 * loop.
 */
#include "editor/controls/SplashWindow.h"

#include "editor/controls/Artwork.h"
#include "editor/resources/BitmapIds.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimerEvent>
#include <QWindow>

namespace editor {

namespace {

bool g_allowed = false;
// Does not own the window. ShowSplash sets it, and HideSplash, a failed creation or the destructor
// clears it.
CSplashWindow* g_instance = nullptr;

// Presses on a window's frame count too, but a double-click event or a side button does not.
bool isButtonPress(const QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::NonClientAreaMouseButtonPress)
        return false;
    const auto button = static_cast<const QMouseEvent*>(event)->button();
    return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

class SplashFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        return CSplashWindow::FilterAppMessage(receiver, event);
    }
};

} // namespace

void CSplashWindow::AllowSplash(bool allow)
{
    g_allowed = allow;
    // The picture is read while the main frame is built.
    if (allow)
        preparePictures({}, {IDB_SPLASH});
}

bool CSplashWindow::IsAllowed()
{
    return g_allowed;
}

CSplashWindow* CSplashWindow::Instance()
{
    return g_instance;
}

CSplashWindow::CSplashWindow()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("CSplashWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
}

CSplashWindow::~CSplashWindow()
{
    // A splash waiting for its deferred deletion may outlive its turn; the comparison keeps it
    // from clearing the pointer to a newer one.
    if (g_instance == this)
        g_instance = nullptr;
}

void CSplashWindow::ShowSplash(QWidget* parent)
{
    if (!g_allowed || g_instance)
        return;
    auto* splash = new CSplashWindow;
    g_instance = splash;
    if (splash->Create(parent)) {
        // repaint() draws at once, whereas update() would wait for an event loop that may not be
        // running yet.
        if (!splash->m_bPainted)
            splash->repaint();
    } else {
        g_instance = nullptr;
        delete splash;
    }
}

bool CSplashWindow::Create(QWidget* parent)
{
    m_bitmap = loadBitmapResource(IDB_SPLASH);
    if (m_bitmap.isNull())
        return false;
    setGeometry(0, 0, m_bitmap.width(), m_bitmap.height());
    // Asking for the id creates the native window, so windowHandle() exists and can take its
    // transient parent before the window is shown.
    winId();
    if (parent && parent->window()->windowHandle() && windowHandle())
        windowHandle()->setTransientParent(parent->window()->windowHandle());
    OnCreate();
    show();
    return true;
}

void CSplashWindow::OnCreate()
{
    // Centred on the screen: the owner is not yet visible.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    raise();
    m_timer.start(kTimeout, Qt::PreciseTimer, this);
}

void CSplashWindow::paintEvent(QPaintEvent*)
{
    m_bPainted = true;
    QPainter painter(this);
    painter.drawImage(0, 0, m_bitmap);
}

void CSplashWindow::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        OnTimer(kTimer);
    else
        QWidget::timerEvent(event);
}

void CSplashWindow::OnTimer(int)
{
    HideSplash();
}

void CSplashWindow::HideSplash()
{
    // The instance goes at once, so no later event is swallowed; the object
    // itself goes when control is back in the event loop.
    m_timer.stop();
    if (g_instance == this)
        g_instance = nullptr;
    hide();
    // Frees the native window now, while the QWidget itself lives on until deleteLater() takes
    // effect.
    destroy();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != this && top->isVisible())
            top->update();
    // The call can come from this object's own timerEvent, so deleting it here would destroy it
    // under a running handler.
    deleteLater();
}

bool CSplashWindow::FilterAppMessage(QObject*, QEvent* event)
{
    if (!g_instance)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed, so that no accelerator acts on the key; the key press
        // that follows takes the splash down.
        event->accept();
        return true;
    case QEvent::KeyPress:
        g_instance->HideSplash();
        return true;
    default:
        break;
    }
    if (isButtonPress(event)) {
        g_instance->HideSplash();
        return true;
    }
    return false;
}

void CSplashWindow::InstallMessageFilter()
{
    // The application owns the filter; the QPointer turns null when the filter is deleted, so a
    // later call can install a new one.
    static QPointer<SplashFilter> filter;
    if (filter || !qApp)
        return;
    filter = new SplashFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace editor
