/*
 * Checks what a graphic object holds once built, what a copy takes or leaves alone, and in what
 * order an object lets go of its video and host window. Construction reads the font from the
 * stored profile, so the two tests about defaults and fonts clear that section around themselves.
 * Copy tests mostly compare the bytes from storeRecord for source and target, then look directly
 * at run-time members and owned parts. The destruction test works through a log shared with a host
 * window, whose entries show the order of events.
 */
#include "GraphicObjectTestFixtures.h"
#include "MciVideoTestAvi.h"
#include "TestSupport.h"

#include "platform/services/Profile.h"
#include "platform/win/WinPath.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace model;

namespace {

using kvtest::storeRecord;

// Clears the profile section "Font" before and after a test.
class FontProfileScope {
public:
    FontProfileScope() { clear(); }
    ~FontProfileScope() { clear(); }

private:
    static void clear()
    {
        QSettings settings(QStringLiteral("Korvantis"), QStringLiteral("Korvantis"));
        // Removing a group name takes the keys below it too, so Height, Name and the rest go in
        // one call.
        settings.remove(QStringLiteral("Font"));
    }
};

TEST(GraphicObject, NewObjectHasTheDefaults)
{
    // Must stand before the object: the constructor picks up the font, and values left in the
    // profile would replace the defaults expected below.
    FontProfileScope profile;
    CGraphicObject object;
    EXPECT_EQ(object.m_crColour, (std::array<COLORREF, 3>{0xFFFFFF, 0x000000, 0xFFFFFF}));
    EXPECT_EQ(object.m_dOpacity, 0.5);
    EXPECT_EQ(object.m_bShown, 1);
    EXPECT_EQ(object.m_nState, OBJSTATE_NORMAL);
    const LOGFONT& f = object.m_logFont;
    EXPECT_EQ(f.lfHeight, 20);
    EXPECT_EQ(f.lfWidth, 0);
    EXPECT_EQ(f.lfEscapement, 0);
    EXPECT_EQ(f.lfOrientation, 0);
    EXPECT_EQ(f.lfWeight, 400);
    EXPECT_EQ(f.lfItalic, 0);
    EXPECT_EQ(f.lfPitchAndFamily, 32);
    EXPECT_EQ(object.GetFaceName(), "Arial");
}

TEST(GraphicObject, FontComesFromTheProfile)
{
    // The face-name field has 32 places including the terminator, so 31 characters is the longest
    // name that fits. In the last row 0x101 is 257, whose low byte is 1.
    struct Row {
        const char* name;
        std::string face;
        int italic;
        std::string expectedFace;
        std::uint8_t expectedItalic;
    } rows[] = {
        {"short face", "Courier New", 1, "Courier New", 1},
        {"31 characters", std::string(31, 'x'), 0, std::string(31, 'x'), 0},
        // Too long for the face-name field: no face at all.
        {"32 characters", std::string(32, 'x'), 0, "", 0},
        // Only the low byte fits the italic field.
        {"italic narrowed", "Arial", 0x101, "Arial", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared inside the loop so that a row starts from an empty section and leaves nothing
        // for the next one.
        FontProfileScope profile;
        app::Profile::writeInt("Font", "Height", -16);
        app::Profile::writeInt("Font", "Width", 5);
        app::Profile::writeInt("Font", "Escape", 900);
        app::Profile::writeInt("Font", "Orient", 450);
        app::Profile::writeInt("Font", "Weight", 700);
        app::Profile::writeInt("Font", "Italic", row.italic);
        app::Profile::writeString("Font", "Name", row.face);
        // Built only after the writes, because no later call loads the font.
        CGraphicObject object;
        const LOGFONT& f = object.m_logFont;
        EXPECT_EQ(f.lfHeight, -16);
        EXPECT_EQ(f.lfWidth, 5);
        EXPECT_EQ(f.lfEscapement, 900);
        EXPECT_EQ(f.lfOrientation, 450);
        EXPECT_EQ(f.lfWeight, 700);
        EXPECT_EQ(f.lfItalic, row.expectedItalic);
        EXPECT_EQ(f.lfUnderline, 0);
        EXPECT_EQ(f.lfPitchAndFamily, 32);
        EXPECT_EQ(object.GetFaceName(), row.expectedFace);
    }
}

// Every stored field and the run-time state are copied; the copy's record
// equals the source's.
TEST(GraphicObject, CopyMakesEveryKindEqual)
{
    for (const std::int32_t kind : kvtest::allKinds()) {
        SCOPED_TRACE(kind);
        auto source = kvtest::sampleObject(kind, "Source");
        // Moves the state away from normal, the value a new object already has, so the check on
        // the copy can fail.
        source->SetState(OBJSTATE_PRESSED);
        CGraphicObject copy;
        copy.CopyFrom(*source);
        EXPECT_EQ(storeRecord(copy), storeRecord(*source));
        EXPECT_EQ(copy.m_nState, OBJSTATE_PRESSED);
        // Compares pixel contents, not addresses.
        EXPECT_EQ(copy.m_pImage, source->m_pImage);
        if (source->m_pMetaFile) {
            // Both objects own their metafile through a smart pointer, so a shared address would
            // be deleted twice. The equal records above already show that the contents match.
            EXPECT_NE(copy.m_pMetaFile.get(), source->m_pMetaFile.get());
        }
    }
}

TEST(GraphicObject, CopyKeepsTheTargetsOwnRunTimeParts)
{
    auto source = kvtest::sampleObject(KIND_VIDEO, "Video");
    // Source and target get different values here, so a member copied by mistake shows up in the
    // checks.
    source->m_dFadeLevel = 0.7;
    source->m_bFading = 1;
    source->m_nListIndent = 2;
    source->m_bListExpanded = 1;
    CGraphicObject target;
    target.m_dFadeLevel = 0.1;
    target.m_dSavedOpacity = 0.3;
    target.m_nListIndent = 4;
    target.CopyFrom(*source);
    EXPECT_EQ(target.m_dFadeLevel, 0.1);
    EXPECT_EQ(target.m_dSavedOpacity, 0.3);
    EXPECT_EQ(target.m_bFading, 0);
    EXPECT_EQ(target.m_nListIndent, 4);
    EXPECT_EQ(target.m_bListExpanded, 0);
    EXPECT_FALSE(target.m_pVideo);
    EXPECT_FALSE(target.m_pParagraph);
}

TEST(GraphicObject, CopyReplacesListsAndDropsWhatTheSourceLacks)
{
    CGraphicObject target;
    // Three old members against two new ones: a copy that overwrote entries without shortening the
    // list would leave Old3 behind.
    target.m_members = {"Old1", "Old2", "Old3"};
    target.m_points = {{9, 9}};
    target.m_pMetaFile = kvtest::sampleMetaFile();
    kvtest::setSampleImage(target, 2, 8, 8);

    CGraphicObject source;
    source.m_nKind = KIND_GROUP;
    // Out of alphabetical order, so the check also shows that the order is kept.
    source.m_members = {"B", "A"};
    kvtest::setSampleImage(source, 0, 2, 2);
    target.CopyFrom(source);
    EXPECT_EQ(target.m_members, (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(target.m_points.empty());
    EXPECT_FALSE(target.m_pMetaFile);
    EXPECT_TRUE(target.HasImage(0));
    EXPECT_FALSE(target.HasImage(2));
    // The size has to go with the pixels; a leftover 8 x 8 would describe an image that is no
    // longer there.
    EXPECT_EQ(target.m_imageSize[2], win::Size{});
}

TEST(GraphicObject, CopyOfACloneTakesNoImages)
{
    // A clone that has taken its source's images at drawing time.
    auto clone = kvtest::sampleObject(KIND_BITMAP, "Clone1");
    // Set after the sample is filled, so the clone still holds images of 4 x 3, 2 x 2 and 1 x 5.
    clone->m_bClone = 1;

    CGraphicObject fresh;
    fresh.CopyFrom(*clone);
    // Equal even though only the source has images, since a clone's record carries no image block.
    EXPECT_EQ(storeRecord(fresh), storeRecord(*clone));
    EXPECT_EQ(fresh.m_points, clone->m_points);
    for (int slot = 0; slot < CGraphicObject::kImageCount; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(fresh.HasImage(slot));
        EXPECT_EQ(fresh.m_imageSize[std::size_t(slot)], win::Size{});
    }

    // A reused target keeps its own image and the size that goes with it.
    CGraphicObject reused;
    kvtest::setSampleImage(reused, 1, 6, 6);
    reused.CopyFrom(*clone);
    EXPECT_TRUE(reused.HasImage(1));
    // Taking the clone's 2 x 2 here would pair a size needing 12 bytes with the 108 bytes of the
    // kept 6 x 6 image.
    EXPECT_EQ(reused.m_imageSize[1], (win::Size{6, 6}));
    EXPECT_EQ(reused.m_imageSize[0], win::Size{});
}

// A host window that notes what the video shows in it and when it goes.
class NotingHost : public media::VideoWindow {
public:
    explicit NotingHost(std::vector<std::string>& log) : m_log(log) {}
    ~NotingHost() override { m_log.push_back("host gone"); }
    void showVideoFrame(const QImage& frame, const QRect&) override
    {
        // A null frame is how the video tells its window that there is nothing more to show.
        m_log.push_back(frame.isNull() ? "no frame" : "frame");
    }

private:
    std::vector<std::string>& m_log;
};

TEST(GraphicObject, DestroysItsVideoBeforeItsHost)
{
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip.avi"));
    ASSERT_TRUE(kvvideo::writeAvi(clip, {}));
    // Outlives the inner block, because the host keeps a reference and writes its last entry while
    // being destroyed.
    std::vector<std::string> log;
    {
        CGraphicObject object;
        // The host comes first, as Open takes a plain pointer to it and shows the first frame
        // there.
        object.m_pVideoHost = std::make_unique<NotingHost>(log);
        object.m_pVideo = std::make_unique<CMciVideo>();
        ASSERT_EQ(object.m_pVideo->Open(win::windowsPath(clip), object.m_pVideoHost.get(), 0, 0), 1);
        object.m_pParagraph = std::make_unique<CParagraphRenderer>();

        CGraphicObject copy;
        copy.CopyFrom(object);
        EXPECT_FALSE(copy.m_pVideo);
        EXPECT_FALSE(copy.m_pVideoHost);
        EXPECT_FALSE(copy.m_pParagraph);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "frame") << "the first frame shows at the open";
        // Drops the entries from opening, leaving only what the end of the block adds. The copy
        // goes first and logs nothing, having neither video nor host.
        log.clear();
    }
    // In the opposite order the video would send its closing null frame to a host already
    // destroyed.
    EXPECT_EQ(log, (std::vector<std::string>{"no frame", "host gone"}))
        << "the video leaves its window, once, before the window goes";
}

TEST(GraphicObject, CopyFromItselfChangesNothing)
{
    // This kind fills three image slots, so a self-copy that emptied the target before reading the
    // source would change the record.
    auto object = kvtest::sampleObject(KIND_BITMAPBUTTON, "Button");
    const QByteArray before = storeRecord(*object);
    object->CopyFrom(*object);
    EXPECT_EQ(storeRecord(*object), before);
}

} // namespace
