// New, Open, Save and Close through the editor's commands and the UI
// services: titles with the modified flag, the save prompt's answers, the
// recent-file list, dropped files and the page list after a close.

#include "editor/EditorTestSupport.h"

#include "editor/resources/CommandIds.h"
#include "model/BrimletDoc.h"
#include "platform/framework/RecentFileList.h"

#include "platform/framework/MdiChildWnd.h"
#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

using namespace model;

namespace {

using kvtest::EditorSession;
using namespace editor;

// Sends menu commands to a running editor session and checks documents, titles, prompts and files
// afterwards. The session starts with one open project, so counts and the numbers in titles build
// on that one. Answers to message boxes and file dialogs are put into session.ui() before the
// command that asks for them, and the requests it made are read from there afterwards.
class DocumentCommands : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.start()); }
    QString path(const char* name) const { return session.folder() + QLatin1Char('/') + QLatin1String(name); }
    // Needs an open project: the active document is cast and dereferenced without a check, so
    // don't call it once the last project is closed.
    CBrimletDoc& active() { return *static_cast<CBrimletDoc*>(session.activeDocument()); }

    EditorSession session;
};

TEST_F(DocumentCommands, NewNumbersProjectsAndTheTitleShowsTheModifiedFlag)
{
    session.command(ID_FILE_NEW);
    EXPECT_EQ(session.documentCount(), 2);
    // The project opened at the start took number 1.
    EXPECT_EQ(active().getTitle(), QStringLiteral("Media2"));
    active().setModifiedFlag();
    session.settle();
    // A maximised child puts its title in brackets in the frame's title; after showNormal() the
    // brackets go and the star stays.
    EXPECT_EQ(session.frame().windowTitle(), QStringLiteral("Korvantis - [Media2*]"));
    EXPECT_EQ(session.frame().mdiGetActive()->windowTitle(), QStringLiteral("Media2*"));
    session.frame().mdiGetActive()->showNormal();
    session.settle();
    EXPECT_EQ(session.frame().windowTitle(), QStringLiteral("Korvantis - Media2*"));
}

