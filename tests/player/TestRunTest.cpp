// The editor's Run and Test current page, end to end: the document writes
// the test-run file and the real player window reads and plays it.

#include "TestSupport.h"

#include "model/BrimletDoc.h"
#include "model/ports/ModelServices.h"
#include "player/RuntimeDlg.h"
#include "platform/win/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace model;

namespace {

class TestRun : public testing::Test {
protected:
    void SetUp() override
    {
        win::setModulePath(win::windowsPath(m_dir.filePath(QStringLiteral("korvantis"))));
    }
    void TearDown() override
    {
        win::setModulePath(win::windowsPath(QCoreApplication::applicationFilePath()));
    }

    // Runs the document's command and returns the page the player showed
    // first, or "(not run)".
    std::string firstPageShown(const std::function<void()>& command)
    {
        std::string shown = "(not run)";
        m_ui.ui().onModal = [&](QDialog& dialog) {
            auto& player = dynamic_cast<CRuntimeDlg&>(dialog);
            const CPage* page = player.m_pageManager.m_pCurrentPage;
            shown = page ? page->m_strName : "(none)";
            player.close();
        };
        command();
        return shown;
    }

    QTemporaryDir m_dir;
    kvtest::UiRecorderScope m_ui;
    ScopedModelServices m_player{playerServices()};
};

TEST_F(TestRun, RunStartsAtTheFirstPageAndTestAtTheCurrentOne)
{
    CBrimletDoc doc;
    doc.m_pageManager.NewPage()->m_strName = "Second";
    doc.m_pageManager.NewPage()->m_strName = "Third";
    doc.m_pageManager.GoToPage("Third");

    EXPECT_EQ(firstPageShown([&] { doc.RunProject(); }), "Page 1");
    EXPECT_EQ(firstPageShown([&] { doc.TestCurrentPage(); }), "Third");
    // From a master layer the player starts where the project starts.
    doc.m_pageManager.EditMasterPage();
    EXPECT_EQ(firstPageShown([&] { doc.TestCurrentPage(); }), "Page 1");

    // The test-run files are gone with the runs, and none went into the
    // program's folder.
    EXPECT_TRUE(QDir(CBrimletDoc::TestRunFolder()).entryList({"*.drw"}).isEmpty());
    EXPECT_TRUE(QDir(m_dir.path()).entryList({"*.drw"}).isEmpty());
    EXPECT_EQ(m_ui.ui().modalRuns.size(), 3u);
    EXPECT_TRUE(m_ui.ui().messages.empty());
}

TEST_F(TestRun, ThePlayerNeverChangesTheDocument)
{
    CBrimletDoc doc;
    CPage* page = doc.m_pageManager.m_pCurrentPage;
    page->m_crBackground = RGB(1, 2, 3);
    m_ui.ui().onModal = [&](QDialog& dialog) {
        auto& player = dynamic_cast<CRuntimeDlg&>(dialog);
        player.m_pageManager.m_pCurrentPage->m_crBackground = RGB(9, 9, 9);
        player.m_pageManager.NewPage();
        player.close();
    };
    doc.RunProject();
    EXPECT_EQ(page->m_crBackground, RGB(1, 2, 3));
    EXPECT_EQ(doc.m_pageManager.m_pPages.size(), 1u);
}

} // namespace
