// Export Selected and Import of object library files, and the mend that
// keeps a pasted group from listing itself or a group that contains it.

#include "TestSupport.h"
#include "editor/clipboard/ClipboardTestSupport.h"

#include "editor/clipboard/MemoryObjectClipboard.h"
#include "editor/clipboard/ObjectClipboardCommands.h"
#include "model/MetaFile.h"
#include "model/Page.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace model;

namespace {

using editor::ViewUpdate;
using L = std::vector<std::string>;

// Labels come in the order of m_pObjects, so comparing them also checks where imported objects
// were inserted, not just which ones arrived.
L pageLabels(const CPage& page)
{
    L labels;
    for (const auto& o : page.m_pObjects)
        labels.push_back(o->m_strLabel);
    return labels;
}

// Each TEST_F gets a fresh fixture, so the temporary folder and both counters start clean.
// m_snapshots counts how often the import calls its snapshot callback.
class LibraryImport : public testing::Test {
protected:
    // The counter goes up before it is used, giving library1.kvj, library2.kvj and so on, so
    // several writes in one test never overwrite each other.
    QString write(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("library%1.kvj").arg(++m_files));
        kvtest::writeFile(path, bytes);
        return path;
    }
    // Puts the path into the recorder as the file dialog's answer, then runs the real command. To
    // play a cancelled dialog a test must push std::nullopt and call ImportObjects itself.
    ViewUpdate import(CPage& page, const QString& path)
    {
        m_ui.ui().files.push_back(path);
        return editor::ImportObjects(page, [this] { ++m_snapshots; });
    }

    kvtest::UiRecorderScope m_ui;
    QTemporaryDir m_dir;
    int m_files = 0;
    int m_snapshots = 0;
};

// One object of most kinds, with the fields a record carries filled in.
void fillSource(CPage& page)
{
    CGraphicObject* text = kvtest::addObject(page, KIND_TEXT, "Text1", {10, 10, 90, 30});
    // The byte e9 lies outside ASCII, so the comparison of records also covers text that is not
    // plain ASCII. The space after it ends the hex escape.
    text->m_strText = "Caf\xe9 au lait";
    text->m_crColour = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)};
    text->SetFaceName("Times New Roman");
    text->m_logFont.lfHeight = -17;
    CGraphicObject* bitmap = kvtest::addObject(page, KIND_BITMAP, "Bitmap2", {0, 0, 3, 2});
    // 18 bytes are 3 x 2 pixels of three bytes each, with no padding at the row ends.
    bitmap->SetImage(0, 3, 2, std::vector<std::uint8_t>(18, 0x5A));
    bitmap->m_bTransparent[0] = 1;
    CGraphicObject* button = kvtest::addObject(page, KIND_TEXTBUTTON, "TextButton3", {5, 5, 85, 30});
    button->m_nCommand = CMD_BROWSEWEB;
    button->m_strCommand = "https://example.org/";
    button->m_strClickTarget1 = "Text1";
    button->m_nClickAction1 = ACT_INVERT;
    CGraphicObject* picture = kvtest::addObject(page, KIND_METAFILE, "Metafile4", {1, 2, 60, 40});
    {
        kvtest::ProgramFolderScope folder;
        const auto shipped =
            kvtest::readLibrary(kvtest::readFile(kvtest::shippedLibraryDir() + QStringLiteral("/clipart.kvj")));
        picture->m_pMetaFile = std::make_unique<CMetaFile>();
        // The objects in shipped are destroyed at the end of this block, so the page object needs
        // a CMetaFile of its own rather than a pointer into the library.
        picture->m_pMetaFile->CopyFrom(*shipped.front()->m_pMetaFile);
    }
    CGraphicObject* poly = kvtest::addObject(page, KIND_POLYGON, "Poly5", {0, 0, 20, 20});
    poly->m_points = {{0, 0}, {20, 0}, {10, 20}};
    // The group has to stay the last object added: the export test takes the last selected entry
    // off its list and puts the members and the group in its place.
    kvtest::addGroup(page, "Group6", {"Text1", "Bitmap2"});
}

