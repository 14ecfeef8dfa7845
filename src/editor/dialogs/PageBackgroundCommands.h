#pragma once
// The background commands both page dialogs share: their image buttons, and
// loading or erasing the page's background image at once, with the view
// repainted.

namespace model {
class CPage;
class RunWindow;
} // namespace model
namespace app {
class Dialog;
}

namespace editor {

namespace pagebackground {

// The help, "Load Image" and "Erase background" buttons' pictures and tips.
void SetUpButtons(app::Dialog& dialog);
// Connects "Load Image" and "Erase background" to the page; `view` (maybe
// null) is repainted after each.
void Connect(app::Dialog& dialog, model::CPage*& page, model::RunWindow*& view);

} // namespace pagebackground

} // namespace editor
