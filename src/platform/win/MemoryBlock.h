#pragma once
// Moveable memory blocks: the form in which the image library hands pictures
// over. A block is zero-filled when made, owned by whoever receives the
// handle, and released with one call to freeBlock, or its bytes taken over
// whole with takeBlockBytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace win {

struct MemoryBlock;
using MemoryHandle = MemoryBlock*;

// Null when the memory cannot be had (or bytes is 0).
MemoryHandle allocBlock(std::size_t bytes);
std::uint8_t* lockBlock(MemoryHandle block);
void unlockBlock(MemoryHandle block);
std::size_t blockSize(MemoryHandle block);
// Accepts null.
void freeBlock(MemoryHandle block);

struct BlockDeleter {
    void operator()(MemoryBlock* block) const { freeBlock(block); }
};
using UniqueBlock = std::unique_ptr<MemoryBlock, BlockDeleter>;

// The block's first `bytes` bytes, without a copy (a picture is never held
// twice); the block is gone. Empty when the block is null or shorter.
std::vector<std::uint8_t> takeBlockBytes(UniqueBlock block, std::size_t bytes);

} // namespace win
