#pragma once
// "Project Settings": the page size, the player window's title, caption
// style, client border and shape, what to start on a 256-colour display and
// the use of DirectSound. The shape commands (trace from an image, load
// from a shape file) change the page manager's shape at once, also when the
// dialog is cancelled afterwards.

#include "model/ProjectSettings.h"
#include "platform/framework/Dialog.h"

#include <cstdint>

namespace model {
class CPageManager;
}

namespace editor {

class CProjectSettingsDlg : public app::Dialog {
public:
    CProjectSettingsDlg();

    // "Window has custom shape" only without a standard window; the
    // tracing and library controls only with a custom shape as well; the
    // title only with a standard window.
    void EnableControls();
    // Asks for an image and makes it the page manager's tracer image; 1
    // when it did.
    int LoadTracerImage();

    // A copy of the document's settings, taken back by the opener on OK.
    model::ProjectSettings m_settings;
    // The tracing start point, no setting of the document: 0, 0 at every
    // opening.
    std::int32_t m_nStartX = 0;
    std::int32_t m_nStartY = 0;
    model::CPageManager* m_pPageManager = nullptr;

protected:
    void DoDataExchange(app::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    void OnWindowTypeChanged();
    void OnFromImage();
    void OnLoadShape();
    void OnSaveShape();
};

} // namespace editor
