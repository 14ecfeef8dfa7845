#pragma once
// A black-frame static that shows one image of an object stretched over its
// inside, one pixel in from its edge, as the picture dialogs show their
// images. The image is looked up at each paint, so the frame follows the
// object's changes once repainted (update()).

#include <QFrame>

namespace model {
class CGraphicObject;
}

namespace editor {

class ImageFrame : public QFrame {
public:
    // The slot that the object shows: image 2 when its style is 1 and it
    // has one, else image 1.
    static constexpr int kShownImage = -1;

    explicit ImageFrame(QWidget* parent = nullptr);

    // Not owned; null shows the frame alone. `slot` is 0 to 2 or
    // kShownImage.
    void SetSource(const model::CGraphicObject* object, int slot);
    // The slot drawn now; -2 when there is no image to draw.
    int DrawnSlot() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const model::CGraphicObject* m_pObject = nullptr;
    int m_nSlot = 0;
};

} // namespace editor
