/*
 * Checks that a project survives saving and loading byte for byte, that damaged files are refused
 * with one message, and that test runs use short-lived private files. Expected files are built by
 * hand from their fields and compared with what CBrimletDoc writes. The fixture saves into and
 * opens from a temporary folder and records the messages shown, so tests can check both the result
 * and what the user was told. For test runs a fake player notes what it was given and which files
 * existed at that time. The stored settings and the file version are shared by the whole process
 * and are reset before each test.
 */
#include "GraphicObjectTestFixtures.h"
#include "MediaTestSupport.h"
#include "TestSupport.h"

#include "core/FileVersion.h"
#include "model/BrimletDoc.h"
#include "model/ports/ModelServices.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/services/Profile.h"
#include "platform/win/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <pwd.h>
#include <unistd.h>
#include <utility>

using namespace model;

namespace {

using kvtest::Bytes;

// Writes a page's fields in file order, so the sequence must follow the page's own serialization
// exactly. The sixth value says whether an image is stored; it is 0 here, so no width, height or
// pixels follow. The last number of the second row is the object count, also 0.
QByteArray emptyPageRecord(const std::string& name)
{
    Bytes p;
    p.str(name).i32(0).str("").i32(0).i32(1).i32(0).i32(0);
    p.i32(0xFFFFFF).i32(0).i32(22784).i32(0);
    p.str("").str("").str("").i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
    return p.bytes();
}

// Builds the whole file of an untouched project: magic, title and settings, the page count with
// its one page, the count of shape points, the two masters and the remaining settings. Files of
// version 2 lack the master records, which is what withMasters leaves out.
QByteArray newProjectFile(const std::string& magic, bool withMasters)
{
    Bytes f;
    f.str(magic).str("Welcome !").i32(1).i32(0).i32(1).i32(0);
    f.i32(1).raw(emptyPageRecord("Page 1")).i32(0);
    if (withMasters)
        f.raw(emptyPageRecord("Master Page 000")).raw(emptyPageRecord("Master Layer 000"));
    f.str("").str("").str("");
    for (int i = 0; i < 6; ++i)
        f.i32(0);
    f.i32(0).i32(400).i32(250).i32(0).str("").str("").str("").str("").str("").i32(0);
    return f.bytes();
}

class ProjectFile : public testing::Test {
protected:
    void SetUp() override
    {
        QSettings(QStringLiteral("Korvantis"), QStringLiteral("Korvantis")).clear();
        // The version is global state that a load changes: a "Korvantis2" file leaves it at 2.
        // Without the reset, a later test would read unknown magics by that layout.
        core::fileVersion() = core::kCurrentFileVersion;
    }

    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // Returns the bytes as they are on disk. A failed save is recorded by EXPECT_TRUE but does not
    // stop the test, so the comparison that follows may fail as well.
    QByteArray save(CBrimletDoc& doc, const char* name = "out.kvx")
    {
        EXPECT_TRUE(doc.OnSaveDocument(path(name)));
        return kvtest::readFile(path(name));
    }

    // Opens the bytes as a project; null when the open failed.
    std::unique_ptr<CBrimletDoc> open(const QByteArray& bytes)
    {
        kvtest::writeFile(path("in.kvx"), bytes);
        auto doc = std::make_unique<CBrimletDoc>();
        if (!doc->OnOpenDocument(path("in.kvx")))
            return nullptr;
        return doc;
    }

    QTemporaryDir m_dir;
    kvtest::UiRecorderScope m_ui;
};

TEST_F(ProjectFile, NewProjectSavesExactBytesAndRoundTrips)
{
    CBrimletDoc doc;
    const QByteArray bytes = save(doc);
    // The first byte is the length of the string, 10, followed by its ten characters; hence the 11
    // bytes compared here and in the test-run checks.
    EXPECT_EQ(bytes.left(11), QByteArray("\x0AKorvantis3"));
    // Compared as hex, so a mismatch prints readable text instead of raw bytes.
    EXPECT_EQ(bytes.toHex(), newProjectFile("Korvantis3", true).toHex());
    EXPECT_FALSE(doc.isModified());

    auto loaded = open(bytes);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_pageManager.m_pPages.size(), 1u);
    EXPECT_EQ(loaded->m_pageManager.m_pCurrentPage->m_strName, "Page 1");
    // Saving the loaded document has to give the same file again. This also catches a field that
    // is loaded wrongly but has no check of its own.
    EXPECT_EQ(save(*loaded, "again.kvx"), bytes);
    EXPECT_TRUE(m_ui.ui().messages.empty());
}

