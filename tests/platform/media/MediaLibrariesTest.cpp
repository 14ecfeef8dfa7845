// The media libraries the program opens on first use.

#include "platform/media/audio/SdlLibrary.h"
#include "platform/media/cd/CdioLibrary.h"
#include "platform/media/video/FfmpegLibrary.h"

#include <gtest/gtest.h>

namespace {

// The libraries the program was built against are installed here, with
// every function the tables name.
TEST(MediaLibraries, LoadOnFirstUse)
{
    ASSERT_NE(media::FfmpegLibrary::get(), nullptr);
    ASSERT_NE(media::SdlLibrary::get(), nullptr);
    ASSERT_NE(media::CdioLibrary::get(), nullptr);
    EXPECT_EQ(media::FfmpegLibrary::get(), media::FfmpegLibrary::get());
    EXPECT_NE(media::FfmpegLibrary::get()->av_find_input_format("avi"), nullptr);
}

} // namespace
