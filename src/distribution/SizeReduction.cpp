/*
 * Walks the objects of each page, picks the bitmaps of style 1 and has reduce() leave each with a
 * single image, adding up the totals that are returned.
 */
#include "distribution/SizeReduction.h"

#include "model/PageManager.h"

#include <utility>

using namespace model;

namespace distribution {

namespace {

constexpr int kOriginal = 0;
constexpr int kWorking = 1;

void reduce(CGraphicObject& object, SizeReduction& result)
{
    ++result.changedObjects;
    object.m_nStyle = 0;
    if (!object.HasImage(kWorking))
        return;
    // Read before SetImage refills this slot. Widening the first factor keeps the product in 64
    // bits: 40000 x 30000 x 3 is 3600000000, too large for a signed 32-bit integer.
    const win::Size original = object.m_imageSize[kOriginal];
    result.savedBytes += std::int64_t(original.cx) * original.cy * 3;
    const win::Size working = object.m_imageSize[kWorking];
    std::vector<std::uint8_t> pixels = std::exchange(object.m_pImage[kWorking], {});
    object.SetImage(kOriginal, working.cx, working.cy, std::move(pixels));
    object.FreeImage(kWorking);
}

} // namespace

SizeReduction ReduceBitmaps(CPageManager& pages)
{
    SizeReduction result;
    for (const auto& page : pages.m_pPages) {
        if (!page)
            continue;
        for (const auto& object : page->m_pObjects) {
            if (object && object->m_nKind == KIND_BITMAP && object->m_nStyle == 1)
                reduce(*object, result);
        }
    }
    return result;
}

} // namespace distribution
