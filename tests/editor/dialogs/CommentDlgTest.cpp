// The comment window: its close box only hides it, what it holds is saved
// with the project, stored bytes survive, and text the code page cannot
// hold is refused.

#include "model/ports/ModelServices.h"
#include "TestSupport.h"

#include "editor/dialogs/CommentDlg.h"
#include "model/ports/ModelServices.h"
#include "model/BrimletDoc.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace model;

using editor::CCommentDlg;

namespace {

// Looks the text box up by its object name, "1133", so the window must already have its controls;
// the callers use the result at once.
QPlainTextEdit* edit(QWidget& window)
{
    return window.findChild<QPlainTextEdit*>(QStringLiteral("1133"));
}

// The factory here yields an empty pointer, so a document created while this set is in force has
// no comment window at all.
ModelServices placeholderServices()
{
    ModelServices placeholder;
    placeholder.commentWindow = [] { return std::unique_ptr<CommentWindow>(); };
    return placeholder;
}

// New documents get the real comment window; whatever was installed comes
// back after the test.
struct RealCommentWindow {
    // The body runs after the members below are initialised, so the real window replaces the
    // factory in the placeholder set and not the one to be restored later.
    RealCommentWindow() { CCommentDlg::InstallAsCommentWindow(); }

    kvtest::UiRecorderScope ui;
    // Must be in place before the constructor body installs the real window; otherwise that
    // installation would outlive the test.
    ScopedModelServices restore{placeholderServices()};
    QTemporaryDir folder;
    // Built from folder, so it has to stay declared after it.
    const QString path = folder.filePath(QStringLiteral("notes.kvx"));
};

// Follows one comment through typing, closing, saving and reopening. Each document lives in its
// own block, so the first is gone before the second reads the file and nothing can be carried over
// in memory.
TEST(CommentDlg, TheCloseBoxHidesItAndTheCommentIsSavedWithTheProject)
{
    const RealCommentWindow real;
    const QString& path = real.path;
    {
        CBrimletDoc doc;
        // The cast gives null for an empty pointer as well as for another class, so the assertion
        // below also proves that the real window was installed.
        auto* window = dynamic_cast<CCommentDlg*>(doc.m_commentDlg.get());
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->objectName(), QStringLiteral("210"));
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Comment"));
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));

        doc.OnComments();
        EXPECT_TRUE(window->isVisible());
        QTest::keyClicks(edit(*window), QStringLiteral("Check the sound"));
        QTest::keyClick(edit(*window), Qt::Key_Return);
        QTest::keyClicks(edit(*window), QStringLiteral("on page 2"));
        window->findChild<QCheckBox*>(QStringLiteral("1132"))->setChecked(true);
        window->close();
        EXPECT_FALSE(window->isVisible());
        // Saved while the window is closed: the hidden window must still hand over its text and
        // its check.
        ASSERT_TRUE(doc.OnSaveDocument(path));
    }
    {
        CBrimletDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(path));
        // The Return key is stored as "\r\n", while the edit control, checked below, reports the
        // same break as "\n".
        EXPECT_EQ(reopened.m_strComments, "Check the sound\r\non page 2");
        EXPECT_EQ(reopened.m_bShowComments, 1);
        // Shown after opening because of the check.
        EXPECT_TRUE(reopened.m_commentDlg->isVisible());
        auto* window = dynamic_cast<CCommentDlg*>(reopened.m_commentDlg.get());
        EXPECT_EQ(edit(*window)->toPlainText(), QStringLiteral("Check the sound\non page 2"));
    }
}

// A comment is stored with the project, so changing it asks to save the
// project as every other stored edit does; filling the window does not.
TEST(CommentDlg, ChangingTheCommentMarksTheProjectModified)
{
    const RealCommentWindow real;
    const QString& path = real.path;
    {
        CBrimletDoc doc;
        doc.m_commentDlg->setContents("Saved note", false);
        ASSERT_TRUE(doc.OnSaveDocument(path));
    }
    CBrimletDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.OnComments();
    auto* window = dynamic_cast<CCommentDlg*>(doc.m_commentDlg.get());
    ASSERT_NE(window, nullptr);
    // Loading the text and showing the window both fill controls, and neither may count as an
    // edit.
    EXPECT_FALSE(doc.isModified()) << "opening and showing the comment";

    QTest::keyClicks(edit(*window), QStringLiteral("!"));
    EXPECT_TRUE(doc.isModified()) << "typed text";
    // Cleared so that the next expectation sees only the effect of the refused character.
    doc.setModifiedFlag(false);
    edit(*window)->insertPlainText(QStringLiteral("\u03A9"));
    EXPECT_FALSE(doc.isModified()) << "a refused character changes nothing";
    // click() goes the way of a user's click, including the clicked signal, which setChecked()
    // would not send.
    window->findChild<QCheckBox*>(QStringLiteral("1132"))->click();
    EXPECT_TRUE(doc.isModified()) << "the check";

    ASSERT_TRUE(doc.OnSaveDocument(path));
    window->close();
    EXPECT_FALSE(doc.isModified());
    // The "!" stands first because nothing had moved the cursor from the start of the loaded text.
    EXPECT_EQ(doc.m_strComments, "!Saved note");
}

// Checks that stored bytes are rebuilt only after an edit. The first row mixes "\n" and "\r\n",
// which the edit control cannot tell apart, so the result can match only if the stored string
// itself is kept.
TEST(CommentDlg, KeepsStoredBytesItWasNotAskedToChange)
{
    struct Row {
        const char* name;
        std::string stored;
        QString typed; // appended at the end; empty: untouched
        std::string result;
    };
    const Row rows[] = {
        {"untouched keeps lone line ends", "a\nb\r\nc\xE9", QString(), "a\nb\r\nc\xE9"},
        {"edited text gets the edit control's line ends", "first\r\nsecond", QStringLiteral("!"),
         "first\r\nsecond!"},
        {"a code-page character typed", "caf", QStringLiteral("\u00E9"), "caf\xE9"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CCommentDlg window;
        window.Create();
        window.setContents(row.stored, false);
        if (!row.typed.isEmpty()) {
            edit(window)->moveCursor(QTextCursor::End);
            edit(window)->insertPlainText(row.typed);
        }
        // Takes the controls' state into the window's members, which text() is then compared from.
        window.updateMembers();
        EXPECT_EQ(window.text(), row.result);
    }
}

TEST(CommentDlg, RefusesCharactersTheCodePageCannotHold)
{
    kvtest::UiRecorderScope ui;
    CCommentDlg window;
    window.Create();
    window.setContents("Note", true);
    edit(window)->moveCursor(QTextCursor::End);
    // The leading space alone could be held, but it arrives in the same insertion as the omega and
    // is dropped with it.
    edit(window)->insertPlainText(QStringLiteral(" \u03A9"));
    // The whole insertion is refused and the cursor stays where it was.
    EXPECT_EQ(edit(window)->toPlainText(), QStringLiteral("Note"));
    ASSERT_EQ(ui.ui().messages.size(), 1u);
    // Lands after "Note" only because the refusal left the cursor at the end, which gives "Note
    // ok" below.
    QTest::keyClicks(edit(window), QStringLiteral(" ok"));
    window.updateMembers();
    EXPECT_EQ(window.text(), "Note ok");
    EXPECT_TRUE(window.showNextTime());
}

} // namespace
