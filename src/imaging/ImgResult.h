#pragma once
// The call-local result every public image function works on: the internal
// operations set the code, and the public wrapper copies it into
// ImgLastError as its last step.

#include "imaging/ImageLib.h"

#include <cstddef>
#include <memory>
#include <new>

namespace imaging {

struct ImgResult {
    std::int32_t code = IMGERR_OK;

    bool fail(std::int32_t c)
    {
        code = c;
        return false;
    }
    bool ok() const { return code == IMGERR_OK; }
};

// Copies the result's code into ImgLastError and returns value.
template <typename T>
T finish(const ImgResult& result, T value)
{
    ImgLastError = result.code;
    return value;
}

// The library lets no exception out: temporary arrays come from here and are
// null when the memory cannot be had.
template <typename T>
std::unique_ptr<T[]> tryAllocArray(std::size_t count)
{
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]());
}

// Readers refuse pictures larger than maxPixels() before allocating
// anything: no real picture of this system comes near the default, and a
// forged header must not make the library ask for gigabytes. Fuzzing lowers
// the limit, so that a declared-huge picture costs little.
inline constexpr std::uint64_t kDefaultMaxPixels = std::uint64_t(1) << 28;
std::uint64_t maxPixels();
void setMaxPixels(std::uint64_t pixels);

// Whether a picture of this size (sizes of 0 aside) is within maxPixels()
// and the device bitmaps that draw it can hold it. Every reader and every
// drawing function asks this one question, so a picture that loads is one
// that can be drawn.
bool pictureFits(std::uint64_t width, std::uint64_t height);

} // namespace imaging
