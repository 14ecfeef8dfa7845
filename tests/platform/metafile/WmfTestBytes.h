#pragma once
// Hand-made Windows metafiles for the metafile tests: records appended one
// by one, then the bytes of a plain or a placeable metafile.

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace kvtest {

class WmfBytes {
public:
    // One record: its function and its parameter words.
    WmfBytes& rec(std::uint16_t function, std::initializer_list<int> words)
    {
        put32(m_records, std::uint32_t(3 + words.size()));
        put16(m_records, function);
        for (int w : words)
            put16(m_records, std::uint16_t(w));
        m_objects = std::max<std::uint16_t>(m_objects, 8);
        return *this;
    }
    // A record of words followed by raw bytes (padded to a word).
    WmfBytes& rec(std::uint16_t function, std::initializer_list<int> words, const QByteArray& tail)
    {
        const std::size_t tailWords = std::size_t(tail.size() + 1) / 2;
        put32(m_records, std::uint32_t(3 + words.size() + tailWords));
        put16(m_records, function);
        for (int w : words)
            put16(m_records, std::uint16_t(w));
        m_records.insert(m_records.end(), tail.begin(), tail.end());
        if (tail.size() % 2)
            m_records.push_back(0);
        m_objects = std::max<std::uint16_t>(m_objects, 8);
        return *this;
    }
    // A record given as raw bytes after its size (function and parameters).
    WmfBytes& raw(std::uint32_t sizeWords, const QByteArray& body)
    {
        put32(m_records, sizeWords);
        m_records.insert(m_records.end(), body.begin(), body.end());
        return *this;
    }

    QByteArray plain(std::uint16_t type = 1) const
    {
        std::vector<std::uint8_t> out;
        std::vector<std::uint8_t> eof;
        put32(eof, 3);
        put16(eof, 0);
        const std::uint32_t words = std::uint32_t((18 + m_records.size() + eof.size()) / 2);
        put16(out, type);
        put16(out, 9);
        put16(out, 0x0300);
        put32(out, words);
        put16(out, m_objects);
        put32(out, 0);
        put16(out, 0);
        out.insert(out.end(), m_records.begin(), m_records.end());
        out.insert(out.end(), eof.begin(), eof.end());
        return QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(out.size()));
    }

    static QByteArray placeableHeader(int left, int top, int right, int bottom, int inch)
    {
        std::vector<std::uint8_t> h;
        put32(h, 0x9AC6CDD7);
        put16(h, 0);
        for (int v : {left, top, right, bottom, inch})
            put16(h, std::uint16_t(v));
        put32(h, 0);
        std::uint16_t sum = 0;
        for (std::size_t i = 0; i < h.size(); i += 2)
            sum ^= std::uint16_t(h[i] | (h[i + 1] << 8));
        put16(h, sum);
        return QByteArray(reinterpret_cast<const char*>(h.data()), qsizetype(h.size()));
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
        std::vector<std::uint8_t> d;
        put32(d, 40);
        put32(d, std::uint32_t(width));
        put32(d, std::uint32_t(height));
        put16(d, 1);
        put16(d, 24);
        for (int i = 0; i < 6; ++i)
            put32(d, 0);
        const int stride = (width * 3 + 3) / 4 * 4;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < stride; ++x) {
                const int c = x % 3;
                d.push_back(x < width * 3 ? std::uint8_t(color >> (8 * (2 - c))) : 0);
            }
        return QByteArray(reinterpret_cast<const char*>(d.data()), qsizetype(d.size()));
    }

private:
    static void put16(std::vector<std::uint8_t>& out, std::uint16_t v)
    {
        out.push_back(std::uint8_t(v));
        out.push_back(std::uint8_t(v >> 8));
    }
    static void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
    {
        put16(out, std::uint16_t(v));
        put16(out, std::uint16_t(v >> 16));
    }

    std::vector<std::uint8_t> m_records;
    std::uint16_t m_objects = 0;
};

} // namespace kvtest