TEST_F(ProjectFile, NewProjectTakesItsDefaultsAndPageSizeFromTheProfile)
{
    {
        CBrimletDoc doc;
        EXPECT_EQ(doc.m_nWidth, 400);
        EXPECT_EQ(doc.m_nHeight, 250);
        EXPECT_EQ(doc.m_strTitle, "Welcome !");
        EXPECT_EQ(doc.m_bStandardWindow, 1);
        EXPECT_EQ(doc.m_bDirectSound, 1);
        EXPECT_EQ(doc.m_bCustomShape, 0);
        // The constructor has already made "Page 1", so the next number is 2.
        EXPECT_EQ(doc.m_pageManager.m_nPageCounter, 2);
        EXPECT_EQ(doc.m_pageManager.NewPage()->m_strName, "Page 2");
    }
    app::Profile::writeInt("Doc", "Width", 640);
    app::Profile::writeInt("Doc", "Height", 480);
    // The profile is read when a document is constructed, so the new size shows in this one. The
    // page manager has to receive the same size, or pages would not match the window.
    CBrimletDoc doc;
    EXPECT_EQ(doc.m_nWidth, 640);
    EXPECT_EQ(doc.m_pageManager.m_nPageHeight, 480);
}

TEST_F(ProjectFile, SettingsAndCommentsSurviveSaveAndOpen)
{
    CBrimletDoc doc;
    // 300 characters are more than a single length byte can count, so this also takes the longer
    // form of a stored string.
    doc.m_strTitle = std::string(300, 'T');
    doc.m_bStandardWindow = 0;
    doc.m_bCustomShape = 1;
    doc.m_nStartChoice = 2;
    doc.m_strStartFile = "<SrcDir>\\next.kvx";
    doc.m_strStartPage = "Intro \xE9t\xE9";
    // The second argument says whether the comment window is to be open after a load. It is false
    // here, and the loaded window stays hidden until OnComments shows it.
    doc.m_commentDlg->setContents("first line\r\nsecond", false);
    doc.m_pageManager.m_shape = {{1, 2}, {30, 2}, {30, 40}, {1, 2}};
    const QByteArray bytes = save(doc);

    auto loaded = open(bytes);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_strTitle, doc.m_strTitle);
    EXPECT_EQ(loaded->m_bStandardWindow, 0);
    EXPECT_EQ(loaded->m_nStartChoice, 2);
    EXPECT_EQ(loaded->m_strStartPage, doc.m_strStartPage);
    EXPECT_EQ(loaded->m_strComments, "first line\r\nsecond");
    EXPECT_EQ(loaded->m_commentDlg->text(), "first line\r\nsecond");
    EXPECT_FALSE(loaded->m_commentDlg->isVisible());
    EXPECT_EQ(loaded->m_pageManager.m_shape, doc.m_pageManager.m_shape);
    loaded->OnComments();
    EXPECT_TRUE(loaded->m_commentDlg->isVisible());
    // The window is visible by now, yet the file is the same as before: opening it through
    // OnComments does not alter the stored flag. Passing true to setContents, as below, does.
    EXPECT_EQ(save(*loaded, "again.kvx"), bytes);

    doc.m_commentDlg->setContents("shown", true);
    auto shown = open(save(doc, "shown.kvx"));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->m_commentDlg->isVisible());
}

