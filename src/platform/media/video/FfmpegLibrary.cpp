#include "platform/media/video/FfmpegLibrary.h"

#include "platform/win/SharedLibrary.h"

namespace media {

const FfmpegLibrary* FfmpegLibrary::get()
{
    // In the order of FfmpegLibrary::Library; the sonames are those of the
    // libraries the headers were installed with.
    static const auto loaded = win::SharedLibrary::loadTable<FfmpegLibrary>(
        {KV_SONAME_AVFORMAT, KV_SONAME_AVCODEC, KV_SONAME_AVUTIL, KV_SONAME_SWSCALE, KV_SONAME_SWRESAMPLE},
        [](const std::vector<win::SharedLibrary>& libraries, FfmpegLibrary& table) {
            bool complete = true;
#define KV_FFMPEG_RESOLVE(library, name) complete = libraries[library].resolve(table.name, #name) && complete;
            KV_FFMPEG_FUNCTIONS(KV_FFMPEG_RESOLVE)
#undef KV_FFMPEG_RESOLVE
            return complete;
        });
    return loaded.get();
}

} // namespace media
