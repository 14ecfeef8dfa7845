/*
 * Fills the table of SDL function pointers once and gives every caller that same table, or null if
 * it could not be completed.
 */
#include "platform/media/audio/SdlLibrary.h"

#include "platform/win/SharedLibrary.h"

namespace media {

const SdlLibrary* SdlLibrary::get()
{
    static const auto loaded = win::SharedLibrary::loadTable<SdlLibrary>(
        {KV_SONAME_SDL2}, [](const std::vector<win::SharedLibrary>& libraries, SdlLibrary& table) {
            bool complete = true;
// The lookup stands left of &&, so the remaining names are still tried after one has failed.
#define KV_SDL_RESOLVE(name) complete = libraries.front().resolve(table.name, #name) && complete;
            KV_SDL_FUNCTIONS(KV_SDL_RESOLVE)
#undef KV_SDL_RESOLVE
            if (complete)
                table.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            return complete;
        });
    return loaded.get();
}

} // namespace media
