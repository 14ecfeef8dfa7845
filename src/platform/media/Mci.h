#pragma once
// The Media Control Interface stand-in, for the CD-audio device: opened by
// type ("cdaudio" or MCI_DEVTYPE_CD_AUDIO), shareable or not, driven by
// commands on the identifier the open hands back. Every open of the device
// shares one drive (CdAudioDrive): its disc, position and mode. The time
// format belongs to each open (milliseconds by default; MSF and TMSF).
//
//     MCI_OPEN_PARMS open;
//     open.lpstrDeviceType = reinterpret_cast<const char*>(std::uintptr_t(MCI_DEVTYPE_CD_AUDIO));
//     mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_SHAREABLE, &open);
//     MCI_PLAY_PARMS play;
//     play.dwFrom = MCI_MAKE_TMSF(2, 0, 0, 0);
//     mciSendCommand(open.wDeviceID, MCI_PLAY, MCI_FROM, &play);   // after MCI_SET to TMSF
//
// Commands: MCI_OPEN, MCI_CLOSE, MCI_PLAY (MCI_FROM, MCI_TO; to the end of
// the disc without MCI_TO; on from where it stands without MCI_FROM), MCI_STOP
// (stays where it is), MCI_PAUSE, MCI_SEEK (MCI_TO, MCI_SEEK_TO_START,
// MCI_SEEK_TO_END; stops), MCI_SET (MCI_SET_TIME_FORMAT) and MCI_STATUS
// (MCI_STATUS_ITEM; MCI_TRACK for the position, length and type of a
// track). Positions outside the disc give MCIERR_OUTOFRANGE. Calls come from
// the user-interface thread.
//
// Opens of the type "avivideo" with a file, and the commands on the
// identifiers they give, go to the video device (MciVideoDevice.h).

#include "platform/media/MciTypes.h"

namespace media {

MCIERROR mciSendCommand(MCIDEVICEID device, std::uint32_t command, std::uint32_t flags, void* params);

} // namespace media