TEST_F(ProjectFile, WrongMagicsAreRefusedWithTheirMessageAlone)
{
    struct Row {
        std::string magic;
        QString message;
    };
    // A magic that begins with "Kor" but belongs to a version that is no longer read has a message
    // of its own; one without that beginning, the empty one included, is not taken for a project
    // at all.
    const Row rows[] = {
        {"Korvantis1@", QStringLiteral("This file cannot be loaded")},
        {"Brimlet3", QStringLiteral("This is not a KVX file !")},
        {"", QStringLiteral("This is not a KVX file !")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.magic);
        // The recorder keeps its messages from one open to the next. Clearing them lets the count
        // of one below prove that no second, general message followed.
        m_ui.ui().messages.clear();
        EXPECT_FALSE(open(newProjectFile(row.magic, true)));
        ASSERT_EQ(m_ui.ui().messages.size(), 1u);
        EXPECT_EQ(m_ui.ui().messages[0].text, row.message);
        EXPECT_EQ(m_ui.ui().messages[0].caption, QStringLiteral("Korvantis"));
    }
}

TEST_F(ProjectFile, OlderMagicsSelectTheLayout)
{
    auto v2 = open(newProjectFile("Korvantis2", false));
    ASSERT_TRUE(v2);
    EXPECT_EQ(core::fileVersion(), 2);
    // The file holds no masters, so these are the ones the new document made for itself.
    EXPECT_EQ(v2->m_pageManager.MasterPage().m_strName, "Master Page 000");
    EXPECT_EQ(v2->m_pageManager.MasterLayer().m_strName, "Master Layer 000");
    // Saved in today's layout, with the master records.
    EXPECT_EQ(save(*v2), newProjectFile("Korvantis3", true));

    // An unknown "Kor" magic is read by the version the last load left...
    EXPECT_TRUE(open(newProjectFile("Korvantis9", false)));
    EXPECT_EQ(core::fileVersion(), 2);

    // ...which is the current one in a fresh process.
    core::fileVersion() = core::kCurrentFileVersion;
    // Under the current version the reader expects the master records, and without them the file
    // ends too early. The same magic with the records loads, as the next line shows.
    EXPECT_FALSE(open(newProjectFile("KorXYZ", false)));
    EXPECT_TRUE(open(newProjectFile("KorXYZ", true)));
    EXPECT_EQ(core::fileVersion(), 3);
}

TEST_F(ProjectFile, EveryTruncationFailsWithTheFrameworkMessage)
{
    const QByteArray whole = newProjectFile("Korvantis3", true);
    // Starts at 11 because the magic is complete from there on. A shorter cut would damage the
    // magic itself and could not be told apart from a file of another kind.
    for (qsizetype cut = 11; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        m_ui.ui().messages.clear();
        EXPECT_FALSE(open(whole.left(cut)));
        ASSERT_EQ(m_ui.ui().messages.size(), 1u);
        EXPECT_TRUE(m_ui.ui().messages[0].text.contains(QStringLiteral("could not be read")));
    }
}

