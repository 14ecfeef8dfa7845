#pragma once
// The call-local result every public image function works on: the internal
// operations set the code, and the public wrapper copies it into
// ImgLastError as its last step.

#include "imaging/ImageLib.h"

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

} // namespace imaging
