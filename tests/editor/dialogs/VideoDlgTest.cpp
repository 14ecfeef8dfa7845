// The "Video" dialog and the still-capture dialog: the dialog's width rule,
// the still captured on OK from a small AVI the test writes, a capture cut
// by the screen, a file that does not open, Save Still by name, and "Load
// New" through the whole insertion.

#include "MciVideoTestAvi.h"
#include "editor/DialogTestSupport.h"

#include "editor/dialogs/VideoDlg.h"
#include "editor/dialogs/VideoImportDlg.h"
#include "editor/resources/ControlIds.h"
#include "platform/win/WinPath.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace editor;
using namespace model;

namespace {

using namespace dialogtest;
using Pixels = std::vector<std::uint8_t>;

// Scripts modal dialogs from the outside. A test writes a small AVI into a temporary folder,
// queues the answers for file dialogs in f.ui().files and a handler per dialog with f.expect or
// onModal, and then makes the model or dialog call that runs them. The handlers run inside that
// call, so they must be in place before it. The pixels of frame i share one known colour, which
// lets a captured still be compared byte for byte and tells which frame was taken.
class VideoDialogs : public testing::Test {
protected:
    // Clips with the same name share a path, so a later call writes over the earlier clip. A
    // failed write is recorded with EXPECT because ASSERT needs a void function; the path is
    // returned either way.
    QString avi(const kvvideo::AviSpec& spec, const char* name)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(kvvideo::writeAvi(path, spec));
        return path;
    }
    // The colour of every pixel of a still of frame i.
    static Pixels stillOfFrame(int i, int w, int h)
    {
        const QColor c = kvvideo::frameColour(i);
        Pixels p;
        // Three bytes per pixel in the order red, green, blue, with no padding between rows: 12 by
        // 8 pixels give 288 bytes.
        for (int k = 0; k < w * h; ++k)
            p.insert(p.end(), {std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())});
        return p;
    }

    Fixture f;
    kvvideo::ClockScope clock;
    // QTemporaryDir deletes the folder with its clips on destruction, and gtest builds a new
    // fixture for each test, so no clip reaches the next one.
    QTemporaryDir folder;
};

