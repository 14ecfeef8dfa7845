/*
 * Finds the handler for a command id, first within one target and then along a chain of them.
 * Within a target, an entry for the single id goes before the ranges, and of overlapping ranges
 * the one registered first is used. The chain ends at the first target that returns true, so its
 * order decides who gets a command.
 */
#include "platform/framework/CommandTarget.h"

namespace app {

bool CommandTarget::onCommand(int id)
{
    // An entry made by onUpdateId() alone has no command handler, so the search goes on to the
    // ranges.
    if (auto it = m_entries.find(id); it != m_entries.end() && it->second.handler) {
        it->second.handler();
        return true;
    }
    if (const Range* range = findRange(id); range && range->handler) {
        range->handler(id);
        return true;
    }
    return false;
}

bool CommandTarget::onUpdateCommandUi(CommandUi& ui)
{
    // Here an entry ends the search even without an update function; the command then keeps the
    // enabled state that CommandUi starts with.
    if (auto it = m_entries.find(ui.id()); it != m_entries.end()) {
        if (it->second.update)
            it->second.update(ui);
        return true;
    }
    if (const Range* range = findRange(ui.id())) {
        if (range->update)
            range->update(ui);
        return true;
    }
    return false;
}

bool CommandTarget::hasCommand(int id) const
{
    if (auto it = m_entries.find(id); it != m_entries.end() && it->second.handler)
        return true;
    const Range* range = findRange(id);
    return range && range->handler;
}

void CommandTarget::onCommandId(int id, Handler handler, UpdateHandler update)
{
    // This replaces the whole entry, including an update handler set before, so onUpdateId() for
    // the same id has to come afterwards.
    m_entries[id] = Entry{std::move(handler), std::move(update)};
}

void CommandTarget::onUpdateId(int id, UpdateHandler update)
{
    m_entries[id].update = std::move(update);
}

void CommandTarget::onCommandRange(int first, int last, RangeHandler handler, UpdateHandler update)
{
    m_ranges.push_back(Range{first, last, std::move(handler), std::move(update)});
}

const CommandTarget::Range* CommandTarget::findRange(int id) const
{
    for (const Range& range : m_ranges) {
        if (id >= range.first && id <= range.last)
            return &range;
    }
    return nullptr;
}

bool routeCommand(const std::vector<CommandTarget*>& chain, int id)
{
    for (CommandTarget* target : chain) {
        if (target && target->onCommand(id))
            return true;
    }
    return false;
}

CommandUi routeUpdateCommandUi(const std::vector<CommandTarget*>& chain, int id)
{
    CommandUi ui(id);
    for (CommandTarget* target : chain) {
        if (target && target->onUpdateCommandUi(ui))
            return ui;
    }
    ui.enable(false);
    return ui;
}

} // namespace app