TEST_F(ProjectFile, HostileSizesFailCleanly)
{
    // Ends just before the page count, so each row can go on with a count and a page of its own
    // choosing.
    const QByteArray header = Bytes().str("Korvantis3").str("t").i32(1).i32(0).i32(1).i32(0).bytes();
    // Here the image flag is 1, so a width and a height follow. The record stops right after them
    // and holds no pixels.
    auto pageWithImage = [](std::int32_t w, std::int32_t h) {
        return Bytes().str("P").i32(0).str("").i32(0).i32(1).i32(1).i32(0).i32(w).i32(h).bytes();
    };
    struct Row {
        const char* name;
        QByteArray bytes;
    };
    // Each size must be checked before memory is taken for it. Two sides of 0x7FFFFFFF at 3 bytes
    // a pixel exceed even a signed 64-bit number; 100 x 100 needs 30,000 bytes where 100 follow;
    // and 0x20000000 points of 8 bytes make 2^32, which is 0 in 32 bits.
    const Row rows[] = {
        {"no pages", header + Bytes().i32(0).bytes()},
        {"negative page count", header + Bytes().i32(-5).bytes()},
        {"page count past the end", header + Bytes().i32(0x7FFFFFFF).bytes()},
        {"huge background", header + Bytes().i32(1).raw(pageWithImage(0x7FFFFFFF, 0x7FFFFFFF)).bytes()},
        {"negative background", header + Bytes().i32(1).raw(pageWithImage(-1, 100)).bytes()},
        {"background past the end", header + Bytes().i32(1).raw(pageWithImage(100, 100)).bytes() + QByteArray(100, 'x')},
        {"string past the end", Bytes().str("Korvantis3").bytes() + QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 7)},
        {"object count past the end",
         header + Bytes().i32(1).str("P").i32(0).str("").i32(0).i32(1).i32(0).i32(0).i32(0).i32(0).i32(22784)
                      .i32(0x40000000).bytes()},
        {"shape count past the end", header + Bytes().i32(1).raw(emptyPageRecord("P")).i32(0x20000000).bytes()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_ui.ui().messages.clear();
        EXPECT_FALSE(open(row.bytes));
        ASSERT_EQ(m_ui.ui().messages.size(), 1u);
        EXPECT_TRUE(m_ui.ui().messages[0].text.contains(QStringLiteral("could not be read")));
    }
}

TEST_F(ProjectFile, PagesWithBackgroundsRoundTrip)
{
    CBrimletDoc doc;
    CPage* first = doc.m_pageManager.m_pCurrentPage;
    first->m_nBackgroundWidth = 2;
    first->m_nBackgroundHeight = 1;
    // Two pixels of three bytes each, matching the width of 2 and the height of 1 set above.
    first->m_pBackground = {1, 2, 3, 4, 5, 6};
    first->m_bHasImage = 1;
    first->m_bTile = 1;
    first->m_strWave = "<SrcDir>\\a.wav";
    first->m_nCDTrack = 3;
    CPage* second = doc.m_pageManager.NewPage();
    second->m_bHasImage = 1;  // never loaded: stored as no image
    second->m_bFromMasterPage = 1;
    doc.m_pageManager.MasterPage().m_crBackground = RGB(1, 2, 3);
    const QByteArray bytes = save(doc);
    // Saving corrects the flag in the live document too, not just in the file, so memory and disk
    // agree afterwards.
    EXPECT_EQ(second->m_bHasImage, 0);

    auto loaded = open(bytes);
    ASSERT_TRUE(loaded);
    const auto& pages = loaded->m_pageManager.m_pPages;
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->m_pBackground, first->m_pBackground);
    EXPECT_EQ(pages[0]->m_nBackgroundWidth, 2);
    EXPECT_EQ(pages[0]->m_nCDTrack, 3);
    EXPECT_EQ(pages[1]->m_strName, "Page 2");
    EXPECT_EQ(pages[1]->m_bFromMasterPage, 1);
    EXPECT_EQ(loaded->m_pageManager.MasterPage().m_crBackground, RGB(1, 2, 3));
    EXPECT_EQ(loaded->m_pageManager.m_nPageCounter, 3);
    EXPECT_EQ(save(*loaded, "again.kvx"), bytes);
}

