// The page's lookups by label and by place after every kind of change to its
// objects, pasted labels against the rule written out plainly, and group
// walks through nesting far deeper than the stack could follow.

#include "model/Page.h"
#include "model/runtime/RunCalls.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace model;

namespace {

// Pushes straight onto the public list instead of going through the page, so the page's lookups
// must notice a change made behind its back. The page owns the object. The returned pointer stays
// good while the list grows, because growth moves the owning pointers and not the objects.
CGraphicObject* addObject(CPage& page, const std::string& label, std::int32_t kind = KIND_RECTANGLE)
{
    auto object = std::make_unique<CGraphicObject>();
    object->m_strLabel = label;
    object->m_nKind = kind;
    page.m_pObjects.push_back(std::move(object));
    return page.m_pObjects.back().get();
}

// The front-most object with the label, looked for one by one.
const CGraphicObject* frontMost(const CPage& page, const std::string& label)
{
    // The last element is the front of the page, so the walk runs backwards and the first match
    // wins. An absent label gives null, which FindObjectByLabel must give as well.
    for (auto it = page.m_pObjects.rbegin(); it != page.m_pObjects.rend(); ++it) {
        if ((*it)->m_strLabel == label)
            return it->get();
    }
    return nullptr;
}

// Compares pointers, not labels, so finding the wrong one of two objects with the same label
// fails. Places count from 0 at the back.
void expectLookupsMatchTheList(const CPage& page, const std::vector<std::string>& labels)
{
    for (const std::string& label : labels)
        EXPECT_EQ(page.FindObjectByLabel(label), frontMost(page, label)) << "label " << label;
    for (std::size_t i = 0; i < page.m_pObjects.size(); ++i)
        EXPECT_EQ(page.FindObjectPosition(page.m_pObjects[i].get()), i) << "place " << i;
}

std::vector<std::string> labelsOf(const CPage& page)
{
    std::vector<std::string> out;
    for (const auto& object : page.m_pObjects)
        out.push_back(object->m_strLabel);
    return out;
}

} // namespace

