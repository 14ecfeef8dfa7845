/*
 * Fills a table of libcdio function pointers on the first call and hands out the same result
 * afterwards.
 */
#include "platform/media/cd/CdioLibrary.h"

#include "platform/win/SharedLibrary.h"

namespace media {

const CdioLibrary* CdioLibrary::get()
{
    static const auto loaded = win::SharedLibrary::loadTable<CdioLibrary>(
        {KV_SONAME_CDIO}, [](const std::vector<win::SharedLibrary>& libraries, CdioLibrary& table) {
            bool complete = true;
// The lookup stands left of && so that it still runs after an earlier name has failed.
#define KV_CDIO_RESOLVE(name) complete = libraries.front().resolve(table.name, #name) && complete;
            KV_CDIO_FUNCTIONS(KV_CDIO_RESOLVE)
#undef KV_CDIO_RESOLVE
            return complete;
        });
    return loaded.get();
}

} // namespace media
