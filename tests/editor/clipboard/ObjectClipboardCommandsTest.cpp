// Copy, Incremental Copy and Export Selected on nested groups, the label
// repair, Paste with its suffixes, Paste Bitmap, Clone and the enabling
// rules.

#include "ClipboardTestSupport.h"
#include "TestSupport.h"

#include "editor/clipboard/MemoryObjectClipboard.h"
#include "editor/clipboard/ObjectClipboardCommands.h"
#include "model/BrimletDoc.h"
#include "model/Page.h"
#include "platform/services/AppServices.h"
#include "platform/services/Clipboard.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace model;

namespace {

using editor::MemoryObjectClipboard;
using editor::ViewSelection;
using editor::ViewUpdate;
using L = std::vector<std::string>;

L clipboardLabels(const MemoryObjectClipboard& clipboard)
{
    L labels;
    clipboard.forEach([&labels](CGraphicObject& o) { labels.push_back(o.m_strLabel); });
    return labels;
}

L pageLabels(const CPage& page)
{
    L labels;
    for (const auto& o : page.m_pObjects)
        labels.push_back(o->m_strLabel);
    return labels;
}

// A page built from a compact list: "name" is a text object, "name=a,b" a
// group with those members ("name=" one without members).
void build(CPage& page, const L& items)
{
    // Moves each text object 10 units along the diagonal, so "A" gets (0, 0)-(10, 10) and "B" (10,
    // 10)-(20, 20). Groups keep the default rectangle and do not advance it.
    int n = 0;
    for (const std::string& item : items) {
        const auto eq = item.find('=');
        if (eq == std::string::npos) {
            CGraphicObject* o = kvtest::addObject(page, KIND_TEXT, item, {n, n, n + 10, n + 10});
            o->m_strText = "text of " + item;
            n += 10;
            continue;
        }
        L members;
        std::string rest = item.substr(eq + 1);
        // For "G=A,B" the rest goes from "A,B" to "B" to empty, giving two members. For "E=" it
        // starts empty, so the loop does not run and the group has no members. Without a comma,
        // substr takes the whole rest.
        while (!rest.empty()) {
            const auto comma = rest.find(',');
            members.push_back(rest.substr(0, comma));
            rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        }
        // Items are built from left to right, so a group's back references reach just the objects
        // listed before it. With "G1=G2,A" and then "G2=G1", G2 is not there yet when G1 is made,
        // so G1 ends up with "G2" as its group while G2 has none.
        kvtest::addGroup(page, item.substr(0, eq), members);
    }
}

// The result follows the order of the labels rather than that of the page, so a row can ask for C
// selected before A.
std::vector<CGraphicObject*> objectsNamed(const CPage& page, const L& labels)
{
    std::vector<CGraphicObject*> objects;
    for (const std::string& label : labels)
        objects.push_back(page.FindObjectByLabel(label));
    return objects;
}

struct OrderCase {
    const char* name;
    L page;
    L selected;       // in selection order; one entry: the current object alone
    L expected;       // record order
};

// A group's members come before the group itself, at each depth. Outer lists Inner and C, so
// Inner's A and B come first, then Inner, C and Outer. In the last row G1 leads to G2, which leads
// back to G1; that second visit adds nothing, so G2 is recorded, then A, then G1. A walk that did
// not stop at a group already entered would not end here.
const OrderCase kOrderCases[] = {
    {"one group with two members", {"A", "B", "G=A,B"}, {"G"}, {"A", "B", "G"}},
    {"a group inside a group",
     {"A", "B", "C", "Inner=A,B", "Outer=Inner,C"},
     {"Outer"},
     {"A", "B", "Inner", "C", "Outer"}},
    {"members in member-list order, not page order", {"A", "B", "G=B,A"}, {"G"}, {"B", "A", "G"}},
    {"selection order", {"A", "B", "C"}, {"C", "A"}, {"C", "A"}},
    {"a group without members is dropped", {"A", "E="}, {"E", "A"}, {"A"}},
    {"a missing member is passed over", {"A", "G=A,Gone"}, {"G"}, {"A", "G"}},
    {"a group listing itself", {"A", "G=G,A"}, {"G"}, {"A", "G"}},
    {"two groups listing each other", {"A", "G1=G2,A", "G2=G1"}, {"G1"}, {"G2", "A", "G1"}},
};

enum class Mode { Copy, Incremental, Export };

// The three commands share one table because they must collect the same records in the same order;
// they differ in what happens to the earlier clipboard content and in whether a file is written.
TEST(ObjectCopy, RecordOrderOnNestedGroups)
{
    for (const Mode mode : {Mode::Copy, Mode::Incremental, Mode::Export}) {
        for (const OrderCase& row : kOrderCases) {
            SCOPED_TRACE(std::string(row.name) + (mode == Mode::Copy          ? " (Copy)"
                                                  : mode == Mode::Incremental ? " (Incremental Copy)"
                                                                              : " (Export)"));
            kvtest::UiRecorderScope ui;
            CPage page;
            build(page, row.page);
            // A copy of what the page held, before anything could change it.
            std::vector<std::unique_ptr<CGraphicObject>> before;
            // The copies are made in the expected record order, so they can later be serialized as
            // they stand and compared with the exported file. Each expected label therefore has to
            // exist on the page.
            for (CGraphicObject* o : objectsNamed(page, row.expected)) {
                before.push_back(std::make_unique<CGraphicObject>());
                before.back()->CopyFrom(*o);
            }

            // The seeded "Earlier" record tells replacing from appending. Copy and Export must
            // leave just the new records, while Incremental Copy must keep "Earlier" in front of
            // them.
            MemoryObjectClipboard clipboard;
            CGraphicObject earlier;
            earlier.m_strLabel = "Earlier";
            clipboard.add(&earlier);
            const std::vector<CGraphicObject*> selected = objectsNamed(page, row.selected);
            ViewSelection selection;
            // A single object is passed as the current object, because a selection list with one
            // entry does not count as something to copy. Two or more go in the list, whose order
            // is the record order.
            if (selected.size() > 1)
                selection.selected = selected;
            else
                selection.current = selected.front();
            std::int32_t errSuffix = 0;

            QTemporaryDir dir;
            const QString file = dir.filePath(QStringLiteral("out.kvj"));
            switch (mode) {
            case Mode::Copy:
                editor::CopyObjects(page, selection, clipboard, errSuffix);
                break;
            case Mode::Incremental:
                editor::IncrementalCopyObjects(page, selection, clipboard, errSuffix);
                break;
            case Mode::Export:
                // The answer to the file dialog has to be queued before the command runs, since
                // the command asks for the path while it is running.
                ui.ui().files.push_back(file);
                EXPECT_EQ(editor::ExportSelected(page, selection, clipboard, errSuffix),
                          (ViewUpdate{.invalidate = true}));
                break;
            }

            L expected = row.expected;
            if (mode == Mode::Incremental)
                expected.insert(expected.begin(), "Earlier");
            EXPECT_EQ(clipboardLabels(clipboard), expected);
            if (mode == Mode::Export) {
                // The expected bytes come from the copies taken before the command, not from the
                // live objects, so a command that altered the objects while exporting them would
                // show up as a difference.
                std::vector<CGraphicObject*> records;
                for (const auto& o : before)
                    records.push_back(o.get());
                const QByteArray written = kvtest::readFile(file);
                // On a mismatch this prints both lengths; the full comparison after it reports
                // only that the bytes differ, without dumping them.
                EXPECT_EQ(written.size(), kvtest::libraryBytes(records).size());
                EXPECT_TRUE(written == kvtest::libraryBytes(records));
                // Stops the test if the dialog was not asked for exactly once, as the checks after
                // it index the first request.
                ASSERT_EQ(ui.ui().fileRequests.size(), 1u);
                EXPECT_FALSE(ui.ui().fileRequests[0].open);
                EXPECT_EQ(ui.ui().fileRequests[0].title, QStringLiteral("Export Selected Objects"));
                EXPECT_EQ(ui.ui().fileRequests[0].initialPath, QStringLiteral("*.kvj"));
            }
        }
    }
}

// A file that cannot be written is reported with the framework's save
// message and the system's reason; an existing file keeps its bytes.
TEST(ObjectCopy, ExportThatCannotBeWrittenSaysWhy)
{
    QTemporaryDir dir;
    const QString readOnly = dir.filePath(QStringLiteral("kept.kvj"));
    kvtest::writeFile(readOnly, "old bytes");
    // Leaves the file readable but takes away its write permission, so it can still be read back
    // at the end to prove its content was kept.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const struct {
        const char* name;
        QString path;
        QString message;
    } rows[] = {
        {"over a read-only file", readOnly,
         QStringLiteral("The file \"%1\" could not be saved; the previous file is unchanged.\nPermission denied")
             .arg(readOnly)},
        {"into a missing folder", dir.filePath(QStringLiteral("gone/new.kvj")),
         QStringLiteral("The file \"%1\" could not be saved.\nNo such file or directory")
             .arg(dir.filePath(QStringLiteral("gone/new.kvj")))},
    };
    // Each row has its own recorder, page and clipboard, so the single message counted below
    // belongs to that row's export alone.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        kvtest::UiRecorderScope ui;
        CPage page;
        build(page, {"A"});
        MemoryObjectClipboard clipboard;
        ViewSelection selection;
        selection.current = page.FindObjectByLabel("A");
        std::int32_t errSuffix = 0;
        ui.ui().files.push_back(row.path);
        editor::ExportSelected(page, selection, clipboard, errSuffix);
        ASSERT_EQ(ui.ui().messages.size(), 1u);
        EXPECT_EQ(ui.ui().messages[0].text, row.message);
    }
    // Checked after both rows: the failed save must not have truncated the existing file, and the
    // export into "gone" must not have created that folder.
    EXPECT_EQ(kvtest::readFile(readOnly), QByteArray("old bytes"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
}

// A copy with neither a current object nor a selection must return before it clears the clipboard.
// Were the clearing done first, the "A" added here would be lost and Paste would go off.
TEST(ObjectCopy, NothingSelectedKeepsTheClipboard)
{
    CPage page;
    build(page, {"A"});
    MemoryObjectClipboard clipboard;
    clipboard.add(page.FindObjectByLabel("A"));
    std::int32_t errSuffix = 0;
    const ViewSelection nothing;
    EXPECT_FALSE(editor::CanCopy(nothing));
    editor::CopyObjects(page, nothing, clipboard, errSuffix);
    EXPECT_EQ(clipboardLabels(clipboard), (L{"A"}));
    EXPECT_TRUE(editor::CanPaste(clipboard));
}

TEST(ObjectCopy, TheCopyIsIndependentOfItsSource)
{
    CPage page;
    build(page, {"A"});
    MemoryObjectClipboard clipboard;
    std::int32_t errSuffix = 0;
    editor::CopyObjects(page, {.current = page.FindObjectByLabel("A")}, clipboard, errSuffix);
    // The page owns its objects, so this destroys the source. If the clipboard held pointers to
    // page objects instead of its own copies, reading its labels afterwards would touch freed
    // memory.
    page.m_pObjects.clear();
    EXPECT_EQ(clipboardLabels(clipboard), (L{"A"}));
}

TEST(ObjectCopy, EnablingRules)
{
    CGraphicObject a, b, bitmap, button, text;
    bitmap.m_nKind = KIND_BITMAP;
    button.m_nKind = KIND_BITMAPBUTTON;
    text.m_nKind = KIND_TEXT;
    std::vector<CGraphicObject*> one{&a}, two{&a, &b};
    EXPECT_TRUE(editor::CanCopy({.current = &a}));
    // One object in the selection list with no current object is not enough; the list counts from
    // two objects on.
    EXPECT_FALSE(editor::CanCopy({.selected = one}));
    EXPECT_TRUE(editor::CanCopy({.selected = two}));
    // Cloning depends on the object's kind: a bitmap and a bitmap button qualify, while a text
    // object and a null pointer do not.
    EXPECT_TRUE(editor::CanClone(&bitmap));
    EXPECT_TRUE(editor::CanClone(&button));
    EXPECT_FALSE(editor::CanClone(&text));
    EXPECT_FALSE(editor::CanClone(nullptr));
    MemoryObjectClipboard clipboard;
    EXPECT_FALSE(editor::CanPaste(clipboard));
    // Adding null must not count as content, so Paste stays off just as it does for the empty
    // clipboard.
    clipboard.add(nullptr);
    EXPECT_FALSE(editor::CanPaste(clipboard));
}

TEST(ObjectCopy, BrokenGroupLabelsAreRepairedPerView)
{
    CPage page;
    build(page, {"A", "B", "Grp", "Grp=A", "G2=B"});
    // The group is taken by its index because the text object before it carries the same label,
    // "Grp", which makes a lookup by label ambiguous.
    CGraphicObject* group = page.m_pObjects[3].get();
    CGraphicObject* other = page.FindObjectByLabel("G2");
    // G2 takes the clashing label only after the page is built, and B's back reference is changed
    // by hand to match. Three objects are now called "Grp": a text object and two groups.
    other->m_strLabel = "Grp";
    page.FindObjectByLabel("B")->m_strGroup = "Grp";

    MemoryObjectClipboard clipboard;
    std::int32_t view1 = 0;
    // Copying repairs the label on the page itself before the record is made: the group becomes
    // "Grp_Err0", its member A follows, and the clipboard already shows the new name. The counter
    // moves from 0 to 1.
    editor::CopyObjects(page, {.current = group}, clipboard, view1);
    EXPECT_EQ(group->m_strLabel, "Grp_Err0");
    EXPECT_EQ(page.FindObjectByLabel("A")->m_strGroup, "Grp_Err0");
    EXPECT_EQ(clipboardLabels(clipboard), (L{"A", "Grp_Err0"}));
    EXPECT_EQ(view1, 1);

    // The second group still shares "Grp" with the text object, so it is renamed as well and takes
    // the next number, 1, from the same counter.
    editor::CopyObjects(page, {.current = other}, clipboard, view1);
    EXPECT_EQ(other->m_strLabel, "Grp_Err1");
    EXPECT_EQ(page.FindObjectByLabel("B")->m_strGroup, "Grp_Err1");

    // A label without a twin stays; another view counts from 0.
    std::int32_t view2 = 0;
    // "Grp_Err0" is unique by now, so nothing is renamed. Relabelled to "A", the group clashes
    // with the text object A and becomes "A_Err0": the number comes from the counter passed in,
    // not from the page.
    EXPECT_FALSE(editor::RepairGroupLabel(page, *group, view2));
    group->m_strLabel = "A";
    EXPECT_TRUE(editor::RepairGroupLabel(page, *group, view2));
    EXPECT_EQ(group->m_strLabel, "A_Err0");
}

TEST(ObjectPaste, SuffixesRiseWithEveryPaste)
{
    CPage page;
    CGraphicObject* bitmap = kvtest::addObject(page, KIND_BITMAP, "Bitmap2", {0, 0, 10, 10});
    CGraphicObject* text = kvtest::addObject(page, KIND_TEXT, "Text3", {0, 0, 10, 10});
    // References between objects are held as labels, so a paste has to rewrite this target along
    // with the labels, or the pasted text would still point at the original bitmap.
    text->m_strOverTarget = "Bitmap2";
    kvtest::addGroup(page, "Group5", {"Bitmap2", "Text3"});
    // The page's counter supplies the suffix, so the first paste here yields "_C12".
    page.m_nObjectCounter = 12;
    (void)bitmap;

    MemoryObjectClipboard clipboard;
    std::int32_t errSuffix = 0;
    editor::CopyObjects(page, {.current = page.FindObjectByLabel("Group5")}, clipboard, errSuffix);
    int snapshots = 0;
    const auto saveUndo = [&snapshots] { ++snapshots; };

    struct Batch {
        std::string suffix;
    };
    // The clipboard records keep their original labels. The second paste therefore gives
    // "Bitmap2_C13" and not "Bitmap2_C12_C13".
    for (const Batch& batch : {Batch{"_C12"}, Batch{"_C13"}, Batch{"_C14"}}) {
        SCOPED_TRACE(batch.suffix);
        const std::size_t first = page.m_pObjects.size();
        EXPECT_EQ(editor::PasteObjects(page, clipboard, saveUndo),
                  (ViewUpdate{.invalidate = true, .refreshObjectList = true, .setModified = true}));
        // Pasted objects are appended in record order, members before their group, so the three
        // new ones start at the old size: bitmap, text, group.
        ASSERT_EQ(page.m_pObjects.size(), first + 3);
        const CGraphicObject& b = *page.m_pObjects[first];
        const CGraphicObject& t = *page.m_pObjects[first + 1];
        const CGraphicObject& g = *page.m_pObjects[first + 2];
        EXPECT_EQ(b.m_strLabel, "Bitmap2" + batch.suffix);
        EXPECT_EQ(t.m_strLabel, "Text3" + batch.suffix);
        EXPECT_EQ(t.m_strOverTarget, "Bitmap2" + batch.suffix);
        EXPECT_EQ(g.m_strLabel, "Group5" + batch.suffix);
        EXPECT_EQ(g.m_members, (L{"Bitmap2" + batch.suffix, "Text3" + batch.suffix}));
        // The members name the pasted group, not the one they were copied from.
        EXPECT_EQ(b.m_strGroup, g.m_strLabel);
        EXPECT_EQ(t.m_strGroup, g.m_strLabel);
    }
    // There is one snapshot for a whole paste, not one for each object, and the counter likewise
    // moves by one: three pastes add nine objects and take it from 12 to 15.
    EXPECT_EQ(snapshots, 3);
    EXPECT_EQ(page.m_nObjectCounter, 15);
}

TEST(ObjectPaste, IntoASecondProjectAfterTheFirstIsClosed)
{
    kvtest::UiRecorderScope ui;
    MemoryObjectClipboard clipboard;
    // Declared outside the block because the bytes must outlive the first document, whose objects
    // are gone by the time they are compared.
    QByteArray records;
    {
        CBrimletDoc first;
        CPage& page = *first.m_pageManager.m_pCurrentPage;
        CGraphicObject* bitmap = kvtest::addObject(page, KIND_BITMAP, "Bitmap1", {5, 5, 7, 6});
        // Six bytes make two pixels by one at three bytes each, which agrees with the rectangle's
        // width of 2 and height of 1.
        bitmap->SetImage(0, 2, 1, {1, 2, 3, 4, 5, 6});
        kvtest::addObject(page, KIND_TEXT, "Text1", {1, 1, 30, 20})->m_strText = "Hello";
        std::vector<CGraphicObject*> both = objectsNamed(page, {"Bitmap1", "Text1"});
        std::int32_t errSuffix = 0;
        editor::CopyObjects(page, {.selected = both}, clipboard, errSuffix);
        records = kvtest::libraryBytes(both);
    }
    CBrimletDoc second;
    CPage& page = *second.m_pageManager.m_pCurrentPage;
    const std::int32_t counter = page.m_nObjectCounter;
    editor::PasteObjects(page, clipboard, [] {});
    // The second page holds neither label, so both come through without a suffix and the records
    // stay byte for byte the same. The counter still moves by one.
    EXPECT_EQ(pageLabels(page), (L{"Bitmap1", "Text1"}));
    std::vector<CGraphicObject*> pasted = objectsNamed(page, {"Bitmap1", "Text1"});
    EXPECT_TRUE(kvtest::libraryBytes(pasted) == records);
    EXPECT_EQ(page.m_nObjectCounter, counter + 1);
}

// A clipboard that holds one picture and records who opened it.
class FakeClipboard : public app::Clipboard {
public:
    explicit FakeClipboard(QImage image) : m_image(std::move(image)) {}
    bool open(const QObject*) override
    {
        // Opening fails while the clipboard is already open, so a command that did not close it
        // would make the next open fail.
        if (m_open)
            return false;
        m_open = true;
        return true;
    }
    void close() override { m_open = false; }
    bool isFormatAvailable(unsigned format) const override
    {
        // Offers the bitmap format alone, and not even that for a null image, which lets a test
        // model an empty clipboard.
        return format == app::CF_BITMAP && !m_image.isNull();
    }
    QImage bitmap() const override { return m_image; }
    void setBitmap(const QImage& image) override { m_image = image; }
    bool m_open = false;

private:
    QImage m_image;
};

TEST(ObjectPaste, PasteBitmapAndClone)
{
    kvtest::UiRecorderScope ui;
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    app::AppServices fake;
    fake.clipboard = std::make_unique<FakeClipboard>(picture);
    // Takes over the replacement services, so the fake clipboard is the one the commands below
    // reach through the application services.
    app::ScopedAppServices clipboard(std::move(fake));
    CPage page;
    int snapshots = 0;
    const auto saveUndo = [&snapshots] { ++snapshots; };
    EXPECT_TRUE(editor::CanPasteBitmap());
    EXPECT_EQ(editor::PasteBitmap(page, nullptr, saveUndo),
              (ViewUpdate{.invalidate = true, .refreshObjectList = true, .setModified = true}));
    ASSERT_EQ(page.m_pObjects.size(), 1u);
    CGraphicObject* bitmap = page.m_pObjects[0].get();
    EXPECT_EQ(bitmap->m_nKind, KIND_BITMAP);
    // The pasted object sits at the origin and takes its size from the picture, 6 by 4.
    EXPECT_EQ(bitmap->m_rect, (win::Rect{0, 0, 6, 4}));
    // The fill colour has red 10, so a first byte of 10 shows that the stored pixels begin with
    // red.
    EXPECT_EQ(bitmap->m_pImage[0][0], 10);
    // A depth of zero means each wait cursor that was started has also been ended.
    EXPECT_EQ(ui.ui().waitDepth, 0);
    EXPECT_EQ(snapshots, 1);

    // Without a source object the command returns an empty update and must not take a snapshot, so
    // the count stays at 1.
    EXPECT_EQ(editor::CloneGraphics(page, nullptr, saveUndo), ViewUpdate{});
    EXPECT_EQ(snapshots, 1);
    EXPECT_EQ(editor::CloneGraphics(page, bitmap, saveUndo),
              (ViewUpdate{.invalidate = true, .refreshObjectList = true, .setModified = true}));
    EXPECT_EQ(snapshots, 2);
    ASSERT_EQ(page.m_pObjects.size(), 2u);
    // The clone refers to its source by label, kept in its text field, and is shifted by 10 both
    // ways: (0, 0)-(6, 4) becomes (10, 10)-(16, 14).
    EXPECT_EQ(page.m_pObjects[1]->m_strText, bitmap->m_strLabel);
    EXPECT_EQ(page.m_pObjects[1]->m_rect, (win::Rect{10, 10, 16, 14}));
}

} // namespace
