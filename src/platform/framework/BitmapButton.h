#pragma once
// The toolkit's bitmap button: a push button that shows a picture from a
// bitmap resource, with one colour of the picture made transparent, a flat
// look that raises the button only under the mouse, and a tool tip.

#include "platform/win/WinTypes.h"

#include <QImage>
#include <QToolButton>

namespace app {

class BitmapButton : public QToolButton {
public:
    static constexpr COLORREF kDefaultMask = RGB(255, 0, 255);

    explicit BitmapButton(QWidget* parent = nullptr);

    // The picture of a bitmap resource; with `resize` the button keeps its
    // top-left corner and takes the picture's size plus its frame. False
    // (and no picture) when there is no such resource.
    bool loadBitmap(int resourceId, bool resize = true, COLORREF mask = kDefaultMask);
    void setBitmap(const QImage& image, bool resize = true, COLORREF mask = kDefaultMask);
    void setFlatLook(bool flat = true);
    void setToolTipText(const QString& text);
    // Tool tips are shown only while switched on.
    void enableToolTips(bool on = true);

    QSize imageSize() const { return m_imageSize; }
    bool flatLook() const { return autoRaise(); }
    const QString& toolTipText() const { return m_tipText; }

    // The pixels around the picture on each side.
    static constexpr int kFrame = 3;

private:
    QSize m_imageSize;
    QString m_tipText;
    bool m_tipOn = false;
};

} // namespace app