TEST_F(VideoDialogs, TheImportDialogGrowsToHoldTheVideo)
{
    struct Row {
        const char* name;
        int width;
        int height;
        bool widened;
    };
    const Row rows[] = {
        {"a small video keeps the width", 16, 16, false},
        {"a video wider than the dialog widens it", 640, 24, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        kvvideo::AviSpec spec;
        spec.width = row.width;
        spec.height = row.height;
        spec.frames = 3;
        const QString path = avi(spec, row.widened ? "wide.avi" : "small.avi");
        CVideoImportDlg dlg;
        // Taken before DoModal, while the dialog has not yet been fitted to a video; the handler
        // measures the growth against it.
        const QSize before = dlg.size();
        dlg.m_strFile = win::windowsPath(path);
        f.ui().onModal = [&](QDialog& d) {
            auto& import = dynamic_cast<CVideoImportDlg&>(d);
            const int left = import.m_nVideoLeft;
            EXPECT_EQ(import.m_nVideoWidth, row.width);
            EXPECT_EQ(import.m_nVideoHeight, row.height);
            // The height grows by the full video height whether or not the width changes: 16 more
            // in the first row, 24 in the second.
            EXPECT_EQ(d.height(), before.height() + row.height) << "always the video's height more";
            if (row.widened) {
                // The dialog widens when the video's right edge plus 5 pixels passes its width,
                // and then leaves 10 pixels instead of 5. With the video at left 10 and 640 wide,
                // a dialog narrower than 655 becomes 660 wide.
                EXPECT_LT(before.width(), left + row.width + 5);
                EXPECT_EQ(d.width(), left + row.width + 10);
            } else {
                EXPECT_GE(before.width(), left + row.width + 5);
                EXPECT_EQ(d.width(), before.width());
            }
            // The video is placed by this child widget: flush with its left edge and 5 pixels
            // below its top.
            const QWidget* line = d.findChild<QWidget*>(QStringLiteral("1117"));
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(left, line->geometry().left());
            EXPECT_EQ(import.m_nVideoTop, line->geometry().top() + 5);
            // The handler has to end the dialog itself, or DoModal would not return; this answer
            // is the IDCANCEL checked below.
            cancel(d);
        };
        EXPECT_EQ(dlg.DoModal(), app::IDCANCEL);
    }
}

TEST_F(VideoDialogs, InsertVideoCapturesTheFrameOnShowOnOk)
{
    // stepsForward is both the number of clicks and the index of the frame expected in the still.
    // sound is the m_nStyle expected for a clip with or without an audio track.
    struct Row {
        const char* name;
        int audioRate;
        int stepsForward;
        std::int32_t sound;
    };
    const Row rows[] = {
        {"the first frame, silent", 0, 0, 0},
        {"two frames on, with sound", 8000, 2, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        kvvideo::AviSpec spec;
        spec.width = 12;
        spec.height = 8;
        spec.audioRate = row.audioRate;
        const QString path = avi(spec, "clip.avi");
        CGraphicObject video;
        video.m_nKind = KIND_VIDEO;
        video.m_rect = {40, 30, 41, 31};
        // A 2 by 2 still filled with the byte 9 (2 * 2 * 3 = 12 bytes), so that a still left
        // unreplaced would show in both size and pixels.
        video.SetImage(0, 2, 2, Pixels(12, 9));
        f.ui().files.push_back(path);
        f.expect(QStringLiteral("192"), [&](QDialog& d) {
            for (int i = 0; i < row.stepsForward; ++i)
                click(d, IDC_VIDEO_SKIP_FORWARD);
            ok(d);
        });
        // Returns 1 when the import ends with OK, and 0 when the file does not open, as a later
        // test shows.
        ASSERT_EQ(video.InsertVideo(), 1);
        EXPECT_TRUE(f.allRan());
        EXPECT_EQ(video.m_imageSize[0], (win::Size{12, 8}));
        EXPECT_EQ(video.m_pImage[0], stillOfFrame(row.stepsForward, 12, 8));
        // The corner stays and the size comes from the video: 40 + 12 = 52 and 30 + 8 = 38. The 1
        // by 1 size from before is dropped.
        EXPECT_EQ(video.m_rect, (win::Rect{40, 30, 52, 38}));
        EXPECT_EQ(video.m_nStyle, row.sound);
        EXPECT_EQ(video.m_strText, win::windowsPath(path));
        EXPECT_EQ(video.m_nVideoSpeed, 1000);
    }
}

TEST_F(VideoDialogs, ACaptureIsCutByTheScreen)
{
    kvvideo::AviSpec spec;
    spec.width = 16;
    spec.height = 16;
    CVideoImportDlg dlg;
    dlg.m_strFile = win::windowsPath(avi(spec, "clip.avi"));
    f.ui().onModal = [&](QDialog& d) {
        auto& import = dynamic_cast<CVideoImportDlg&>(d);
        const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
        // The video's place on the screen, moved so that it hangs 5 pixels
        // over the left and 3 over the top edge of the screen.
        const QPoint target(screen.left() - 5, screen.top() - 3);
        // Moves by the difference between the wanted and the present place of the video. That way
        // the size of the window's own frame, which separates pos() from the client area, cancels
        // out.
        d.move(d.pos() + target - d.mapToGlobal(QPoint(import.m_nVideoLeft, import.m_nVideoTop)));
        // Measured again because the window system may refuse or adjust a move; the sizes below
        // hold just for this exact overhang.
        const QPoint at = d.mapToGlobal(QPoint(import.m_nVideoLeft, import.m_nVideoTop));
        ASSERT_EQ(at, QPoint(screen.left() - 5, screen.top() - 3));
        // The 16 by 16 rectangle loses what lies outside the screen: 16 - 5 = 11 columns and 16 -
        // 3 = 13 rows remain. The capture writes the cut size back into the dialog's own width and
        // height.
        EXPECT_EQ(import.CaptureScreenRect({at.x(), at.y(), at.x() + 16, at.y() + 16}), 1);
        EXPECT_EQ(import.m_nVideoWidth, 11);
        EXPECT_EQ(import.m_nVideoHeight, 13);
        EXPECT_EQ(import.m_pStill, stillOfFrame(0, 11, 13));
        // An empty rectangle reports 0 and must also clear m_pStill, which still holds the 11 by
        // 13 capture from above.
        EXPECT_EQ(import.CaptureScreenRect({}), 0);
        EXPECT_TRUE(import.m_pStill.empty()) << "the old still is not handed back";
        cancel(d);
    };
    dlg.DoModal();
}

TEST_F(VideoDialogs, AVideoThatDoesNotOpenEndsTheImportAsCancelled)
{
    const QString bad = folder.filePath("broken.avi");
    kvtest::writeFile(bad, QByteArray("not a video"));
    CGraphicObject video;
    video.m_nKind = KIND_VIDEO;
    // The old file name and rectangle are there to be found unchanged: a failed import may not
    // touch the object.
    video.m_strText = "old.avi";
    video.m_rect = {1, 2, 3, 4};
    f.ui().files.push_back(bad);
    EXPECT_EQ(video.InsertVideo(), 0);
    EXPECT_TRUE(f.ui().modalRuns.empty()) << "the dialog never ran";
    ASSERT_EQ(f.ui().messages.size(), 1u);
    EXPECT_EQ(f.ui().messages[0].text, QStringLiteral("Could not open the video."));
    EXPECT_EQ(f.ui().messages[0].caption, QStringLiteral("Error"));
    // Masked, so that the check is about the stop icon and leaves the other style bits open.
    EXPECT_EQ(f.ui().messages[0].style & app::MB_ICONSTOP, unsigned(app::MB_ICONSTOP));
    EXPECT_EQ(video.m_strText, "old.avi");
    EXPECT_EQ(video.m_rect, (win::Rect{1, 2, 3, 4}));
}

TEST_F(VideoDialogs, TheVideoDialogSavesTheStillByName)
{
    CPage page;
    CGraphicObject& video = addObject(page, KIND_VIDEO, "Intro");
    // The still is set straight into the object and no clip is written, so what the dialog saves
    // comes from the image in memory.
    video.SetImage(0, 3, 2, stillOfFrame(4, 3, 2));
    struct Row {
        const char* file;
        const char* magic;
    };
    // The extension picks the format without regard to case: bmp gives a file starting with BM,
    // while jpeg, jpg and a name with no extension give the JPEG start bytes FF D8.
    const Row rows[] = {
        {"a.bmp", "BM"}, {"b.BmP", "BM"}, {"c.jpeg", "\xFF\xD8"}, {"d.jpg", "\xFF\xD8"}, {"e", "\xFF\xD8"},
    };
    f.expect(QStringLiteral("193"), [&](QDialog& d) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.file);
            const QString path = folder.filePath(QString::fromLatin1(row.file));
            // Queued right before the click, which runs the file dialog and takes this answer
            // before it returns.
            f.ui().files.push_back(path);
            click(d, IDC_VIDEO_SAVE_STILL);
            EXPECT_EQ(kvtest::readFile(path).left(2), QByteArray(row.magic));
        }
        cancel(d);
    });
    video.EditProperties(nullptr, &page);
    ASSERT_FALSE(f.ui().fileRequests.empty());
    EXPECT_EQ(f.ui().fileRequests[0].title, QStringLiteral("Save Still Image"));
    EXPECT_EQ(f.ui().fileRequests[0].defaultSuffix, QStringLiteral("jpg"));
    EXPECT_EQ(f.ui().fileRequests[0].initialPath, QStringLiteral("*.jpg"));

    // With the still released, the same button has nothing to write and answers with a message, so
    // no file name is queued this time.
    video.FreeImage(0);
    f.expect(QStringLiteral("193"), [&](QDialog& d) {
        click(d, IDC_VIDEO_SAVE_STILL);
        cancel(d);
    });
    video.EditProperties(nullptr, &page);
    // Compares the whole list of messages from both runs, so it also proves that the five saves
    // above raised none.
    EXPECT_EQ(f.ui().texts(), std::vector<QString>{"No image to save !"});
}

