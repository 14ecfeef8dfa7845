#pragma once

namespace distribution {

// The "Help" buttons of the distribution dialogs. No help file is installed,
// so the author is told so instead of being shown nothing.

void showDialogHelp();

} // namespace distribution
