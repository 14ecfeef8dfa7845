/*
 * Checks helpers that bring Windows conventions to a Qt program: code page 1252 text, colours and
 * rectangles, memory blocks, and paths with backslashes. The tests of text, shapes and blocks work
 * on local values alone. One path test builds a folder tree on disk and looks up names in it. The
 * other replaces the module path, which outlives the call that sets it, and therefore sets it to
 * the running executable at the end.
 */
#include "TestSupport.h"

#include "platform/win/Cp1252.h"
#include "platform/win/MemoryBlock.h"
#include "platform/win/WinPath.h"
#include "platform/win/WinTypes.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(char(b));
    const QString text = win::toUnicode(all);
    // The text has one character for each byte, so the byte's value is also its index here.
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0x81], QChar(0x81));  // unassigned: same value
    EXPECT_EQ(text[0x9F], QChar(0x178));
    EXPECT_EQ(text[0xE9], QChar(0xE9));
    EXPECT_EQ(win::fromUnicode(text), all);
}

TEST(Cp1252, TextOutsideTheCodePageIsRefusedOrMarked)
{
    // One character outside the code page refuses the whole string; the lossy variant below puts a
    // question mark in its place.
    EXPECT_FALSE(win::fromUnicode(QStringLiteral("caf\u00e9 \u0416")));
    // The literal is split because a hex escape takes in every hex digit that follows, and the 5
    // would become part of it.
    EXPECT_EQ(win::fromUnicode(QStringLiteral("\u20ac5")), std::string("\x80" "5"));
    EXPECT_EQ(win::fromUnicodeLossy(QStringLiteral("a\u0416b")), "a?b");
}

TEST(WinTypes, ColoursAndHalfOpenRectangles)
{
    // Red lies in the lowest byte and blue in the third, so the number reads backwards from the
    // argument order.
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
    const win::Rect r{10, 20, 30, 40};
    // Left and top belong to the rectangle, right and bottom do not.
    EXPECT_TRUE(r.contains({10, 20}));
    EXPECT_FALSE(r.contains({30, 20}));
    EXPECT_FALSE(r.contains({10, 40}));
    EXPECT_EQ(r.intersected({25, 35, 50, 50}), (win::Rect{25, 35, 30, 40}));
    // The two only touch at x = 30; the common part runs from 30 to 30 and has no width.
    EXPECT_TRUE(r.intersected({30, 20, 50, 50}).isEmpty());
    EXPECT_EQ((win::Rect{5, 6, 1, 2}).normalized(), (win::Rect{1, 2, 5, 6}));
}

TEST(WinTypes, UnionLeavesOutEmptyRectanglesAndInflatingGrowsEachSide)
{
    struct Row {
        const char* name;
        win::Rect a;
        win::Rect b;
        win::Rect united;
    };
    const Row rows[] = {
        {"overlapping", {0, 0, 10, 10}, {5, -5, 20, 8}, {0, -5, 20, 10}},
        {"apart", {0, 0, 1, 1}, {9, 9, 10, 10}, {0, 0, 10, 10}},
        {"an empty one adds nothing, wherever it lies", {0, 0, 10, 10}, {50, 50, 50, 60}, {0, 0, 10, 10}},
        {"empty first", {-7, -7, -9, -9}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"both empty", {3, 3, 3, 9}, {5, 5, 1, 1}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.a.united(row.b), row.united);
        // Both orders are tried, since an empty rectangle has to be ignored on either side.
        EXPECT_EQ(row.b.united(row.a), row.united);
    }
    EXPECT_EQ((win::Rect{10, 20, 30, 40}).inflated(1, 2), (win::Rect{9, 18, 31, 42}));
    // Negative amounts shrink: the left edge goes from 10 to 13, the right one from 30 to 27.
    EXPECT_EQ((win::Rect{10, 20, 30, 40}).inflated(-3, -3), (win::Rect{13, 23, 27, 37}));
}

TEST(MemoryBlock, ZeroedOwnedAndReleasedByOneCall)
{
    win::MemoryHandle block = win::allocBlock(12);
    ASSERT_TRUE(block);
    EXPECT_EQ(win::blockSize(block), 12u);
    std::uint8_t* bytes = win::lockBlock(block);
    EXPECT_EQ(std::count(bytes, bytes + 12, 0), 12);
    win::unlockBlock(block);
    win::freeBlock(block);
    // Freeing null is allowed, and a request for no bytes yields null rather than an empty block.
    win::freeBlock(nullptr);
    EXPECT_EQ(win::allocBlock(0), nullptr);
}

TEST(MemoryBlock, BytesAreTakenWithoutACopy)
{
    win::UniqueBlock block(win::allocBlock(12));
    std::uint8_t* bytes = win::lockBlock(block.get());
    bytes[0] = 7;
    win::unlockBlock(block.get());
    const std::vector<std::uint8_t> taken = win::takeBlockBytes(std::move(block), 9);
    ASSERT_EQ(taken.size(), 9u);
    // The same address shows that the vector took over the block's storage. The block was moved
    // in, so it must not be freed again.
    EXPECT_EQ(taken.data(), bytes);
    EXPECT_EQ(taken[0], 7);
    // Asking for more bytes than the block holds gives an empty vector, not a shortened one.
    EXPECT_TRUE(win::takeBlockBytes(win::UniqueBlock(win::allocBlock(4)), 5).empty());
    EXPECT_TRUE(win::takeBlockBytes(nullptr, 0).empty());
}

TEST(WinPath, StoredPathsFindFilesWhateverTheirCase)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Media/Sounds"));
    kvtest::writeFile(dir.filePath(QStringLiteral("Media/Sounds/Intro.WAV")), "x");
    // Stored paths use backslashes, so the temporary folder is converted before the rows add their
    // own parts to it.
    const std::string base = win::windowsPath(dir.path());
    struct Row {
        std::string stored;
        QString expected;
    };
    const Row rows[] = {
        {base + "\\Media\\Sounds\\Intro.WAV", dir.filePath(QStringLiteral("Media/Sounds/Intro.WAV"))},
        {base + "\\MEDIA\\sounds\\intro.wav", dir.filePath(QStringLiteral("Media/Sounds/Intro.WAV"))},
        {"C:" + base + "\\media\\Sounds\\INTRO.wav", dir.filePath(QStringLiteral("Media/Sounds/Intro.WAV"))},
        // Nothing matches: the converted name, for the caller's own message.
        {base + "\\Media\\missing.wav", dir.filePath(QStringLiteral("Media/missing.wav"))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        EXPECT_EQ(win::nativePath(row.stored), row.expected);
    }
}

TEST(WinPath, ProgramFolderAndDrive)
{
    struct Row {
        std::string module;
        std::string folder;
        std::string drive;
    };
    // The folder ends before the last backslash and the drive before the first. A name without a
    // backslash comes back whole for both.
    const Row rows[] = {
        {"C:\\Tools\\Player\\player.exe", "C:\\Tools\\Player", "C:"},
        {"\\opt\\korvantis\\korvantis", "\\opt\\korvantis", ""},
        {"player.exe", "player.exe", "player.exe"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.module);
        win::setModulePath(row.module);
        EXPECT_EQ(win::programFolder(), row.folder);
        EXPECT_EQ(win::programDrive(), row.drive);
    }
    // A module path is cut at 256 characters.
    win::setModulePath(std::string(300, 'a'));
    EXPECT_EQ(win::modulePath().size(), 256u);
    win::setModulePath(win::windowsPath(QCoreApplication::applicationFilePath()));
}

} // namespace