// The small pictures of an opened project stay in the buffers the file was
// read into, shared with their neighbours: one written to takes bytes of its
// own first, leaving its neighbours, its undo copy and what the project
// stores as they were. A file cut inside a picture still fails.
TEST_F(ProjectFile, PicturesLeftInTheReadBufferAreCopiedOutWhenWritten)
{
    CBrimletDoc doc;
    CPage& page = *doc.m_pageManager.m_pCurrentPage;
    for (int i = 0; i < 3; ++i) {
        auto picture = std::make_unique<CGraphicObject>();
        picture->m_nKind = KIND_BITMAP;
        // The third argument of samplePixels is the index, so the pictures differ in content and a
        // write that spilled into a neighbour would show.
        picture->SetImage(0, 4, 3, kvtest::samplePixels(4, 3, i));
        page.m_pObjects.push_back(std::move(picture));
    }
    const QByteArray bytes = save(doc);
    auto loaded = open(bytes);
    ASSERT_TRUE(loaded);
    CPage* shown = loaded->m_pageManager.m_pCurrentPage;
    CGraphicObject& first = *shown->m_pObjects.at(0);
    const CGraphicObject& second = *shown->m_pObjects.at(1);
    // Lent means that the picture still uses the read buffer. The test needs this as its starting
    // point; with bytes of its own, the write below would have nothing to separate.
    ASSERT_TRUE(first.m_pImage[0].isLent());
    ASSERT_TRUE(second.m_pImage[0].isLent());
    loaded->SaveUndo(shown);
    const CGraphicObject& kept = *loaded->m_undoLists.at(0).objects.at(0);
    // Saving an undo step copies the object, but the picture's bytes stay shared until one side is
    // written to.
    ASSERT_TRUE(kept.m_pImage[0].sharesWith(first.m_pImage[0]));

    // The first write gives this picture its own bytes before changing them. The undo copy and the
    // neighbour must keep theirs.
    first.m_pImage[0][0] ^= 0xFF;
    EXPECT_FALSE(first.m_pImage[0].isLent());
    EXPECT_EQ(kept.m_pImage[0], kvtest::samplePixels(4, 3, 0));
    EXPECT_EQ(second.m_pImage[0], kvtest::samplePixels(4, 3, 1));
    EXPECT_NE(save(*loaded, "changed.kvx"), bytes);
    // A second XOR with the same value restores the byte, so the project has to save to the
    // original file again, although this picture now has bytes of its own.
    first.m_pImage[0][0] ^= 0xFF;
    EXPECT_EQ(save(*loaded, "again.kvx"), bytes);

    // Starts a quarter of the way in and moves by 7 bytes, which reaches many places in the
    // records without opening the file once per byte.
    for (qsizetype cut = bytes.size() / 4; cut < bytes.size(); cut += 7) {
        SCOPED_TRACE(cut);
        m_ui.ui().messages.clear();
        EXPECT_FALSE(open(bytes.left(cut)));
        ASSERT_EQ(m_ui.ui().messages.size(), 1u);
        EXPECT_TRUE(m_ui.ui().messages[0].text.contains(QStringLiteral("could not be read")));
    }
}

// A stored face name too long for the field leaves every loaded object with
// the profile's face: the one font default a load shows.
TEST_F(ProjectFile, ALoadReadsTheFontDefaultsOnceAndTheNextLoadSeesAChange)
{
    // The longest name the field can take. One more character makes it too long, which is used
    // further down.
    const std::string face(CGraphicObject::kMaxFaceNameLength, 'Q');
    CBrimletDoc doc;
    CPage* page = doc.m_pageManager.m_pCurrentPage;
    constexpr int kObjects = 12;
    for (int i = 0; i < kObjects; ++i) {
        auto object = std::make_unique<CGraphicObject>();
        object->m_strLabel = "text" + std::to_string(i);
        ASSERT_TRUE(object->SetFaceName(face));
        page->m_pObjects.push_back(std::move(object));
    }
    QByteArray bytes = save(doc);
    // Faces that fit are the records' own: the profile is not read.
    {
        app::Profile::writeString("Font", "Name", "Courier New");
        const std::uint64_t readsBefore = CGraphicObject::ProfileFontReads();
        auto loaded = open(bytes);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(CGraphicObject::ProfileFontReads(), readsBefore);
        for (const auto& object : loaded->m_pageManager.m_pCurrentPage->m_pObjects)
            EXPECT_EQ(object->GetFaceName(), face);
    }
    const QByteArray stored = char(face.size()) + QByteArray::fromStdString(face);
    // Confirms that the pattern of length byte and name occurs once per object, so the replacement
    // below changes the twelve names and nothing else.
    ASSERT_EQ(bytes.count(stored), kObjects);
    // Raises the length byte by one and adds one "Q" to each name. The records stay well formed,
    // but the names no longer fit the field.
    bytes.replace(stored, char(face.size() + 1) + QByteArray::fromStdString(face) + 'Q');

    // Two loads with different profile faces: the first could pass with a value kept from earlier,
    // the second shows that each load reads the profile anew.
    for (const char* profileFace : {"Courier New", "Times New Roman"}) {
        SCOPED_TRACE(profileFace);
        app::Profile::writeString("Font", "Name", profileFace);
        const std::uint64_t readsBefore = CGraphicObject::ProfileFontReads();
        auto loaded = open(bytes);
        ASSERT_TRUE(loaded);
        // Twelve objects need the default, but the profile is read once for the whole load and the
        // result is shared among them.
        EXPECT_EQ(CGraphicObject::ProfileFontReads() - readsBefore, 1u);
        const auto& objects = loaded->m_pageManager.m_pCurrentPage->m_pObjects;
        ASSERT_EQ(objects.size(), std::size_t(kObjects));
        for (const auto& object : objects)
            EXPECT_EQ(object->GetFaceName(), profileFace);
    }
    // Outside a load every new object reads the profile as it is.
    app::Profile::writeString("Font", "Name", "Arial");
    EXPECT_EQ(CGraphicObject().GetFaceName(), "Arial");
}

