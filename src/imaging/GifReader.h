#pragma once
// Reads the first image of a GIF file (87a or 89a) into an RgbBuffer. The
// reader's only state is the text that explains its last failure (or notes
// non-square pixels); callers show it when GIFRead returns nothing. GIFRead does
// not touch ImgLastError.

#include <cstdint>
#include <string>
#include <vector>

class CGifReader {
public:
    CGifReader();

    // The width x height x 3 bytes of the picture, or none with the error
    // text set. The out-parameters are set only on success.
    // ASSUMPTION: fileName, width and height are non-null.
    std::vector<std::uint8_t> GIFRead(const char* fileName, std::uint32_t* width, std::uint32_t* height);

    const std::string& GetErrorText() const { return m_strError; }

private:
    std::string m_strError;
};
