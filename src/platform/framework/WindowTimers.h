#pragma once
// The platform's window timers (SetTimer, KillTimer, WM_TIMER) on a Qt
// object: timers named by the window's own ids, each running at most once.
// The ticks arrive as the owner's timerEvent; idOf() names the window timer
// of one, and the owner hands that id to its timer handler.

#include <QtGlobal>

#include <map>
#include <optional>

class QObject;
class QTimerEvent;

namespace app {

class WindowTimers {
public:
    // ASSUMPTION: `owner` outlives this object (a member of it does).
    explicit WindowTimers(QObject& owner);
    // The timers still running stop with it.
    ~WindowTimers();
    WindowTimers(const WindowTimers&) = delete;
    WindowTimers& operator=(const WindowTimers&) = delete;

    // Timer `id` every `ms` milliseconds; setting a timer that runs restarts
    // its period. A timer the system refuses (a negative period) does not run.
    void set(int id, int ms);
    // Nothing for a timer that does not run.
    void kill(int id);
    bool isActive(int id) const { return m_timers.count(id) != 0; }
    // The window timer a tick of the owner belongs to; none for a Qt timer
    // of its own.
    std::optional<int> idOf(const QTimerEvent& event) const;

private:
    QObject& m_owner;
    // Window timer id -> Qt timer id.
    std::map<int, int> m_timers;
};

} // namespace app
