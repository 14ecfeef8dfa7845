#pragma once
// Helpers of the imaging tests: pictures as byte vectors, handed-over blocks
// taken into vectors, fixed-seed random pictures.

#include "imaging/ImageLib.h"

#include <csignal>
#include <cstdint>
#include <random>
#include <sys/resource.h>
#include <vector>

namespace kvtest {

using Bytes = std::vector<std::uint8_t>;

// Copies a handed-over block's bytes and frees it; empty for null.
inline Bytes takeBlock(RgbHandle block)
{
    Bytes bytes;
    if (block) {
        const std::uint8_t* p = win::lockBlock(block);
        bytes.assign(p, p + win::blockSize(block));
        win::unlockBlock(block);
        win::freeBlock(block);
    }
    return bytes;
}

inline Bytes randomBytes(std::size_t count, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes bytes(count);
    for (auto& b : bytes)
        b = std::uint8_t(byte(random));
    return bytes;
}

// A picture of w x h pixels all of one colour.
inline Bytes solid(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    Bytes bytes(std::size_t(w) * h * 3);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        bytes[i] = r;
        bytes[i + 1] = g;
        bytes[i + 2] = b;
    }
    return bytes;
}

// Runs f with writes to files limited to limit bytes, standing in for a full
// disk: writes past the limit fail instead of raising SIGXFSZ.
template <typename F>
auto withFileSizeLimit(rlim_t limit, F f)
{
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    tight.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &tight);
    auto result = f();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    return result;
}

} // namespace kvtest
