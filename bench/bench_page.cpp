// Drawing a 1024 x 768 page of 100 objects of mixed kinds (bitmaps plain,
// keyed and blended through alpha maps, clones, texts, buttons, shapes) over
// a background image, beside the same number of plain QPainter::drawImage
// calls of the same pictures in the same iterations, on one thread and on
// all. Parts of the page (only the plain, keyed or blended bitmaps) are
// measured on their own, with their peers. The table at the end gives our
// time over the peer's; a page repaint must stay well within one frame
// (16.7 ms).

#include "ProjectBenchSupport.h"

#include "model/PageManager.h"
#include "platform/gdi/DeviceContext.h"

#include <QImage>
#include <QPainter>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace model;

namespace {

constexpr int kPageWidth = 1024;
constexpr int kPageHeight = 768;
constexpr COLORREF kKey = RGB(255, 0, 255);
using kvbench::Bytes;
using kvbench::picture;
using kvbench::toQImage;

using kvbench::textFont;

// Each kind is one bit, so mixes combine with |, and kAll is 1 + 2 + 4 + 8 + 16 = 31. The kinds
// add 25, 15, 15, 10 and 35 objects, 100 in all; a changed loop count changes that total.
enum Mix : unsigned { kPlain = 1, kKeyed = 2, kAlpha = 4, kClones = 8, kOther = 16, kAll = 31 };

// The page and, for the peer, the pictures it draws, each with its place.
struct Scene {
    CPageManager pm;
    std::vector<std::pair<QImage, QPoint>> peerImages;
    QImage peerBackground;

