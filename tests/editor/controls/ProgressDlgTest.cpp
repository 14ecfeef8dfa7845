// The progress window: its percentage, the owner it disables and enables
// again, the Cancel that does not cancel, and the model's progress port.

#include "model/ports/ModelServices.h"
#include "TestSupport.h"

#include "editor/controls/ProgressDlg.h"
#include "model/ports/ModelServices.h"

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace model;

using editor::CProgressDlg;

namespace {

// Reads the label the user sees, found by its object name, so the tests cover the text on the
// screen as well as the calculation.
QString percentShown(const CProgressDlg& dialog)
{
    return dialog.findChild<QLabel*>(QStringLiteral("1004"))->text();
}

TEST(ProgressDlg, PercentageWrapsButAFullBarReadsAHundred)
{
    struct Row {
        const char* name;
        int lower, upper, position;
        const char* shown;
    };
    // The position is taken from the lower end, scaled to 100 and reduced to its remainder: 150 of
    // 100 reads 50%. Exactly full is the exception and reads 100%, while twice full is 0%. An
    // empty range has nothing to divide by and gives 0%. In the wide range 1000000000 * 100 does
    // not fit 32 bits. A remainder keeps its sign, hence -37%.
    const Row rows[] = {
        {"part way", 0, 100, 37, "37%"},
        {"full", 0, 100, 100, "100%"},
        {"full of a shorter range", 0, 50, 50, "100%"},
        {"half of a shorter range", 0, 50, 25, "50%"},
        {"past the end wraps", 0, 100, 150, "50%"},
        {"twice full wraps to zero", 0, 100, 200, "0%"},
        {"offset range", 10, 20, 15, "50%"},
        {"at the start", 0, 100, 0, "0%"},
        {"empty range", 0, 0, 10, "0%"},
        {"wide range does not overflow", 0, 2000000000, 1000000000, "50%"},
        {"before the start", 0, 100, -37, "-37%"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CProgressDlg::PercentText(row.lower, row.upper, row.position), QString::fromLatin1(row.shown));
    }
}

TEST(ProgressDlg, ShowsTheCaptionTheBarAndThePercentage)
{
    QWidget owner;
    CProgressDlg dialog;
    // The label's text before any SetPos, spaced differently from the texts the dialog computes.
    EXPECT_EQ(percentShown(dialog), QStringLiteral(" 0 %"));
    // Set before the window exists; the bar must still have this range after Create.
    dialog.SetRange(0, 50);
    ASSERT_TRUE(dialog.Create(&owner));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Wait..."));
    EXPECT_TRUE(dialog.isVisible());
    auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("1003"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 50);

    // SetPos returns the position before the call, so this gives 0 and the next call, with 50,
    // gives 25.
    EXPECT_EQ(dialog.SetPos(25), 0);
    EXPECT_EQ(bar->value(), 25);
    EXPECT_EQ(percentShown(dialog), QStringLiteral("50%"));
    EXPECT_EQ(dialog.SetPos(50), 25);
    EXPECT_EQ(percentShown(dialog), QStringLiteral("100%"));
    // The bar stops at its end; the percentage wraps.
    dialog.SetPos(75);
    // 75 of 50 is 150 per cent: the bar is held at its maximum while the label shows the
    // remainder, 50.
    EXPECT_EQ(bar->value(), 50);
    EXPECT_EQ(percentShown(dialog), QStringLiteral("50%"));
    dialog.DestroyWindow();
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ProgressDlg, EnablesAgainOnlyAnOwnerItDisabled)
{
    struct Row {
        const char* name;
        bool ownerEnabled;
        bool destroyByObject;
    };
    const Row rows[] = {
        {"enabled owner, window destroyed", true, false},
        {"enabled owner, object destroyed", true, true},
        {"owner already disabled", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget owner;
        QWidget child(&owner);
        owner.setEnabled(row.ownerEnabled);
        auto dialog = std::make_unique<CProgressDlg>();
        // Given a child, the dialog must disable the top-level window around it; otherwise the
        // rest of that window would still take input.
        ASSERT_TRUE(dialog->Create(&child));
        EXPECT_FALSE(owner.isEnabled());
        // The dialog must not be disabled along with its owner, or its Cancel button could not be
        // clicked.
        EXPECT_TRUE(dialog->isEnabled());
        dialog->SetPos(50);
        if (row.destroyByObject)
            dialog.reset();
        else
            dialog->DestroyWindow();
        // Both ways of ending must restore the state found at Create. An owner that was already
        // disabled stays so, since whoever disabled it still counts on that.
        EXPECT_EQ(owner.isEnabled(), row.ownerEnabled);
    }
}

TEST(ProgressDlg, WithoutAParentTheMainWindowIsTheOwner)
{
    QMainWindow main;
    main.show();
    // The main window has to be on the screen before Create looks for an owner.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    CProgressDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_FALSE(main.isEnabled());
    // Input to the disabled main window is refused; other events still run.
    bool ran = false;
    // A zero timer fires only when events are processed. The test runs no event loop after this
    // point, so ran can become true only inside SetPos.
    QTimer::singleShot(0, [&] { ran = true; });
    dialog.SetPos(10);
    EXPECT_TRUE(ran);
    dialog.DestroyWindow();
    EXPECT_TRUE(main.isEnabled());
}

TEST(ProgressDlg, CancelEscapeAndCloseLeaveItOpen)
{
    QWidget owner;
    CProgressDlg dialog;
    ASSERT_TRUE(dialog.Create(&owner));
    auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("2"));
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    // Even an ordinary close request is refused; the window goes away through DestroyWindow.
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    // The owner must stay disabled after all these attempts, since the work is still going on.
    EXPECT_FALSE(owner.isEnabled());
    dialog.DestroyWindow();
    EXPECT_TRUE(owner.isEnabled());
}

TEST(ProgressDlg, CancelAsksTheWorkToStopAndOnlyAClickDoes)
{
    QWidget owner;
    CProgressDlg dialog;
    ASSERT_TRUE(dialog.Create(&owner));
    auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("2"));
    ASSERT_NE(cancel, nullptr);
    // The keys come before the click because the cancelled state stays set until the window is
    // created again; after a click they could prove nothing.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.cancelled()) << "keys do not stop the work";
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(dialog.cancelled());
    // The button is disabled once clicked, which shows that the request was taken although the
    // window stays open.
    EXPECT_FALSE(cancel->isEnabled());
    dialog.DestroyWindow();
    // A window made again starts afresh.
    ASSERT_TRUE(dialog.Create(&owner));
    EXPECT_FALSE(dialog.cancelled());
    EXPECT_TRUE(cancel->isEnabled());
    dialog.DestroyWindow();
}

