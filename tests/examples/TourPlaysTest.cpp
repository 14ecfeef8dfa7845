// The example tour as a person plays it: every button and the hot spot in
// the player window take the page they say.

#include "TestSupport.h"

#include "model/GraphicObject.h"
#include "model/Page.h"
#include "player/RuntimeDlg.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace model;

namespace {

// Plays the example tour by clicking the middle of labelled objects in the player window and
// comparing the current page's name after each click. The clicks form one walk, each starting on
// the page the one before led to, so their order matters. With no current page the name reads
// "(none)", which fails a comparison without going through a null pointer.
std::string currentPage(const CRuntimeDlg& player)
{
    const CPage* page = player.m_pageManager.m_pCurrentPage;
    return page != nullptr ? page->m_strName : "(none)";
}

TEST(TourPlays, EveryButtonTakesThePageItSays)
{
    kvtest::UiRecorderScope ui;
    CRuntimeDlg player;
    ASSERT_EQ(player.LoadProjectFile(QStringLiteral(KV_SOURCE_DIR "/examples/tour/tour.kvx")), 1);
    player.OnInitDialog();
    player.show();
    ASSERT_EQ(currentPage(player), "Welcome");
    struct Click {
        const char* label;
        const char* page;
    };
    const Click clicks[] = {
        {"Next", "Compass"},     {"Back", "Welcome"}, {"Next", "Compass"}, {"Next", "Shapes"},   {"Back", "Compass"},
        {"RoseSpot", "Welcome"}, {"Next", "Compass"}, {"Next", "Shapes"},  {"Start", "Welcome"},
    };
    for (const Click& click : clicks) {
        const std::string from = currentPage(player);
        SCOPED_TRACE(from + " -> " + click.label);
        // Looked up on the current page each time, since labels repeat: "Back" leads from Compass
        // to Welcome but from Shapes to Compass.
        const CGraphicObject* object = player.m_pageManager.m_pCurrentPage->FindObjectByLabel(click.label);
        ASSERT_NE(object, nullptr);
        const win::Rect r = object->GetRect();
        QTest::mouseClick(&player, Qt::LeftButton, {}, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        EXPECT_EQ(currentPage(player), click.page);
    }
    EXPECT_TRUE(ui.ui().messages.empty());
    player.OnOK();
}

} // namespace
