/*
 * Paints four small pictures into memory and returns each as an opaque RGB32 image. Each drawing
 * function makes its own image and painter, so calls are independent and may come in any order;
 * they share only the constant colours and the two helpers for fonts and the mark. Inside a
 * function the order of painting is the layering: the background covers every pixel first, and
 * later shapes lie over earlier ones. Drawing text needs a QGuiApplication to exist already.
 */
#include "pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace artwork {

namespace {

// Most coordinates below are literals laid out for these sizes, so changing a size alone does not
// rescale its picture.
constexpr QSize kSplashSize(480, 300);
constexpr QSize kBulbSize(64, 64);
constexpr QSize kBannerSize(480, 64);
constexpr QSize kEmblemSize(96, 72);

const QColor kNavy(18, 32, 64);
const QColor kTeal(22, 122, 132);
const QColor kOrange(240, 146, 48);
const QColor kSky(92, 168, 230);

QFont faceFont(int pixels, QFont::Weight weight)
{
    // The size is in pixels, not points, so the text keeps its proportion to the fixed rectangles
    // whatever the screen's resolution.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// The mark of the program: three slides fanned out, a play sign on the
// front one. `box` is the square the mark fills.
void drawMark(QPainter& p, const QRectF& box)
{
    // Only the width sets the scale. The front slide reaches 0.34 + 0.62 = 0.96 of it across, and
    // its shadow 0.98, so the mark stays inside a square box.
    const qreal s = box.width();
    const QSizeF slide(s * 0.62, s * 0.46);
    const QColor colours[] = {kSky, kOrange, QColor(250, 250, 252)};
    for (int i = 0; i < 3; ++i) {
        const QPointF corner(box.left() + s * (0.06 + 0.14 * i), box.top() + s * (0.08 + 0.16 * i));
        QPainterPath path;
        path.addRoundedRect(QRectF(corner, slide), s * 0.06, s * 0.06);
        // The shadow goes first, so that its own slide hides all but the lower right edge.
        p.fillPath(path.translated(s * 0.02, s * 0.03), QColor(0, 0, 0, 60));
        p.fillPath(path, colours[i]);
        // At 150 pixels the outline is about 1.56 wide; at 58 it would be 0.6, so the minimum of 1
        // applies.
        p.setPen(QPen(QColor(0, 0, 0, 50), qMax<qreal>(1.0, s / 96)));
        p.drawPath(path);
    }
    // Repeats the corner the loop computes for i = 2; change the two together or the play sign
    // leaves the front slide.
    const QRectF front(QPointF(box.left() + s * 0.34, box.top() + s * 0.40), slide);
    QPainterPath play;
    const QPointF c = front.center();
    // The triangle reaches further right than left because its weight lies near the upright side:
    // its centroid is only 0.01 of the width off centre.
    play.moveTo(c.x() - s * 0.07, c.y() - s * 0.10);
    play.lineTo(c.x() + s * 0.11, c.y());
    play.lineTo(c.x() - s * 0.07, c.y() + s * 0.10);
    play.closeSubpath();
    p.fillPath(play, kTeal);
}

} // namespace

QImage drawSplash()
{
    QImage image(kSplashSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, kSplashSize.width(), kSplashSize.height());
    sky.setColorAt(0, kNavy);
    sky.setColorAt(1, kTeal);
    p.fillRect(image.rect(), sky);

    // Soft rings in the background, as light through a projector.
    for (int i = 0; i < 4; ++i) {
        // From i = 0 to 3 the centre moves from (400, 60) to (280, 150) and the radius grows from
        // 120 to 210.
        QRadialGradient glow(QPointF(400 - i * 40, 60 + i * 30), 120 + i * 30);
        glow.setColorAt(0, QColor(255, 255, 255, 28));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        // The ellipse ends where the gradient reaches zero alpha, so no rim shows.
        p.drawEllipse(glow.center(), glow.radius(), glow.radius());
    }

    drawMark(p, QRectF(34, 62, 150, 150));

    p.setPen(Qt::white);
    p.setFont(faceFont(46, QFont::Bold));
    p.drawText(QRectF(200, 92, 270, 56), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Korvantis"));
    p.setPen(QColor(214, 232, 240));
    p.setFont(faceFont(15, QFont::Normal));
    p.drawText(QRectF(202, 148, 270, 44), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Interactive presentations,\nauthored page by page"));

    p.fillRect(QRectF(0, kSplashSize.height() - 44, kSplashSize.width(), 44), QColor(0, 0, 0, 70));
    p.fillRect(QRectF(0, kSplashSize.height() - 44, kSplashSize.width(), 2), kOrange);
    p.setPen(QColor(236, 240, 244));
    p.setFont(faceFont(12, QFont::Normal));
    // KV_VERSION_TEXT must be a string literal, as it is joined to the text at compile time. This
    // rectangle overlaps the next one between x = 260 and 320; the opposite alignments keep short
    // texts apart.
    p.drawText(QRectF(20, kSplashSize.height() - 42, 300, 42), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Version " KV_VERSION_TEXT));
    p.drawText(QRectF(kSplashSize.width() - 220, kSplashSize.height() - 42, 200, 42),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Starting\u2026"));

    // Without antialiasing the frame falls on whole pixels and stays sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(8, 16, 32));
    p.setBrush(Qt::NoBrush);
    // An outline is drawn one pixel beyond the rectangle's width and height, so without the
    // adjustment the right and bottom lines would miss the image.
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

// A light bulb on white, the picture of the tip area.
QImage drawLightBulb()
{
    QImage image(kBulbSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The bulb is drawn in a 48 x 52 box with a white margin around it.
    p.translate(8, 6);
    const QPointF centre(24, 20);
    // The bright spot sits up and left of the centre. The far rim lies beyond radius 17 and keeps
    // the last colour.
    QRadialGradient glass(centre - QPointF(4, 5), 17);
    glass.setColorAt(0, QColor(255, 252, 214));
    glass.setColorAt(0.6, QColor(255, 224, 92));
    glass.setColorAt(1, QColor(236, 178, 24));
    QPainterPath bulb;
    bulb.addEllipse(centre, 13.5, 13.5);
    QPainterPath neck;
    // The neck starts inside the circle, so the union leaves no gap and the pen draws no line
    // across the joint.
    neck.moveTo(17, 29);
    neck.cubicTo(18, 33, 19, 35, 19, 38);
    neck.lineTo(29, 38);
    neck.cubicTo(29, 35, 30, 33, 31, 29);
    neck.closeSubpath();
    bulb = bulb.united(neck);
    p.setPen(QPen(QColor(176, 128, 16), 1.2));
    p.setBrush(glass);
    p.drawPath(bulb);
    p.setPen(QPen(QColor(255, 255, 255, 220), 2.0, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree, counterclockwise from three o'clock: 100 to 170
    // degrees puts the glint at the upper left.
    p.drawArc(QRectF(15, 11, 12, 12), 100 * 16, 70 * 16);

    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(i % 2 ? QColor(150, 154, 162) : QColor(118, 122, 130));
        p.drawRoundedRect(QRectF(18.5, 38.5 + i * 3.2, 11, 3.2), 1.2, 1.2);
    }
    p.setBrush(QColor(90, 94, 102));
    // Starts at 47.5, above the last ridge's end at 48.1, so the two join.
    p.drawEllipse(QRectF(21, 47.5, 6, 3.5));
    return image;
}

QImage drawBanner()
{
    QImage image(kBannerSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, kBannerSize.width(), 0);
    band.setColorAt(0, kNavy);
    band.setColorAt(1, kTeal);
    p.fillRect(image.rect(), band);
    drawMark(p, QRectF(14, 4, 58, 58));
    p.setPen(Qt::white);
    p.setFont(faceFont(28, QFont::Bold));
    // The name sits on y = 44 and the line below hangs from it, so they meet there whatever the
    // font's height.
    p.drawText(QRectF(86, 0, 380, 44), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Korvantis"));
    p.setPen(QColor(214, 232, 240));
    p.setFont(faceFont(11, QFont::Normal));
    p.drawText(QRectF(88, 44, 380, 18), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Interactive presentation authoring"));
    p.fillRect(QRectF(0, kBannerSize.height() - 2, kBannerSize.width(), 2), kOrange);
    return image;
}

// A page of a presentation with a title, a picture and two buttons.
QImage drawEmblem()
{
    QImage image(kEmblemSize, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF page(6, 6, 84, 60);
    p.fillRect(page.translated(2, 2), QColor(0, 0, 0, 40));
    p.fillRect(page, Qt::white);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    // No brush is set yet, so this only outlines the page.
    p.drawRect(page);
    p.fillRect(QRectF(12, 12, 44, 5), kNavy);
    p.fillRect(QRectF(12, 21, 30, 3), QColor(170, 178, 190));
    p.fillRect(QRectF(12, 27, 34, 3), QColor(170, 178, 190));
    QLinearGradient pic(54, 20, 84, 46);
    pic.setColorAt(0, kSky);
    pic.setColorAt(1, kTeal);
    p.fillRect(QRectF(52, 20, 32, 24), pic);
    p.setBrush(kOrange);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(12, 50, 22, 10), 3, 3);
    p.setBrush(kTeal);
    p.drawRoundedRect(QRectF(38, 50, 22, 10), 3, 3);
    return image;
}

} // namespace artwork
