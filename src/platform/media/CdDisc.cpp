/*
 * Opens a CD drive or disc image through libcdio and turns its table of contents into a checked
 * list of tracks. A disc is handed out only when its track numbers, start sectors and lead-out
 * agree, and the lookups and audio reads rely on that. The library handle stays open for those
 * reads and closes with the disc.
 */
#include "platform/media/CdDisc.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>

#include <QFile>
#include <QLoggingCategory>

// The library speaks of every disc it cannot open; that is no fault here.
Q_LOGGING_CATEGORY(lcCd, "korvantis.cd", QtWarningMsg)

namespace media {

namespace {

// A disc holds at most 99 tracks and, even overburned, under 100 minutes.
constexpr int kMaxTrackNumber = 99;
constexpr std::int32_t kMaxDiscSectors = 100 * 60 * CdDisc::kSectorsPerSecond;

// Library errors below the assert level go out as information, which the category hides by
// default.
void logToCategory(cdio_log_level_t level, const char* message)
{
    if (level >= CDIO_LOG_ASSERT)
        qCWarning(lcCd) << message;
    else
        qCInfo(lcCd) << message;
}

void routeLibraryLog()
{
    // The static's initialiser runs once, at the first open, so later opens leave the handler
    // alone.
    static const bool routed = [] {
        cdio_log_set_handler(&logToCategory);
        return true;
    }();
    (void)routed;
}

} // namespace

// Owns the library handle, so each early return in open() closes it too.
struct CdDisc::Handle {
    CdIo_t* cdio = nullptr;
    ~Handle()
    {
        if (cdio != nullptr)
            cdio_destroy(cdio);
    }
};

CdDisc::CdDisc(std::unique_ptr<Handle> handle)
    : m_handle(std::move(handle))
{
}

// Defaulted here because unique_ptr needs the complete Handle to delete it.
CdDisc::~CdDisc() = default;

std::unique_ptr<CdDisc> CdDisc::open(const QString& source)
{
    routeLibraryLog();
    auto handle = std::make_unique<Handle>();
    if (source.isEmpty()) {
        handle->cdio = cdio_open(nullptr, DRIVER_DEVICE);
    } else {
        const QByteArray name = QFile::encodeName(source);
        // A cue sheet goes to its own opener; for other names the library finds the fitting
        // driver.
        handle->cdio = source.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive)
                           ? cdio_open_cue(name.constData())
                           : cdio_open(name.constData(), DRIVER_UNKNOWN);
    }
    if (handle->cdio == nullptr)
        return nullptr;
    CdIo_t* cdio = handle->cdio;
    const int first = cdio_get_first_track_num(cdio);
    const int count = cdio_get_num_tracks(cdio);
    // First track 1 with 99 tracks ends at 99 and passes; first track 2 with 99 would end at 100
    // and is refused.
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || first < 1 || count < 1 ||
        first + count - 1 > kMaxTrackNumber)
        return nullptr;
    std::unique_ptr<CdDisc> disc(new CdDisc(std::move(handle)));
    const lsn_t leadOut = cdio_get_track_lsn(cdio, CDIO_CDROM_LEADOUT_TRACK);
    if (leadOut == CDIO_INVALID_LSN || leadOut <= 0 || leadOut > kMaxDiscSectors)
        return nullptr;
    disc->m_leadOut = leadOut;
    for (int n = first; n < first + count; ++n) {
        const lsn_t start = cdio_get_track_lsn(cdio, track_t(n));
        // Starts may not run backwards. Two equal starts pass, and the earlier track then has no
        // sectors.
        const std::int32_t previousEnd = disc->m_tracks.empty() ? 0 : disc->m_tracks.back().start;
        if (start == CDIO_INVALID_LSN || start < previousEnd || start >= leadOut)
            return nullptr;
        Track t;
        t.number = n;
        t.start = start;
        t.audio = cdio_get_track_format(cdio, track_t(n)) == TRACK_FORMAT_AUDIO;
        disc->m_tracks.push_back(t);
    }
    // A track ends where the next begins, so lengths wait until all starts are known. Starts 0 and
    // 15000 with lead-out 40000 give 15000 and 25000 sectors.
    for (std::size_t i = 0; i < disc->m_tracks.size(); ++i) {
        const std::int32_t end = i + 1 < disc->m_tracks.size() ? disc->m_tracks[i + 1].start : leadOut;
        disc->m_tracks[i].sectors = end - disc->m_tracks[i].start;
    }
    return disc;
}

const CdDisc::Track* CdDisc::track(int number) const
{
    for (const Track& t : m_tracks)
        if (t.number == number)
            return &t;
    return nullptr;
}

const CdDisc::Track* CdDisc::trackAt(std::int32_t sector) const
{
    // open() refuses a disc without tracks, so front() exists. A sector before the first track
    // gives the first, one past the lead-out the last.
    const Track* found = &m_tracks.front();
    for (const Track& t : m_tracks)
        if (t.start <= sector)
            found = &t;
    return found;
}

bool CdDisc::readAudio(std::int32_t sector, int count, std::uint8_t* dst) const
{
    // The sum is made in 64 bits so that a large sector and count cannot overflow. `dst` must hold
    // 2352 bytes for each sector.
    if (sector < 0 || count <= 0 || std::int64_t(sector) + count > m_leadOut)
        return false;
    return cdio_read_audio_sectors(m_handle->cdio, dst, lsn_t(sector), std::uint32_t(count)) == DRIVER_OP_SUCCESS;
}

} // namespace media
