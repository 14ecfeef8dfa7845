// "Project Settings": which controls each window type enables, the shape
// traced from a picture and kept in a shape file, and the shape commands
// that outlive Cancel.

#include "editor/DialogTestSupport.h"

#include "editor/dialogs/EditorDialogs.h"
#include "editor/resources/ControlIds.h"
#include "model/BrimletDoc.h"
#include "platform/services/Profile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace editor;
using namespace model;

namespace {

using namespace dialogtest;

// Settings and manager are separate on purpose: settings change only through OK, while the shape
// commands work directly on the manager and so outlast Cancel.
class ProjectSettingsDialog : public testing::Test {
protected:
    // Runs the dialog on the settings with `act`.
    bool run(Act act)
    {
        // Queued before the call because the act runs inside it. The result is true for OK and
        // false for Cancel.
        f.expect("137", std::move(act));
        const bool accepted = EditorDialogs::editProjectSettings(settings, manager);
        EXPECT_TRUE(f.allRan());
        return accepted;
    }

    Fixture f;
    ProjectSettings settings;
    CPageManager manager;
    QTemporaryDir dir;
};

// The four rows cover every pair of the two flags, and each pair is reached in two ways, so the
// enabling at opening and the one in the check handlers must agree.
TEST_F(ProjectSettingsDialog, TheWindowTypeDecidesWhichControlsWork)
{
    struct Row {
        bool standard;
        bool custom;
        bool customOn;
        bool shapeOn;
        bool titleOn;
    };
    // A standard window turns everything about shapes off, even with the custom flag stored as 1,
    // and is the only type with a title. Without it the custom box works, but the shape controls
    // need that box checked as well.
    const Row rows[] = {
        {true, false, false, false, true},
        {true, true, false, false, true},
        {false, false, true, false, false},
        {false, true, true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.standard << row.custom);
        // Opening, then switching with the check boxes, give the same states.
        for (bool byClicks : {false, true}) {
            // For the clicking pass the dialog opens with the opposite window type, so the click
            // below is a real change and its handler has to do the switching.
            settings.m_bStandardWindow = byClicks ? !row.standard : row.standard;
            settings.m_bCustomShape = row.custom;
            run([&](QDialog& d) {
                if (byClicks) {
                    setChecked(d, IDC_STANDARD_WINDOW, row.standard);
                    // The custom box is moved away from its value and back, ending at row.custom
                    // with its handler run. In the standard rows the box is disabled, so it is
                    // left alone there.
                    if (!row.standard)
                        setChecked(d, IDC_CUSTOM_SHAPE, !row.custom);
                    if (!row.standard)
                        setChecked(d, IDC_CUSTOM_SHAPE, row.custom);
                }
                EXPECT_EQ(enabled(d, IDC_CUSTOM_SHAPE), row.customOn);
                for (int id : {IDC_FROM_IMAGE, IDC_TOLERANCE, IDC_LOAD_SHAPE, IDC_SAVE_SHAPE})
                    EXPECT_EQ(enabled(d, id), row.shapeOn) << id;
                EXPECT_EQ(enabled(d, IDC_TITLE), row.titleOn);
                // The start point and the start page choice do not depend on the window type.
                EXPECT_TRUE(enabled(d, IDC_START_X));
                EXPECT_TRUE(enabled(d, IDC_START_FIRST_PAGE));
                cancel(d);
            });
        }
    }
}

// The start point belongs to the dialog alone: 7 is typed and accepted here, yet the next opening
// shows 0 again.
TEST_F(ProjectSettingsDialog, OkTakesTheSettingsAndTheStartPointStartsAtZero)
{
    settings.m_nWidth = 640;
    settings.m_strTitle = "Old";
    settings.m_nStartChoice = 0;
    settings.m_bStandardWindow = 1;
    EXPECT_TRUE(run([](QDialog& d) {
        EXPECT_EQ(text(d, IDC_START_X), "0");
        EXPECT_EQ(text(d, IDC_START_Y), "0");
        setText(d, IDC_WIDTH, "800");
        setText(d, IDC_HEIGHT, "600");
        setText(d, IDC_TITLE, "New title");
        // The choice is stored as an index, so the preset 0 becomes 2 with this button.
        click(d, IDC_START_OTHER_PAGE);
        setText(d, IDC_START_PAGE, "Low colour");
        setText(d, IDC_START_X, "7");
        setChecked(d, IDC_CLIENT_BORDER, true);
        setChecked(d, IDC_DIRECTSOUND, false);
        ok(d);
    }));
    EXPECT_EQ(settings.m_nWidth, 800);
    EXPECT_EQ(settings.m_nHeight, 600);
    EXPECT_EQ(settings.m_strTitle, "New title");
    EXPECT_EQ(settings.m_nStartChoice, 2);
    EXPECT_EQ(settings.m_strStartPage, "Low colour");
    EXPECT_EQ(settings.m_bClientBorder, 1);
    EXPECT_EQ(settings.m_bDirectSound, 0);
    run([](QDialog& d) {
        EXPECT_EQ(text(d, IDC_START_X), "0") << "not kept between openings";
        // Typed and then cancelled: the width must still be the 800 accepted before.
        setText(d, IDC_WIDTH, "1");
        cancel(d);
    });
    EXPECT_EQ(settings.m_nWidth, 800);
}

// Traces a shape, saves it, and loads it into a second manager. Everything is done by button
// clicks in dialogs that end with Cancel, so nothing depends on OK.
TEST_F(ProjectSettingsDialog, AShapeTracedFromAPictureIsSavedAndLoadedBackEqual)
{
    const QString corpus = kvtest::corpusDir();
    if (corpus.isEmpty())
        GTEST_SKIP() << "no corpus";
    // A blue disc on a light blue ground.
    const QString picture = corpus + QStringLiteral("/gif/dispose_bgnd.gif");
    const QString shapeFile = dir.filePath(QStringLiteral("window.shp"));
    // Both flags are needed, since the shape buttons are disabled for any other window type.
    settings.m_bStandardWindow = 0;
    settings.m_bCustomShape = 1;
    // File requests are answered in order: the first path goes to "From Image", the second to the
    // save.
    f.ui().files = {picture, shapeFile};
    EXPECT_FALSE(run([](QDialog& d) {
        // The tolerance must be in place before the click, because the trace is finished by the
        // time the save on the next lines runs.
        setText(d, IDC_TOLERANCE, "5");
        click(d, IDC_FROM_IMAGE);
        click(d, IDC_SAVE_SHAPE);
        cancel(d);
    }));
    EXPECT_TRUE(f.ui().messages.empty()) << f.ui().messages.front().text.toStdString();
    const std::vector<win::Point> traced = manager.m_shape;
    // Four points is the least for a closed outline: three corners and the first one repeated.
    ASSERT_GE(traced.size(), 4u) << "the shape survives Cancel";
    EXPECT_EQ(traced.front(), traced.back()) << "closed";
    // The picture is needed only for the trace and is not kept in the manager afterwards.
    EXPECT_TRUE(manager.m_pTracerImage.empty());
    const auto [minX, maxX] = std::minmax_element(traced.begin(), traced.end(),
                                                  [](win::Point a, win::Point b) { return a.x < b.x; });
    EXPECT_GE(maxX->x - minX->x, 60) << "the disc is most of the picture";
    // The file has four bytes ahead of the points and eight for each point, so a shape of four
    // points takes 36 bytes.
    EXPECT_EQ(QFile(shapeFile).size(), qint64(4 + 8 * traced.size()));
    ASSERT_EQ(f.ui().fileRequests.size(), 2u);
    EXPECT_EQ(f.ui().fileRequests[0].title, "Load Image");
    EXPECT_EQ(f.ui().fileRequests[1].title, "Export Windows Shape from library");
    EXPECT_FALSE(f.ui().fileRequests[1].open);

    // A new manager has no shape of its own, so an equal shape can only have come from the file.
    CPageManager other;
    f.ui().files = {shapeFile};
    f.expect("137", [](QDialog& d) {
        click(d, IDC_LOAD_SHAPE);
        cancel(d);
    });
    EditorDialogs::editProjectSettings(settings, other);
    EXPECT_EQ(other.m_shape, traced);
    EXPECT_EQ(f.ui().fileRequests.back().title, "Import Windows Shape from library");
}

TEST_F(ProjectSettingsDialog, TheTracerImageIsChosenByItsFourCharacterEnding)
{
    // The last four characters of this name are "jpeg" without the dot, which is not the same
    // ending as ".jpg".
    const QString named = dir.filePath(QStringLiteral("picture.jpeg"));
    kvtest::writeFile(named, QByteArray("\xFF\xD8\xFF\xE0 not read", 14));
    // A shape that is already there must survive the failed load, even when the dialog is then
    // closed with OK.
    manager.m_shape = {{1, 1}, {30, 1}, {30, 30}, {1, 1}};
    settings.m_bStandardWindow = 0;
    settings.m_bCustomShape = 1;
    f.ui().files = {named};
    run([](QDialog& d) {
        click(d, IDC_FROM_IMAGE);
        ok(d);
    });
    EXPECT_EQ(f.ui().texts(), std::vector<QString>{"Image Load Error"});
    EXPECT_EQ(manager.m_shape.size(), 4u) << "no trace without a picture";
}

TEST_F(ProjectSettingsDialog, SavingWithoutAShapeAsksNothingAndABadShapeFileIsReported)
{
    const QString bad = dir.filePath(QStringLiteral("bad.shp"));
    // The length is given because the bytes contain zeros, which would otherwise end the string
    // early. Six bytes cannot hold even one point, which takes 4 + 8 = 12.
    kvtest::writeFile(bad, QByteArray("\x05\x00\x00\x00\x01\x00", 6));
    manager.m_shape = {{3, 4}};
    settings.m_bStandardWindow = 0;
    settings.m_bCustomShape = 1;
    f.ui().files = {bad};
    run([&](QDialog& d) {
        click(d, IDC_LOAD_SHAPE);
        // The dialog works on this same manager, so clearing the shape while it is open is what
        // the save button finds next.
        manager.m_shape.clear();
        click(d, IDC_SAVE_SHAPE);
        cancel(d);
    });
    // The one request is the one from the load; the save stops before asking for a name.
    ASSERT_EQ(f.ui().fileRequests.size(), 1u) << "no save dialog without a shape";
    ASSERT_EQ(f.ui().messages.size(), 1u);
    EXPECT_TRUE(f.ui().messages[0].text.contains(bad));
}

// Two saves of the same shape, the first to a new file and the second over a protected one, so
// that a single message must belong to the second.
TEST_F(ProjectSettingsDialog, TheShapeIsSavedWholeOrNotAtAllAndAFailureIsReported)
{
    manager.m_shape = {{1, 1}, {30, 1}, {30, 30}, {1, 1}};
    settings.m_bStandardWindow = 0;
    settings.m_bCustomShape = 1;
    const QString saved = dir.filePath(QStringLiteral("window.shp"));
    const QString readOnly = dir.filePath(QStringLiteral("kept.shp"));
    kvtest::writeFile(readOnly, "previous");
    // Only the file is write-protected; its folder accepts new files, as the first save shows. A
    // save that replaced the file by way of a new one would have to respect this permission too.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    f.ui().files = {saved, readOnly};
    run([](QDialog& d) {
        click(d, IDC_SAVE_SHAPE);
        click(d, IDC_SAVE_SHAPE);
        cancel(d);
    });
    EXPECT_EQ(QFile(saved).size(), qint64(4 + 8 * manager.m_shape.size()));
    ASSERT_EQ(f.ui().messages.size(), 1u);
    EXPECT_TRUE(f.ui().messages[0].text.contains(readOnly));
    // The old contents must be intact, so a failed save may not have emptied or partly written the
    // file.
    EXPECT_EQ(kvtest::readFile(readOnly), QByteArray("previous"));
}

// The document's command opens the same dialog 137, but here OK also has to reach the profile, not
// just the members.
TEST(GeneralSettings, OkStoresThePageSizeInTheProfile)
{
    Fixture f;
    CBrimletDoc doc;
    f.expect("137", [](QDialog& d) {
        setText(d, IDC_WIDTH, "333");
        ok(d);
    });
    doc.OnGeneralSettings();
    EXPECT_EQ(doc.m_nWidth, 333);
    // The default of 0 is returned when nothing was stored, so 333 proves the write.
    EXPECT_EQ(app::Profile::getInt("Doc", "Width", 0), 333);
}

} // namespace
