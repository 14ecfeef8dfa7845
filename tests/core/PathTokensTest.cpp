#include "core/PathTokens.h"

#include <gtest/gtest.h>

namespace {

TEST(PathTokens, Expansion)
{
    struct Row {
        std::string stored;
        std::string expanded;
    };
    const Row rows[] = {
        {"<SrcDir>\\Install\\setup.exe", "C:\\Tools\\Player\\Install\\setup.exe"},
        {"<SrcDir>intro.wav", "C:\\Tools\\Player\\intro.wav"},
        {"<SrcDrive>\\bin\\setup.exe", "C:\\bin\\setup.exe"},
        {"<SrcDrive>bin\\setup.exe", "C:\\bin\\setup.exe"},
        {"x:<SrcDir>\\a.wav", "C:\\Tools\\Player\\a.wav"},
        {"<srcdir>\\a.wav", "<srcdir>\\a.wav"},
        {"D:\\plain\\path.wav", "D:\\plain\\path.wav"},
        {"<SrcDir>\\a<SrcDrive>\\b", "C:\\b"},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        EXPECT_EQ(core::ExpandPathTokens(row.stored, "C:\\Tools\\Player", "C:"), row.expanded);
    }
    // A program on a network path has an empty drive.
    EXPECT_EQ(core::ExpandPathTokens("<SrcDrive>\\x", "\\\\server\\share", ""), "\\x");
}

TEST(PathTokens, ChosenFilesBelowTheProgramFolderBecomeSrcDirPaths)
{
    struct Row {
        std::string chosen;
        std::string stored;
    };
    const Row rows[] = {
        {"c:\\tools\\player\\sounds\\a.wav", "<SrcDir>\\sounds\\a.wav"},
        {"C:\\Tools\\Player\\Intro.WAV", "<SrcDir>\\Intro.WAV"},
        {"C:\\Other\\a.wav", "C:\\Other\\a.wav"},
        // A sibling whose name begins with the folder's name is not below it.
        {"C:\\Tools\\PlayerX\\a.wav", "C:\\Tools\\PlayerX\\a.wav"},
        // Nor is the folder's name in the middle of another path.
        {"D:\\backup\\C:\\Tools\\Player\\a.wav", "D:\\backup\\C:\\Tools\\Player\\a.wav"},
        {"C:\\Tools\\Player", "C:\\Tools\\Player"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.chosen);
        EXPECT_EQ(core::MakeSrcDirPath(row.chosen, "C:\\Tools\\Player"), row.stored);
    }
}

} // namespace