TEST_F(ProjectFile, FailedSaveReportsAndKeepsTheModifiedFlag)
{
    kvtest::writeFile(path("plainfile"), "x");
    CBrimletDoc doc;
    doc.setModifiedFlag();
    // The path treats a plain file as a folder, so the save cannot create its target, whoever runs
    // the test.
    EXPECT_FALSE(doc.OnSaveDocument(path("plainfile") + QStringLiteral("/p.kvx")));
    // The flag must stay set, or the document could be closed without asking although nothing was
    // stored.
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(m_ui.ui().messages.size(), 1u);

    // A read-only project is refused, also where the system would let the
    // user replace it (root).
    const QString locked = path("locked.kvx");
    kvtest::writeFile(locked, "keep");
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    EXPECT_FALSE(doc.OnSaveDocument(locked));
    EXPECT_EQ(kvtest::readFile(locked), "keep");
    EXPECT_TRUE(doc.isModified());
    ASSERT_EQ(m_ui.ui().messages.size(), 2u);
    EXPECT_TRUE(m_ui.ui().messages.back().text.contains(QStringLiteral("Permission denied")))
        << m_ui.ui().messages.back().text.toStdString();
}

// Takes the player's place in the test runs: it plays nothing, but notes what it was told to load
// and what was on disk at that moment.
class FakeRunner : public ProjectRunner {
public:
    // Kept outside the runner because the service makes a new runner for each run, and the notes
    // have to outlast them.
    struct Log {
        std::vector<QString> loaded;
        std::vector<QByteArray> contents;
        std::vector<QFileDevice::Permissions> permissions;
        std::vector<std::string> startPages;
        // The test-run files that were there while the player ran.
        std::vector<QStringList> presentWhileRunning;
        std::function<void()> duringRun;
        int runs = 0;
    };
    // The runner keeps a reference, so the log must live longer than the runner does.
    explicit FakeRunner(Log& log) : m_log(log) {}
    bool LoadProject(const std::string& path) override
    {
        m_path = QFile::decodeName(QByteArray::fromStdString(path));
        m_log.loaded.push_back(m_path);
        // Content and permissions are read right away, since the file is gone once the run has
        // ended.
        m_log.contents.push_back(kvtest::readFile(m_path));
        m_log.permissions.push_back(QFileInfo(m_path).permissions());
        return true;
    }
    void SetStartPage(const std::string& name) override { m_log.startPages.push_back(name); }
    void RunModal() override
    {
        ++m_log.runs;
        // The callback is taken out of the log before it is called. It may start another run,
        // whose RunModal then finds it empty; otherwise the runs would nest without end.
        if (m_log.duringRun)
            std::exchange(m_log.duringRun, nullptr)();
        // Listed after the callback, so a nested run has already come and gone by the time the
        // outer one looks.
        m_log.presentWhileRunning.push_back(QDir(QFileInfo(m_path).absolutePath()).entryList({"*.drw"}));
    }

private:
    Log& m_log;
    QString m_path;
};

