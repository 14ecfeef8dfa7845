// The loader of the media libraries: a library or a function that is not
// there gives no table, never a crash; the real tables load.

#include "platform/media/CdioLibrary.h"
#include "platform/media/FfmpegLibrary.h"
#include "platform/media/SdlLibrary.h"
#include "platform/media/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct StringTable {
    decltype(&std::strlen) strlen = nullptr;
};

TEST(SharedLibrary, MissingLibrariesAndFunctionsGiveNoTable)
{
    using media::SharedLibrary;
    EXPECT_TRUE(SharedLibrary::openAll({"libkv-no-such-library.so.0"}).empty());
    EXPECT_TRUE(SharedLibrary::openAll({"libc.so.6", "libkv-no-such-library.so.0"}).empty());

    const struct {
        const char* name;
        const char* function;
        bool loads;
    } rows[] = {
        {"present function", "strlen", true},
        {"missing function", "kv_no_such_function", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto table = SharedLibrary::loadTable<StringTable>(
            {"libc.so.6"}, [&row](const std::vector<SharedLibrary>& libraries, StringTable& t) {
                return libraries.front().resolve(t.strlen, row.function);
            });
        ASSERT_EQ(table != nullptr, row.loads);
        if (table) {
            EXPECT_EQ(table->strlen("four"), 4u);
        }
    }
}

// The libraries the program was built against are installed here, with
// every function the tables name.
TEST(SharedLibrary, MediaLibrariesLoadOnFirstUse)
{
    ASSERT_NE(media::FfmpegLibrary::get(), nullptr);
    ASSERT_NE(media::SdlLibrary::get(), nullptr);
    ASSERT_NE(media::CdioLibrary::get(), nullptr);
    EXPECT_EQ(media::FfmpegLibrary::get(), media::FfmpegLibrary::get());
    EXPECT_NE(media::FfmpegLibrary::get()->av_find_input_format("avi"), nullptr);
}

} // namespace
