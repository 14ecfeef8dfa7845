#pragma once
// The functions of SDL that the mixer calls to reach the sound device,
// through the library opened on first use (SharedLibrary).

#include <SDL.h>

namespace media {

#define KV_SDL_FUNCTIONS(X)                                                                                            \
    X(SDL_SetHint)                                                                                                     \
    X(SDL_InitSubSystem)                                                                                               \
    X(SDL_QuitSubSystem)                                                                                               \
    X(SDL_GetError)                                                                                                    \
    X(SDL_GetNumAudioDevices)                                                                                          \
    X(SDL_OpenAudioDevice)                                                                                             \
    X(SDL_PauseAudioDevice)                                                                                            \
    X(SDL_CloseAudioDevice)

struct SdlLibrary {
#define KV_SDL_POINTER(name) decltype(&::name) name = nullptr;
    KV_SDL_FUNCTIONS(KV_SDL_POINTER)
#undef KV_SDL_POINTER

    // Loads the library on the first call; null, then and on every later
    // call, when it or one of the functions is missing. Thread-safe. SDL is
    // told to leave SIGINT and SIGTERM alone: it would turn them into a quit
    // event that nobody reads (the program handles them itself).
    static const SdlLibrary* get();
};

} // namespace media
