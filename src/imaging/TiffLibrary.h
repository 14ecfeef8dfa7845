#pragma once
// The functions of libtiff that the TIFF reader calls, through the library
// opened on first use (win::SharedLibrary). The header gives the types and
// the TIFFGetR/G/B macros; every call to a library function goes through
// this table. TIFFGetField and TIFFGetFieldDefaulted are variadic: their
// pointers are called like the functions.

#include <tiffio.h>

namespace imaging {

#define KV_TIFF_FUNCTIONS(X)                                                                                           \
    X(TIFFOpenOptionsAlloc)                                                                                            \
    X(TIFFOpenOptionsFree)                                                                                             \
    X(TIFFOpenOptionsSetErrorHandlerExtR)                                                                              \
    X(TIFFOpenOptionsSetWarningHandlerExtR)                                                                            \
    X(TIFFOpenOptionsSetMaxSingleMemAlloc)                                                                             \
    X(TIFFFdOpenExt)                                                                                                   \
    X(TIFFClose)                                                                                                       \
    X(TIFFGetField)                                                                                                    \
    X(TIFFGetFieldDefaulted)                                                                                           \
    X(TIFFIsTiled)                                                                                                     \
    X(TIFFScanlineSize64)                                                                                              \
    X(TIFFNumberOfStrips)                                                                                              \
    X(TIFFNumberOfTiles)                                                                                               \
    X(TIFFVStripSize64)                                                                                                \
    X(TIFFTileSize64)                                                                                                  \
    X(TIFFGetStrileOffset)                                                                                             \
    X(TIFFGetStrileByteCount)                                                                                          \
    X(TIFFReadEncodedStrip)                                                                                            \
    X(TIFFReadRGBAImage)

struct TiffLibrary {
#define KV_TIFF_POINTER(name) decltype(&::name) name = nullptr;
    KV_TIFF_FUNCTIONS(KV_TIFF_POINTER)
#undef KV_TIFF_POINTER

    // Loads the library on the first call; null, then and on every later
    // call, when it or one of the functions is missing. Thread-safe.
    static const TiffLibrary* get();
};

} // namespace imaging
