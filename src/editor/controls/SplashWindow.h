#pragma once
// The splash screen: a topmost borderless picture (bitmap 108) shown while
// the main frame is created, gone after 750 ms or at the first key or
// mouse-button press anywhere in the program, which it swallows.
//
// The application calls AllowSplash with its command line's verdict (a
// splash that may show has its picture drawn on a worker meanwhile), the
// main frame calls ShowSplash(this) at the end of its creation, and every
// event passes FilterAppMessage first: InstallMessageFilter puts that
// filter on the application once.

#include <QBasicTimer>
#include <QImage>
#include <QWidget>

namespace editor {

class CSplashWindow : public QWidget {
public:
    static constexpr int kTimer = 1;
    static constexpr int kTimeout = 750;

    static void AllowSplash(bool allow);
    static bool IsAllowed();
    // Shows the splash owned by `parent`'s window, unless splashes are not
    // allowed or one is up.
    static void ShowSplash(QWidget* parent);
    // True when the event is a key or mouse-button press that took the
    // splash down; the caller then drops the event.
    static bool FilterAppMessage(QObject* receiver, QEvent* event);
    // Installs FilterAppMessage as an event filter of the application.
    static void InstallMessageFilter();

    // The splash that is up, or null.
    static CSplashWindow* Instance();

    // The handler of the window's timers: any of them takes the splash down.
    void OnTimer(int nIDEvent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    CSplashWindow();
    ~CSplashWindow() override;

    bool Create(QWidget* parent);
    void OnCreate();
    void HideSplash();

    QImage m_bitmap;
    QBasicTimer m_timer;
    // Set by the first paint: showing a splash screen may already paint it.
    bool m_bPainted = false;
};

} // namespace editor
