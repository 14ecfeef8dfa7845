/*
 * Keeps one list of FFmpeg functions, each paired with the library it is looked up in, and turns
 * it into a table of function pointers. The list is expanded here to declare the pointers and
 * again in get() to fill them, so a function added to the list gets both its pointer and its
 * lookup. A caller takes the table from get(), tests it for null, and then calls FFmpeg through
 * its members.
 */
#pragma once
// The functions of FFmpeg that the video decoder calls, reached through the
// libraries opened on first use (SharedLibrary). The headers give the types
// and the inline helpers; every call to a library function goes through
// this table.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace media {

// X(library, function) for every function called; the library is an index
// into FfmpegLibrary::Library.
#define KV_FFMPEG_FUNCTIONS(X)                                                                                   \
    X(Format, av_find_input_format)                                                                              \
    X(Format, avformat_open_input)                                                                               \
    X(Format, avformat_close_input)                                                                              \
    X(Format, avformat_find_stream_info)                                                                         \
    X(Format, av_find_best_stream)                                                                               \
    X(Format, av_guess_frame_rate)                                                                               \
    X(Format, av_read_frame)                                                                                     \
    X(Format, av_seek_frame)                                                                                     \
    X(Codec, avcodec_find_decoder)                                                                               \
    X(Codec, avcodec_alloc_context3)                                                                             \
    X(Codec, avcodec_free_context)                                                                               \
    X(Codec, avcodec_parameters_to_context)                                                                      \
    X(Codec, avcodec_open2)                                                                                      \
    X(Codec, avcodec_send_packet)                                                                                \
    X(Codec, avcodec_receive_frame)                                                                              \
    X(Codec, avcodec_flush_buffers)                                                                              \
    X(Codec, av_packet_alloc)                                                                                    \
    X(Codec, av_packet_free)                                                                                     \
    X(Codec, av_packet_unref)                                                                                    \
    X(Util, av_frame_alloc)                                                                                      \
    X(Util, av_frame_free)                                                                                       \
    X(Util, av_frame_unref)                                                                                      \
    X(Util, av_frame_move_ref)                                                                                   \
    X(Util, av_dict_set)                                                                                         \
    X(Util, av_dict_free)                                                                                        \
    X(Util, av_channel_layout_default)                                                                           \
    X(Util, av_channel_layout_copy)                                                                              \
    X(Util, av_channel_layout_uninit)                                                                            \
    X(Scale, sws_getCachedContext)                                                                               \
    X(Scale, sws_scale)                                                                                          \
    X(Scale, sws_freeContext)                                                                                    \
    X(Resample, swr_alloc_set_opts2)                                                                             \
    X(Resample, swr_init)                                                                                        \
    X(Resample, swr_get_out_samples)                                                                             \
    X(Resample, swr_convert)                                                                                     \
    X(Resample, swr_free)

// The pointers start out null and are filled while get() loads the libraries. Since get() gives
// null when even one function is missing, a caller that holds a table need not test the single
// pointers.
struct FfmpegLibrary {
    // A plain enum, because the values index the vector of opened libraries without a cast. Their
    // order must match the list of sonames in get(): Util is 2, so X(Util, av_frame_alloc) is
    // looked up in libraries[2], the one opened from KV_SONAME_AVUTIL. A library added in one
    // place only would send lookups to the wrong library or past the end of the vector.
    enum Library { Format, Codec, Util, Scale, Resample };

// The type comes from the header's declaration, so a call through the pointer is checked like a
// direct call: av_frame_alloc becomes a pointer to a function that takes nothing and returns
// AVFrame*. decltype does not evaluate its operand, so this adds no link-time need for the
// library. The leading :: names the global function, as the member has the same name.
#define KV_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
    // Only functions the libraries export belong in the list. An inline helper from the headers
    // would compile here, but its lookup by name would fail and make get() return null for the
    // whole table.
    KV_FFMPEG_FUNCTIONS(KV_FFMPEG_POINTER)
#undef KV_FFMPEG_POINTER

    // Loads the libraries on the first call; null, then and on every later
    // call, when one of them or one of the functions is missing. Safe to
    // call from any thread.
    static const FfmpegLibrary* get();
};

} // namespace media
