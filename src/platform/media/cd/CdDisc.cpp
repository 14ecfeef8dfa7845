#include "platform/media/cd/CdDisc.h"

#include "platform/media/cd/CdioLibrary.h"

#include "platform/win/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <unistd.h>

// The library speaks of every disc it cannot open; that is no fault here.
Q_LOGGING_CATEGORY(lcCd, "korvantis.cd", QtWarningMsg)

namespace media {

namespace {

// A disc holds at most 99 tracks and, even overburned, under 100 minutes.
constexpr int kMaxTrackNumber = 99;
constexpr std::int32_t kMaxDiscSectors = 100 * 60 * CdDisc::kSectorsPerSecond;

void logToCategory(cdio_log_level_t level, const char* message)
{
    if (level >= CDIO_LOG_ASSERT)
        qCWarning(lcCd) << message;
    else
        qCInfo(lcCd) << message;
}

void routeLibraryLog(const CdioLibrary& lib)
{
    static const bool routed = [&lib] {
        lib.cdio_log_set_handler(&logToCategory);
        return true;
    }();
    (void)routed;
}

// The most a cue sheet is read for the files it names.
constexpr qint64 kMaxCueBytes = qint64(1) << 20;

// A cue sheet names its data files in FILE lines ("FILE "disc.bin" BINARY"),
// relative to its own folder. The library opens the sheet and those files
// by name: each that exists must be a regular file, or the library would
// wait on a FIFO or read a device without end.
bool cueFilesAreRegular(const QString& cuePath)
{
    QFile cue(cuePath);
    QString reason;
    if (!win::openRegularFile(cue, reason))
        return false;
    const QByteArray sheet = cue.read(kMaxCueBytes);
    const QDir folder = QFileInfo(cuePath).dir();
    for (QByteArray line : sheet.split('\n')) {
        line = line.trimmed();
        if (!line.toUpper().startsWith("FILE"))
            continue;
        QByteArray name = line.mid(4).trimmed();
        if (name.startsWith('"'))
            name = name.mid(1, name.indexOf('"', 1) - 1);
        else
            name = name.left(name.indexOf(' '));
        const QByteArray path = QFile::encodeName(folder.filePath(QFile::decodeName(name)));
        const int fd = win::openRegularDescriptor(path.constData());
        if (fd < 0 && errno == EINVAL)
            return false;
        if (fd >= 0)
            ::close(fd);
    }
    return true;
}

} // namespace

struct CdDisc::Handle {
    explicit Handle(const CdioLibrary& library) : lib(library) {}
    ~Handle()
    {
        if (cdio != nullptr)
            lib.cdio_destroy(cdio);
    }

    const CdioLibrary& lib;
    CdIo_t* cdio = nullptr;
};

CdDisc::CdDisc(std::unique_ptr<Handle> handle)
    : m_handle(std::move(handle))
{
}

CdDisc::~CdDisc() = default;

std::unique_ptr<CdDisc> CdDisc::open(const QString& source)
{
    // Without libcdio there is no drive.
    const CdioLibrary* lib = CdioLibrary::get();
    if (lib == nullptr)
        return nullptr;
    routeLibraryLog(*lib);
    auto handle = std::make_unique<Handle>(*lib);
    if (source.isEmpty()) {
        handle->cdio = lib->cdio_open(nullptr, DRIVER_DEVICE);
    } else if (source.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive)) {
        if (!cueFilesAreRegular(source))
            return nullptr;
        handle->cdio = lib->cdio_open_cue(QFile::encodeName(source).constData());
    } else {
        // A drive's device, or an image the library recognises.
        handle->cdio = lib->cdio_open(QFile::encodeName(source).constData(), DRIVER_UNKNOWN);
    }
    if (handle->cdio == nullptr)
        return nullptr;
    CdIo_t* cdio = handle->cdio;
    const int first = lib->cdio_get_first_track_num(cdio);
    const int count = lib->cdio_get_num_tracks(cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || first < 1 || count < 1 ||
        first + count - 1 > kMaxTrackNumber)
        return nullptr;
    std::unique_ptr<CdDisc> disc(new CdDisc(std::move(handle)));
    const lsn_t leadOut = lib->cdio_get_track_lsn(cdio, CDIO_CDROM_LEADOUT_TRACK);
    if (leadOut == CDIO_INVALID_LSN || leadOut <= 0 || leadOut > kMaxDiscSectors)
        return nullptr;
    disc->m_leadOut = leadOut;
    for (int n = first; n < first + count; ++n) {
        const lsn_t start = lib->cdio_get_track_lsn(cdio, track_t(n));
        const std::int32_t previousEnd = disc->m_tracks.empty() ? 0 : disc->m_tracks.back().start;
        if (start == CDIO_INVALID_LSN || start < previousEnd || start >= leadOut)
            return nullptr;
        Track t;
        t.number = n;
        t.start = start;
        t.audio = lib->cdio_get_track_format(cdio, track_t(n)) == TRACK_FORMAT_AUDIO;
        disc->m_tracks.push_back(t);
    }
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
    const Track* found = &m_tracks.front();
    for (const Track& t : m_tracks)
        if (t.start <= sector)
            found = &t;
    return found;
}

bool CdDisc::readAudio(std::int32_t sector, int count, std::uint8_t* dst) const
{
    if (sector < 0 || count <= 0 || std::int64_t(sector) + count > m_leadOut)
        return false;
    return m_handle->lib.cdio_read_audio_sectors(m_handle->cdio, dst, lsn_t(sector), std::uint32_t(count))
           == DRIVER_OP_SUCCESS;
}

} // namespace media