TEST(PageLabels, LookupsFollowEveryChangeToTheObjects)
{
    // Never put on a page, so asking for its place must give nullopt and not a leftover index.
    CGraphicObject stranger;
    struct Row {
        const char* name;
        std::function<void(CPage&)> change;
    };
    // Each change starts from A, B, C, D, B at places 0 to 4. The second B is in front and hides
    // the one at place 1 from lookups by label.
    const Row rows[] = {
        {"appended by the page",
         [](CPage& p) {
             auto object = std::make_unique<CGraphicObject>();
             object->m_strLabel = "E";
             p.AppendObject(std::move(object));
         }},
        {"an object pasted",
         [](CPage& p) {
             CGraphicObject source;
             source.m_strLabel = "E";
             p.PasteObjectCopy(source);
         }},
        {"pushed onto the list", [](CPage& p) { addObject(p, "E"); }},
        {"removed from the middle", [](CPage& p) { p.m_pObjects.erase(p.m_pObjects.begin() + 2); }},
        {"the front-most of a repeated label removed", [](CPage& p) { p.m_pObjects.pop_back(); }},
        {"removed and another pushed",
         [](CPage& p) {
             // One out and one in leaves five objects again, so the count alone can't show that
             // the list has changed.
             p.m_pObjects.erase(p.m_pObjects.begin() + 1);
             addObject(p, "E");
         }},
        {"the front object renamed", [](CPage& p) { p.m_pObjects.back()->m_strLabel = "E"; }},
        {"the back object renamed", [](CPage& p) { p.m_pObjects.front()->m_strLabel = "E"; }},
        {"renamed in the middle, the page told",
         [](CPage& p) {
             p.m_pObjects[2]->m_strLabel = "E";
             p.LabelsChanged();
         }},
        {"renamed in the middle to a label further back",
         [](CPage& p) {
             // "A" was at place 0. The object at place 3 now bears that label too and is nearer
             // the front, so it must be the one found.
             p.m_pObjects[3]->m_strLabel = "A";
             p.LabelsChanged();
         }},
        {"a repeated label renamed away", [](CPage& p) { p.m_pObjects[4]->m_strLabel = "E"; }},
        {"brought to front", [](CPage& p) { p.BringToFront(p.m_pObjects[1].get()); }},
        {"sent to back", [](CPage& p) { p.SendToBack(p.m_pObjects[4].get()); }},
        {"stepped forward past its namesake", [](CPage& p) { p.BringForward(p.m_pObjects[1].get()); }},
        {"stepped backward", [](CPage& p) { p.SendBackward(p.m_pObjects[3].get()); }},
        {"swapped by others", [](CPage& p) { std::swap(p.m_pObjects[0], p.m_pObjects[4]); }},
        {"the list replaced, as by undo",
         [](CPage& p) {
             std::vector<std::unique_ptr<CGraphicObject>> list;
             for (const char* label : {"E", "B", "A"}) {
                 list.push_back(std::make_unique<CGraphicObject>());
                 list.back()->m_strLabel = label;
             }
             p.m_pObjects = std::move(list);
         }},
        {"emptied", [](CPage& p) { p.m_pObjects.clear(); }},
        {"a group made in front of its member",
         [](CPage& p) {
             std::vector<CGraphicObject*> members{p.m_pObjects[1].get()};
             p.CreateGroup(&members, {});
         }},
        {"members deleted",
         [](CPage& p) {
             CGraphicObject* group = addObject(p, "G", KIND_GROUP);
             group->m_members = {"B", "C"};
             p.DeleteGroupMembers(group);
         }},
    };
    // Includes labels that no object starts with. "b" differs from "B" only in case, and the empty
    // label must not match by accident.
    const std::vector<std::string> labels{"A", "B", "C", "D", "E", "G", "Group0", "b", ""};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPage page;
        for (const char* label : {"A", "B", "C", "D", "B"})
            addObject(page, label);
        // Looked up first, so that what the page knew must be brought up to date.
        expectLookupsMatchTheList(page, labels);
        row.change(page);
        expectLookupsMatchTheList(page, labels);
        EXPECT_EQ(page.FindObjectPosition(&stranger), std::nullopt);
        EXPECT_EQ(page.FindObjectPosition(nullptr), std::nullopt);
    }
}

TEST(PageLabels, LabelsCompareExactly)
{
    CPage page;
    // The exact match stands at the back with both near misses in front of it, so a comparison
    // that ignored case or trailing blanks would return the wrong object.
    CGraphicObject* upper = addObject(page, "Text3");
    addObject(page, "text3");
    addObject(page, "Text3 ");
    EXPECT_EQ(page.FindObjectByLabel("Text3"), upper);
    EXPECT_EQ(page.FindObjectByLabel("TEXT3"), nullptr);
    EXPECT_EQ(page.FindObjectByLabel("Text"), nullptr);
}

namespace {

// What a pasted copy is called and what it carries, by the rule as it reads:
// the label gets "_C" and the counter when it is taken, and then "_E" and
// the counter raised when that is taken too; the last suffix goes to the
// targets and the members.
struct Pasted {
    std::string label;
    std::string target;
    std::vector<std::string> members;
    // Lets one EXPECT_EQ compare label, target and members together.
    bool operator==(const Pasted&) const = default;
};

// Plays the page's part on plain data. It appends the new label to `labels` and may raise
// `counter`, so each call sees the results of the earlier ones, as successive pastes on one page
// do.
Pasted pasteByTheRule(std::vector<std::string>& labels, std::int32_t& counter, const CGraphicObject& source)
{
    const auto taken = [&labels](const std::string& label) {
        return std::find(labels.begin(), labels.end(), label) != labels.end();
    };
    std::string suffix;
    if (taken(source.m_strLabel))
        suffix = "_C" + std::to_string(counter);
    Pasted out{source.m_strLabel + suffix, source.m_strClickTarget1, source.m_members};
    if (taken(out.label)) {
        // Replaces the suffix while the label keeps both. With X and X_C5 taken and the counter at
        // 5, the copy is X_C5_E6, its target Y becomes Y_E6, and the counter stays at 6. The
        // result isn't checked again: if X_C5_E6 is taken too, the label is simply repeated.
        suffix = "_E" + std::to_string(++counter);
        out.label += suffix;
    }
    // A copy that kept its label keeps its references as well. Otherwise an empty target stays
    // empty, but each member gets the suffix whether or not such an object exists: "Missing"
    // becomes "Missing_C7".
    if (!suffix.empty()) {
        if (!out.target.empty())
            out.target += suffix;
        for (std::string& member : out.members)
            member += suffix;
    }
    labels.push_back(out.label);
    return out;
}

} // namespace

