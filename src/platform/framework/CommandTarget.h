#pragma once
// Command routing of the application framework. Menu items, toolbar buttons
// and accelerators carry a command id; the framework offers the command to a
// chain of targets (view, document, child frame, main frame, application) and
// the first target with a handler for the id carries it out. Before a menu
// opens and whenever the program falls idle, the same chain is asked to
// update each command's user interface (enabled, checked, radio, text); a
// command that no target handles is disabled.

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace app {

// The state an update handler gives one command's menu items and buttons.
class CommandUi {
public:
    explicit CommandUi(int id) : m_id(id) {}

    int id() const { return m_id; }

    void enable(bool on = true) { m_enabled = on; }
    // 0 unchecked, 1 checked, 2 indeterminate (a toolbar button shows it
    // pressed half-way; a menu item shows it checked).
    void setCheck(int state = 1) { m_check = state; }
    void setRadio(bool on = true) { m_check = on ? 1 : 0; m_radio = true; }
    void setText(const QString& text) { m_text = text; }

    bool enabled() const { return m_enabled; }
    int check() const { return m_check; }
    bool radio() const { return m_radio; }
    const std::optional<QString>& text() const { return m_text; }

private:
    int m_id;
    bool m_enabled = true;
    int m_check = 0;
    bool m_radio = false;
    std::optional<QString> m_text;
};

// A link of the routing chain. Handlers are registered by id (or by a range
// of ids, for command groups such as the tools); a derived class may also
// override the two virtuals to pass commands on to an embedded target.
class CommandTarget {
public:
    using Handler = std::function<void()>;
    using RangeHandler = std::function<void(int id)>;
    using UpdateHandler = std::function<void(CommandUi&)>;

    virtual ~CommandTarget() = default;

    // True when this target handled the command.
    virtual bool onCommand(int id);
    // True when this target has an update handler or a command handler for
    // the id. A command handler without an update handler leaves the command
    // enabled, as the framework does.
    virtual bool onUpdateCommandUi(CommandUi& ui);

    bool hasCommand(int id) const;

protected:
    void onCommandId(int id, Handler handler, UpdateHandler update = {});
    void onUpdateId(int id, UpdateHandler update);
    void onCommandRange(int first, int last, RangeHandler handler, UpdateHandler update = {});

private:
    struct Entry {
        Handler handler;
        UpdateHandler update;
    };
    struct Range {
        int first;
        int last;
        RangeHandler handler;
        UpdateHandler update;
    };
    const Range* findRange(int id) const;

    std::map<int, Entry> m_entries;
    std::vector<Range> m_ranges;
};

// Offers a command to each target in turn; null targets are skipped.
bool routeCommand(const std::vector<CommandTarget*>& chain, int id);
// Asks each target in turn; a command no target knows is disabled.
CommandUi routeUpdateCommandUi(const std::vector<CommandTarget*>& chain, int id);

} // namespace app
