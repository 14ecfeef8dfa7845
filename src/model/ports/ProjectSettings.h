#pragma once
// The values the project settings dialog edits, and how the editor's dialog
// is run (installed through ModelServices.h).

#include <cstdint>
#include <functional>
#include <string>

class CPageManager;

struct ProjectSettings {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string title;
    std::int32_t clientBorder = 0;
    std::int32_t startChoice = 0;
    std::string startFile;
    std::string startPage;
    std::int32_t standardWindow = 1;
    std::int32_t customShape = 0;
    std::int32_t tracerTolerance = 5;
    std::int32_t directSound = 1;
};

// Runs the dialog modally on the values; true for OK. The dialog's shape
// commands work on the page manager directly.
using ProjectSettingsEditor = std::function<bool(ProjectSettings&, CPageManager&)>;
// The installed editor; empty while none is.
const ProjectSettingsEditor& projectSettingsEditor();
