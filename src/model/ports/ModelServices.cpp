#include "model/ports/ModelServices.h"

namespace {

ModelServices& installed()
{
    static ModelServices services;
    return services;
}

} // namespace

ModelServices installModelServices(ModelServices services)
{
    using app::swapIfSet;
    ModelServices& current = installed();
    swapIfSet(services.commentWindow, current.commentWindow);
    swapIfSet(services.pageEditDialogs, current.pageEditDialogs);
    swapIfSet(services.progress, current.progress);
    swapIfSet(services.projectRunner, current.projectRunner);
    swapIfSet(services.projectSettings, current.projectSettings);
    return services;
}

std::unique_ptr<CommentWindow> makeCommentWindow()
{
    const CommentWindowFactory& make = installed().commentWindow;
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

const ProjectSettingsEditor& projectSettingsEditor()
{
    return installed().projectSettings;
}
