// libjpeg and libtiff, opened on first use: the installed libraries have
// every function the readers and the writer call.

#include "imaging/JpegLibrary.h"
#include "imaging/TiffLibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageLibraries, LoadOnFirstUse)
{
    EXPECT_NE(imaging::JpegLibrary::get(), nullptr);
    EXPECT_NE(imaging::TiffLibrary::get(), nullptr);
}

} // namespace
