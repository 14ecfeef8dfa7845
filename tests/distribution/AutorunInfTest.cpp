// The autorun description made to name the program a distribution wrote.

#include "distribution/AutorunInf.h"

#include <gtest/gtest.h>

using namespace distribution;

namespace {

// Feeds whole autorun texts and a program name to autorunInfNaming and compares the complete
// result. Comparing every byte also proves that line endings, other entries and other sections
// come through unchanged.
TEST(AutorunInf, TheOpenEntryOfTheAutorunSectionNamesTheProgram)
{
    const struct {
        const char* name;
        // A key is the text before the first equals sign, so "icon=open=x" is not an open entry.
        const char* inf;
        // A name with a blank needs quotes, or it would end at the blank and the rest would read
        // as arguments.
        const char* program;
        // Text up to the equals sign is kept and blanks after it go: "  Open = autorun.exe"
        // becomes "  Open =show.exe".
        const char* expected;
    } rows[] = {
        {"line feeds", "[autorun]\nopen=autorun.exe\nlabel=x\n", "show.exe", "[autorun]\nopen=show.exe\nlabel=x\n"},
        {"carriage returns kept, no ending on the last line", "[autorun]\r\nopen=autorun.exe", "show.exe",
         "[autorun]\r\nopen=show.exe"},
        {"arguments after the program stay", "[autorun]\nopen=autorun.exe /full\n", "show.exe",
         "[autorun]\nopen=show.exe /full\n"},
        {"a quoted program is replaced whole", "[autorun]\nopen=\"auto run.exe\" -x\n", "show.exe",
         "[autorun]\nopen=show.exe -x\n"},
        {"a name with a blank is quoted", "[autorun]\nopen=autorun.exe\n", "my show.exe",
         "[autorun]\nopen=\"my show.exe\"\n"},
        {"key and section in any case, blanks around the key", "[AutoRun]\n  Open = autorun.exe\n", "show.exe",
         "[AutoRun]\n  Open =show.exe\n"},
        {"other sections and keys are left", "[other]\nopen=a.exe\n[autorun]\nicon=open=x\nshellexecute=a.exe\n",
         "show.exe", "[other]\nopen=a.exe\n[autorun]\nicon=open=x\nshellexecute=a.exe\n"},
        {"without an open entry nothing changes", "bytes of autorun.inf", "show.exe", "bytes of autorun.inf"},
        {"empty", "", "show.exe", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(autorunInfNaming(row.inf, row.program), QByteArray(row.expected));
    }
}

} // namespace
