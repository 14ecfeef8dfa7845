/*
 * Hands out hint balloons from a replaceable factory, falling back to a silent one.
 */
#include "editor/HintBalloon.h"

#include <utility>

namespace {

class SilentBalloon : public HintBalloon {
public:
    bool Create(QWidget*) override { return true; }
    void SetFontSize(int) override {}
    void SetRollOpen(bool) override {}
    void Hide() override {}
    void Show(int, int, const QString&) override {}
};

HintBalloonFactory& factory()
{
    // Built on first use, so static initialisers elsewhere may call in early.
    static HintBalloonFactory f;
    return f;
}

} // namespace

HintBalloonFactory setHintBalloonFactory(HintBalloonFactory next)
{
    return std::exchange(factory(), std::move(next));
}

std::unique_ptr<HintBalloon> makeHintBalloon()
{
    if (factory()) {
        // An installed factory may still return null; the silent balloon then steps in.
        if (auto balloon = factory()())
            return balloon;
    }
    return std::make_unique<SilentBalloon>();
}
