/*
 * Hands out byte buffers behind a pointer whose struct is defined only here, so callers reach the
 * bytes through these functions. A vector holds the bytes, which lets takeBlockBytes move them out
 * whole.
 */
#include "platform/win/MemoryBlock.h"

#include <new>

namespace win {

struct MemoryBlock {
    std::vector<std::uint8_t> bytes;
    int lockCount = 0;
};

MemoryHandle allocBlock(std::size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    try {
        auto block = std::make_unique<MemoryBlock>();
        // Zero-fills the block. If this throws, the unique_ptr frees the half-made block before
        // null is returned.
        block->bytes.resize(bytes);
        return block.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
}

std::uint8_t* lockBlock(MemoryHandle block)
{
    if (!block)
        return nullptr;
    ++block->lockCount;
    return block->bytes.data();
}

void unlockBlock(MemoryHandle block)
{
    if (block && block->lockCount > 0)
        --block->lockCount;
}

std::size_t blockSize(MemoryHandle block)
{
    return block ? block->bytes.size() : 0;
}

void freeBlock(MemoryHandle block)
{
    delete block;
}

std::vector<std::uint8_t> takeBlockBytes(UniqueBlock block, std::size_t bytes)
{
    if (!block || block->bytes.size() < bytes)
        return {};
    std::vector<std::uint8_t> taken = std::move(block->bytes);
    // Shrinking keeps the same buffer, so nothing is copied.
    taken.resize(bytes);
    return taken;
}

} // namespace win
