/*
 * Holds one process-wide factory and asks it for a new runner on each call; an empty factory gives
 * null.
 */
#include "model/ProjectRunner.h"

namespace {
ProjectRunnerFactory& factory()
{
    static ProjectRunnerFactory f;
    return f;
}
} // namespace

void setProjectRunnerFactory(ProjectRunnerFactory f)
{
    factory() = std::move(f);
}

std::unique_ptr<ProjectRunner> makeProjectRunner()
{
    return factory() ? factory()() : nullptr;
}
