#include "platform/win/MemoryBlock.h"

#include <cstdlib>
#include <new>

namespace win {

struct MemoryBlock {
    std::size_t size = 0;
    int lockCount = 0;
    std::uint8_t* bytes = nullptr;
};

MemoryHandle allocBlock(std::size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    auto* data = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
    if (!data)
        return nullptr;
    auto* block = new (std::nothrow) MemoryBlock{bytes, 0, data};
    if (!block)
        std::free(data);
    return block;
}

std::uint8_t* lockBlock(MemoryHandle block)
{
    if (!block)
        return nullptr;
    ++block->lockCount;
    return block->bytes;
}

void unlockBlock(MemoryHandle block)
{
    if (block && block->lockCount > 0)
        --block->lockCount;
}

std::size_t blockSize(MemoryHandle block)
{
    return block ? block->size : 0;
}

void freeBlock(MemoryHandle block)
{
    if (!block)
        return;
    std::free(block->bytes);
    delete block;
}

} // namespace win