TEST_F(DocumentCommands, SavePromptAnswers)
{
    // file is the file dialog's answer, with nullopt standing for a cancelled dialog. The first
    // two rows don't get as far as that dialog.
    struct Row {
        const char* name;
        int answer;
        std::optional<QString> file;
        int documentsAfter;
        bool fileWritten;
    };
    const Row rows[] = {
        {"cancel keeps the project open", app::IDCANCEL, std::nullopt, 1, false},
        {"no closes without saving", app::IDNO, std::nullopt, 0, false},
        {"yes saves through the file dialog, then closes", app::IDYES, QStringLiteral("saved.kvx"), 0, true},
        {"yes with the dialog cancelled keeps it open", app::IDYES, std::nullopt, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Rows that keep their project open leave it to the next one. Clearing the modified flag
        // first lets these closes pass without a prompt, which would use up an answer.
        while (session.documentCount() > 0) {
            active().setModifiedFlag(false);
            session.command(ID_FILE_CLOSE);
        }
        session.command(ID_FILE_NEW);
        active().setModifiedFlag();
        session.ui().messages.clear();
        session.ui().answers = {row.answer};
        const QString target = row.file ? path(qPrintable(*row.file)) : QString();
        // A file left from an earlier run of the row would make the check for a written file pass
        // by itself.
        QFile::remove(target);
        session.ui().files = {row.file ? std::optional<QString>(target) : std::nullopt};
        session.command(ID_FILE_CLOSE);
        ASSERT_EQ(session.ui().messages.size(), 1u);
        // Numbers go on counting after a close. The session began with Media1 and each row makes
        // one project, so the row at index 0 asks about Media2 and the one at index 3 about
        // Media5.
        EXPECT_EQ(session.ui().messages[0].text, QStringLiteral("Save changes to Media%1?").arg(1 + (&row - rows) + 1));
        EXPECT_EQ(session.ui().messages[0].style, unsigned(app::MB_YESNOCANCEL | app::MB_ICONEXCLAMATION));
        EXPECT_EQ(session.documentCount(), row.documentsAfter);
        EXPECT_EQ(!target.isEmpty() && QFileInfo::exists(target), row.fileWritten);
    }
}

TEST_F(DocumentCommands, SaveAsThenOpenAgainActivatesTheOpenProject)
{
    session.ui().files = {path("first.kvx")};
    session.command(ID_FILE_SAVE_AS);
    EXPECT_EQ(active().getTitle(), QStringLiteral("first.kvx"));
    EXPECT_EQ(session.ui().fileRequests.back().filter, QStringLiteral("Korvantis (*.kvx);;All Files (*)"));
    EXPECT_FALSE(session.ui().fileRequests.back().open);

    // The path is that of the project already open, so Open brings that one forward and the count
    // stays at 1.
    session.ui().files = {path("first.kvx")};
    session.command(ID_FILE_OPEN);
    EXPECT_EQ(session.documentCount(), 1);
    EXPECT_TRUE(session.ui().fileRequests.back().open);
}

TEST_F(DocumentCommands, RecentFilesListNewestFirstAndOpenFromTheMenu)
{
    // One project saved under five names. The list holds four, so a.kvx drops out and the order is
    // e, d, c, b.
    for (const char* name : {"a.kvx", "b.kvx", "c.kvx", "d.kvx", "e.kvx"}) {
        session.ui().files = {path(name)};
        session.command(ID_FILE_SAVE_AS);
    }
    app::RecentFileList& list = *session.app().recentFileList();
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(QFileInfo(list[0]).fileName(), QStringLiteral("e.kvx"));
    EXPECT_EQ(QFileInfo(list[3]).fileName(), QStringLiteral("b.kvx"));
    // Entry commands count from ID_FILE_MRU_FILE1, so + 1 is the second entry, list[1], shown with
    // the number 2.
    const std::vector<QAction*> entries = session.frame().commandActions(ID_FILE_MRU_FILE1 + 1);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front()->text(), QStringLiteral("&2 d.kvx"));
    EXPECT_TRUE(entries.front()->isEnabled());

    session.command(ID_FILE_CLOSE);
    EXPECT_EQ(session.frame().currentMenuId(), 128);
    // The third entry is c.kvx. Opening it moves it to the front and the order becomes c, e, d, b,
    // which makes list[1] e.kvx from here on.
    session.command(ID_FILE_MRU_FILE1 + 2);
    ASSERT_EQ(session.documentCount(), 1);
    EXPECT_EQ(active().getTitle(), QStringLiteral("c.kvx"));
    EXPECT_EQ(QFileInfo(list[0]).fileName(), QStringLiteral("c.kvx"));

    // A listed file that has gone leaves the list after its message.
    QFile::remove(list[1]);
    // Kept before the command runs, since list is a reference to the live list and its entries
    // shift once this one is removed.
    const QString gone = QFileInfo(list[1]).fileName();
    session.command(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(session.ui().messages.size(), 1u);
    for (int i = 0; i < list.count(); ++i)
        EXPECT_NE(QFileInfo(list[i]).fileName(), gone);
}

TEST_F(DocumentCommands, DroppedFilesOpen)
{
    QList<QUrl> urls;
    for (const char* name : {"drop1.kvx", "drop2.kvx"}) {
        kvtest::writeEmptyProject(path(name));
        urls.push_back(QUrl::fromLocalFile(path(name)));
    }
    // The events below hold a pointer to this object, so it has to outlive both of them.
    QMimeData data;
    data.setUrls(urls);
    // A drop is offered first with a drag enter, and the frame must accept it. sendEvent delivers
    // both events directly, with no real mouse involved.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&session.frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&session.frame(), &drop);
    session.settle();
    // The project from the start plus the two dropped ones. They open in list order, so the last
    // one ends up active.
    EXPECT_EQ(session.documentCount(), 3);
    EXPECT_EQ(active().getTitle(), QStringLiteral("drop2.kvx"));
}

TEST_F(DocumentCommands, ClosingTheLastProjectEmptiesThePageList)
{
    // The page list points straight into the active document, so the pointer must be cleared when
    // that document closes.
    EXPECT_EQ(session.frame().pageListPages(), &active().m_pageManager);
    session.command(ID_FILE_CLOSE);
    EXPECT_EQ(session.frame().pageListPages(), nullptr);
}

TEST_F(DocumentCommands, ClosingTheMainFrameAsksForEveryModifiedProject)
{
    session.command(ID_FILE_NEW);
    for (const auto& doc : session.app().docTemplates().front()->documents())
        doc->setModifiedFlag();
    // No for the first project and Cancel for the second. The first must stay open as well, which
    // means nothing is closed until all questions have been answered.
    session.ui().answers = {app::IDNO, app::IDCANCEL};
    EXPECT_FALSE(session.frame().close());
    EXPECT_EQ(session.documentCount(), 2);
    // The earlier No is not remembered: the second attempt asks about both projects again and
    // needs two answers.
    session.ui().answers = {app::IDNO, app::IDNO};
    EXPECT_TRUE(session.frame().close());
    EXPECT_EQ(session.documentCount(), 0);
}

} // namespace
