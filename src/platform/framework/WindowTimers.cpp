/*
 * Keeps a map from the window's timer ids to Qt timer ids. set() starts a Qt timer on the owner
 * and records it, kill() stops and forgets it, and idOf() searches the map by value when a tick
 * arrives.
 */
#include "platform/framework/WindowTimers.h"

#include <QObject>
#include <QTimerEvent>

namespace app {

WindowTimers::WindowTimers(QObject& owner) : m_owner(owner)
{
}

WindowTimers::~WindowTimers()
{
    for (const auto& [id, qtId] : m_timers)
        m_owner.killTimer(qtId);
}

void WindowTimers::set(int id, int ms)
{
    // The old Qt timer must stop first: overwriting its map entry would leave it ticking with no
    // id to kill it by.
    kill(id);
    // Fade steps are a few milliseconds apart: a coarse timer would bunch them.
    if (const int qtId = m_owner.startTimer(ms, Qt::PreciseTimer))
        m_timers[id] = qtId;
}

void WindowTimers::kill(int id)
{
    const auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    m_owner.killTimer(it->second);
    m_timers.erase(it);
}

std::optional<int> WindowTimers::idOf(const QTimerEvent& event) const
{
    for (const auto& [id, qtId] : m_timers) {
        if (qtId == event.timerId())
            return id;
    }
    return std::nullopt;
}

} // namespace app