class TestRunFile : public ProjectFile {
protected:
    // Points the program's folder at the temporary one, so a test can show that no run file is
    // left there. The path is global, and the destructor puts the real one back.
    TestRunFile() { win::setModulePath(win::windowsPath(m_dir.filePath(QStringLiteral("korvantis")))); }
    ~TestRunFile() override { win::setModulePath(win::windowsPath(QCoreApplication::applicationFilePath())); }

    // Declared before the services, so it is destroyed after them; the factory below hands out
    // references to it.
    FakeRunner::Log log;
    ScopedModelServices scope{[this] {
        ModelServices services;
        services.projectRunner = [this] { return std::make_unique<FakeRunner>(log); };
        return services;
    }()};
};

TEST_F(TestRunFile, RunAndTestCurrentPageGoThroughAPrivateFileOfTheirOwn)
{
    CBrimletDoc doc;
    doc.m_pageManager.NewPage();
    doc.RunProject();
    doc.TestCurrentPage();
    doc.m_pageManager.EditMasterLayer();
    doc.TestCurrentPage();
    EXPECT_EQ(log.runs, 3);
    // Three runs but two start pages: RunProject sets none. For the master layer the name is
    // empty, because it is not a page a run could start on.
    EXPECT_EQ(log.startPages, (std::vector<std::string>{"Page 2", ""}));
    ASSERT_EQ(log.loaded.size(), 3u);
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    ASSERT_FALSE(runtime.isEmpty());
    for (std::size_t i = 0; i < log.loaded.size(); ++i) {
        SCOPED_TRACE(i);
        const QFileInfo file(log.loaded[i]);
        EXPECT_EQ(file.absolutePath(), QDir(runtime).absolutePath());
        EXPECT_TRUE(file.fileName().endsWith(QLatin1String(".drw")));
        EXPECT_EQ(log.contents[i].left(11), QByteArray("\x0AKorvantis3"));
        // Besides the owner's rights Qt also reports those of the current user, so the user bits
        // are masked out. What remains must be exactly the owner's read and write, with nothing
        // for group or others.
        EXPECT_EQ(log.permissions[i] & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The list holds this run's file alone, so the files of earlier runs were already removed.
        EXPECT_EQ(log.presentWhileRunning[i], QStringList{file.fileName()});
        EXPECT_FALSE(file.exists()) << "removed when the player ends";
    }
    // Nothing is written into the program's folder.
    EXPECT_TRUE(QDir(m_dir.path()).entryList({"*.drw"}).isEmpty());
    EXPECT_TRUE(m_ui.ui().messages.empty());
}

// Two projects run at once (two editors) never share a file.
TEST_F(TestRunFile, RunsAtTheSameTimeHaveSeparateFiles)
{
    CBrimletDoc first;
    CBrimletDoc second;
    second.m_strTitle = "Second";
    // The second project starts while the first one is inside RunModal, which is how two editors
    // would overlap.
    log.duringRun = [&] { second.RunProject(); };
    first.RunProject();
    ASSERT_EQ(log.loaded.size(), 2u);
    EXPECT_NE(log.loaded[0], log.loaded[1]);
    // The inner run finishes first, so index 0 is its list and has both files in it.
    ASSERT_EQ(log.presentWhileRunning.size(), 2u);
    EXPECT_EQ(log.presentWhileRunning[0].size(), 2u) << "the first run's file outlives the second's start";
    EXPECT_NE(log.contents[0], log.contents[1]);
}

TEST_F(TestRunFile, WithoutARuntimeFolderTheCacheFolderServes)
{
    // Qt falls back from an unsuitable runtime folder to "runtime-<user>" in
    // the temporary folder; a file of that name there leaves it none.
    const QString file = path("plainfile");
    kvtest::writeFile(file, "x");
    QDir(m_dir.path()).mkdir(QStringLiteral("tmp"));
    kvtest::writeFile(
        path("tmp") + QStringLiteral("/runtime-") + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name), "x");
    // A path below a plain file cannot be turned into a folder. It serves later to make the cache
    // folder unusable as well.
    const QByteArray under = QFile::encodeName(file + QStringLiteral("/sub"));
    kvmedia::EnvScope runtime("XDG_RUNTIME_DIR", QFile::encodeName(file).constData());
    kvmedia::EnvScope temp("TMPDIR", QFile::encodeName(path("tmp")).constData());
    // Checks the premise: if Qt still found a runtime folder, the rest would pass without using
    // the fallback.
    ASSERT_TRUE(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).isEmpty());

    CBrimletDoc doc;
    doc.RunProject();
    ASSERT_EQ(log.loaded.size(), 1u);
    EXPECT_EQ(QFileInfo(log.loaded[0]).absolutePath(),
              QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).absolutePath());
    EXPECT_EQ(log.contents[0].left(11), QByteArray("\x0AKorvantis3"));

    // With no folder to write in at all, the failure is reported and nothing
    // runs, so a stale file is never played.
    kvmedia::EnvScope cache("XDG_CACHE_HOME", under.constData());
    // The count of runs stays at 1 after this second attempt: the save fails before a player is
    // made to run.
    doc.RunProject();
    EXPECT_EQ(log.runs, 1);
    ASSERT_EQ(m_ui.ui().messages.size(), 1u);
    EXPECT_TRUE(m_ui.ui().messages[0].text.contains(QLatin1String("could not be saved")));
}

