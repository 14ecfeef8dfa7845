#include "model/ProjectSettings.h"

namespace {
ProjectSettingsEditor& editor()
{
    static ProjectSettingsEditor e;
    return e;
}
} // namespace

void setProjectSettingsEditor(ProjectSettingsEditor e)
{
    editor() = std::move(e);
}

const ProjectSettingsEditor& projectSettingsEditor()
{
    return editor();
}
