/*
 * Carries out MCI commands for the CD device on a table of opens that share one drive.
 * mciSendCommand offers each command to the video device first, then checks the parameter block,
 * and either makes a new open or finds the caller's entry and passes it to the routine for the
 * command. Times from the caller become checked sectors in sectorOf before they reach the drive;
 * positions and lengths go back through timeOf and lengthOf. The time format kept in the entry
 * governs both directions, so setting it changes how later commands are read.
 */
#include "platform/media/Mci.h"

#include "platform/media/audio/AudioMixer.h"
#include "platform/media/cd/CdAudioDrive.h"
#include "platform/media/video/MciVideoDevice.h"

#include <QByteArray>

#include <map>
#include <memory>
#include <optional>

namespace media {

namespace {

// The lead-in before sector 0, counted in absolute MSF and millisecond times.
constexpr std::int64_t kLeadInSectors = 2 * CdDisc::kSectorsPerSecond;

// One caller's open. The shared pointer keeps the drive alive for as long as an entry holds it.
struct OpenDevice {
    std::shared_ptr<CdAudioDrive> drive;
    std::uint32_t timeFormat = MCI_FORMAT_MILLISECONDS;
    // Kept because later opens are tested against it.
    bool shareable = false;
};

struct Registry {
    std::map<MCIDEVICEID, OpenDevice> opens;
    // Counts up and is not wound back by a close, so a stale identifier does not name the next
    // open.
    MCIDEVICEID nextId = 1;
};

Registry& registry()
{
    // The mixer is made first so that it outlives the drives.
    AudioMixer::instance();
    static Registry r;
    return r;
}

// Minutes are not carried into hours. At 75 sectors a second, 4650 sectors are 62 seconds, packed
// as 1:02:00.
std::uint32_t msfOf(std::int64_t sectors)
{
    const std::int64_t seconds = sectors / CdDisc::kSectorsPerSecond;
    return MCI_MAKE_MSF(std::uint32_t(seconds / 60), std::uint32_t(seconds % 60),
                        std::uint32_t(sectors % CdDisc::kSectorsPerSecond));
}

// The fields are not held to 59 seconds or 74 frames: 0:75:00 counts the same as 1:15:00. The sum
// is 64-bit, so byte-sized fields cannot overflow it.
std::int64_t sectorsOfMsf(std::uint32_t m, std::uint32_t s, std::uint32_t f)
{
    return (std::int64_t(m) * 60 + s) * CdDisc::kSectorsPerSecond + f;
}

// A sector as the time format shows it.
std::uint32_t timeOf(const CdDisc& disc, std::int32_t sector, std::uint32_t format)
{
    switch (format) {
    case MCI_FORMAT_TMSF: {
        // The time counts from the track's own start, without the lead-in. The shift by 8 frees
        // the low byte for the track: 750 sectors into track 2 is 10 seconds, giving 0x000A0002.
        const CdDisc::Track* track = disc.trackAt(sector);
        return std::uint32_t(track->number) | (msfOf(sector - track->start) << 8);
    }
    case MCI_FORMAT_MSF:
        // Sector 0 shows as 0:02:00, and as 2000 in milliseconds below.
        return msfOf(sector + kLeadInSectors);
    default:
        return std::uint32_t((sector + kLeadInSectors) * 1000 / CdDisc::kSectorsPerSecond);
    }
}

// A length: MSF in both MSF forms, as the device reports lengths.
std::uint32_t lengthOf(std::int32_t sectors, std::uint32_t format)
{
    // A length is a difference between sectors, so no lead-in is added.
    if (format == MCI_FORMAT_MILLISECONDS)
        return std::uint32_t(std::int64_t(sectors) * 1000 / CdDisc::kSectorsPerSecond);
    return msfOf(sectors);
}

// The sector a time names, when it lies in [first sector, lead-out]; the
// lead-out itself only when `endAllowed`.
std::optional<std::int32_t> sectorOf(const CdDisc& disc, std::uint32_t time, std::uint32_t format, bool endAllowed)
{
    std::int64_t sector = 0;
    switch (format) {
    case MCI_FORMAT_TMSF: {
        const CdDisc::Track* track = disc.track(int(MCI_TMSF_TRACK(time)));
        if (track == nullptr)
            return std::nullopt;
        // The offset may equal the track's length, which names the sector just after it: the next
        // track's start, or the lead-out after the last track.
        const std::int64_t offset = sectorsOfMsf(MCI_TMSF_MINUTE(time), MCI_TMSF_SECOND(time), MCI_TMSF_FRAME(time));
        if (offset > track->sectors)
            return std::nullopt;
        sector = track->start + offset;
        break;
    }
    case MCI_FORMAT_MSF:
        // Takes off what timeOf adds. A time below 0:02:00 turns negative here and fails the range
        // check at the end.
        sector = sectorsOfMsf(time & 0xFF, (time >> 8) & 0xFF, (time >> 16) & 0xFF) - kLeadInSectors;
        break;
    default:
        // Rounds down to a whole sector: 2013 ms is 150.975 sectors, cut to 150, which is sector
        // 0.
        sector = std::int64_t(time) * CdDisc::kSectorsPerSecond / 1000 - kLeadInSectors;
        break;
    }
    // A play may not start at the lead-out by a given time, but it may end there and a seek may go
    // there.
    if (sector < disc.firstSector() || sector > disc.leadOut() || (sector == disc.leadOut() && !endAllowed))
        return std::nullopt;
    return std::int32_t(sector);
}

MCIERROR openDevice(std::uint32_t flags, MCI_OPEN_PARMS* p)
{
    if ((flags & MCI_OPEN_TYPE) == 0)
        return MCIERR_MISSING_PARAMETER;
    // An element is a file to open, which the CD device does not take.
    if ((flags & MCI_OPEN_ELEMENT) != 0)
        return MCIERR_UNSUPPORTED_FUNCTION;
    const bool byId = (flags & MCI_OPEN_TYPE_ID) != 0;
    // With MCI_OPEN_TYPE_ID the pointer is itself a number and must not be read through; only its
    // low word is compared. Otherwise it is a name, compared without regard to case.
    const bool isCd = byId ? (reinterpret_cast<std::uintptr_t>(p->lpstrDeviceType) & 0xFFFF) == MCI_DEVTYPE_CD_AUDIO
                           : p->lpstrDeviceType != nullptr && qstricmp(p->lpstrDeviceType, "cdaudio") == 0;
    if (!isCd)
        return MCIERR_INVALID_DEVICE_NAME;
    Registry& r = registry();
    const bool shareable = (flags & MCI_OPEN_SHAREABLE) != 0;
    std::shared_ptr<CdAudioDrive> drive;
    // Sharing needs the consent of both sides, so one exclusive open on either side refuses the
    // new one. With no opens the loop does not run, and a first exclusive open passes. The entries
    // all hold the same drive, so it does not matter which one is taken.
    for (const auto& [id, open] : r.opens) {
        if (!shareable || !open.shareable)
            return MCIERR_MUST_USE_SHAREABLE;
        drive = open.drive;
    }
    if (!drive) {
        // Only the first open makes a drive. A failure returns before an identifier is used or an
        // entry is added.
        drive = CdAudioDrive::open(AudioMixer::instance());
        if (!drive)
            return MCIERR_DEVICE_NOT_READY;
    }
    const MCIDEVICEID id = r.nextId++;
    r.opens[id] = OpenDevice{drive, MCI_FORMAT_MILLISECONDS, shareable};
    p->wDeviceID = id;
    return 0;
}

MCIERROR playDevice(OpenDevice& open, std::uint32_t flags, const MCI_PLAY_PARMS* p)
{
    CdAudioDrive& drive = *open.drive;
    const CdDisc& disc = drive.disc();
    // -1 stands for no given start and is passed on to the drive as such.
    std::int32_t from = -1;
    std::int32_t to = disc.leadOut();
    if ((flags & MCI_FROM) != 0) {
        // `p` is not null here: needsParameters has asked for the block whenever MCI_FROM or
        // MCI_TO is set.
        const auto sector = sectorOf(disc, p->dwFrom, open.timeFormat, false);
        if (!sector)
            return MCIERR_OUTOFRANGE;
        from = *sector;
    }
    if ((flags & MCI_TO) != 0) {
        const auto sector = sectorOf(disc, p->dwTo, open.timeFormat, true);
        if (!sector)
            return MCIERR_OUTOFRANGE;
        to = *sector;
    }
    // Without MCI_FROM the end is measured against the present position, so an MCI_TO behind it is
    // out of range. A start equal to the end passes.
    const std::int32_t start = from >= 0 ? from : drive.position();
    if (start > to)
        return MCIERR_OUTOFRANGE;
    return drive.play(from, to) ? 0 : MCIERR_HARDWARE;
}

MCIERROR seekDevice(OpenDevice& open, std::uint32_t flags, const MCI_SEEK_PARMS* p)
{
    CdAudioDrive& drive = *open.drive;
    // Exactly one target must be named: none is a missing parameter, two or more are incompatible.
    const std::uint32_t targets = flags & (MCI_TO | MCI_SEEK_TO_START | MCI_SEEK_TO_END);
    if (targets != MCI_TO && targets != MCI_SEEK_TO_START && targets != MCI_SEEK_TO_END)
        return targets == 0 ? MCIERR_MISSING_PARAMETER : MCIERR_FLAGS_NOT_COMPATIBLE;
    if (targets == MCI_SEEK_TO_START) {
        drive.seek(drive.disc().firstSector());
    } else if (targets == MCI_SEEK_TO_END) {
        drive.seek(drive.disc().leadOut());
    } else {
        // Checked here because the other two targets need no block.
        if (p == nullptr)
            return MCIERR_NULL_PARAMETER_BLOCK;
        const auto sector = sectorOf(drive.disc(), p->dwTo, open.timeFormat, true);
        if (!sector)
            return MCIERR_OUTOFRANGE;
        drive.seek(*sector);
    }
    return 0;
}

MCIERROR statusDevice(const OpenDevice& open, std::uint32_t flags, MCI_STATUS_PARMS* p)
{
    if ((flags & MCI_STATUS_ITEM) == 0)
        return MCIERR_MISSING_PARAMETER;
    const CdAudioDrive& drive = *open.drive;
    const CdDisc& disc = drive.disc();
    const CdDisc::Track* track = nullptr;
    // The track is looked up before the item, so an unknown number fails even for items that do
    // not use it.
    if ((flags & MCI_TRACK) != 0) {
        track = disc.track(int(p->dwTrack));
        if (track == nullptr)
            return MCIERR_OUTOFRANGE;
    }
    switch (p->dwItem) {
    case MCI_STATUS_POSITION:
        p->dwReturn = timeOf(disc, track ? track->start : drive.position(), open.timeFormat);
        return 0;
    case MCI_STATUS_LENGTH:
        // The disc's length counts from its first sector, which need not be 0.
        p->dwReturn = lengthOf(track ? track->sectors : disc.leadOut() - disc.firstSector(), open.timeFormat);
        return 0;
    case MCI_STATUS_NUMBER_OF_TRACKS:
        p->dwReturn = disc.tracks().size();
        return 0;
    case MCI_STATUS_CURRENT_TRACK:
        p->dwReturn = std::uint32_t(disc.trackAt(drive.position())->number);
        return 0;
    case MCI_STATUS_MODE:
        switch (drive.mode()) {
        case CdAudioDrive::Mode::Playing: p->dwReturn = MCI_MODE_PLAY; break;
        case CdAudioDrive::Mode::Paused: p->dwReturn = MCI_MODE_PAUSE; break;
        case CdAudioDrive::Mode::Stopped: p->dwReturn = MCI_MODE_STOP; break;
        }
        return 0;
    // An entry exists only once a drive has been opened, so the answer is yes without asking it.
    case MCI_STATUS_MEDIA_PRESENT:
    case MCI_STATUS_READY:
        p->dwReturn = 1;
        return 0;
    case MCI_STATUS_TIME_FORMAT:
        p->dwReturn = open.timeFormat;
        return 0;
    // The type belongs to a track, so MCI_TRACK is required here though it is optional for
    // position and length.
    case MCI_CDA_STATUS_TYPE_TRACK:
        if (track == nullptr)
            return MCIERR_MISSING_PARAMETER;
        p->dwReturn = track->audio ? MCI_CDA_TRACK_AUDIO : MCI_CDA_TRACK_OTHER;
        return 0;
    default:
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
}

// Names the commands that read their block without a test of their own. MCI_SEEK is left to
// seekDevice, and MCI_PLAY needs a block only for a given start or end.
bool needsParameters(std::uint32_t command, std::uint32_t flags)
{
    switch (command) {
    case MCI_OPEN:
    case MCI_SET:
    case MCI_STATUS:
        return true;
    case MCI_PLAY:
        return (flags & (MCI_FROM | MCI_TO)) != 0;
    default:
        return false;
    }
}

} // namespace

MCIERROR mciSendCommand(MCIDEVICEID device, std::uint32_t command, std::uint32_t flags, void* params)
{
    // Opens of "avivideo" and commands on their identifiers go to the video device.
    if (MciVideoDevice::claims(device, command, flags, params))
        return MciVideoDevice::send(device, command, flags, params);
    if (params == nullptr && needsParameters(command, flags))
        return MCIERR_NULL_PARAMETER_BLOCK;
    // Comes before the lookup because an open has no identifier yet.
    if (command == MCI_OPEN)
        return openDevice(flags, static_cast<MCI_OPEN_PARMS*>(params));
    Registry& r = registry();
    const auto it = r.opens.find(device);
    if (it == r.opens.end())
        return MCIERR_INVALID_DEVICE_ID;
    // A reference into the map, valid until the entry is erased; MCI_CLOSE does not touch it
    // afterwards.
    OpenDevice& open = it->second;
    switch (command) {
    case MCI_CLOSE:
        // The drive goes with its last open, and stops with it.
        r.opens.erase(it);
        return 0;
    case MCI_PLAY:
        return playDevice(open, flags, static_cast<const MCI_PLAY_PARMS*>(params));
    case MCI_STOP:
        open.drive->stop();
        return 0;
    case MCI_PAUSE:
        open.drive->pause();
        return 0;
    case MCI_SEEK:
        return seekDevice(open, flags, static_cast<const MCI_SEEK_PARMS*>(params));
    case MCI_SET: {
        if ((flags & MCI_SET_TIME_FORMAT) == 0)
            return MCIERR_UNSUPPORTED_FUNCTION;
        // Only these three formats are ever stored, so the default branches of timeOf and sectorOf
        // mean milliseconds. A refused format leaves the old one in force.
        const std::uint32_t format = static_cast<const MCI_SET_PARMS*>(params)->dwTimeFormat;
        if (format != MCI_FORMAT_MILLISECONDS && format != MCI_FORMAT_MSF && format != MCI_FORMAT_TMSF)
            return MCIERR_BAD_TIME_FORMAT;
        open.timeFormat = format;
        return 0;
    }
    case MCI_STATUS:
        return statusDevice(open, flags, static_cast<MCI_STATUS_PARMS*>(params));
    default:
        return MCIERR_UNRECOGNIZED_COMMAND;
    }
}

} // namespace media
