/*
 * Gives callers of mciSendCommand the numbers and structures they speak in. The command decides
 * which parameter block the untyped pointer must point to, the flags tell which of its fields
 * count, and answers come back in the fields marked as out while the return value carries the
 * error. The packing functions build and split the 32-bit times that those blocks hold when the
 * format is MSF or TMSF.
 */
#pragma once
// Commands, flags, parameter blocks and error codes of the Media Control
// Interface stand-in, with the platform's names and values.

#include <cstdint>

namespace media {

using MCIDEVICEID = std::uint32_t;
using MCIERROR = std::uint32_t;

// Commands.
inline constexpr std::uint32_t MCI_OPEN = 0x0803;
inline constexpr std::uint32_t MCI_CLOSE = 0x0804;
inline constexpr std::uint32_t MCI_PLAY = 0x0806;
inline constexpr std::uint32_t MCI_SEEK = 0x0807;
inline constexpr std::uint32_t MCI_STOP = 0x0808;
inline constexpr std::uint32_t MCI_PAUSE = 0x0809;
inline constexpr std::uint32_t MCI_SET = 0x080D;
inline constexpr std::uint32_t MCI_STATUS = 0x0814;

// Flags every command takes. Commands complete before they return, so
// MCI_WAIT changes nothing and MCI_NOTIFY sends nothing.
inline constexpr std::uint32_t MCI_NOTIFY = 0x00000001;
inline constexpr std::uint32_t MCI_WAIT = 0x00000002;
// Says that dwFrom is filled in; without the flag the CD device does not look at the field. MCI_TO
// and MCI_TRACK do the same for dwTo and dwTrack.
inline constexpr std::uint32_t MCI_FROM = 0x00000004;
inline constexpr std::uint32_t MCI_TO = 0x00000008;
inline constexpr std::uint32_t MCI_TRACK = 0x00000010;

// From here on values repeat between commands: 0x100 is shareable for an open, the start for a
// seek and the item flag for a status. Such a flag has meaning only beside its command.
inline constexpr std::uint32_t MCI_OPEN_SHAREABLE = 0x00000100;
inline constexpr std::uint32_t MCI_OPEN_ELEMENT = 0x00000200;
inline constexpr std::uint32_t MCI_OPEN_ALIAS = 0x00000400;
// Goes together with MCI_OPEN_TYPE and does not replace it: the CD device refuses an open without
// the latter.
inline constexpr std::uint32_t MCI_OPEN_TYPE_ID = 0x00001000;
inline constexpr std::uint32_t MCI_OPEN_TYPE = 0x00002000;

inline constexpr std::uint32_t MCI_SEEK_TO_START = 0x00000100;
inline constexpr std::uint32_t MCI_SEEK_TO_END = 0x00000200;

inline constexpr std::uint32_t MCI_SET_TIME_FORMAT = 0x00000400;

inline constexpr std::uint32_t MCI_STATUS_ITEM = 0x00000100;

// Status items.
inline constexpr std::uint32_t MCI_STATUS_LENGTH = 0x1;
// The start of a track with MCI_TRACK, otherwise where the drive stands.
inline constexpr std::uint32_t MCI_STATUS_POSITION = 0x2;
inline constexpr std::uint32_t MCI_STATUS_NUMBER_OF_TRACKS = 0x3;
inline constexpr std::uint32_t MCI_STATUS_MODE = 0x4;
inline constexpr std::uint32_t MCI_STATUS_MEDIA_PRESENT = 0x5;
inline constexpr std::uint32_t MCI_STATUS_TIME_FORMAT = 0x6;
inline constexpr std::uint32_t MCI_STATUS_READY = 0x7;
inline constexpr std::uint32_t MCI_STATUS_CURRENT_TRACK = 0x8;
// Answered with one of the MCI_CDA_TRACK_ values, and only when MCI_TRACK names a track.
inline constexpr std::uint32_t MCI_CDA_STATUS_TYPE_TRACK = 0x4001;

// Status results.
inline constexpr std::uint32_t MCI_MODE_NOT_READY = 524;
inline constexpr std::uint32_t MCI_MODE_STOP = 525;
inline constexpr std::uint32_t MCI_MODE_PLAY = 526;
inline constexpr std::uint32_t MCI_MODE_PAUSE = 529;
inline constexpr std::uint32_t MCI_CDA_TRACK_AUDIO = 1088;
inline constexpr std::uint32_t MCI_CDA_TRACK_OTHER = 1089;

// Time formats.
inline constexpr std::uint32_t MCI_FORMAT_MILLISECONDS = 0;
inline constexpr std::uint32_t MCI_FORMAT_MSF = 2;
inline constexpr std::uint32_t MCI_FORMAT_TMSF = 10;

inline constexpr std::uint32_t MCI_DEVTYPE_CD_AUDIO = 516;

// Errors (0 is success).
inline constexpr MCIERROR MCIERR_BASE = 256;
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_ID = MCIERR_BASE + 1;
inline constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = MCIERR_BASE + 5;
inline constexpr MCIERROR MCIERR_HARDWARE = MCIERR_BASE + 6;
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = MCIERR_BASE + 7;
inline constexpr MCIERROR MCIERR_UNSUPPORTED_FUNCTION = MCIERR_BASE + 18;
// A required flag is absent, whereas MCIERR_NULL_PARAMETER_BLOCK means that the block itself is.
inline constexpr MCIERROR MCIERR_MISSING_PARAMETER = MCIERR_BASE + 19;
inline constexpr MCIERROR MCIERR_DEVICE_NOT_READY = MCIERR_BASE + 20;
inline constexpr MCIERROR MCIERR_OUTOFRANGE = MCIERR_BASE + 26;
inline constexpr MCIERROR MCIERR_FLAGS_NOT_COMPATIBLE = MCIERR_BASE + 28;
// Returned when either the new open or an existing one is not shareable.
inline constexpr MCIERROR MCIERR_MUST_USE_SHAREABLE = MCIERR_BASE + 35;
inline constexpr MCIERROR MCIERR_BAD_TIME_FORMAT = MCIERR_BASE + 37;
inline constexpr MCIERROR MCIERR_NULL_PARAMETER_BLOCK = MCIERR_BASE + 39;

// Track in the low byte, then minute, second and frame (1/75 s).
constexpr std::uint32_t MCI_MAKE_TMSF(std::uint32_t t, std::uint32_t m, std::uint32_t s, std::uint32_t f)
{
    // Each part is cut to a byte so that it cannot spill into its neighbour. Track 2 at 1:30:00
    // packs to 0x001E0102.
    return (t & 0xFF) | ((m & 0xFF) << 8) | ((s & 0xFF) << 16) | ((f & 0xFF) << 24);
}
// These four undo MCI_MAKE_TMSF; an MSF time has its minute in the low byte and must not be split
// with them.
constexpr std::uint32_t MCI_TMSF_TRACK(std::uint32_t v) { return v & 0xFF; }
constexpr std::uint32_t MCI_TMSF_MINUTE(std::uint32_t v) { return (v >> 8) & 0xFF; }
constexpr std::uint32_t MCI_TMSF_SECOND(std::uint32_t v) { return (v >> 16) & 0xFF; }
constexpr std::uint32_t MCI_TMSF_FRAME(std::uint32_t v) { return (v >> 24) & 0xFF; }
// Minute in the low byte, then second and frame.
constexpr std::uint32_t MCI_MAKE_MSF(std::uint32_t m, std::uint32_t s, std::uint32_t f)
{
    // 1:02:00 packs to 0x00000201. The top byte stays zero, so the value can be shifted up by 8 to
    // make room for a track number.
    return (m & 0xFF) | ((s & 0xFF) << 8) | ((f & 0xFF) << 16);
}

// The other blocks begin with this same field.
struct MCI_GENERIC_PARMS {
    std::uintptr_t dwCallback = 0;
};

struct MCI_OPEN_PARMS {
    std::uintptr_t dwCallback = 0;
    MCIDEVICEID wDeviceID = 0; // out
    // A type name, or with MCI_OPEN_TYPE_ID the type's number in the low word.
    const char* lpstrDeviceType = nullptr;
    const char* lpstrElementName = nullptr;
    const char* lpstrAlias = nullptr;
};

// Both times are read in the time format of the open that plays, so the same number names
// different places after MCI_SET.
struct MCI_PLAY_PARMS {
    std::uintptr_t dwCallback = 0;
    std::uint32_t dwFrom = 0;
    std::uint32_t dwTo = 0;
};

struct MCI_SEEK_PARMS {
    std::uintptr_t dwCallback = 0;
    // Read only with MCI_TO; the start and end targets work without a block.
    std::uint32_t dwTo = 0;
};

struct MCI_SET_PARMS {
    std::uintptr_t dwCallback = 0;
    std::uint32_t dwTimeFormat = 0;
    std::uint32_t dwAudio = 0;
};

struct MCI_STATUS_PARMS {
    std::uintptr_t dwCallback = 0;
    // Wide enough for a pointer. The CD device leaves it unchanged when it returns an error.
    std::uintptr_t dwReturn = 0; // out
    std::uint32_t dwItem = 0;
    // The track's number on the disc, not an index into a list.
    std::uint32_t dwTrack = 0;
};

} // namespace media
