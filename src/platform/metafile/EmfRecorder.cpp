/*
 * Builds a metafile in memory. Fields are appended to one buffer, and a record's size is filled in
 * when the next begin() or finish() closes it. The record count, handle count and touched bounds
 * are gathered on the way because the header needs them, so finish() writes the header only at the
 * end and copies the records behind it.
 */
#include "platform/metafile/EmfRecorder.h"

#include "platform/metafile/EmfReader.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <limits>

namespace gdi {
namespace {

// The header with both extensions of [MS-EMF] 2.2.9: the pixel-format fields
// and the size in micrometres.
constexpr std::uint32_t kHeaderSize = 108;
constexpr std::uint32_t kEofSize = 20;

// Shifting puts the low byte first whatever the host's byte order: 0x00010000 is stored as 00 00
// 01 00.
void store32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

void patch32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

std::int32_t clampToInt(double v)
{
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    // Written as a negation so that NaN also ends here; converting it, or a value out of range, to
    // an integer is undefined.
    if (!(v >= lo))
        return std::numeric_limits<std::int32_t>::min();
    if (v > hi)
        return std::numeric_limits<std::int32_t>::max();
    return std::int32_t(v);
}

} // namespace

void EmfBounds::add(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    // The first point sets both ends. Starting from the zero members would pull the origin into
    // the rectangle.
    if (!m_any) {
        m_minX = m_maxX = x;
        m_minY = m_maxY = y;
        m_any = true;
        return;
    }
    m_minX = std::min(m_minX, x);
    m_maxX = std::max(m_maxX, x);
    m_minY = std::min(m_minY, y);
    m_maxY = std::max(m_maxY, y);
}

win::Rect EmfBounds::rect() const
{
    if (!m_any)
        return {0, 0, -1, -1};
    // Rounding outwards keeps every point inside: 1.2 to 3.5 becomes 1 to 4.
    return {clampToInt(std::floor(m_minX)), clampToInt(std::floor(m_minY)), clampToInt(std::ceil(m_maxX)),
            clampToInt(std::ceil(m_maxY))};
}

void EmfRecorder::begin(std::uint32_t type)
{
    closeRecord();
    // An offset rather than a pointer, since the buffer may move as it grows.
    m_open = m_records.size();
    store32(m_records, type);
    // Holds the place of the size until closeRecord() knows it.
    store32(m_records, 0);
}

void EmfRecorder::putU32(std::uint32_t value)
{
    assert(m_open);
    store32(m_records, value);
}

void EmfRecorder::putU16(std::uint16_t value)
{
    assert(m_open);
    m_records.push_back(std::uint8_t(value));
    m_records.push_back(std::uint8_t(value >> 8));
}

void EmfRecorder::putF32(float value)
{
    putU32(std::bit_cast<std::uint32_t>(value));
}

void EmfRecorder::putRect(const win::Rect& rect)
{
    putI32(rect.left);
    putI32(rect.top);
    putI32(rect.right);
    putI32(rect.bottom);
}

void EmfRecorder::putBytes(const void* data, std::size_t size)
{
    assert(m_open);
    const auto* p = static_cast<const std::uint8_t*>(data);
    // The source must not lie in m_records itself, as insert() does not allow that.
    m_records.insert(m_records.end(), p, p + size);
}

void EmfRecorder::pad()
{
    // Needs an open record. Counted from its start, 14 bytes get two zeros.
    while ((m_records.size() - *m_open) % 4 != 0)
        m_records.push_back(0);
}

std::uint32_t EmfRecorder::recordOffset() const
{
    assert(m_open);
    return std::uint32_t(m_records.size() - *m_open);
}

void EmfRecorder::useHandle(std::uint32_t index)
{
    // Stock objects take no slot in the table. Index 3 needs a count of 4, capped at what the
    // 16-bit header field can hold.
    if (index < kEmfStockObject)
        m_handles = std::max(m_handles, std::min<std::uint32_t>(index + 1, 0xFFFF));
}

void EmfRecorder::closeRecord()
{
    if (!m_open)
        return;
    // Padding comes before the size is taken, so the stored size includes it and stays a multiple
    // of four.
    pad();
    patch32(m_records, *m_open + 4, std::uint32_t(m_records.size() - *m_open));
    ++m_recordCount;
    m_open.reset();
}

std::vector<std::uint8_t> EmfRecorder::finish(const win::Rect& frame)
{
    // The last record must be padded and counted before the sizes and counts below are taken.
    closeRecord();
    // Bounds are inclusive; a picture that draws nothing has the empty
    // bounds (0, 0, -1, -1) as the platform writes them.
    const win::Rect bounds = touchedBounds();

    std::vector<std::uint8_t> out;
    out.reserve(kHeaderSize + m_records.size() + kEofSize);
    const std::uint64_t total = std::uint64_t(kHeaderSize) + m_records.size() + kEofSize;
    store32(out, EMR_HEADER);
    store32(out, kHeaderSize);
    for (std::int32_t v : {bounds.left, bounds.top, bounds.right, bounds.bottom,
                           frame.left, frame.top, frame.right, frame.bottom})
        store32(out, std::uint32_t(v));
    store32(out, kEmfSignature);
    store32(out, kEmfVersion);
    store32(out, std::uint32_t(total));
    // The two extra records are the header and the end-of-file record, which never pass through
    // begin().
    store32(out, m_recordCount + 2);
    store32(out, m_handles);  // nHandles (16 bits) and the reserved 16 bits
    store32(out, 0);          // no description
    store32(out, 0);
    store32(out, 0);          // no palette entries
    store32(out, std::uint32_t(kDevicePixels.cx));
    store32(out, std::uint32_t(kDevicePixels.cy));
    store32(out, std::uint32_t(kDeviceMillimeters.cx));
    store32(out, std::uint32_t(kDeviceMillimeters.cy));
    store32(out, 0);  // no pixel format
    store32(out, 0);
    store32(out, 0);  // no OpenGL records
    store32(out, std::uint32_t(kDeviceMillimeters.cx) * 1000);
    store32(out, std::uint32_t(kDeviceMillimeters.cy) * 1000);
    // The 27 values stored above fill exactly kHeaderSize bytes, so a field added there must
    // change that constant too.
    out.insert(out.end(), m_records.begin(), m_records.end());
    store32(out, EMR_EOF);
    store32(out, kEofSize);
    store32(out, 0);  // no palette
    store32(out, 16); // palette offset: right after these fields
    store32(out, kEofSize);
    return out;
}

} // namespace gdi