TEST_F(LibraryImport, ImportOfAnExportEqualsTheSourceObjects)
{
    CPage source;
    fillSource(source);
    // Everything selected: the group brings its members first, so they come
    // twice, as Copy makes them.
    std::vector<CGraphicObject*> selected;
    for (const auto& o : source.m_pObjects)
        selected.push_back(o.get());
    editor::MemoryObjectClipboard clipboard;
    std::int32_t errSuffix = 0;
    const QString path = m_dir.filePath(QStringLiteral("export.kvj"));
    m_ui.ui().files.push_back(path);
    editor::ExportSelected(source, {.selected = selected}, clipboard, errSuffix);

    // Builds the expected order by hand: of the six selected objects the group is taken off,
    // leaving five, then Text1, Bitmap2 and Group6 follow, eight records in all.
    std::vector<CGraphicObject*> exported = selected;
    exported.erase(exported.end() - 1);
    exported.push_back(source.FindObjectByLabel("Text1"));
    exported.push_back(source.FindObjectByLabel("Bitmap2"));
    exported.push_back(source.FindObjectByLabel("Group6"));
    // Comparing inside ASSERT_TRUE keeps a failure from printing whole files. The test stops here
    // on a mismatch, as the import below reads the same file.
    ASSERT_TRUE(kvtest::readFile(path) == kvtest::libraryBytes(exported));

    CPage target;
    EXPECT_EQ(import(target, path), (ViewUpdate{.invalidate = true, .refreshObjectList = true, .setModified = true}));
    EXPECT_EQ(m_snapshots, 1);
    // The first copies land under their own labels; the repeated members
    // and the group take the page's suffix.
    ASSERT_EQ(target.m_pObjects.size(), exported.size());
    // Only the first five are compared byte for byte; the repeated members get new labels, so
    // their records differ from the source.
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(exported[i]->m_strLabel);
        EXPECT_TRUE(kvtest::recordBytes(*target.m_pObjects[i]) == kvtest::recordBytes(*exported[i]));
    }
    EXPECT_EQ(pageLabels(target),
              (L{"Text1", "Bitmap2", "TextButton3", "Metafile4", "Poly5", "Text1_C0", "Bitmap2_C0", "Group6"}));
    // The member labels stay as the file has them, so the group refers to the first copies and not
    // to Text1_C0 and Bitmap2_C0.
    EXPECT_EQ(target.m_pObjects.back()->m_members, (L{"Text1", "Bitmap2"}));
    EXPECT_TRUE(m_ui.ui().messages.empty());
    EXPECT_EQ(m_ui.ui().fileRequests.back().title, QStringLiteral("Import Objects"));
    EXPECT_TRUE(m_ui.ui().fileRequests.back().open);
}

TEST_F(LibraryImport, EmptyCancelledMissingAndDamagedFiles)
{
    CPage page;
    kvtest::addObject(page, KIND_TEXT, "Text1");
    // A counter other than the starting value makes it visible if importing nothing changes it.
    page.m_nObjectCounter = 4;

    // A library without objects still redraws and refreshes the list, but must not mark the
    // document as modified.
    EXPECT_EQ(import(page, write(QByteArray(4, '\0'))), (ViewUpdate{.invalidate = true, .refreshObjectList = true}));
    EXPECT_EQ(pageLabels(page), (L{"Text1"}));
    EXPECT_EQ(page.m_nObjectCounter, 4);

    m_ui.ui().files.push_back(std::nullopt);
    EXPECT_EQ(editor::ImportObjects(page, [this] { ++m_snapshots; }), ViewUpdate{});
    EXPECT_EQ(m_snapshots, 2);  // taken before the dialog, also when cancelled

    // A missing file gives the same empty update as a cancelled dialog, and no message.
    EXPECT_EQ(import(page, m_dir.filePath(QStringLiteral("absent.kvj"))), ViewUpdate{});
    EXPECT_TRUE(m_ui.ui().messages.empty());

    CGraphicObject a, b;
    a.m_strLabel = "A";
    b.m_strLabel = "B";
    const QByteArray whole = kvtest::libraryBytes({&a, &b});
    // The count says two, the second record is cut short.
    import(page, write(whole.left(whole.size() - 10)));
    // A was read whole before the damage in B, so it stays on the page, and the fault is reported
    // in one message.
    EXPECT_EQ(pageLabels(page), (L{"Text1", "A"}));
    ASSERT_EQ(m_ui.ui().messages.size(), 1u);
}