    explicit Scene(unsigned mix)
    {
        pm.m_nPageWidth = kPageWidth;
        pm.m_nPageHeight = kPageHeight;
        CPage* page = pm.AddPage(std::make_unique<CPage>());
        page->m_pBackground = picture(kPageWidth, kPageHeight, 99, false);
        page->m_nBackgroundWidth = kPageWidth;
        page->m_nBackgroundHeight = kPageHeight;
        page->m_bHasImage = 1;
        peerBackground = toQImage(page->m_pBackground, kPageWidth, kPageHeight);

        int n = 0;
        const auto place = [&n]() {
            const int i = n++;
            // Ten slots to a row: object 37 goes to x = 7 * 100 + 4 = 704, y = 3 * 74 + 4 = 226.
            // The 160 x 120 bitmaps are larger than a slot, so neighbours overlap, and those at
            // the right and bottom reach past the page.
            return QPoint((i % 10) * 100 + 4, (i / 10) * 74 + 4);
        };
        const auto addBitmap = [&](int w, int h, const char* label, bool keyed, bool alpha, bool alphaMap) {
            // This raises n before the label and the picture use it, so both count from 1, and
            // each label is unique on the page.
            const QPoint at = place();
            auto o = std::make_unique<CGraphicObject>();
            o->m_nKind = KIND_BITMAP;
            o->m_strLabel = label + std::to_string(n);
            o->m_rect = {at.x(), at.y(), at.x() + w, at.y() + h};
            Bytes pixels = picture(w, h, n, keyed);
            // The peer's image has to be made before the pixels are moved into the object on the
            // next line.
            peerImages.emplace_back(toQImage(pixels, w, h), at);
            o->SetImage(0, w, h, std::move(pixels));
            o->m_bTransparent[0] = keyed;
            o->m_crColour[0] = kKey;
            o->m_bAlpha = alpha;
            o->m_dOpacity = 0.7;
            if (alphaMap)
                o->SetImage(2, 32, 32, picture(32, 32, 7, false));
            page->m_pObjects.push_back(std::move(o));
        };
        if (mix & kPlain)
            for (int i = 0; i < 25; ++i)
                addBitmap(160, 120, "plain", false, false, false);
        if (mix & kKeyed)
            for (int i = 0; i < 15; ++i)
                addBitmap(160, 120, "keyed", true, false, false);
        // Objects 0, 3, 6, 9 and 12 are keyed as well as blended, and the first ten have an alpha
        // map, so object 12 is keyed without a map and 10 is neither keyed nor mapped.
        if (mix & kAlpha)
            for (int i = 0; i < 15; ++i)
                addBitmap(160, 120, "alpha", i % 3 == 0, true, i < 10);
        if (mix & kClones) {
            // The source has to be added right before the clones, because the loop looks at the
            // last object on the page to find what to refer to.
            addBitmap(160, 120, "source", false, false, false);
            for (int i = 0; i < 9; ++i) {
                const QPoint at = place();
                auto o = std::make_unique<CGraphicObject>();
                o->m_nKind = KIND_BITMAP;
                o->m_bClone = 1;
                // The first clone takes the source's label; each later one copies the text of the
                // clone before it. All nine therefore name the source itself and never form a
                // chain.
                o->m_strText = page->m_pObjects.back()->m_bClone ? page->m_pObjects.back()->m_strText
                                                                  : page->m_pObjects.back()->m_strLabel;
                o->m_rect = {at.x(), at.y(), at.x() + 1, at.y() + 1};
                // QImage shares its pixels between copies, so the clones add entries to the list
                // but no further picture data.
                peerImages.emplace_back(peerImages.back().first, at);
                page->m_pObjects.push_back(std::move(o));
            }
        }
        if (mix & kOther) {
            for (int i = 0; i < 10; ++i) {
                const QPoint at = place();
                auto o = std::make_unique<CGraphicObject>();
                o->m_nKind = KIND_TEXT;
                o->m_strText = "Chapter " + std::to_string(i) + "\r\nThe second line";
                o->m_logFont = textFont();
                o->m_rect = {at.x(), at.y(), at.x() + 1, at.y() + 1};
                page->m_pObjects.push_back(std::move(o));
            }
            for (int i = 0; i < 10; ++i) {
                const QPoint at = place();
                auto o = std::make_unique<CGraphicObject>();
                o->m_rect = {at.x(), at.y(), at.x() + 90, at.y() + 30};
                if (i < 5) {
                    o->m_nKind = KIND_TEXTBUTTON;
                    o->m_strText = "Button";
                    o->m_nVariant = i % 2;
                    o->m_crColour = {0xC0C0C0, 0, 0};
                } else {
                    o->m_nKind = KIND_BITMAPBUTTON;
                    Bytes pixels = picture(90, 30, i, false);
                    // Of this group only the five bitmap buttons give the peer a picture. Measured
                    // alone, the peer draws 35 images by going through these five seven times.
                    peerImages.emplace_back(toQImage(pixels, 90, 30), at);
                    o->SetImage(0, 90, 30, std::move(pixels));
                }
                page->m_pObjects.push_back(std::move(o));
            }
            for (int i = 0; i < 15; ++i) {
                const QPoint at = place();
                auto o = std::make_unique<CGraphicObject>();
                // Four kinds against three styles repeat only after twelve objects, so the fifteen
                // shapes cover every pairing.
                const std::int32_t kinds[] = {KIND_RECTANGLE, KIND_CIRCLE, KIND_LINE, KIND_POLYGON};
                o->m_nKind = kinds[i % 4];
                o->m_nStyle = i % 3;
                o->m_rect = {at.x(), at.y(), at.x() + 90, at.y() + 66};
                o->m_crColour = {RGB(200, 80, 40), RGB(0, 0, 0), 0};
                o->m_points = {{0, 0}, {90, 20}, {45, 66}};
                page->m_pObjects.push_back(std::move(o));
            }
        }
    }
};

// Our page drawn on its target.
kvbench::Step drawOurs(unsigned mix)
{
    struct Ours {
        explicit Ours(unsigned mix)
            : scene(mix), target(kPageWidth, kPageHeight, QImage::Format_RGB32),
              dc(gdi::DeviceContext::createOnImage(target))
        {
        }
        // The order of these members matters: the device context is created on the target, so the
        // image must exist first, and it is destroyed only after the context.
        Scene scene;
        QImage target;
        std::unique_ptr<gdi::DeviceContext> dc;
    };
    // Held by shared pointer because the struct owns a unique_ptr and cannot be copied, while the
    // step can. It also keeps the target at one address for the device context.
    auto ours = std::make_shared<Ours>(mix);
    return [ours] {
        ours->scene.pm.Draw(ours->dc.get(), 0, 1);
        benchmark::DoNotOptimize(ours->target.constBits());
    };
}

// The same pictures, as many drawImage calls as the page has objects.
kvbench::Step drawPeer(unsigned mix)
{
    struct Peer {
        explicit Peer(unsigned mix) : scene(mix), target(kPageWidth, kPageHeight, QImage::Format_RGB32) {}
        Scene scene;
        QImage target;
    };
    auto peer = std::make_shared<Peer>(mix);
    return [peer] {
        const Scene& scene = peer->scene;
        // The peer builds the complete page as well, only to take its object count from it; the
        // page itself is not drawn here.
        const std::size_t objects = scene.pm.m_pCurrentPage->m_pObjects.size();
        QPainter painter(&peer->target);
        painter.drawImage(0, 0, scene.peerBackground);
        // With every kind present there are 70 pictures for 100 objects, so the index wraps and
        // the first 30 are drawn twice. The check for an empty list keeps the remainder from
        // dividing by zero.
        for (std::size_t i = 0; i < objects && !scene.peerImages.empty(); ++i) {
            const auto& [image, at] = scene.peerImages[i % scene.peerImages.size()];
            painter.drawImage(at, image);
        }
        painter.end();
        benchmark::DoNotOptimize(peer->target.constBits());
    };
}

} // namespace

int main(int argc, char** argv)
{
    return kvbench::runMatches(argc, argv, [] {
        const std::pair<const char*, unsigned> mixes[] = {
            {"page", kAll},          {"plain_bitmaps", kPlain}, {"keyed_bitmaps", kKeyed},
            {"alpha_bitmaps", kAlpha}, {"clones", kClones},    {"texts_buttons_shapes", kOther},
        };
        std::vector<kvbench::Match> matches;
        for (const auto& [name, mix] : mixes) {
            // A plain copy for the lambdas to capture: structured bindings cannot be captured
            // before C++20, and the lambdas outlive this loop.
            const unsigned m = mix;
            matches.push_back({name, [m] { return drawOurs(m); }, {{"qpainter", [m] { return drawPeer(m); }}}});
        }
        return matches;
    });
}
