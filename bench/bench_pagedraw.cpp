// Drawing a 1024 x 768 page of mixed objects (plain, keyed and blended
// bitmaps, texts, filled rectangles, circles, lines and polygons) at 100,
// 1,000 and 10,000 objects, beside two peers in the same iterations: one
// QPainter::drawImage per object of the same pictures, and a QGraphicsScene
// holding the same pictures, texts and shapes as items, rendered onto an
// image of the page's size.
//
// Then the whole paint of a window that shows the page, as a user sees it:
// the player window repainting its client area (into the back buffer it
// keeps: the page's colour where the page leaves the client, the page with
// its master layers, then the copy onto the window) beside a widget of the
// same size whose paint renders the scene onto itself; both are repainted
// through Qt's backing store.

#include "ProjectBenchSupport.h"

#include "model/PageManager.h"
#include "platform/gdi/DeviceContext.h"
#include "player/RuntimeDlg.h"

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
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace model;

namespace {

constexpr int kPageWidth = 1024;
constexpr int kPageHeight = 768;
constexpr int kPictureWidth = 96;
constexpr int kPictureHeight = 72;
constexpr COLORREF kKey = RGB(255, 0, 255);
// The colour of the texts, fills and lines, on both sides.
const QColor kObjectColour(200, 80, 40);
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

// The page (in its own page manager or in `into`) and, for the peers, the
// same content as pictures and items.
struct Scene {
    CPageManager ownPages;
    CPageManager& pm;
    std::vector<std::pair<QImage, QPoint>> peerImages;
    QGraphicsScene graphics{0, 0, kPageWidth, kPageHeight};

    explicit Scene(int count, CPageManager* into = nullptr) : pm(into ? *into : ownPages)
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
                item->setBrush(kObjectColour);
                item->setPos(x, y);
            } else {
                // Flat shapes (style 0) in the colour with a black outline,
                // as the items draw them: a raised circle would add three
                // rings the peer does not draw.
                const QRect r(x, y, 90, 66);
                o->m_rect = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
                const QBrush fill(kObjectColour);
                const QPen pen(Qt::black, 0);
                if (kind == 7) {
                    o->m_nKind = KIND_RECTANGLE;
                    graphics.addRect(r, pen, fill);
                } else if (kind == 8) {
                    o->m_nKind = KIND_CIRCLE;
                    graphics.addEllipse(r, pen, fill);
                } else {
                    o->m_nKind = (i / 10) % 2 ? KIND_POLYGON : KIND_LINE;
                    o->m_points = {{0, 0}, {90, 20}, {45, 66}};
                    if (o->m_nKind == KIND_POLYGON)
                        graphics.addPolygon(
                            QPolygonF({QPointF(x, y), QPointF(x + 90, y + 20), QPointF(x + 45, y + 66)}), pen, fill);
                    else
                        graphics.addLine(x, y, x + 90, y + 66, QPen(kObjectColour, 0));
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

// Shows the widget that `holder` keeps; each step repaints it whole.
template <typename Holder>
kvbench::Step repaintWhole(std::shared_ptr<Holder> holder, QWidget& widget)
{
    widget.setFixedSize(kPageWidth, kPageHeight);
    widget.show();
    QApplication::processEvents();
    return [holder, &widget] { widget.repaint(); };
}

// The player window showing the page.
kvbench::Step paintPlayer(int count)
{
    struct Player {
        explicit Player(int count) : scene(count, &window.m_pageManager)
        {
            window.m_nWidth = kPageWidth;
            window.m_nHeight = kPageHeight;
        }
        CRuntimeDlg window;
        Scene scene;
    };
    auto player = std::make_shared<Player>(count);
    return repaintWhole(player, player->window);
}

// A widget that renders the scene onto itself, opaque like the player window.
class SceneWidget : public QWidget {
public:
    explicit SceneWidget(QGraphicsScene& scene) : m_scene(scene)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_scene.render(&painter, QRectF(rect()), QRectF(0, 0, kPageWidth, kPageHeight));
    }

private:
    QGraphicsScene& m_scene;
};

kvbench::Step paintScene(int count)
{
    struct Peer {
        explicit Peer(int count) : scene(count), widget(scene.graphics) {}
        Scene scene;
        SceneWidget widget;
    };
    auto peer = std::make_shared<Peer>(count);
    return repaintWhole(peer, peer->widget);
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
        static const std::pair<const char*, int> windows[] = {
            {"window/100", 100}, {"window/1000", 1000}, {"window/10000", 10000}};
        for (const auto& [name, count] : windows) {
            const int n = count;
            matches.push_back({name, [n] { return paintPlayer(n); }, {{"scene", [n] { return paintScene(n); }}}});
        }
        return matches;
    });
}
