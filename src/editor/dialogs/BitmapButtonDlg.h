#pragma once
// "Bitmap Button": a bitmap button's three images (normal, highlight,
// click) with a transparent flag and key colour each, where the highlight
// and click images are drawn relative to the normal one, its label, Hide,
// Lock position and actions, and a live preview that reacts to the mouse.
// The image commands work on the object itself: loading an image and
// exporting or importing a button file (".BTN") change it at once,
// whatever the dialog's result. Everything else reaches the object on OK.

#include "editor/controls/ButtonPreview.h"
#include "editor/controls/ColourPicker.h"
#include "editor/controls/ImageFrame.h"
#include "editor/dialogs/ActionPropertiesDlg.h"

#include <array>

namespace model {
class CGraphicObject;
}

namespace editor {

class CBitmapButtonDlg : public ActionPropertiesDlg {
public:
    CBitmapButtonDlg();
    ~CBitmapButtonDlg() override;

    // Controls into the fields, then the preview takes the key colours, the
    // transparent flags (normal, highlight, click) and the offsets
    // (highlight, click), and repaints.
    void UpdatePreview();

    // The button edited; not owned. Set before the dialog runs.
    model::CGraphicObject* m_pObject = nullptr;

    const CButtonPreview& Preview() const { return m_preview; }
    const CColourPicker& KeyPicker(int slot) const { return m_pickers[std::size_t(slot)]; }

protected:
    void DoDataExchange(app::DataExchange& dx) override;
    void OnInitOwn() override;

private:
    void OnLoadImage(int slot);
    void OnExportButton();
    void OnImportButton();
    // The frames repainted, each picker's "Automatic" colour the top-left
    // pixel of its image.
    void ShowImages();

    CButtonPreview m_preview;
    // Normal, highlight, click.
    std::array<CColourPicker, 3> m_pickers;
    std::array<ImageFrame, 3> m_frames;
};

} // namespace editor
