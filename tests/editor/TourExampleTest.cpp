// The example tour: written again it gives the committed bytes; it loads in
// the editor's document and in the player and draws every page.

#include "TestSupport.h"
#include "TourProject.h"

#include "model/BrimletDoc.h"
#include "model/GraphicObject.h"
#include "model/ObjectKinds.h"
#include "model/Page.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/services/Profile.h"
#include "player/RuntimeDlg.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace model;

namespace {

QString committedTour()
{
    // The path is joined from adjacent literals at compile time, so KV_SOURCE_DIR must expand to a
    // string literal.
    return QStringLiteral(KV_SOURCE_DIR "/examples/tour");
}

// Also when the profile holds a last font chosen in the editor, which new
// objects take.
TEST(TourExample, WritingItAgainGivesTheCommittedFiles)
{
    // The pass without a stored font comes first. The second stores a font that new objects would
    // take up, and the bytes must still be the same.
    for (const bool lastFont : {false, true}) {
        SCOPED_TRACE(lastFont ? "with a last font" : "empty profile");
        if (lastFont) {
            app::Profile::writeInt("Font", "Height", -16);
            app::Profile::writeInt("Font", "Weight", 700);
            app::Profile::writeString("Font", "Name", "Times New Roman");
        }
        // Each pass writes to a new folder, so files from the first cannot stand in for those of
        // the second.
        QTemporaryDir dir;
        ASSERT_TRUE(examples::writeTour(dir.path()));
        // The section is removed again so that the stored font does not reach later tests.
        app::Profile::removeSection(QStringLiteral("Font"));
        for (const char* name : {examples::kTourProject, examples::kTourSound}) {
            SCOPED_TRACE(name);
            const QByteArray fresh = kvtest::readFile(dir.filePath(QString::fromLatin1(name)));
            // Two empty arrays would compare equal, so a file without content must fail here
            // first.
            ASSERT_FALSE(fresh.isEmpty());
            EXPECT_EQ(fresh, kvtest::readFile(committedTour() + QLatin1Char('/') + QLatin1String(name)))
                << "run: cmake --build build --target tour";
        }
    }
}

TEST(TourExample, LoadsAndDrawsEveryPage)
{
    CBrimletDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(committedTour() + QStringLiteral("/tour.kvx")));
    CPageManager& pages = doc.m_pageManager;
    // The loop below indexes pages 0 to 2, so the count has to stop the test first.
    ASSERT_EQ(pages.m_pPages.size(), 3u);
    struct Row {
        const char* name;
        std::vector<int> kinds;
        QPoint probe;   // a pixel inside a drawn object
        COLORREF background;
    };
    const Row rows[] = {
        {"Welcome", {KIND_TEXT, KIND_TEXT, KIND_BITMAP, KIND_TEXTBUTTON}, {200, 300}, RGB(0xF6, 0xF1, 0xE4)},
        {"Compass", {KIND_TEXT, KIND_METAFILE, KIND_TEXT, KIND_HOTSPOT, KIND_TEXTBUTTON, KIND_TEXTBUTTON}, {180, 140},
         RGB(0xE8, 0xF0, 0xF8)},
        {"Shapes", {KIND_TEXT, KIND_RECTANGLE, KIND_CIRCLE, KIND_LINE, KIND_TEXT, KIND_TEXTBUTTON, KIND_TEXTBUTTON},
         {140, 190}, RGB(0xFF, 0xFF, 0xFF)},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        CPage& page = *pages.m_pPages[i];
        EXPECT_EQ(page.m_strName, row.name);
        std::vector<int> kinds;
        for (const auto& object : page.m_pObjects)
            kinds.push_back(object->m_nKind);
        EXPECT_EQ(kinds, row.kinds);
        // Draw() is not told which page to paint; the manager's current page and page size decide
        // that, so they are set before the call.
        pages.m_pCurrentPage = &page;
        QImage image(doc.m_nWidth, doc.m_nHeight, QImage::Format_RGB32);
        // Black differs from all three backgrounds, so finding the background colour at (5, 395)
        // shows that the page painted it.
        image.fill(Qt::black);
        auto dc = gdi::DeviceContext::createOnImage(image);
        pages.m_nPageWidth = doc.m_nWidth;
        pages.m_nPageHeight = doc.m_nHeight;
        pages.Draw(dc.get(), 0, 1);
        EXPECT_EQ(dc->getPixel(5, 395), row.background);
        // The probe shows only that something other than background was drawn there. Moving an
        // object in the tour may mean moving its probe too.
        EXPECT_NE(dc->getPixel(row.probe.x(), row.probe.y()), row.background);
        // The picture is kept for looking at; the test does not depend on the save succeeding.
        image.save(kvtest::outputDir() + QStringLiteral("/tour_%1.png").arg(row.name));
    }
    // Every button and the hot spot play the chime beside the project.
    for (const auto& page : pages.m_pPages)
        for (const auto& object : page->m_pObjects)
            if (object->m_nKind == KIND_TEXTBUTTON || object->m_nKind == KIND_HOTSPOT) {
                EXPECT_EQ(object->m_strClickSound, examples::kTourSound);
                // The sound alone is not enough: these objects must also carry a command.
                EXPECT_NE(object->m_nCommand, CMD_NONE);
            }
}

TEST(TourExample, ThePlayerReadsIt)
{
    CRuntimeDlg player;
    // The player loads the same committed file through its own entry point, where 1 is the
    // expected result.
    ASSERT_EQ(player.LoadProjectFile(committedTour() + QStringLiteral("/tour.kvx")), 1);
    EXPECT_EQ(player.m_strTitle, "Korvantis Tour");
    EXPECT_EQ(player.m_nWidth, 640);
    EXPECT_EQ(player.m_pageManager.m_pPages.size(), 3u);
}

} // namespace
