#pragma once
// The functions of libjpeg that the JPEG reader and writer call, through the
// library opened on first use (win::SharedLibrary). The header gives the
// types; every call to a library function goes through this table.

#include <cstdio>

#include <jpeglib.h>

namespace imaging {

// jpeg_create_compress and jpeg_create_decompress are macros over
// jpeg_CreateCompress and jpeg_CreateDecompress, which take the library
// version and the structure's size the caller was compiled with.
#define KV_JPEG_FUNCTIONS(X)                                                                                           \
    X(jpeg_std_error)                                                                                                  \
    X(jpeg_CreateDecompress)                                                                                           \
    X(jpeg_stdio_src)                                                                                                  \
    X(jpeg_read_header)                                                                                                \
    X(jpeg_start_decompress)                                                                                           \
    X(jpeg_read_scanlines)                                                                                             \
    X(jpeg_finish_decompress)                                                                                          \
    X(jpeg_destroy_decompress)                                                                                         \
    X(jpeg_CreateCompress)                                                                                             \
    X(jpeg_stdio_dest)                                                                                                 \
    X(jpeg_set_defaults)                                                                                               \
    X(jpeg_set_quality)                                                                                                \
    X(jpeg_start_compress)                                                                                             \
    X(jpeg_write_scanlines)                                                                                            \
    X(jpeg_finish_compress)                                                                                            \
    X(jpeg_destroy_compress)

struct JpegLibrary {
#define KV_JPEG_POINTER(name) decltype(&::name) name = nullptr;
    KV_JPEG_FUNCTIONS(KV_JPEG_POINTER)
#undef KV_JPEG_POINTER

    // Loads the library on the first call; null, then and on every later
    // call, when it or one of the functions is missing. Thread-safe.
    static const JpegLibrary* get();
};

} // namespace imaging
