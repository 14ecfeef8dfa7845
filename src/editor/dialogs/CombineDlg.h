#pragma once
// "Combine Objects With Background": shows the page background with the
// selected objects as one picture and asks what to make of it: the page's
// new background or a new floating object, and whether the objects it was
// made from go.

#include "editor/controls/ImagePreview.h"
#include "platform/framework/Dialog.h"

#include <cstdint>

namespace editor {

class CCombineDlg : public app::Dialog {
public:
    enum Choice : std::int32_t { NewBackground = 0, NewObject = 1 };

    CCombineDlg();

    std::int32_t m_nChoice = NewBackground;
    std::int32_t m_bDeleteSources = 1;
    // The picture (an RgbBuffer), not owned; the opener keeps it alive
    // while the dialog runs.
    const std::uint8_t* m_pImage = nullptr;
    std::int32_t m_nImageWidth = 0;
    std::int32_t m_nImageHeight = 0;

    // The preview frame, which draws the picture inside its 2-pixel border,
    // at its own size when it fits, else scaled down; centred.
    CImagePreview& Preview() { return m_preview; }

protected:
    void DoDataExchange(app::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    CImagePreview m_preview;
};

} // namespace editor
