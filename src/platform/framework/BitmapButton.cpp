/*
 * Sets up a tool button that shows a masked picture as its icon, and keeps the tip's text apart
 * from whether it is shown.
 */
#include "platform/framework/BitmapButton.h"

#include "platform/framework/BitmapResource.h"

namespace app {

BitmapButton::BitmapButton(QWidget* parent)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setFocusPolicy(Qt::StrongFocus);
}

bool BitmapButton::loadBitmap(int resourceId, bool resize, COLORREF mask)
{
    const QImage image = loadBitmapResource(resourceId);
    setBitmap(image, resize, mask);
    return !image.isNull();
}

void BitmapButton::setBitmap(const QImage& image, bool resize, COLORREF mask)
{
    m_imageSize = image.size();
    setIcon(QIcon(maskedPixmap(image, mask)));
    setIconSize(m_imageSize);
    // A picture of 16 by 15 gives a button of 22 by 21, the frame being 3 on each side; a null
    // picture leaves the geometry as it was.
    if (resize && !image.isNull())
        setGeometry(QRect(pos(), m_imageSize + QSize(2 * kFrame, 2 * kFrame)));
}

void BitmapButton::setFlatLook(bool flat)
{
    setAutoRaise(flat);
}

void BitmapButton::setToolTipText(const QString& text)
{
    m_tipText = text;
    // The text is kept even while tips are off, so enableToolTips() can show it later.
    setToolTip(m_tipOn ? m_tipText : QString());
}

void BitmapButton::enableToolTips(bool on)
{
    m_tipOn = on;
    setToolTip(m_tipOn ? m_tipText : QString());
}

} // namespace app
