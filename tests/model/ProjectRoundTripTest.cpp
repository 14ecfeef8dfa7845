/*
 * Checks that a project survives being stored and read back, by comparing whole byte streams
 * instead of single fields. Each test builds a CBrimletDoc, turns it into bytes with save, reads
 * them into a fresh document with open and saves that again. One test first cuts the stream down
 * to the version 1 layout. Reading a project changes the shared core::fileVersion(), so the
 * fixture resets it before and after each test.
 */
#include "GraphicObjectTestFixtures.h"
#include "TestSupport.h"

#include "core/FileVersion.h"
#include "model/BrimletDoc.h"
#include "model/ObjectLibrary.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace model;

namespace {

class ProjectRoundTrip : public testing::Test {
protected:
    void SetUp() override
    {
        QSettings(QStringLiteral("Korvantis"), QStringLiteral("Korvantis")).clear();
        core::fileVersion() = core::kCurrentFileVersion;
    }
    // Opening an old project leaves its version behind here, and tests outside this fixture would
    // then start from it.
    void TearDown() override { core::fileVersion() = core::kCurrentFileVersion; }

    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    static QByteArray save(CBrimletDoc& doc)
    {
        return kvtest::storeWith([&](core::Archive& ar) { doc.Serialize(ar); });
    }

    // A fresh document read from the bytes, as the framework's open does.
    static std::unique_ptr<CBrimletDoc> open(const QByteArray& bytes)
    {
        auto doc = std::make_unique<CBrimletDoc>();
        core::Archive ar(bytes);
        doc->Serialize(ar);
        // Catches a reader that stops short. EXPECT is used because the ASSERT macros cannot stand
        // in a function that returns a value.
        EXPECT_EQ(ar.bytesLeft(), 0u);
        return doc;
    }

    QTemporaryDir m_dir;
    kvtest::UiRecorderScope m_ui;
};

void addObject(CPage& page, std::unique_ptr<CGraphicObject> object)
{
    page.m_pObjects.push_back(std::move(object));
}

void setBackground(CPage& page, int width, int height)
{
    page.m_bHasImage = 1;
    page.m_nBackgroundWidth = width;
    page.m_nBackgroundHeight = height;
    page.m_pBackground = kvtest::samplePixels(width, height, 9);
}

TEST_F(ProjectRoundTrip, EveryKindOnSeveralPagesSavesTheSameBytesAgain)
{
    CBrimletDoc doc;
    CPageManager& pages = doc.m_pageManager;
    CPage* first = pages.m_pPages.front().get();
    CPage* second = pages.NewPage();
    CPage* third = pages.NewPage();
    setBackground(*first, 5, 4);
    first->m_bTile = 1;
    second->m_bFromFirstPage = 1;
    third->m_bFromMasterPage = 1;
    third->m_strWave = "%PROJECT%\\loop.wav";
    third->m_nCDTrack = 3;
    setBackground(pages.MasterPage(), 2, 2);

    CPage* targets[] = {first, second, third};
    int n = 0;
    for (const std::int32_t kind : kvtest::allKinds()) {
        CPage& page = *targets[n % 3];
        addObject(page, kvtest::sampleObject(kind, "Object" + std::to_string(n)));
        ++n;
    }
    // The clone names its source in m_strText, here Object2, which n % 3 put on the third page.
    // Added last, it is back() of the first page and the sixth object there.
    auto clone = kvtest::sampleObject(KIND_BITMAP, "Clone1");
    clone->m_bClone = 1;
    clone->m_strText = "Object2";
    clone->FreeImages();
    addObject(*first, std::move(clone));
    addObject(pages.MasterPage(), kvtest::sampleObject(KIND_TEXT, "Footer"));
    addObject(pages.MasterLayer(), kvtest::sampleObject(KIND_BITMAPBUTTON, "Logo"));

    const QByteArray bytes = save(doc);
    auto loaded = open(bytes);
    EXPECT_TRUE(m_ui.ui().messages.empty());
    ASSERT_EQ(loaded->m_pageManager.m_pPages.size(), 3u);
    const CPage& page1 = *loaded->m_pageManager.m_pPages[0];
    ASSERT_EQ(page1.m_pObjects.size(), 6u);
    EXPECT_EQ(page1.m_pObjects.back()->m_bClone, 1);
    EXPECT_EQ(loaded->m_pageManager.MasterLayer().m_pObjects.size(), 1u);
    EXPECT_EQ(save(*loaded), bytes);
}

// A version-1 project holds records without the second click target; the
// layout travels with its stream, so a library read after it still has them.
TEST_F(ProjectRoundTrip, VersionOneProjectThenLibrary)
{
    CBrimletDoc doc;
    CPage& page = *doc.m_pageManager.m_pPages.front();
    addObject(page, std::make_unique<CGraphicObject>());
    // The offsets below fit only this document, with one page and one default object; longer
    // strings or more objects would move them.
    const QByteArray current = save(doc);

    // The same project as version 1 writes it: the old magic, the object
    // record without fields 19 and 20, no master page or master top layer.
    constexpr qsizetype kDocumentHead = 1 + 10 + 1 + 9 + 16 + 4;
    // The 7 bytes are the page's name with its length byte, which kMasters swaps for 16 and 17.
    constexpr qsizetype kPageHead = 7 + 4 + 1 + 4 * 8;
    // Fields 1 to 18 of the object record.
    constexpr qsizetype kObjectHead = 60;
    constexpr qsizetype kPageTail = 3 + 6 * 4;
    constexpr qsizetype kShape = 4;
    // Two empty pages named "Master Page 000" and "Master Layer 000".
    constexpr qsizetype kMasters = (kPageHead - 7 + 16 + kPageTail) + (kPageHead - 7 + 17 + kPageTail);
    QByteArray old = current;
    old.replace(1, 10, "Korvantis1");
    // Cuts at 41 + 44 + 60 = 145, right behind field 18.
    old.remove(kDocumentHead + kPageHead + kObjectHead, 5);
    // The first cut moved the rest up by 5 bytes, hence 251 - 5. The offset is 41 + 44 + 246 + 27
    // + 4 = 362, and 80 + 81 = 161 bytes go.
    old.remove(kDocumentHead + kPageHead + 251 - 5 + kPageTail + kShape, kMasters);

    auto loaded = open(old);
    EXPECT_EQ(core::fileVersion(), 1);
    ASSERT_EQ(loaded->m_pageManager.m_pPages.front()->m_pObjects.size(), 1u);
    // Saving writes the current layout even after a version 1 read, and what the old stream lacked
    // gets the values of a new document.
    EXPECT_EQ(save(*loaded), current);

    ObjectLibrary::Objects objects;
    objects.push_back(kvtest::sampleObject(KIND_TEXTBUTTON, "Next"));
    ASSERT_EQ(ObjectLibrary::writeFile(path("lib.kvj"), objects), LibraryFileResult::Ok);
    ObjectLibrary::Objects read;
    ASSERT_EQ(ObjectLibrary::readFile(path("lib.kvj"),
                                      [&read](std::unique_ptr<CGraphicObject> o) { read.push_back(std::move(o)); }),
              LibraryFileResult::Ok);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->m_strClickTarget2, "Target2");
    EXPECT_EQ(read[0]->m_nClickAction2, ACT_INVERT);
}

} // namespace
