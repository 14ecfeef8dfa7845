#pragma once
// The enhanced-metafile layout ([MS-EMF]): record types, the header record
// and a bounded walk over the records. The bytes are untrusted: every record
// size is checked against what is left, and the walk stops at the
// end-of-file record or at the first record that is too small, not a
// multiple of four or runs past the end.

#include "platform/win/ByteView.h"
#include "platform/win/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace gdi {

// Record types of [MS-EMF] 2.1.1 that this layer writes or plays.
enum EmfRecordType : std::uint32_t {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_SETBRUSHORGEX = 13,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETMAPPERFLAGS = 16,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETSTRETCHBLTMODE = 21,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_OFFSETCLIPRGN = 26,
    EMR_MOVETOEX = 27,
    EMR_EXCLUDECLIPRECT = 29,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SCALEVIEWPORTEXTEX = 31,
    EMR_SCALEWINDOWEXTEX = 32,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ANGLEARC = 41,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_CHORD = 46,
    EMR_PIE = 47,
    EMR_SELECTPALETTE = 48,
    EMR_CREATEPALETTE = 49,
    EMR_SETPALETTEENTRIES = 50,
    EMR_RESIZEPALETTE = 51,
    EMR_REALIZEPALETTE = 52,
    EMR_EXTFLOODFILL = 53,
    EMR_LINETO = 54,
    EMR_ARCTO = 55,
    EMR_POLYDRAW = 56,
    EMR_SETARCDIRECTION = 57,
    EMR_SETMITERLIMIT = 58,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_FLATTENPATH = 65,
    EMR_WIDENPATH = 66,
    EMR_SELECTCLIPPATH = 67,
    EMR_ABORTPATH = 68,
    EMR_GDICOMMENT = 70,
    EMR_FILLRGN = 71,
    EMR_FRAMERGN = 72,
    EMR_INVERTRGN = 73,
    EMR_PAINTRGN = 74,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77,
    EMR_MASKBLT = 78,
    EMR_PLGBLT = 79,
    EMR_SETDIBITSTODEVICE = 80,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_POLYDRAW16 = 92,
    EMR_CREATEMONOBRUSH = 93,
    EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
    EMR_ALPHABLEND = 114,
    EMR_TRANSPARENTBLT = 116,
    EMR_GRADIENTFILL = 118,
    EMR_SETTEXTJUSTIFICATION = 120,
};

constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kEmfVersion = 0x00010000;
// The header record without its extensions ([MS-EMF] 2.2.9).
constexpr std::uint32_t kEmfBaseHeaderSize = 88;
// The eight one-byte fields of a LOGFONT from lfItalic to lfPitchAndFamily,
// stored together in both metafile forms.
constexpr std::size_t kLogFontFlagBytes = 8;
// Handle-table indexes with this bit name stock objects ([MS-EMF] 2.1.31).
constexpr std::uint32_t kEmfStockObject = 0x80000000;

// Every record of a metafile is one of these: its type, its size in bytes
// (a multiple of four, at least eight) and its bytes from the type on.
// Field readers take byte offsets from the record's start and give 0 past
// its end, so a short record reads as zeros; players check counts against
// fits() before they use them.
struct EmfRecord {
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    const std::uint8_t* data = nullptr;

    win::ByteView bytes() const { return {data, size}; }
    bool fits(std::uint64_t offset, std::uint64_t count) const { return bytes().fits(offset, count); }
    std::uint32_t u32(std::uint64_t offset) const { return bytes().u32At(offset).value_or(0); }
    std::int32_t i32(std::uint64_t offset) const { return bytes().i32At(offset).value_or(0); }
    std::uint16_t u16(std::uint64_t offset) const { return bytes().u16At(offset).value_or(0); }
    std::int16_t i16(std::uint64_t offset) const { return bytes().i16At(offset).value_or(0); }
    float f32(std::uint64_t offset) const;
    // RECTL: left, top, right, bottom.
    win::Rect rect(std::uint64_t offset) const;
};

struct EmfHeader {
    win::Rect bounds;  // device units of the reference device, inclusive
    win::Rect frame;   // 0.01 mm, inclusive
    std::uint32_t version = 0;
    std::uint32_t bytes = 0;
    std::uint32_t records = 0;
    std::uint16_t handles = 0;
    win::Size device;       // the reference device in pixels
    win::Size millimeters;  // and in millimetres
};

// The header record at the start of the bytes: type 1, the signature, a size
// of at least 88 bytes that the bytes hold.
std::optional<EmfHeader> parseEmfHeader(const std::uint8_t* data, std::size_t size);

// Calls visit for each record from the header on, in order, until the
// end-of-file record (which is visited too), a damaged record or visit
// returning false. Returns whether the end-of-file record was reached.
bool forEachEmfRecord(const std::uint8_t* data, std::size_t size,
                      const std::function<bool(const EmfRecord&)>& visit);

// A metafile a Windows reader accepts: a sound header whose byte and record
// counts match the records, which end with the end-of-file record exactly at
// the last byte.
bool isWellFormedEmf(const std::uint8_t* data, std::size_t size);

} // namespace gdi