TEST_F(VideoDialogs, TheFieldsGoBackOnOkAndLoadNewShowsTheNewFile)
{
    CPage page;
    CGraphicObject& video = addObject(page, KIND_VIDEO, "Intro");
    // These start values differ from what Load New sets, so the checks can tell a refreshed field
    // from a stale one. m_nVariant 1 shows as a ticked Loop box.
    video.m_strText = "<SrcDir>\\old.avi";
    video.m_nVideoSpeed = 1000;
    video.m_nVariant = 1;
    video.m_bHidden = 0;
    kvvideo::AviSpec spec;
    spec.width = 10;
    spec.height = 6;
    const QString path = avi(spec, "new.avi");
    f.expect(QStringLiteral("193"), [&](QDialog& d) {
        EXPECT_EQ(text(d, IDC_VIDEO_FILE), QStringLiteral("<SrcDir>\\old.avi"));
        EXPECT_TRUE(checked(d, IDC_VIDEO_LOOP));
        EXPECT_EQ(text(d, IDC_VIDEO_SPEED), QStringLiteral("1000"));
        // Typed before Load New, to show that refreshing the fields from the new file does not
        // wipe an edit still waiting for OK.
        setText(d, IDC_LABEL, QStringLiteral("Intro2"));
        setChecked(d, IDC_HIDE, true);
        f.ui().files.push_back(path);
        // The import dialog opens on top of this one, inside the click below, so its handler has
        // to be registered from within this handler.
        f.expect(QStringLiteral("192"), ok);
        click(d, IDC_VIDEO_LOAD_NEW);
        // The object changed at once; the fields show it.
        EXPECT_EQ(video.m_imageSize[0], (win::Size{10, 6}));
        EXPECT_EQ(text(d, IDC_VIDEO_FILE).toStdString(), win::windowsPath(path));
        EXPECT_FALSE(checked(d, IDC_VIDEO_LOOP));
        EXPECT_EQ(text(d, IDC_LABEL), QStringLiteral("Intro2")) << "the typed label stays";
        // Typed after the load, so OK must store 500 over the 1000 the object had.
        setText(d, IDC_VIDEO_SPEED, QStringLiteral("500"));
        ok(d);
    });
    video.EditProperties(nullptr, &page);
    // Covers the nested import handler too: without it, a Load New that opened no dialog could go
    // unnoticed here.
    EXPECT_TRUE(f.allRan());
    EXPECT_EQ(video.m_strText, win::windowsPath(path));
    EXPECT_EQ(video.m_nVideoSpeed, 500);
    EXPECT_EQ(video.m_nVariant, 0);
    EXPECT_EQ(video.m_strLabel, "Intro2");
    // One Hide box sets two fields on OK, the present state and the initial one.
    EXPECT_EQ(video.m_bHidden, 1);
    EXPECT_EQ(video.m_bHiddenInitial, 1);
    EXPECT_EQ(video.m_pImage[0], stillOfFrame(0, 10, 6));
}

TEST_F(VideoDialogs, ThePagesNewVideoTakesItsStill)
{
    kvvideo::AviSpec spec;
    spec.width = 20;
    spec.height = 10;
    const QString path = avi(spec, "intro.avi");
    CPage page;
    f.ui().files.push_back(path);
    // Cancelling the import makes AddVideo return null. The object count of 1 at the end shows
    // that this first attempt left nothing on the page.
    f.expect(QStringLiteral("192"), cancel);
    EXPECT_EQ(page.AddVideo(50, 60), nullptr);
    // The cancelled run used up the first answer, so the same path is queued again.
    f.ui().files.push_back(path);
    f.expect(QStringLiteral("192"), ok);
    CGraphicObject* made = page.AddVideo(50, 60);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(f.allRan());
    // The given point becomes the top left corner and the clip sets the size: 50 + 20 = 70 and 60
    // + 10 = 70.
    EXPECT_EQ(made->m_rect, (win::Rect{50, 60, 70, 70}));
    EXPECT_EQ(made->m_pImage[0], stillOfFrame(0, 20, 10));
    EXPECT_EQ(page.m_pObjects.size(), 1u);
}

} // namespace
