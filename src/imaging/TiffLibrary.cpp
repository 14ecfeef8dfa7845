/*
 * Fills the table of libtiff function pointers once and returns the same result on every call.
 */
#include "imaging/TiffLibrary.h"

#include "platform/win/SharedLibrary.h"

namespace imaging {

const TiffLibrary* TiffLibrary::get()
{
    static const auto loaded = win::SharedLibrary::loadTable<TiffLibrary>(
        {KV_SONAME_TIFF}, [](const std::vector<win::SharedLibrary>& libraries, TiffLibrary& table) {
            bool complete = true;
// The resolve call stands before &&, so every name is tried even after one fails.
#define KV_TIFF_RESOLVE(name) complete = libraries.front().resolve(table.name, #name) && complete;
            KV_TIFF_FUNCTIONS(KV_TIFF_RESOLVE)
#undef KV_TIFF_RESOLVE
            return complete;
        });
    return loaded.get();
}

} // namespace imaging
