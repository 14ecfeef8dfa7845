// The path replacement dialog driven through its controls: the list per
// kind, one edit by double-click, the whole-path switch and Replace All,
// with the project's paths checked afterwards.

#include "DialogTestSupport.h"
#include "DistributionFixtures.h"
#include "TestSupport.h"

#include "distribution/dialogs/ChangePathDlg.h"
#include "distribution/dialogs/PathReplaceDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace model;
using namespace distribution;

namespace {

using kvtest::control;

// Collects the row texts from top to bottom, so one comparison checks the rows' wording, count and
// order.
QStringList listed(QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

// Holds a small project and the path dialog working on it. The dialog keeps a plain pointer to the
// pages, so the pages are declared first and outlive it.
class PathDialog : public testing::Test {
protected:
    void SetUp() override
    {
        const kvtest::PathProject project = kvtest::buildPathProject(pages);
        // The three pointers reach objects inside the project that the pages hold. An edit made
        // through the dialog therefore shows up in them without another lookup.
        run = project.run;
        button = project.button;
        video = project.video;
        dlg.m_pPageManager = &pages;
    }

    // Runs the dialog; `act` works its controls while it is up.
    void runDialog(const std::function<void()>& act)
    {
        // This one hook receives the path dialog and also the dialogs opened from it. It captures
        // by reference, which works because DoModal runs it before this method returns.
        m_ui.ui().onModal = [&](QDialog& shown) {
            // A second dialog arrives here while act is still running for the first. It goes to
            // onOtherDialog, because showing the path dialog and calling act again would restart
            // the test's steps.
            if (&shown != &dlg) {
                if (onOtherDialog)
                    onOtherDialog(shown);
                return;
            }
            // The dialog is shown before act so that the list has a layout. The double-click test
            // takes its mouse position from that layout.
            dlg.show();
            act();
            // OK is pressed after act, so a test body only works the controls and never closes the
            // path dialog itself.
            control<QPushButton>(dlg, app::IDOK).click();
        };
        EXPECT_EQ(dlg.DoModal(), app::IDOK);
    }

    QListWidget& list() { return dlg.list(); }

    // Acts on the dialogs the path dialog opens.
    std::function<void(QDialog&)> onOtherDialog;

    CPageManager pages;
    CGraphicObject* run = nullptr;
    CGraphicObject* button = nullptr;
    CGraphicObject* video = nullptr;
    CPathReplaceDlg dlg;
    kvtest::UiRecorderScope m_ui;
};

TEST_F(PathDialog, OpensOnCommandsAndSwitchesKinds)
{
    runDialog([&] {
        // Inside the lambda the dialog is still up, so these checks see its initial state, before
        // any control has been touched.
        EXPECT_EQ(control<QLineEdit>(dlg, CPathReplaceDlg::IDC_REPLACE).text(), QStringLiteral("<SrcDir>\\"));
        EXPECT_EQ(control<QLineEdit>(dlg, CPathReplaceDlg::IDC_SEARCH).text(), QString());
        EXPECT_TRUE(control<QRadioButton>(dlg, CPathReplaceDlg::IDC_COMMANDS).isChecked());
        // The Run object gives two rows, since its command and its second string are separate
        // entries. Each row reads page, object, path.
        EXPECT_EQ(listed(list()), (QStringList{QStringLiteral("Page 1 : Run : C:\\Tools\\setup.exe"),
                                               QStringLiteral("Page 1 : Run : NEW_WINDOW"),
                                               QStringLiteral("Page 1 : Web : http://example.org")}));
        control<QRadioButton>(dlg, CPathReplaceDlg::IDC_WAVES).click();
        dlg.grab().save(kvtest::outputDir() + QStringLiteral("/path-replace-dialog.png"));
        // Button also has two rows, its over sound before its click sound. A page's background
        // sound comes ahead of the sounds of its objects.
        EXPECT_EQ(listed(list()), (QStringList{QStringLiteral("Page 1 : <Background Sound> : C:\\Sounds\\bg.wav"),
                                               QStringLiteral("Page 1 : Button : C:\\Sounds\\Sounds\\a.wav"),
                                               QStringLiteral("Page 1 : Button : CD:3"),
                                               QStringLiteral("Second : <Background Sound> : D:\\loop.wav"),
                                               QStringLiteral("Second : Spot : click.wav")}));
        control<QRadioButton>(dlg, CPathReplaceDlg::IDC_VIDEOS).click();
        EXPECT_EQ(listed(list()), (QStringList{QStringLiteral("Page 1 : Movie : C:\\Video\\intro.avi"),
                                               QStringLiteral("Second : Clip : clip.avi")}));
    });
    // Switching between kinds only refills the list, so nothing counts as a change.
    EXPECT_EQ(dlg.changeCount(), 0);
}

TEST_F(PathDialog, DoubleClickEditsExactlyThatField)
{
    // Filled while the edit dialog is up and checked after the run, which is why it lives outside
    // the lambda.
    std::string shownPath;
    runDialog([&] {
        control<QRadioButton>(dlg, CPathReplaceDlg::IDC_WAVES).click();
        // Must be set before the double-click, because the edit dialog opens and closes within
        // that mouse event.
        onOtherDialog = [&](QDialog& edit) {
            // The cast to a reference throws if some other dialog opens, so the test cannot go on
            // with the wrong one.
            auto& change = dynamic_cast<CChangePathDlg&>(edit);
            shownPath = change.pathEdit().text().toStdString();
            change.show();
            change.grab().save(kvtest::outputDir() + QStringLiteral("/change-path-dialog.png"));
            change.pathEdit().setText(QStringLiteral("<SrcDir>\\a.wav"));
            control<QPushButton>(change, app::IDOK).click();
        };
        // Row 1 is Button's over sound: row 0 is the background sound of Page 1 and row 2 is
        // Button's click sound.
        QListWidgetItem* second = list().item(1);
        const QPoint at = list().visualItemRect(second).center();
        // The mouse events go to the viewport, since visualItemRect gives its rectangle in
        // viewport coordinates. A single click comes before the double one, as it does with a real
        // mouse.
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(list().item(1)->text(), QStringLiteral("Page 1 : Button : <SrcDir>\\a.wav"));
    });
    EXPECT_EQ(shownPath, "C:\\Sounds\\Sounds\\a.wav");
    EXPECT_EQ(button->m_strOverSound, "<SrcDir>\\a.wav");
    // The neighbours on both sides of the edited row keep their values, so the edit went to one
    // field and not to the whole object or page.
    EXPECT_EQ(button->m_strClickSound, "CD:3");
    EXPECT_EQ(pages.m_pPages.front()->m_strWave, "C:\\Sounds\\bg.wav");
    EXPECT_EQ(dlg.changeCount(), 1);
    // Two runs in opening order, the path dialog and then the edit dialog, prove that the
    // double-click opened just one dialog.
    EXPECT_EQ(m_ui.ui().modalRuns, (std::vector<QString>{QStringLiteral("199"), QStringLiteral("200")}));
}

TEST_F(PathDialog, CancelledEditAndEmptyResult)
{
    CChangePathDlg change;
    m_ui.ui().onModal = [&](QDialog&) {
        change.pathEdit().setText(QStringLiteral("changed"));
        change.reject();
    };
    // Cancelling hands back the path that was passed in, even though the edit already held other
    // text.
    EXPECT_EQ(change.EditPath("C:\\x.wav"), "C:\\x.wav");
    m_ui.ui().onModal = [&](QDialog&) {
        change.pathEdit().clear();
        change.OnOK();
    };
    // An empty result is a real answer: clearing the edit and accepting gives "", whereas
    // cancelling would give the old path.
    EXPECT_EQ(change.EditPath("C:\\x.wav"), "");
    // Text the code page cannot hold is refused and the dialog stays up.
    m_ui.ui().onModal = [&](QDialog&) {
        change.pathEdit().setText(QStringLiteral("C:\\\u4E2D.wav"));
        change.OnOK();
        // The result is still -1, so the first OnOK did not end the dialog, and the second attempt
        // can follow in the same run.
        EXPECT_EQ(change.result(), -1);
        change.pathEdit().setText(QStringLiteral("C:\\\u00C4.wav"));
        change.OnOK();
    };
    // The accepted letter U+00C4 comes back as the single byte C4, since stored paths use the code
    // page and not UTF-8.
    EXPECT_EQ(change.EditPath("C:\\x.wav"), "C:\\\xC4.wav");
    // Only the refused text brought up a message. The cancelled, the emptied and the accepted
    // edits stayed silent.
    EXPECT_EQ(m_ui.ui().messages.size(), 1u);
}

TEST_F(PathDialog, WholePathSwitchesTheSearchEdit)
{
    runDialog([&] {
        QLineEdit& search = control<QLineEdit>(dlg, CPathReplaceDlg::IDC_SEARCH);
        QCheckBox& whole = control<QCheckBox>(dlg, CPathReplaceDlg::IDC_WHOLEPATH);
        // Typed first so that the last check means something: switching the whole path off leaves
        // the edit empty and does not bring this text back.
        search.setText(QStringLiteral("typed"));
        whole.click();
        EXPECT_FALSE(search.isEnabled());
        // While the switch is on, the disabled edit shows a notice in place of a search text.
        EXPECT_EQ(search.text(), QStringLiteral("Whole path will be replaced"));
        whole.click();
        EXPECT_TRUE(search.isEnabled());
        EXPECT_EQ(search.text(), QString());
    });
}

TEST_F(PathDialog, ReplaceAllWholePathRewritesTheListedKindOnly)
{
    runDialog([&] {
        control<QRadioButton>(dlg, CPathReplaceDlg::IDC_WAVES).click();
        control<QCheckBox>(dlg, CPathReplaceDlg::IDC_WHOLEPATH).click();
        // The replacement is the one the dialog opens with, "<SrcDir>\\", so
        // C:\Sounds\Sounds\a.wav loses everything up to its last backslash and becomes
        // <SrcDir>\a.wav.
        control<QPushButton>(dlg, CPathReplaceDlg::IDC_REPLACEALL).click();
        EXPECT_EQ(listed(list()), (QStringList{QStringLiteral("Page 1 : <Background Sound> : <SrcDir>\\bg.wav"),
                                               QStringLiteral("Page 1 : Button : <SrcDir>\\a.wav"),
                                               QStringLiteral("Page 1 : Button : CD:3"),
                                               QStringLiteral("Second : <Background Sound> : <SrcDir>\\loop.wav"),
                                               QStringLiteral("Second : Spot : click.wav")}));
    });
    EXPECT_EQ(pages.m_pPages.front()->m_strWave, "<SrcDir>\\bg.wav");
    EXPECT_EQ(button->m_strOverSound, "<SrcDir>\\a.wav");
    EXPECT_EQ(button->m_strClickSound, "CD:3");
    EXPECT_EQ(run->m_strCommand, "C:\\Tools\\setup.exe");
    EXPECT_EQ(video->m_strText, "C:\\Video\\intro.avi");
    EXPECT_EQ(pages.MasterPage().m_strWave, "C:\\master.wav");
    // Of the five listed waves, CD:3 and click.wav have no folder to replace, which leaves three
    // changes.
    EXPECT_EQ(dlg.changeCount(), 3);
}

TEST_F(PathDialog, ReplaceAllSplicesTheSearchText)
{
    runDialog([&] {
        control<QRadioButton>(dlg, CPathReplaceDlg::IDC_WAVES).click();
        control<QLineEdit>(dlg, CPathReplaceDlg::IDC_SEARCH).setText(QStringLiteral("sounds"));
        control<QLineEdit>(dlg, CPathReplaceDlg::IDC_REPLACE).setText(QStringLiteral("snd"));
        control<QPushButton>(dlg, CPathReplaceDlg::IDC_REPLACEALL).click();
    });
    EXPECT_EQ(pages.m_pPages.front()->m_strWave, "C:\\snd\\bg.wav");
    // Only the first match is replaced and case is ignored: "sounds" hits the first Sounds of
    // C:\Sounds\Sounds\a.wav and the second stays.
    EXPECT_EQ(button->m_strOverSound, "C:\\snd\\Sounds\\a.wav");
    EXPECT_EQ(button->m_strClickSound, "CD:3");
}

TEST_F(PathDialog, ControlsCarryTheirIds)
{
    // Each control carries its id as its object name in decimal, and the lookup here uses that
    // name. A renamed control fails with its id in the message.
    for (int id : {1005, 1047, 1056, 1057, 1103, 1120, 1121, 1122, 1123, 1})
        EXPECT_NE(dlg.findChild<QWidget*>(QString::number(id)), nullptr) << id;
    CChangePathDlg change;
    for (int id : {1047, 1, 2})
        EXPECT_NE(change.findChild<QWidget*>(QString::number(id)), nullptr) << id;
}

} // namespace