TEST(PageLabels, PastedLabelsFollowTheRule)
{
    struct Source {
        std::string label;
        std::string target;
        std::vector<std::string> members;
    };
    struct Row {
        const char* name;
        std::vector<std::string> page;
        std::int32_t counter;
        std::vector<Source> batch;
        // Pasted twice, with the counter raised between, as the view does.
        bool twice;
    };
    // In the group row the counter stays at 7 throughout the first round, so A_C7, B_C7 and G_C7
    // share a suffix and the pasted group names the pasted members. The second round does the same
    // with 8.
    const Row rows[] = {
        {"no clash", {"A"}, 4, {{"B", "A", {}}}, false},
        {"a clash", {"Text3"}, 12, {{"Text3", "Bitmap2", {}}}, false},
        {"the same object again", {"Text3"}, 12, {{"Text3", "Bitmap2", {}}, {"Text3", "Bitmap2", {}}}, false},
        {"a copy's label taken already", {"X", "X_C5"}, 5, {{"X", "Y", {}}}, false},
        {"every suffix taken", {"X", "X_C5", "X_C5_E6"}, 5, {{"X", "", {}}, {"X", "", {}}}, false},
        {"case differs", {"text3"}, 1, {{"Text3", "t", {}}}, false},
        {"an empty label", {""}, 2, {{"", "", {}}, {"", "Z", {}}}, false},
        {"a group and its members",
         {"A", "B", "G"},
         7,
         {{"A", "", {}}, {"B", "A", {}}, {"G", "", {"A", "B", "Missing"}}},
         true},
        {"a batch naming itself", {}, 3, {{"P", "Q", {}}, {"Q", "P", {}}, {"P", "P", {}}}, true},
        {"labels repeated on the page", {"R", "R", "S", "R"}, 9, {{"R", "S", {}}, {"S", "R", {}}}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPage page;
        for (const std::string& label : row.page)
            addObject(page, label);
        page.m_nObjectCounter = row.counter;
        // The rule's own labels and counter start equal to the page's and are then carried on
        // separately, so a mistake in one paste also shows in the later ones.
        std::vector<std::string> labels = row.page;
        std::int32_t counter = row.counter;
        for (int round = 0; round < (row.twice ? 2 : 1); ++round) {
            for (const Source& s : row.batch) {
                CGraphicObject source;
                source.m_strLabel = s.label;
                source.m_strClickTarget1 = s.target;
                source.m_members = s.members;
                source.m_nKind = s.members.empty() ? KIND_RECTANGLE : KIND_GROUP;
                const CGraphicObject* copy = page.PasteObjectCopy(source);
                ASSERT_NE(copy, nullptr);
                // The extra parentheses keep the commas inside the braces from being read as
                // separators of the macro's arguments.
                EXPECT_EQ((Pasted{copy->m_strLabel, copy->m_strClickTarget1, copy->m_members}),
                          pasteByTheRule(labels, counter, source));
                EXPECT_EQ(page.m_nObjectCounter, counter);
            }
            ++page.m_nObjectCounter;
            ++counter;
        }
        // Compares order as well as names: each copy must have landed at the front, the end of the
        // list.
        EXPECT_EQ(labelsOf(page), labels);
    }
}

TEST(PageLabels, PastingAfterARenameSeesTheNewLabel)
{
    CPage page;
    addObject(page, "A");
    CGraphicObject* middle = addObject(page, "B");
    addObject(page, "C");
    CGraphicObject source;
    source.m_strLabel = "M";
    // This paste makes the page look up labels before the rename, so anything it remembers about
    // "B" is out of date afterwards. It also leaves `middle` well inside the list, at neither end.
    EXPECT_EQ(page.PasteObjectCopy(source)->m_strLabel, "M");
    middle->m_strLabel = "N";
    // Needed because the renamed object is at neither end of the list; this call is how the page
    // is told.
    page.LabelsChanged();
    source.m_strLabel = "N";
    EXPECT_EQ(page.PasteObjectCopy(source)->m_strLabel, "N_C0");
    source.m_strLabel = "B";
    EXPECT_EQ(page.PasteObjectCopy(source)->m_strLabel, "B") << "the old label is free";
}

namespace {

// Groups nested `depth` deep: "G0" holds "G1", which holds "G2", and so on;
// the innermost holds the rectangle "Leaf". Members stand behind their
// groups: Leaf, G<depth-1>, ..., G0. With `cycle`, the innermost group also
// holds G0.
void buildChain(CPage& page, int depth, bool cycle)
{
    // The leaf goes in first and the loop counts down, so G0 is pushed last and stands in front.
    // Depth 3 gives Leaf, G2, G1, G0.
    CGraphicObject* leaf = addObject(page, "Leaf");
    // The groups get no rectangle of their own here, so what they hold after a move must come from
    // the leaf.
    leaf->m_rect = {10, 20, 30, 40};
    for (int i = depth - 1; i >= 0; --i) {
        CGraphicObject* group = addObject(page, "G" + std::to_string(i), KIND_GROUP);
        group->m_members = {i == depth - 1 ? std::string("Leaf") : "G" + std::to_string(i + 1)};
        if (cycle && i == depth - 1)
            group->m_members.push_back("G0");
    }
}

// The innermost group is therefore G99999, and a chain puts kDeep + 1 objects on the page. The
// labels written out in the move test depend on this number.
constexpr int kDeep = 100000;

} // namespace

TEST(PageLabels, DeeplyNestedGroupsMove)
{
    for (bool cycle : {false, true}) {
        SCOPED_TRACE(cycle ? "with a cycle" : "a chain");
        CPage page;
        buildChain(page, kDeep, cycle);
        page.OffsetGroup(page.FindObjectByLabel("G0"), 3, -4);
        // The offset is subtracted: 10 - 3 = 7 and 20 + 4 = 24, and likewise 27 and 44. A leaf
        // moved a second time through the cycle would stand at 4, 28.
        const win::Rect moved{7, 24, 27, 44};
        EXPECT_EQ(page.FindObjectByLabel("Leaf")->m_rect, moved) << "moved once";
        // The outermost, a middle and the innermost group must all have taken on the leaf's new
        // rectangle.
        for (const char* label : {"G0", "G50000", "G99999"})
            EXPECT_EQ(page.FindObjectByLabel(label)->m_rect, moved) << label;
        EXPECT_EQ(runtime::repaintRect(page, *page.FindObjectByLabel("G0")), moved);
    }
}

TEST(PageLabels, DeeplyNestedGroupsStep)
{
    for (bool cycle : {false, true}) {
        SCOPED_TRACE(cycle ? "with a cycle" : "a chain");
        CPage page;
        buildChain(page, kDeep, cycle);
        // G0 stands in front and stays; each member in turn takes its place
        // one step in front of G0, which so sinks to the back. Named once
        // more by the innermost group, it steps once more, not its members.
        page.BringForward(page.FindObjectByLabel("G0"));
        const std::vector<std::string> order = labelsOf(page);
        // Stops here on a wrong size, since the checks below index up to kDeep.
        ASSERT_EQ(order.size(), std::size_t(kDeep + 1));
        EXPECT_EQ(order[0], cycle ? "Leaf" : "G0");
        EXPECT_EQ(order[1], cycle ? "G0" : "Leaf");
        // Place 2 holds G99999 and place kDeep holds G1, so the groups now stand in the reverse of
        // their old order. ASSERT ends the test at the first mismatch instead of reporting
        // thousands.
        for (int i = 2; i <= kDeep; ++i)
            ASSERT_EQ(order[std::size_t(i)], "G" + std::to_string(kDeep + 1 - i));
        EXPECT_EQ(page.FindObjectPosition(page.FindObjectByLabel("G1")), std::size_t(kDeep));
    }
}

TEST(PageLabels, DeeplyNestedGroupsShowAndHide)
{
    for (bool cycle : {false, true}) {
        SCOPED_TRACE(cycle ? "with a cycle" : "a chain");
        CPage page;
        buildChain(page, kDeep, cycle);
        page.ShowObject(page.FindObjectByLabel("G0"), 1, 1);
        // Passing 1 hides: the value must reach every object, from G0 down to the leaf.
        for (const auto& object : page.m_pObjects)
            ASSERT_EQ(object->m_bHidden, 1) << object->m_strLabel;
        EXPECT_EQ(page.FindObjectByLabel("Leaf")->m_bHiddenInitial, 1);
        page.StartFade(nullptr, page.FindObjectByLabel("G0"), 0.5);
        // Of the kDeep + 1 objects, the groups just pass the fade on and aren't counted.
        EXPECT_EQ(page.m_nFadeCount, 1) << "the leaf alone fades";
        EXPECT_EQ(page.FindObjectByLabel("Leaf")->m_dFadeLevel, page.FindObjectByLabel("Leaf")->m_dOpacity);
    }
}

TEST(PageLabels, DeeplyNestedGroupsAreDeleted)
{
    for (bool cycle : {false, true}) {
        SCOPED_TRACE(cycle ? "with a cycle" : "a chain");
        CPage page;
        // Stands behind the chain and belongs to no group, so it must survive the deletion.
        addObject(page, "Keep");
        buildChain(page, kDeep, cycle);
        CGraphicObject* outer = page.FindObjectByLabel("G0");
        page.DeleteGroupMembers(outer);
        // The group passed in stays, even when the innermost group names it as a member.
        EXPECT_EQ(labelsOf(page), (std::vector<std::string>{"Keep", "G0"}));
        EXPECT_EQ(page.FindObjectByLabel("G1"), nullptr);
        EXPECT_EQ(page.FindObjectByLabel("G0"), outer);
    }
}

TEST(PageLabels, DeletingMembersWithRepeatedLabelsTakesThemFrontFirst)
{
    // Every lookup during the walk finds the front-most object still there:
    // "X" names the front X, then, once it has gone, the one behind it.
    CPage page;
    // The text tells apart two objects that share a label.
    addObject(page, "X")->m_strText = "back";
    addObject(page, "Y");
    addObject(page, "X")->m_strText = "front";
    CGraphicObject* inner = addObject(page, "I", KIND_GROUP);
    inner->m_members = {"X"};
    CGraphicObject* outer = addObject(page, "O", KIND_GROUP);
    outer->m_members = {"I", "X", "Y", "O"};
    page.DeleteGroupMembers(outer);
    EXPECT_EQ(labelsOf(page), (std::vector<std::string>{"O"}));

    // Here "X" is named once, so one object goes and the back one is left.
    CPage once;
    addObject(once, "X")->m_strText = "back";
    addObject(once, "X")->m_strText = "front";
    CGraphicObject* group = addObject(once, "G", KIND_GROUP);
    group->m_members = {"X"};
    once.DeleteGroupMembers(group);
    ASSERT_EQ(labelsOf(once), (std::vector<std::string>{"X", "G"}));
    EXPECT_EQ(once.FindObjectByLabel("X")->m_strText, "back");
}
