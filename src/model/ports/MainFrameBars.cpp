/*
 * Keeps a borrowed pointer, so whoever registers the bars must clear it before destroying them.
 */
#include "model/ports/MainFrameBars.h"

namespace model {

namespace {
MainFrameBars* g_bars = nullptr;
}

void setMainFrameBars(MainFrameBars* bars)
{
    g_bars = bars;
}

MainFrameBars* mainFrameBars()
{
    return g_bars;
}

} // namespace model
