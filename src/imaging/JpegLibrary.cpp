/*
 * Fills the table of libjpeg function pointers once, on first use, and hands out the same result
 * from then on.
 */
#include "imaging/JpegLibrary.h"

#include "platform/win/SharedLibrary.h"

namespace imaging {

const JpegLibrary* JpegLibrary::get()
{
    static const auto loaded = win::SharedLibrary::loadTable<JpegLibrary>(
        {KV_SONAME_JPEG}, [](const std::vector<win::SharedLibrary>& libraries, JpegLibrary& table) {
            bool complete = true;
// resolve stands left of &&, so every name is still tried after one has failed.
#define KV_JPEG_RESOLVE(name) complete = libraries.front().resolve(table.name, #name) && complete;
            KV_JPEG_FUNCTIONS(KV_JPEG_RESOLVE)
#undef KV_JPEG_RESOLVE
            return complete;
        });
    return loaded.get();
}

} // namespace imaging
