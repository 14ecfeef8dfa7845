#pragma once
// How the document runs a project in the player window. The player layer
// offers the real player for installing (ModelServices.h); tests install a
// fake.

#include <functional>
#include <memory>
#include <string>

namespace model {

class ProjectRunner {
public:
    virtual ~ProjectRunner() = default;
    // Reads the project file (a native path in the file system's encoding,
    // QFile::encodeName); false when it cannot be played.
    virtual bool LoadProject(const std::string& nativePath) = 0;
    // The page to start at; empty for the project's normal start.
    virtual void SetStartPage(const std::string& pageName) = 0;
    // Runs the player window modally.
    virtual void RunModal() = 0;
};

using ProjectRunnerFactory = std::function<std::unique_ptr<ProjectRunner>()>;
// Null while no factory is installed.
std::unique_ptr<ProjectRunner> makeProjectRunner();

} // namespace model
