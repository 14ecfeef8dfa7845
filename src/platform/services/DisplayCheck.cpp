/*
 * Tells the user in one line why no window can be shown, in two stages. checkDisplay() looks only
 * at the environment, before Qt is involved. DisplayOpening then covers the building of the
 * application object: its message handler holds what Qt says, turns a fatal message into the one
 * line and an exit, and end() hands the held messages to the handler that was there before. The
 * handler is a plain function, so both sides share the single state in opening().
 */
#include "platform/services/DisplayCheck.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <utility>
#include <vector>

namespace app {
namespace {

const char* environment(const char* name)
{
    // A variable set to an empty text counts as not set.
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// A message Qt gave while the display was being opened, kept whole.
struct HeldMessage {
    // The message context only points at its strings, so they are copied to outlast the handler's
    // call.
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

// The two texts are kept as pointers and must stay valid until the opening ends.
struct Opening {
    const char* program = nullptr;
    const char* needs = nullptr;
    QtMessageHandler previous = nullptr;
    std::mutex lock;
    std::vector<HeldMessage> held;
};

Opening& opening()
{
    static Opening state;
    return state;
}

// The display Qt was told to open, for the message.
QByteArray namedDisplay()
{
    const char* platform = environment("QT_QPA_PLATFORM");
    const char* x = environment("DISPLAY");
    const char* wayland = environment("WAYLAND_DISPLAY");
    const bool waylandFirst = platform && std::strncmp(platform, "wayland", 7) == 0;
    // Wayland's name comes first only if the platform asks for it and the name is set; otherwise
    // DISPLAY, then WAYLAND_DISPLAY. With DISPLAY=:0, WAYLAND_DISPLAY=wayland-0 and no platform
    // chosen, the message names ":0".
    if (const char* name = waylandFirst && wayland ? wayland : x ? x : wayland)
        return '"' + QByteArray(name) + '"';
    return "(QT_QPA_PLATFORM is \"" + QByteArray(platform ? platform : "") + "\" and DISPLAY is not set)";
}

// Qt ends the program after a fatal message whatever a handler does: the
// program ends here first, as it does without a display.
void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    Opening& state = opening();
    if (type == QtFatalMsg) {
        // _exit() skips exit handlers and static destructors, which would otherwise run while the
        // application object is half built.
        std::fprintf(stderr,
                     "%s: cannot open the display %s. %s a graphical display that answers; without one, set "
                     "QT_QPA_PLATFORM=offscreen.\n",
                     state.program, namedDisplay().constData(), state.needs);
        ::_exit(1);
    }
    const std::lock_guard guard(state.lock);
    state.held.push_back({type, context.file, context.line, context.function, context.category, text});
}

} // namespace

bool hasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (environment(name))
            return true;
    return false;
}

bool checkDisplay(const char* program, const char* needs)
{
    if (hasDisplay())
        return true;
    std::fprintf(stderr,
                 "%s: no display. %s a graphical display (DISPLAY or WAYLAND_DISPLAY); without one, set "
                 "QT_QPA_PLATFORM=offscreen.\n",
                 program, needs);
    return false;
}

DisplayOpening::DisplayOpening(const char* program, const char* needs)
{
    Opening& state = opening();
    state.program = program;
    state.needs = needs;
    // The texts are stored before the handler goes in, since a fatal message may need them at
    // once.
    state.previous = qInstallMessageHandler(holdMessage);
}

void DisplayOpening::end()
{
    // The destructor calls this too, so after an explicit end() the second call must not install
    // the old handler again.
    if (std::exchange(m_ended, true))
        return;
    Opening& state = opening();
    // The old handler returns before the list is taken, so new messages go straight to it and are
    // not left behind in the list.
    qInstallMessageHandler(state.previous);
    std::vector<HeldMessage> held;
    {
        // A thread already inside holdMessage() may still be adding. The lock covers the swap
        // only, so the old handler runs without it.
        const std::lock_guard guard(state.lock);
        held.swap(state.held);
    }
    for (const HeldMessage& message : held) {
        if (!state.previous)
            break;
        // A null array stands for a null pointer in Qt's context; constData() alone would turn it
        // into an empty string.
        const QMessageLogContext context(message.file.isNull() ? nullptr : message.file.constData(), message.line,
                                         message.function.isNull() ? nullptr : message.function.constData(),
                                         message.category.isNull() ? nullptr : message.category.constData());
        state.previous(message.type, context, message.text);
    }
}

} // namespace app
