/*
 * Checks a picture button, from its colour mask, size, tool tip switch and failed load, and then
 * the conversion of dialog units to pixels from the dialog font.
 */
#include "platform/framework/BitmapButton.h"
#include "platform/framework/DialogUnits.h"

#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

using namespace app;

TEST(BitmapButton, MaskColourBecomesTransparentAndTheButtonTakesTheImageSize)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    image.setPixel(2, 3, qRgb(10, 20, 30));
    // One step of blue away from the fill colour, so a mask test with any tolerance would clear it
    // too.
    image.setPixel(5, 1, qRgb(255, 0, 254));
    BitmapButton button;
    button.move(40, 50);
    button.setBitmap(image);
    EXPECT_EQ(button.imageSize(), QSize(8, 6));
    // The button keeps its place and grows by a frame on each side of the 8 by 6 image.
    EXPECT_EQ(button.geometry(), QRect(40, 50, 8 + 2 * BitmapButton::kFrame, 6 + 2 * BitmapButton::kFrame));
    const QImage shown = button.icon().pixmap(QSize(8, 6)).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_EQ(shown.pixel(2, 3), qRgba(10, 20, 30, 255));
    EXPECT_EQ(shown.pixel(5, 1), qRgba(255, 0, 254, 255)) << "only the exact mask colour is clear";
}

TEST(BitmapButton, FlatLookAndToolTipsAsAsked)
{
    BitmapButton button;
    button.setFlatLook(true);
    EXPECT_TRUE(button.flatLook());
    // The text is kept while tips are off, so switching them on later needs no second call.
    button.setToolTipText(QStringLiteral("Help"));
    EXPECT_TRUE(button.toolTip().isEmpty()) << "tool tips are off until switched on";
    button.enableToolTips(true);
    EXPECT_EQ(button.toolTip(), "Help");
    button.enableToolTips(false);
    EXPECT_TRUE(button.toolTip().isEmpty());
}

TEST(BitmapButton, AMissingResourceLeavesNoPicture)
{
    BitmapButton button;
    EXPECT_FALSE(button.loadBitmap(65000));
    // A null icon and one without sizes both count as no picture.
    EXPECT_TRUE(button.icon().isNull() || button.icon().availableSizes().isEmpty());
}

TEST(DialogUnits, TheDialogFontStandsInForMsSansSerif)
{
    const QFont font = DialogUnits::dialogFont();
    EXPECT_EQ(QFontInfo(font).family(), "Liberation Sans");
    EXPECT_EQ(font.pixelSize(), 11);
    const DialogUnits units(font);
    // An 11-pixel sans face averages 5 to 7 pixels a letter.
    EXPECT_GE(units.baseX(), 5);
    EXPECT_LE(units.baseX(), 7);
    EXPECT_GE(units.baseY(), 12);
    EXPECT_LE(units.baseY(), 14);
    EXPECT_EQ(units.toPixelsX(4), units.baseX());
    EXPECT_EQ(units.toPixelsY(8), units.baseY());
    // Four horizontal units make one base width and eight vertical units one base height, so the
    // height of 8 comes out as baseY.
    EXPECT_EQ(units.toPixels(2, 4, 6, 8), QRect(units.toPixelsX(2), units.toPixelsY(4), units.toPixelsX(6), units.baseY()));
}

} // namespace
