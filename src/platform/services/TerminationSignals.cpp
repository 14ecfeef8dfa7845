/*
 * Moves a termination signal out of the handler, where hardly any call is allowed, into the event
 * loop. The handler writes a byte to a pipe, a socket notifier sees it, and closeWindows() does
 * the work as ordinary code.
 */
#include "platform/services/TerminationSignals.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace app {
namespace {

int g_pipe[2] = {-1, -1};

extern "C" void noteTermination(int)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

bool windowStillOpen()
{
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        if (widget->isVisible() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop)
            return true;
    }
    return false;
}

void closeWindows()
{
    char bytes[16];
    // Emptying the pipe stops the notifier from firing again for the same bytes. The read end does
    // not block, so the loop ends once nothing is left.
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {}
    QApplication::closeAllWindows();
    if (windowStillOpen())
        return;
    // quit() only ends the loops that run: a signal taken while a start-up
    // dialog ran its own loop must still end the main loop once it starts.
    auto* quitting = new QTimer(qApp);
    QObject::connect(quitting, &QTimer::timeout, qApp, &QCoreApplication::quit);
    // The timer repeats, so quit() is called again in the next loop if an inner one took the
    // first.
    quitting->start(0);
}

} // namespace

void closeWindowsOnTermination()
{
    // A second call finds the pipe made and changes nothing.
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, &closeWindows);
    struct sigaction action {};
    action.sa_handler = &noteTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : {SIGTERM, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

} // namespace app
