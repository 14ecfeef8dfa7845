// Pasting 100, 1,000 and 10,000 objects back into the page they were copied
// from, so that every label is taken and each copy takes the batch's suffix,
// beside the two deep copies of the same objects that a copy and a paste
// cannot do without, in the same iterations. "paste" is the editor's Paste
// command (its undo snapshot left out), "paste_page" the page's own copy of
// each object alone. Every tenth object is a group of the three before it,
// and every object names another in its click target, so the member and
// target labels are carried along too.

#include "BenchSupport.h"

#include "editor/clipboard/MemoryObjectClipboard.h"
#include "editor/clipboard/ObjectClipboardCommands.h"
#include "model/Page.h"

#include <memory>
#include <string>
#include <vector>

using namespace model;

namespace {

// A page of `count` objects and a clipboard holding copies of them.
struct Scene {
    CPage page;
    editor::MemoryObjectClipboard clipboard;
    std::size_t originals = 0;
    std::int32_t counter = 0;

    explicit Scene(int count)
    {
        const std::int32_t kinds[] = {KIND_TEXT, KIND_RECTANGLE, KIND_TEXTBUTTON, KIND_HOTSPOT};
        for (int i = 0; i < count; ++i) {
            auto o = std::make_unique<CGraphicObject>();
            o->m_strLabel = "Object" + std::to_string(i);
            o->m_rect = {i % 40 * 20, i / 40 % 30 * 20, i % 40 * 20 + 18, i / 40 % 30 * 20 + 18};
            if (i % 10 == 9) {
                o->m_nKind = KIND_GROUP;
                for (int m = i - 3; m < i; ++m) {
                    o->m_members.push_back("Object" + std::to_string(m));
                    page.m_pObjects[std::size_t(m)]->m_strGroup = o->m_strLabel;
                }
                o->m_strText = "3 objects";
            } else {
                o->m_nKind = kinds[i % 4];
                o->m_strText = "Text of object " + std::to_string(i);
                o->m_strClickTarget1 = "Object" + std::to_string((i * 7 + 3) % count);
            }
            page.m_pObjects.push_back(std::move(o));
        }
        page.m_nObjectCounter = count;
        for (const auto& object : page.m_pObjects)
            clipboard.add(object.get());
        originals = page.m_pObjects.size();
        counter = page.m_nObjectCounter;
    }

    // The page as it was before the paste, outside the timing.
    void reset()
    {
        page.m_pObjects.erase(page.m_pObjects.begin() + std::ptrdiff_t(originals), page.m_pObjects.end());
        page.m_nObjectCounter = counter;
    }
};

kvbench::Step pasteCommand(int count)
{
    auto scene = std::make_shared<Scene>(count);
    return {[scene] {
                editor::PasteObjects(scene->page, scene->clipboard, [] {});
                benchmark::DoNotOptimize(scene->page.m_pObjects.back().get());
            },
            [scene] { scene->reset(); }};
}

kvbench::Step pastePage(int count)
{
    auto scene = std::make_shared<Scene>(count);
    return {[scene] {
                scene->clipboard.forEach([&](CGraphicObject& object) { scene->page.PasteObjectCopy(object); });
                benchmark::DoNotOptimize(scene->page.m_pObjects.back().get());
            },
            [scene] { scene->reset(); }};
}

// The two deep copies of the same objects, into lists of their own.
kvbench::Step twoCopies(int count)
{
    struct Peer {
        explicit Peer(int count) : scene(count) {}
        Scene scene;
        std::vector<std::unique_ptr<CGraphicObject>> first, second;
    };
    auto peer = std::make_shared<Peer>(count);
    return {[peer] {
                for (auto* list : {&peer->first, &peer->second}) {
                    peer->scene.clipboard.forEach([list](CGraphicObject& object) {
                        list->push_back(std::make_unique<CGraphicObject>());
                        list->back()->CopyFrom(object);
                    });
                }
                benchmark::DoNotOptimize(peer->second.back().get());
            },
            [peer] {
                peer->first.clear();
                peer->second.clear();
            }};
}

} // namespace

int main(int argc, char** argv)
{
    return kvbench::runMatches(argc, argv, [] {
        std::vector<kvbench::Match> matches;
        for (const auto& [name, count] : {std::pair{"paste_100", 100}, {"paste_1000", 1000}, {"paste_10000", 10000}})
            matches.push_back(
                {name, [c = count] { return pasteCommand(c); }, {{"2_copies", [c = count] { return twoCopies(c); }}}});
        for (const auto& [name, count] :
             {std::pair{"paste_page_100", 100}, {"paste_page_1000", 1000}, {"paste_page_10000", 10000}})
            matches.push_back(
                {name, [c = count] { return pastePage(c); }, {{"2_copies", [c = count] { return twoCopies(c); }}}});
        return matches;
    });
}
