#pragma once
// Hand-made Windows metafiles for the metafile tests: records appended one
// by one, then the bytes of a plain or a placeable metafile.

#include "ByteWriter.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace kvtest {

class WmfBytes {
public:
    // One record: its function and its parameter words.
    WmfBytes& rec(std::uint16_t function, std::initializer_list<int> words)
    {
        m_records.u32(std::uint32_t(3 + words.size())).u16(function);
        for (int w : words)
            m_records.u16(std::uint32_t(w));
        m_objects = std::max<std::uint16_t>(m_objects, 8);
        return *this;
    }
    // A record of words followed by raw bytes (padded to a word).
    WmfBytes& rec(std::uint16_t function, std::initializer_list<int> words, const QByteArray& tail)
    {
        const std::size_t tailWords = std::size_t(tail.size() + 1) / 2;
        m_records.u32(std::uint32_t(3 + words.size() + tailWords)).u16(function);
        for (int w : words)
            m_records.u16(std::uint32_t(w));
        m_records.raw(tail).pad(2);
        m_objects = std::max<std::uint16_t>(m_objects, 8);
        return *this;
    }
    // A record given as raw bytes after its size (function and parameters).
    WmfBytes& raw(std::uint32_t sizeWords, const QByteArray& body)
    {
        m_records.u32(sizeWords).raw(body);
        return *this;
    }

    QByteArray plain(std::uint16_t type = 1) const
    {
        constexpr std::size_t kHeaderBytes = 18;
        constexpr std::size_t kEndOfFileBytes = 6;
        const std::uint32_t words = std::uint32_t((kHeaderBytes + m_records.size() + kEndOfFileBytes) / 2);
        return ByteWriter()
            .u16(type)
            .u16(9)
            .u16(0x0300)
            .u32(words)
            .u16(m_objects)
            .u32(0)
            .u16(0)
            .raw(m_records.bytes())
            .u32(3)  // the end-of-file record
            .u16(0)
            .bytes();
    }

    static QByteArray placeableHeader(int left, int top, int right, int bottom, int inch)
    {
        // The key, the reserved handle, the box, the units, the reserved
        // 32 bits, then the XOR of those ten words.
        const int words[] = {0xCDD7, 0x9AC6, 0, left, top, right, bottom, inch, 0, 0};
        ByteWriter h;
        std::uint16_t sum = 0;
        for (int w : words) {
            h.u16(std::uint32_t(w));
            sum ^= std::uint16_t(w);
        }
        return h.u16(sum).bytes();
    }

    QByteArray placeable(int left, int top, int right, int bottom, int inch) const
    {
        return placeableHeader(left, top, right, bottom, inch) + plain();
    }

    // A 100 x 100 window with a red rectangle filling its top-right quarter.
    static WmfBytes redQuadrant()
    {
        WmfBytes w;
        w.rec(0x020B, {0, 0})                // SetWindowOrg
            .rec(0x020C, {100, 100})         // SetWindowExt
            .rec(0x02FC, {0, 0x00FF, 0, 0})  // CreateBrushIndirect: solid red
            .rec(0x012D, {0})                // SelectObject
            .rec(0x02FA, {0, 1, 0, 0x00FF, 0}) // CreatePenIndirect: solid red
            .rec(0x012D, {1})
            .rec(0x041B, {50, 100, 0, 50});  // Rectangle(50, 0, 100, 50)
        return w;
    }

    // A packed DIB: 40-byte header and rows of 24-bit pixels, every pixel
    // the colour (COLORREF).
    static QByteArray dib24(int width, int height, std::uint32_t color)
    {
        ByteWriter d;
        d.u32(40).u32(std::uint32_t(width)).u32(std::uint32_t(height)).u16(1).u16(24).zeros(24);
        const int stride = (width * 3 + 3) / 4 * 4;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < stride; ++x) {
                const int c = x % 3;
                d.u8(x < width * 3 ? std::uint8_t(color >> (8 * (2 - c))) : 0);
            }
        return d.bytes();
    }

private:
    ByteWriter m_records;
    std::uint16_t m_objects = 0;
};

} // namespace kvtest