TEST(ProgressDlg, IsTheModelsProgressPort)
{
    QMainWindow main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // Whatever was installed comes back after the test.
    ModelServices placeholder;
    // A factory that returns null, so the non-null result below proves that the installation
    // replaced it.
    placeholder.progress = [] { return std::unique_ptr<Progress>(); };
    ScopedModelServices restore(std::move(placeholder));
    CProgressDlg::InstallAsProgressPort();
    std::unique_ptr<Progress> progress = makeProgress();
    ASSERT_NE(progress, nullptr);
    // A borrowed view of the same object, used to look at the window; progress remains the owner.
    auto* dialog = dynamic_cast<CProgressDlg*>(progress.get());
    ASSERT_NE(dialog, nullptr);

    // The port passes no parent, so the main window becomes the owner and is disabled.
    progress->start(0, 40);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(main.isEnabled());
    progress->step(10);
    // 10 of 40 is 25 per cent.
    EXPECT_EQ(percentShown(*dialog), QStringLiteral("25%"));
    // Closes the window but leaves the object alive, so dialog can still be read and finish called
    // again.
    progress->finish();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(main.isEnabled());
    // A computation that ends early also closes it: finish is harmless twice.
    progress->finish();
    EXPECT_TRUE(main.isEnabled());
}

} // namespace