TEST_F(ProjectFile, GeneralSettingsWritesTheProfileOnlyOnOk)
{
    CBrimletDoc doc;
    const auto withEditor = [](ProjectSettingsEditor editor) {
        ModelServices services;
        services.projectSettings = std::move(editor);
        return services;
    };
    // The services hold while their scope lives. The optional lets the first editor's scope end
    // before the second one begins, within one test.
    std::optional<ScopedModelServices> scope;
    scope.emplace(withEditor([](ProjectSettings& s, CPageManager&) {
        s.m_nWidth = 800;
        s.m_strTitle = "changed";
        // Returning false means the dialog was cancelled. The editor has already changed its
        // settings, so those changes must not reach the document.
        return false;
    }));
    doc.OnGeneralSettings();
    EXPECT_EQ(doc.m_nWidth, 400);
    EXPECT_EQ(doc.m_strTitle, "Welcome !");
    // The -1 is the value returned for a missing key, so this shows that nothing was written to
    // the profile.
    EXPECT_EQ(app::Profile::getInt("Doc", "Width", -1), -1);

    scope.reset();
    scope.emplace(withEditor([](ProjectSettings& s, CPageManager&) {
        s.m_nWidth = 800;
        s.m_nHeight = 600;
        s.m_strTitle = "changed";
        return true;
    }));
    // On OK the values go into the document, and width and height also into the profile, where the
    // next new project finds them.
    doc.OnGeneralSettings();
    EXPECT_EQ(doc.m_nWidth, 800);
    EXPECT_EQ(doc.m_strTitle, "changed");
    EXPECT_EQ(app::Profile::getInt("Doc", "Width", -1), 800);
    EXPECT_EQ(app::Profile::getInt("Doc", "Height", -1), 600);
}

// A metafile whose text is squashed to a fraction of a pixel killed the
// program when the page was drawn; its project opens and draws.
TEST_F(ProjectFile, MetafileWithSquashedTextOpensAndDraws)
{
    auto doc = open(
        kvtest::readFile(QStringLiteral(KV_TEST_SOURCE_DIR "/../fuzz/corpus/project/metafile-squashed-text.kvx")));
    ASSERT_TRUE(doc);
    QImage image(doc->m_nWidth, doc->m_nHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    auto dc = gdi::DeviceContext::createOnImage(image);
    // Reaching the next line is the main result here. The image has the project's own size, so the
    // page is painted in full, masters included.
    doc->m_pageManager.Draw(dc.get(), 0, 1);
    EXPECT_TRUE(m_ui.ui().messages.empty());
}

} // namespace