// A library file of groups from a compact list: "G=a,b" a group with those
// members, anything else a text object.
QByteArray groupsFile(const L& items)
{
    // objects owns what pointers refers to, so it must live until libraryBytes has returned.
    std::vector<std::unique_ptr<CGraphicObject>> objects;
    std::vector<CGraphicObject*> pointers;
    for (const std::string& item : items) {
        auto object = std::make_unique<CGraphicObject>();
        const auto eq = item.find('=');
        object->m_strLabel = item.substr(0, eq);
        object->m_nKind = eq == std::string::npos ? KIND_TEXT : KIND_GROUP;
        // Each round takes the text between one separator and the next. For "G=a,b" at starts at 1
        // and next is 3, giving "a"; then at is 3 and next is npos, giving "b" and ending the
        // loop. A text object has eq at npos and skips the loop.
        for (std::size_t at = eq; at != std::string::npos;) {
            const std::size_t next = item.find(',', at + 1);
            object->m_members.push_back(item.substr(at + 1, next == std::string::npos ? next : next - at - 1));
            at = next;
        }
        pointers.push_back(object.get());
        objects.push_back(std::move(object));
    }
    return kvtest::libraryBytes(pointers);
}

// Whether walking down the members from the group comes back to it.
bool containsItself(const CPage& page, const CGraphicObject* group)
{
    // Uses a list of pending groups instead of recursion. The seen set ends the walk when it meets
    // a cycle that does not pass through the starting group, and a label that no object on the
    // page bears is skipped.
    std::vector<const CGraphicObject*> pending{group};
    std::set<const CGraphicObject*> seen;
    while (!pending.empty()) {
        const CGraphicObject* at = pending.back();
        pending.pop_back();
        if (!seen.insert(at).second)
            continue;
        for (const std::string& label : at->m_members) {
            const CGraphicObject* member = page.FindObjectByLabel(label);
            if (member == group)
                return true;
            if (member && member->m_nKind == KIND_GROUP)
                pending.push_back(member);
        }
    }
    return false;
}

// onPage is there before the import and file is what gets imported. membersAfter names only the
// groups whose member lists are compared.
struct CycleCase {
    const char* name;
    L onPage;
    L file;
    L labelsAfter;
    std::map<std::string, L> membersAfter;
};

// A group left with no members is not added. In the ring C=A, A=B, B=C, group B would close the
// ring and loses its only member C, so just C and A arrive, and A still lists the label B.
const CycleCase kCycleCases[] = {
    {"a group listing itself", {}, {"A", "G=G,A"}, {"A", "G"}, {{"G", {"A"}}}},
    {"a group listing only itself", {}, {"G=G"}, {}, {}},
    {"two groups listing each other", {}, {"X", "A=X,B", "B=A"}, {"X", "A"}, {{"A", {"X", "B"}}}},
    {"a ring of three", {}, {"C=A", "A=B", "B=C"}, {"C", "A"}, {{"C", {"A"}}, {"A", {"B"}}}},
    {"a diamond is no cycle",
     {},
     {"A", "G1=A", "G2=A", "G3=G1,G2"},
     {"A", "G1", "G2", "G3"},
     {{"G1", {"A"}}, {"G2", {"A"}}, {"G3", {"G1", "G2"}}}},
    {"through a group already on the page", {"H=G"}, {"A", "G=A,H"}, {"H", "A", "G"}, {{"G", {"A"}}}},
};

TEST_F(LibraryImport, PastedGroupsNeverContainThemselves)
{
    for (const CycleCase& row : kCycleCases) {
        SCOPED_TRACE(row.name);
        CPage page;
        for (const std::string& item : row.onPage) {
            const auto eq = item.find('=');
            // Everything after the equals sign becomes one member, so unlike the file lists an
            // onPage entry cannot name several.
            kvtest::addGroup(page, item.substr(0, eq), {item.substr(eq + 1)});
        }
        import(page, write(groupsFile(row.file)));
        EXPECT_EQ(pageLabels(page), row.labelsAfter);
        for (const auto& [label, members] : row.membersAfter)
            EXPECT_EQ(page.FindObjectByLabel(label)->m_members, members) << label;
        // Checks every object, including groups that were on the page before, since an imported
        // group could close a cycle through them.
        for (const auto& object : page.m_pObjects)
            EXPECT_FALSE(containsItself(page, object.get())) << object->m_strLabel;
    }
}

} // namespace
