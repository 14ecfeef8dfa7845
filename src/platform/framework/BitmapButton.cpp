#include "platform/framework/BitmapButton.h"

#include "platform/framework/BitmapResource.h"

namespace app {

BitmapButton::BitmapButton(QWidget* parent)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setFocusPolicy(Qt::StrongFocus);
}

bool BitmapButton::LoadBitmap(int resourceId, bool resize, COLORREF mask)
{
    const QImage image = loadBitmapResource(resourceId);
    SetBitmap(image, resize, mask);
    return !image.isNull();
}

void BitmapButton::SetBitmap(const QImage& image, bool resize, COLORREF mask)
{
    m_imageSize = image.size();
    setIcon(QIcon(maskedPixmap(image, mask)));
    setIconSize(m_imageSize);
    if (resize && !image.isNull())
        setGeometry(QRect(pos(), m_imageSize + QSize(2 * kFrame, 2 * kFrame)));
}

void BitmapButton::SetFlatLook(bool flat)
{
    setAutoRaise(flat);
}

void BitmapButton::SetToolTipText(const QString& text)
{
    m_tipText = text;
    setToolTip(m_tipOn ? m_tipText : QString());
}

void BitmapButton::SetToolTip(bool on)
{
    m_tipOn = on;
    setToolTip(m_tipOn ? m_tipText : QString());
}

} // namespace app
