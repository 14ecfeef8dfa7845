/*
 * Keeps one process-wide set of services, from which the lookups here answer. Factories are called
 * for a new object each time, while the dialogs are lent as plain pointers that the set still
 * owns.
 */
#include "model/ports/ModelServices.h"

namespace model {

namespace {

ModelServices& installed()
{
    static ModelServices services;
    return services;
}

} // namespace

ModelServices installModelServices(ModelServices services, unsigned force)
{
    // After the swap the parameter holds the replaced services, so returning it hands them to the
    // caller, who can install them again later.
    app::swapServices(services, installed(), force);
    return services;
}

std::unique_ptr<CommentWindow> makeCommentWindow()
{
    const CommentWindowFactory& make = installed().commentWindow;
    // An empty factory falls back to the base window here, where the progress and runner lookups
    // give null instead.
    return make ? make() : std::make_unique<CommentWindow>();
}

PageEditDialogs* pageEditDialogs()
{
    return installed().pageEditDialogs.get();
}

std::unique_ptr<Progress> makeProgress()
{
    const ProgressFactory& make = installed().progress;
    return make ? make() : nullptr;
}

std::unique_ptr<ProjectRunner> makeProjectRunner()
{
    const ProjectRunnerFactory& make = installed().projectRunner;
    return make ? make() : nullptr;
}

PropertyDialogs* propertyDialogs()
{
    return installed().propertyDialogs.get();
}

const ProjectSettingsEditor& projectSettingsEditor()
{
    return installed().projectSettings;
}

} // namespace model
