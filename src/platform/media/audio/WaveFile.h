#pragma once
// Finding the format and the samples of a RIFF/WAVE file image. The image
// comes from outside: every size in it is checked against the bytes there
// are, and nothing is read beyond them.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace media {

// Offsets into the image: the data of the first "fmt " chunk and of the
// "data" chunk taken (the first with samples, else the first).
struct WaveChunks {
    std::size_t formatOffset = 0;
    std::size_t formatSize = 0;
    std::size_t dataOffset = 0;
    std::uint32_t dataSize = 0;
};

// Nothing when the image is not "RIFF" <length> "WAVE", when the first
// "fmt " chunk is shorter than 14 bytes or reaches beyond the image, or when
// the walk ends without both chunks. The walk ends at the end of the RIFF
// chunk or of the image, whichever comes first; a "data" chunk that reaches
// beyond the image is cut to the bytes there are.
std::optional<WaveChunks> findWaveChunks(const std::uint8_t* image, std::size_t size);

} // namespace media
