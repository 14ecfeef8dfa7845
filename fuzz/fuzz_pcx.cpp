// The PCX reader on arbitrary bytes.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return kvfuzz::fuzzImageReader(ImgLoadPcx, data, size, ".pcx");
}
