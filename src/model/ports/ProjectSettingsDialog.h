#pragma once
// How the editor's project settings dialog is run (installed through
// ModelServices.h).

#include "model/ProjectSettings.h"

#include <functional>

namespace model {

class CPageManager;

// Runs the dialog modally on a copy of the document's settings; true for
// OK. The dialog's shape commands work on the page manager directly.
using ProjectSettingsEditor = std::function<bool(ProjectSettings&, CPageManager&)>;
// The installed editor; empty while none is.
const ProjectSettingsEditor& projectSettingsEditor();

} // namespace model
