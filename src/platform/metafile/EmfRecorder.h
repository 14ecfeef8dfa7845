#pragma once
// Writes enhanced-metafile bytes ([MS-EMF]): records appended one by one,
// then the header (bounds, frame, signature, version, byte and record
// counts, handle count, reference-device sizes) put in front and the
// end-of-file record behind.

#include "platform/win/ByteView.h"
#include "platform/win/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace gdi {

// The smallest rectangle holding a set of points, in whole units and
// inclusive, as the bounds fields of enhanced metafiles are; (0, 0, -1, -1)
// while it holds none. Points that are not finite are left out.
class EmfBounds {
public:
    void add(double x, double y);
    win::Rect rect() const;
    bool empty() const { return !m_any; }

private:
    bool m_any = false;
    double m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
};

class EmfRecorder {
public:
    // The reference device that the records' device units belong to: a
    // 96-dpi screen of 1920 x 1440 pixels (508 x 381 mm), so one pixel is
    // 2540/96 hundredths of a millimetre.
    static constexpr win::Size kDevicePixels{1920, 1440};
    static constexpr win::Size kDeviceMillimeters{508, 381};

    // Opens a record; its fields follow with the put functions. The previous
    // record, if still open, is closed first.
    void begin(std::uint32_t type);
    void putU32(std::uint32_t value);
    void putI32(std::int32_t value) { putU32(std::uint32_t(value)); }
    void putU16(std::uint16_t value);
    void putI16(std::int16_t value) { putU16(std::uint16_t(value)); }
    void putF32(float value);
    void putRect(const win::Rect& rect);
    void putBytes(const void* data, std::size_t size);
    void putBytes(win::ByteView bytes) { putBytes(bytes.data(), bytes.size()); }
    // Zero bytes up to the next multiple of four.
    void pad();
    // Bytes written so far into the open record, from its type on.
    std::uint32_t recordOffset() const;

    // The handle-table index a record uses, so the header's count covers it.
    void useHandle(std::uint32_t index);
    // A point in reference-device pixels that the drawing touched.
    void touch(double x, double y) { m_touched.add(x, y); }

    // The smallest rectangle holding every touched point, or (0, 0, -1, -1)
    // when nothing was touched.
    win::Rect touchedBounds() const { return m_touched.rect(); }

    // The finished metafile. frame is in 0.01 mm (inclusive, as stored).
    std::vector<std::uint8_t> finish(const win::Rect& frame);

private:
    void closeRecord();

    std::vector<std::uint8_t> m_records;
    std::optional<std::size_t> m_open;
    std::uint32_t m_recordCount = 0;
    std::uint32_t m_handles = 1;  // index 0 is the metafile itself
    EmfBounds m_touched;
};

} // namespace gdi
