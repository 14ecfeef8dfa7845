#pragma once
// The platform's services that work without a window of their own: the UI
// services (every modal thing), the clipboard, the launcher behind
// ShellExecute and the clock video playback follows. They are installed
// together: app/main.cpp installs the system ones at start-up, the test main
// a recording set, and a test swaps some of them for its own time with a
// ScopedAppServices. Until anything is installed the system ones serve.
//
// The services are reached through app::ui(), app::clipboard(),
// app::launcher() and app::videoClock().

#include "platform/services/Clipboard.h"
#include "platform/services/ScopedServices.h"
#include "platform/services/ShellExecute.h"
#include "platform/services/UiServices.h"
#include "platform/services/VideoClock.h"

#include <memory>

namespace app {

struct AppServices {
    std::unique_ptr<UiServices> ui;
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<Launcher> launcher;
    std::unique_ptr<VideoClock> videoClock;

    static constexpr auto members()
    {
        return std::tuple{&AppServices::ui, &AppServices::clipboard, &AppServices::launcher,
                          &AppServices::videoClock};
    }
};

// Widgets, the system clipboard, processes and the desktop's handler, the
// steady clock.
AppServices systemServices();

// Installs every service that is set and returns the ones it replaced (the
// others unset). `force` (ScopedServices.h) also puts back unset ones.
AppServices installServices(AppServices services, unsigned force = 0);

// Installs the services that are set for the life of the scope, then puts
// back what they replaced.
using ScopedAppServices = ScopedServices<AppServices, &installServices>;

} // namespace app
