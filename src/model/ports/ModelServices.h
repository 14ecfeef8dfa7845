#pragma once
// The services the model calls upward that need no window of the caller's:
// the comment window, the page edit dialogs, the progress window, the player
// that runs a project and the project settings dialog. The layers above
// implement them; they are installed together: app/main.cpp installs the
// player's (and the editor's) at start-up, and a test swaps some of them for
// its own time with a ScopedModelServices. A service not installed is
// absent, and the model then goes on without that user interface.
//
// Windows that run pages are not services: they are passed to the run-time
// calls as a RunWindow (RunWindow.h).

#include "model/ports/CommentWindow.h"
#include "model/ports/PageEditDialogs.h"
#include "model/ports/Progress.h"
#include "model/ports/ProjectRunner.h"
#include "model/ports/ProjectSettingsDialog.h"
#include "model/ports/PropertyDialogs.h"
#include "platform/services/ScopedServices.h"

#include <memory>

namespace model {

struct ModelServices {
    CommentWindowFactory commentWindow;
    std::unique_ptr<PageEditDialogs> pageEditDialogs;
    ProgressFactory progress;
    ProjectRunnerFactory projectRunner;
    ProjectSettingsEditor projectSettings;
    std::unique_ptr<PropertyDialogs> propertyDialogs;

    static constexpr auto members()
    {
        return std::tuple{&ModelServices::commentWindow, &ModelServices::pageEditDialogs, &ModelServices::progress,
                          &ModelServices::projectRunner, &ModelServices::projectSettings,
                          &ModelServices::propertyDialogs};
    }
};

// Installs every service that is set and returns the ones it replaced (the
// others unset). `force` (ScopedServices.h) also puts back unset ones.
ModelServices installModelServices(ModelServices services, unsigned force = 0);

// Installs the services that are set for the life of the scope, then puts
// back what they replaced.
using ScopedModelServices = app::ScopedServices<ModelServices, &installModelServices>;

} // namespace model
