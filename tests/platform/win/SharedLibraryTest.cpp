// The loader of the libraries opened on first use: a library or a function
// that is not there gives no table, never a crash.

#include "platform/win/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct StringTable {
    decltype(&std::strlen) strlen = nullptr;
};

TEST(SharedLibrary, MissingLibrariesAndFunctionsGiveNoTable)
{
    using win::SharedLibrary;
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

} // namespace
