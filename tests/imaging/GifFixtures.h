#pragma once
// Small GIF files for the reader tests and fuzz seeds: a standard LZW
// encoder (GIF89a appendix F) and a raw code packer for damaged streams.

// Relative, because the benchmarks include this file too.
#include "../ByteWriter.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace kvtest {

// Packs codes least significant bit first into data sub-blocks, after the
// minimum code size byte and before the zero-length terminator (unless
// terminate is false).
inline QByteArray packCodes(int minCodeSize, const std::vector<std::pair<int, int>>& codes, bool terminate = true)
{
    QByteArray packed;
    std::uint32_t acc = 0;
    int bits = 0;
    for (const auto& [code, size] : codes) {
        acc |= std::uint32_t(code) << bits;
        bits += size;
        while (bits >= 8) {
            packed.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0)
        packed.append(char(acc & 0xFF));
    QByteArray data(1, char(minCodeSize));
    for (qsizetype i = 0; i < packed.size(); i += 255) {
        const QByteArray part = packed.mid(i, 255);
        data.append(char(part.size())).append(part);
    }
    if (terminate)
        data.append('\0');
    return data;
}

// The image data of the pixel values, compressed as encoders write it.
inline QByteArray lzwEncode(const std::vector<std::uint8_t>& pixels, int minCodeSize)
{
    const int clear = 1 << minCodeSize;
    std::vector<std::pair<int, int>> codes;
    std::map<std::pair<int, int>, int> table;
    int size = minCodeSize + 1;
    int next = clear + 2;
    codes.push_back({clear, size});
    int w = pixels.empty() ? -1 : pixels[0];
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const int k = pixels[i];
        auto found = table.find({w, k});
        if (found != table.end()) {
            w = found->second;
            continue;
        }
        codes.push_back({w, size});
        if (next < 4096) {
            table[{w, k}] = next++;
            if (next > (1 << size) && size < 12)
                ++size;
        } else {
            codes.push_back({clear, size});
            table.clear();
            size = minCodeSize + 1;
            next = clear + 2;
        }
        w = k;
    }
    if (w >= 0)
        codes.push_back({w, size});
    codes.push_back({clear + 1, size});
    return packCodes(minCodeSize, codes);
}

// A colour table of 2 << bits entries; entry i is (i, 2i, 3i) modulo 256
// unless colours are given.
inline QByteArray colourTable(int bits, const std::vector<std::uint8_t>& colours = {})
{
    QByteArray table;
    for (int i = 0; i < (2 << bits); ++i)
        for (int c = 0; c < 3; ++c)
            table.append(char(colours.empty() ? i * (c + 1) : colours[std::size_t(i * 3 + c) % colours.size()]));
    return table;
}

inline QByteArray gifHeader(const char* version, int width, int height, int tableBits, int aspect = 0,
                            const QByteArray& table = {})
{
    ByteWriter bytes;
    bytes.raw("GIF").raw(version).u16(std::uint32_t(width)).u16(std::uint32_t(height));
    bytes.u8(tableBits >= 0 ? 0x80 | 0x70 | tableBits : 0).u8(0).u8(std::uint32_t(aspect));
    if (tableBits >= 0)
        bytes.raw(table.isEmpty() ? colourTable(tableBits) : table);
    return bytes.bytes();
}

// An image descriptor with its local table (when localBits >= 0) and data.
inline QByteArray gifImage(int left, int top, int width, int height, const QByteArray& data, bool interlaced = false,
                           int localBits = -1, const QByteArray& localTable = {})
{
    ByteWriter bytes;
    bytes.raw(",");
    for (int v : {left, top, width, height})
        bytes.u16(std::uint32_t(v));
    int packed = interlaced ? 0x40 : 0;
    if (localBits >= 0)
        packed |= 0x80 | localBits;
    bytes.u8(std::uint32_t(packed));
    if (localBits >= 0)
        bytes.raw(localTable.isEmpty() ? colourTable(localBits) : localTable);
    return bytes.raw(data).bytes();
}

} // namespace kvtest
