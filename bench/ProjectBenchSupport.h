#pragma once
// The projects and pages the model's benchmarks build: the same inputs for
// every benchmark that draws, edits, stores or distributes them.

#include "BenchSupport.h"

#include "model/BrimletDoc.h"
#include "model/GraphicObject.h"
#include "model/ObjectKinds.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace kvbench {

// Pixels of a picture that differ with `seed` and do not repeat along a row.
inline Bytes seededPixels(int w, int h, int seed)
{
    Bytes b(std::size_t(w) * h * 3);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = std::uint8_t((i * 31 + std::size_t(seed) * 17) % 251);
    return b;
}

inline LOGFONT textFont()
{
    LOGFONT f;
    f.lfHeight = -16;
    f.lfWeight = 400;
    f.lfPitchAndFamily = 32;
    std::strcpy(f.lfFaceName, "Arial");
    return f;
}

// A 1024 x 768 page of 100 objects in ten rows: pictures, shapes, texts,
// buttons and lines.
inline void fillMixedPage(model::CPage& page)
{
    for (int i = 0; i < 100; ++i) {
        const int x = (i % 10) * 100 + 4;
        const int y = (i / 10) * 74 + 4;
        auto o = std::make_unique<model::CGraphicObject>();
        o->m_strLabel = "Object" + std::to_string(i);
        o->m_rect = {x, y, x + 90, y + 66};
        switch (i % 5) {
        case 0:
        case 1:
            o->m_nKind = model::KIND_BITMAP;
            o->SetImage(0, 90, 66, seededPixels(90, 66, i));
            break;
        case 2:
            o->m_nKind = i % 2 ? model::KIND_RECTANGLE : model::KIND_CIRCLE;
            o->m_crColour = {RGB(200, 80, 40), RGB(0, 0, 0), 0};
            break;
        case 3:
            o->m_nKind = model::KIND_TEXT;
            o->m_strText = "Chapter " + std::to_string(i);
            break;
        default:
            o->m_nKind = i % 2 ? model::KIND_TEXTBUTTON : model::KIND_LINE;
            o->m_strText = "Button";
            o->m_crColour = {0xC0C0C0, 0, 0};
            break;
        }
        page.m_pObjects.push_back(std::move(o));
    }
}

// A project of `objects` objects, `perPage` to a page, each made by `add`.
inline void buildProject(model::CBrimletDoc& doc, int objects, int perPage,
                         const std::function<void(model::CPage&, int)>& add)
{
    model::CPageManager& pages = doc.m_pageManager;
    model::CPage* page = pages.m_pCurrentPage;
    for (int n = 0; n < objects; ++n) {
        if (n > 0 && n % perPage == 0)
            page = pages.NewPage();
        add(*page, n);
    }
}

} // namespace kvbench
