#pragma once

namespace model {

// What the document reaches of the editor's main frame: its page-list bar.
// The editor's main frame registers itself while it exists; without one
// (the player, tests of the model) nothing is asked.

class CPageManager;

class MainFrameBars {
public:
    virtual ~MainFrameBars() = default;
    // The page-list bar shows no pages and lets go of its page manager, so it
    // never refers to a closed project's pages.
    virtual void ReleasePageList(const CPageManager& pages) = 0;
};

// Null while there is no main frame.
void setMainFrameBars(MainFrameBars* bars);
MainFrameBars* mainFrameBars();

} // namespace model
