/*
 * Keeps the registered seam alive by shared ownership and lends callers a plain pointer, null
 * while none is set.
 */
#include "model/VideoSeam.h"

namespace {
std::shared_ptr<VideoSeam>& registered()
{
    static std::shared_ptr<VideoSeam> seam;
    return seam;
}
} // namespace

void setVideoSeam(std::shared_ptr<VideoSeam> seam)
{
    registered() = std::move(seam);
}

VideoSeam* videoSeam()
{
    return registered().get();
}
