// Drawing a 1024 x 768 page of mixed objects (plain, keyed and blended
// bitmaps, texts, filled rectangles, circles, lines and polygons) at 100,
// 1,000 and 10,000 objects, beside two peers in the same iterations: one
// QPainter::drawImage per object of the same pictures, and a QGraphicsScene
// holding the same pictures, texts and shapes as items, rendered onto an
// image of the page's size.

#include "ProjectBenchSupport.h"

#include "model/PageManager.h"
#include "platform/gdi/DeviceContext.h"

#include <QApplication>
#include <QFont>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kPageWidth = 1024;
constexpr int kPageHeight = 768;
constexpr int kPictureWidth = 96;
constexpr int kPictureHeight = 72;
constexpr COLORREF kKey = RGB(255, 0, 255);
using kvbench::Bytes;
using kvbench::picture;
using kvbench::toQImage;

// A picture that keeps its key colour out: the peer's form of a keyed bitmap.
QImage keyedQImage(const Bytes& rgb, int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &rgb[(std::size_t(y) * w + x) * 3];
            const bool key = RGB(p[0], p[1], p[2]) == kKey;
            row[x] = key ? 0 : qRgb(p[0], p[1], p[2]);
        }
    }
    return image;
}

using kvbench::textFont;

// The page and, for the peers, the same content as pictures and items.
struct Scene {
    CPageManager pm;
    std::vector<std::pair<QImage, QPoint>> peerImages;
    QGraphicsScene graphics{0, 0, kPageWidth, kPageHeight};

    explicit Scene(int count)
    {
        pm.m_nPageWidth = kPageWidth;
        pm.m_nPageHeight = kPageHeight;
        CPage* page = pm.AddPage(std::make_unique<CPage>());
        page->m_crBackground = RGB(255, 255, 255);
        graphics.setBackgroundBrush(Qt::white);
        graphics.setItemIndexMethod(QGraphicsScene::NoIndex);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(16);
        for (int i = 0; i < count; ++i) {
            // Ten across, eight down, then again over the first ones.
            const int slot = i % 80;
            const int x = (slot % 10) * 102 + 2 + (i / 80) % 7;
            const int y = (slot / 10) * 95 + 2 + (i / 80) % 5;
            auto o = std::make_unique<CGraphicObject>();
            o->m_strLabel = "Object" + std::to_string(i);
            o->m_crColour = {RGB(200, 80, 40), RGB(0, 0, 0), 0};
            const int kind = i % 10;
            if (kind < 6) {
                // Bitmaps: three plain, two keyed, one blended.
                const bool keyed = kind == 3 || kind == 4;
                o->m_nKind = KIND_BITMAP;
                o->m_rect = {x, y, x + kPictureWidth, y + kPictureHeight};
                Bytes pixels = picture(kPictureWidth, kPictureHeight, i % 40, keyed);
                QImage peer = keyed ? keyedQImage(pixels, kPictureWidth, kPictureHeight)
                                    : toQImage(pixels, kPictureWidth, kPictureHeight);
                auto* item = graphics.addPixmap(QPixmap::fromImage(peer));
                item->setPos(x, y);
                if (kind == 5) {
                    o->m_bAlpha = 1;
                    o->m_dOpacity = 0.6;
                    item->setOpacity(0.6);
                }
                peerImages.emplace_back(std::move(peer), QPoint(x, y));
                o->SetImage(0, kPictureWidth, kPictureHeight, std::move(pixels));
                o->m_bTransparent[0] = keyed;
                o->m_crColour[0] = kKey;
            } else if (kind == 6) {
                o->m_nKind = KIND_TEXT;
                o->m_strText = "Chapter " + std::to_string(i % 20);
                o->m_logFont = textFont();
                o->m_rect = {x, y, x + 1, y + 1};
                auto* item = graphics.addSimpleText(QString::fromStdString(o->m_strText), font);
                item->setPos(x, y);
            } else {
                const QRect r(x, y, 90, 66);
                o->m_rect = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
                const QBrush fill(QColor(40, 80, 200));
                const QPen pen(Qt::black, 0);
                if (kind == 7) {
                    o->m_nKind = KIND_RECTANGLE;
                    graphics.addRect(r, pen, fill);
                } else if (kind == 8) {
                    o->m_nKind = KIND_CIRCLE;
                    o->m_nStyle = 1;
                    graphics.addEllipse(r, pen, fill);
                } else {
                    o->m_nKind = (i / 10) % 2 ? KIND_POLYGON : KIND_LINE;
                    o->m_nStyle = 1;
                    o->m_points = {{0, 0}, {90, 20}, {45, 66}};
                    if (o->m_nKind == KIND_POLYGON)
                        graphics.addPolygon(
                            QPolygonF({QPointF(x, y), QPointF(x + 90, y + 20), QPointF(x + 45, y + 66)}), pen, fill);
                    else
                        graphics.addLine(x, y, x + 90, y + 66, pen);
                }
            }
            page->m_pObjects.push_back(std::move(o));
        }
    }
};

struct Drawing {
    explicit Drawing(int count) : scene(count), target(kPageWidth, kPageHeight, QImage::Format_RGB32) {}
    Scene scene;
    QImage target;
};

kvbench::Step drawOurs(int count)
{
    auto d = std::make_shared<Drawing>(count);
    auto dc = std::shared_ptr<gdi::DeviceContext>(gdi::DeviceContext::createOnImage(d->target));
    return [d, dc] {
        d->scene.pm.Draw(dc.get(), 0, 1);
        benchmark::DoNotOptimize(d->target.constBits());
    };
}

// As many drawImage calls as the page has objects, of its pictures.
kvbench::Step drawImages(int count)
{
    auto d = std::make_shared<Drawing>(count);
    return [d, count] {
        QPainter painter(&d->target);
        painter.fillRect(d->target.rect(), Qt::white);
        const auto& images = d->scene.peerImages;
        for (int i = 0; i < count; ++i) {
            const auto& [image, at] = images[std::size_t(i) % images.size()];
            painter.drawImage(at, image);
        }
        painter.end();
        benchmark::DoNotOptimize(d->target.constBits());
    };
}

kvbench::Step renderScene(int count)
{
    auto d = std::make_shared<Drawing>(count);
    return [d] {
        QPainter painter(&d->target);
        d->scene.graphics.render(&painter, QRectF(d->target.rect()), QRectF(0, 0, kPageWidth, kPageHeight));
        painter.end();
        benchmark::DoNotOptimize(d->target.constBits());
    };
}

} // namespace

int main(int argc, char** argv)
{
    // The scene's items need widgets: the runner uses this application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return kvbench::runMatches(argc, argv, [] {
        std::vector<kvbench::Match> matches;
        static const std::pair<const char*, int> sizes[] = {
            {"page/100", 100}, {"page/1000", 1000}, {"page/10000", 10000}};
        for (const auto& [name, count] : sizes) {
            const int n = count;
            matches.push_back(
                {name,
                 [n] { return drawOurs(n); },
                 {{"drawImage", [n] { return drawImages(n); }}, {"scene", [n] { return renderScene(n); }}}});
        }
        return matches;
    });
}
