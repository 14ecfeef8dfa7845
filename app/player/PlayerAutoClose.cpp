/*
 * Polls with a repeating timer on the application's event loop, closing the active modal window on
 * each tick. The timer belongs to qApp, so the application object must exist before arming, and it
 * keeps firing until that object goes.
 */
#include "PlayerAutoClose.h"

#include "player/RuntimeDlg.h"

#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>

using namespace model;

namespace {

QString describe(QWidget& window)
{
    if (auto* player = dynamic_cast<CRuntimeDlg*>(&window)) {
        const CPage* page = player->m_pageManager.m_pCurrentPage;
        // With no current page the name is reported as empty: page "".
        return QStringLiteral("page \"%1\"").arg(page ? QString::fromStdString(page->m_strName) : QString());
    }
    if (auto* box = qobject_cast<QMessageBox*>(&window))
        return QStringLiteral("message \"%1\"").arg(box->text());
    return QStringLiteral("window \"%1\"").arg(window.windowTitle());
}

// Off screen the window draws itself; on a real display the picture is the
// whole screen, as a person sees it.
void writeScreenshot(QWidget& window, const QString& path)
{
    QPixmap picture;
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        picture = window.grab();
    else if (QScreen* screen = window.screen())
        picture = screen->grabWindow(0);
    picture.save(path, "PNG");
}

void closeShownWindow()
{
    static bool first = true;
    QWidget* window = QApplication::activeModalWidget();
    // A tick that finds no modal window leaves `first` set, so the report waits for the first
    // window that does appear.
    if (window == nullptr)
        return;
    if (first) {
        first = false;
        std::printf("shown: %s\n", describe(*window).toUtf8().constData());
        // Piped output is buffered, so without the flush a waiting reader would not see the line
        // yet.
        std::fflush(stdout);
        const QString screenshot = qEnvironmentVariable("KORVANTIS_PLAYER_SCREENSHOT");
        if (!screenshot.isEmpty())
            writeScreenshot(*window, screenshot);
    }
    window->close();
}

} // namespace

void armPlayerAutoClose()
{
    bool set = false;
    const int ms = qEnvironmentVariableIntValue("KORVANTIS_PLAYER_EXIT_AFTER_MS", &set);
    // An unset or non-numeric value leaves `set` false and arms nothing; 0 is accepted and fires
    // as soon as the event loop is idle.
    if (!set || ms < 0)
        return;
    auto* timer = new QTimer(qApp);
    timer->setInterval(ms);
    QObject::connect(timer, &QTimer::timeout, &closeShownWindow);
    timer->start();
}
