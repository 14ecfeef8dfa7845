#pragma once
// The functions of libcdio that the disc reader calls, through the library
// opened on first use (SharedLibrary).

#include <cdio/cdio.h>
#include <cdio/logging.h>

namespace media {

#define KV_CDIO_FUNCTIONS(X)                                                                                     \
    X(cdio_log_set_handler)                                                                                      \
    X(cdio_open)                                                                                                 \
    X(cdio_open_cue)                                                                                             \
    X(cdio_destroy)                                                                                              \
    X(cdio_get_first_track_num)                                                                                  \
    X(cdio_get_num_tracks)                                                                                       \
    X(cdio_get_track_lsn)                                                                                        \
    X(cdio_get_track_format)                                                                                     \
    X(cdio_read_audio_sectors)

struct CdioLibrary {
#define KV_CDIO_POINTER(name) decltype(&::name) name = nullptr;
    KV_CDIO_FUNCTIONS(KV_CDIO_POINTER)
#undef KV_CDIO_POINTER

    // Loads the library on the first call; null, then and on every later
    // call, when it or one of the functions is missing. Thread-safe.
    static const CdioLibrary* get();
};

} // namespace media
