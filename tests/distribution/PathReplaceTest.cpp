// Path replacement on the model: the listed entries in their order, the two
// ways of rewriting a path, and Replace All on a project.

#include "DistributionFixtures.h"

#include "distribution/PathReplace.h"

#include <gtest/gtest.h>

using namespace model;
using namespace distribution;

namespace {

using Texts = std::vector<std::string>;

// Collects the entries anew on each call, so the texts show the model as it is at that moment,
// including changes made since the last call.
Texts texts(CPageManager& pages, std::int32_t kind)
{
    Texts out;
    for (const PathEntry& entry : CollectPathEntries(pages, kind))
        out.push_back(entry.text);
    return out;
}

// The initialisers run in declaration order. The pages must come first, because building the
// project fills them, and the three pointers are taken from the finished project.
class PathProject : public testing::Test {
protected:
    CPageManager pages;
    kvtest::PathProject project = kvtest::buildPathProject(pages);
    CGraphicObject* run = project.run;
    CGraphicObject* button = project.button;
    CGraphicObject* video = project.video;
};

TEST_F(PathProject, EntriesFollowPagesThenObjectsBackToFront)
{
    EXPECT_EQ(texts(pages, PATHKIND_COMMANDS),
              (Texts{"Page 1 : Run : C:\\Tools\\setup.exe", "Page 1 : Run : NEW_WINDOW",
                     "Page 1 : Web : http://example.org"}));
    // The pages come in project order. Within a page the background sound leads, and an object
    // with two sounds gives two neighbouring entries.
    EXPECT_EQ(texts(pages, PATHKIND_WAVES),
              (Texts{"Page 1 : <Background Sound> : C:\\Sounds\\bg.wav", "Page 1 : Button : C:\\Sounds\\Sounds\\a.wav",
                     "Page 1 : Button : CD:3", "Second : <Background Sound> : D:\\loop.wav",
                     "Second : Spot : click.wav"}));
    EXPECT_EQ(texts(pages, PATHKIND_VIDEOS),
              (Texts{"Page 1 : Movie : C:\\Video\\intro.avi", "Second : Clip : clip.avi"}));
    // An unknown kind gives an empty list rather than an error.
    EXPECT_TRUE(texts(pages, 7).empty());
}

TEST_F(PathProject, AnEntryEditsItsOwnField)
{
    const std::vector<PathEntry> waves = CollectPathEntries(pages, PATHKIND_WAVES);
    // An ASSERT, because the next step indexes the third entry and would read past the end of a
    // shorter list.
    ASSERT_EQ(waves.size(), 5u);
    *waves[2].field = "CD:4";
    // The entry's field points at the object's own string, so writing through it changes the model
    // directly, and only that one string.
    EXPECT_EQ(button->m_strClickSound, "CD:4");
    EXPECT_EQ(button->m_strOverSound, "C:\\Sounds\\Sounds\\a.wav");
    // Collected again, since the text has to be built from the new value.
    EXPECT_EQ(texts(pages, PATHKIND_WAVES)[2], "Page 1 : Button : CD:4");
}

TEST_F(PathProject, ReplaceWholePathPutsTheFolderBeforeEachFileName)
{
    // With the whole path switched on the search text plays no part. Three of five entries change,
    // as CD:3 and click.wav contain no backslash and so no folder.
    EXPECT_EQ(ReplaceAllPaths(pages, PATHKIND_WAVES, true, "ignored", "<SrcDir>\\"), 3);
    EXPECT_EQ(texts(pages, PATHKIND_WAVES),
              (Texts{"Page 1 : <Background Sound> : <SrcDir>\\bg.wav", "Page 1 : Button : <SrcDir>\\a.wav",
                     "Page 1 : Button : CD:3", "Second : <Background Sound> : <SrcDir>\\loop.wav",
                     "Second : Spot : click.wav"}));
    // Other kinds and the master layers are untouched.
    EXPECT_EQ(run->m_strCommand, "C:\\Tools\\setup.exe");
    EXPECT_EQ(video->m_strText, "C:\\Video\\intro.avi");
    EXPECT_EQ(pages.MasterPage().m_strWave, "C:\\master.wav");
}

TEST_F(PathProject, ReplaceAllSplicesTheFirstMatchOfEachPath)
{
    // The search differs in case from C:\Tools and still matches. The backslash after the match is
    // kept, so the replacement is given without one. NEW_WINDOW and the web address do not match,
    // hence one change.
    EXPECT_EQ(ReplaceAllPaths(pages, PATHKIND_COMMANDS, false, "c:\\TOOLS", "<SrcDir>"), 1);
    EXPECT_EQ(run->m_strCommand, "<SrcDir>\\setup.exe");
    // An empty search matches at the start of every path, so the replacement is put in front:
    // clip.avi becomes <SrcDrive>\clip.avi, and even a path with a drive gets the prefix.
    EXPECT_EQ(ReplaceAllPaths(pages, PATHKIND_VIDEOS, false, "", "<SrcDrive>\\"), 2);
    EXPECT_EQ(texts(pages, PATHKIND_VIDEOS),
              (Texts{"Page 1 : Movie : <SrcDrive>\\C:\\Video\\intro.avi", "Second : Clip : <SrcDrive>\\clip.avi"}));
    // The empty search would match these too, so their old values show that the master layer and
    // the master page are not visited.
    EXPECT_EQ(pages.MasterLayer().m_pObjects.front()->m_strText, "C:\\top.avi");
    EXPECT_EQ(pages.MasterPage().m_pObjects.front()->m_strCommand, "C:\\master.exe");
}

TEST(PathReplace, WholePathKeepsTheFileName)
{
    // Everything up to and including the last backslash is swapped for the folder. Without a
    // backslash the path stays as it is, as name.ext and CD:3 show. A path ending in a backslash
    // has an empty file name, so only the folder is left.
    const struct {
        const char* path;
        const char* expected;
    } rows[] = {
        {"C:\\sounds\\intro.wav", "<SrcDir>\\intro.wav"},
        {"C:\\a\\b\\c.ext", "<SrcDir>\\c.ext"},
        {"name.ext", "name.ext"},
        {"CD:3", "CD:3"},
        {"C:\\folder\\", "<SrcDir>\\"},
        {"\\\\server\\share\\x.avi", "<SrcDir>\\x.avi"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(ReplaceWholePath(row.path, "<SrcDir>\\"), row.expected);
    }
}

TEST(PathReplace, TextIsFoundWithoutCaseAndTheRestKeepsItsCase)
{
    // The accented rows test case folding above ASCII. The bytes C4 and E4 are 20 hex apart like
    // ASCII letters, but 8A and 9A only 10, so a fixed offset would miss the second pair. A search
    // longer than the path finds nothing and leaves it unchanged.
    const struct {
        const char* path;
        const char* search;
        const char* replacement;
        const char* expected;
    } rows[] = {
        {"C:\\Sounds\\Sounds\\a.wav", "sounds", "snd", "C:\\snd\\Sounds\\a.wav"},
        {"C:\\Media\\Intro.WAV", "c:\\media", "<SrcDir>", "<SrcDir>\\Intro.WAV"},
        {"C:\\Media\\a.wav", "video", "x", "C:\\Media\\a.wav"},
        {"a.wav", "", "<SrcDir>\\", "<SrcDir>\\a.wav"},
        {"C:\\\xC4rger\\a.wav", "\xE4RGER", "b", "C:\\b\\a.wav"},
        {"C:\\\x8Aum\\a.wav", "\x9Aum", "s", "C:\\s\\a.wav"},
        {"abc", "abcd", "x", "abc"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(ReplaceText(row.path, row.search, row.replacement), row.expected);
    }
}

} // namespace
