/*
 * Keeps one set of application services for the whole program; the accessors return references
 * into it, and installServices runs swapServices on it and hands back what the caller's set then
 * holds.
 */
#include "platform/services/AppServices.h"

namespace app {
namespace {

AppServices& installed()
{
    // Built on the first call, so no accessor depends on static initialisation order.
    static AppServices services = systemServices();
    return services;
}

} // namespace

AppServices systemServices()
{
    return {std::make_unique<WidgetUi>(), std::make_unique<SystemClipboard>(), std::make_unique<Launcher>(),
            std::make_unique<SteadyVideoClock>()};
}

AppServices installServices(AppServices services, unsigned force)
{
    swapServices(services, installed(), force);
    return services;
}

UiServices& ui()
{
    return *installed().ui;
}

Clipboard& clipboard()
{
    return *installed().clipboard;
}

Launcher& launcher()
{
    return *installed().launcher;
}

const VideoClock& videoClock()
{
    return *installed().videoClock;
}

} // namespace app
