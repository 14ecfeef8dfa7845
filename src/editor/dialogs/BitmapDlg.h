#pragma once
// "Bitmap": a bitmap object's label, Hide, Lock position and actions, how
// it is drawn (key colour, opacity, alpha map) and the work on its images:
// load or fill the image, load, clear, gray, invert, blur and save the
// alpha map, export the image. All image work is done on a working copy of
// the object made when the dialog opens; OK copies the working copy into
// the object first, then exchanges the controls (a refused opacity keeps
// the dialog open with the images already in the object), and the property
// routine writes the dialog's values over the object last. Cancel drops
// the working copy.

#include "editor/controls/BitmapPreview.h"
#include "editor/controls/ColourPicker.h"
#include "editor/controls/ImageFrame.h"
#include "editor/dialogs/ActionPropertiesDlg.h"

#include <memory>

namespace model {
class CGraphicObject;
}

namespace editor {

class CBitmapDlg : public ActionPropertiesDlg {
public:
    CBitmapDlg();
    ~CBitmapDlg() override;

    // The preview takes the dialog's transparency of image 1, alpha, key
    // colour (colour 1) and opacity (0 to 1).
    void UpdatePreview();

    // The object edited; not owned. Set before the dialog runs.
    model::CGraphicObject* m_pObject = nullptr;

    // The working copy while the dialog is open; null before.
    const model::CGraphicObject* WorkingCopy() const { return m_pCopy.get(); }
    const CBitmapPreview& Preview() const { return m_preview; }
    const CColourPicker& KeyPicker() const { return m_keyPicker; }

protected:
    void DoDataExchange(app::DataExchange& dx) override;
    void OnInitOwn() override;
    void OnOK() override;

private:
    // Controls into members, the preview, and the whole dialog repainted.
    void Refresh();
    void ShowImages();
    void TakeAutomaticColour();

    void OnLoadImage();
    void OnLoadAlphaImage();
    void OnClearAlphaImage();
    void OnSaveAlphaImage();
    void OnSaveImage();
    void OnFillWithColour();
    void OnAlphaGray();
    void OnAlphaInvert();
    void OnAlphaBlur();
    void OnPreviewSetting();

    CBitmapPreview m_preview;
    ImageFrame m_imageFrame;
    ImageFrame m_alphaFrame;
    CColourPicker m_keyPicker;
    std::unique_ptr<model::CGraphicObject> m_pCopy;
};

} // namespace editor
