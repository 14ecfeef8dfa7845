#include "distribution/DestinationFile.h"

#include "platform/win/RegularFile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace distribution {
namespace {

// Names are tried until one is free; so many taken means something is wrong.
constexpr int kNameAttempts = 64;
constexpr std::size_t kCopyChunk = std::size_t(1) << 20;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Copies through user space, for file systems that cannot copy themselves.
bool copyByReading(int from, int to)
{
    std::vector<char> buffer(kCopyChunk);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer.data() + done, std::size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            done += put;
        }
    }
}

// The hidden name of a new file that cannot be unnamed; the mark tells it
// from anything else in the folder.
QString namedStem(const QString& path)
{
    const QFileInfo info(path);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".korvantis-");
}

// A writer holds its named file locked until the file has its name; a lock
// to be had means the writer is gone (the system drops a dead process's
// locks), and the file is a leftover.
void removeLeftovers(const QString& path)
{
    const QByteArray stem = QFile::encodeName(namedStem(path));
    const qsizetype slash = stem.lastIndexOf('/');
    const QByteArray folder = stem.left(slash);
    const QByteArray prefix = stem.mid(slash + 1);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.constData(), std::size_t(prefix.size())) != 0)
            continue;
        const QByteArray leftover = folder + '/' + entry->d_name;
        const int fd = ::open(leftover.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(leftover.constData());
        ::close(fd);
    }
    ::closedir(dir);
}

// The descriptor's file under the name, by way of /proc, as an unprivileged
// process can: linkat's AT_EMPTY_PATH needs a capability.
int linkDescriptor(int fd, const QString& name)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, QFile::encodeName(name).constData(), AT_SYMLINK_FOLLOW);
}

QString randomName(const QString& stem)
{
    return stem + QString::number(QRandomGenerator::global()->generate(), 36);
}

} // namespace

DestinationFile::DestinationFile(QString path, Temporary temporary) : m_path(std::move(path)), m_temporary(temporary)
{
}

DestinationFile::~DestinationFile()
{
    m_file.close();
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (!m_committed && !m_newPath.isEmpty())
        ::unlink(QFile::encodeName(m_newPath).constData());
}

QString DestinationFile::open()
{
    const QByteArray name = QFile::encodeName(m_path);
    struct stat existing {};
    if (::lstat(name.constData(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return systemReason(EISDIR);
        if (S_ISREG(existing.st_mode)) {
            if (!(existing.st_mode & S_IWUSR) || ::access(name.constData(), W_OK) != 0)
                return systemReason(EACCES);
            if (m_mode < 0)
                m_mode = int(existing.st_mode & 07777);
        }
    }
    removeLeftovers(m_path);
    // An unnamed file can be given its name only through /proc.
    if (m_temporary == Temporary::Unnamed && ::access("/proc/self/fd", X_OK) == 0) {
        // 0666 less the umask is the mode of any new file.
        m_descriptor = ::open(QFile::encodeName(QFileInfo(m_path).path()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                              0666);
        // A file system without unnamed files says so in one of these ways
        // (an old kernel opens the folder itself).
        if (m_descriptor < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return systemReason(errno);
    }
    if (m_descriptor < 0) {
        if (const QString reason = createNamed(); !reason.isEmpty())
            return reason;
    }
    // Held until the file has its name, so no other writer takes it for a
    // leftover on its way there.
    ::flock(m_descriptor, LOCK_EX | LOCK_NB);
    if (!m_file.open(m_descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return m_file.errorString();
    return {};
}

QString DestinationFile::createNamed()
{
    const QString stem = namedStem(m_path);
    int error = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
        const QString candidate = randomName(stem);
        // O_EXCL never follows a link that someone put at this name.
        m_descriptor = ::open(QFile::encodeName(candidate).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_descriptor >= 0) {
            m_newPath = candidate;
            return {};
        }
        error = errno;
    }
    return systemReason(error);
}

// An unnamed file takes the name at once when the name is free; else it is
// linked under a hidden name first and renamed over the name.
QString DestinationFile::linkUnnamed()
{
    if (linkDescriptor(m_descriptor, m_path) == 0) {
        m_committed = true;
        return {};
    }
    int error = errno;
    const QString stem = namedStem(m_path);
    for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
        const QString candidate = randomName(stem);
        if (linkDescriptor(m_descriptor, candidate) == 0) {
            m_newPath = candidate;
            return {};
        }
        error = errno;
    }
    return systemReason(error);
}

QString DestinationFile::commit()
{
    if (m_descriptor < 0)
        return systemReason(EBADF);
    m_file.close();
    if (m_mode >= 0 && ::fchmod(m_descriptor, mode_t(m_mode)) != 0)
        return systemReason(errno);
    // As a saved project: on the disk before it takes the name.
    if (::fdatasync(m_descriptor) != 0)
        return systemReason(errno);
    if (m_newPath.isEmpty()) {
        if (const QString reason = linkUnnamed(); !reason.isEmpty())
            return reason;
    }
    if (!m_committed && ::rename(QFile::encodeName(m_newPath).constData(), QFile::encodeName(m_path).constData()) != 0)
        return systemReason(errno);
    m_committed = true;
    return {};
}

QString copyFileData(int from, int to)
{
    bool copiedAny = false;
    for (;;) {
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, kCopyChunk * 64, 0);
        if (copied == 0)
            return {};
        if (copied > 0) {
            copiedAny = true;
            continue;
        }
        if (errno == EINTR)
            continue;
        // Refused before anything was copied (another file system, an old
        // kernel): the offsets are untouched, so read and write instead.
        if (!copiedAny && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
            errno = 0;
            if (copyByReading(from, to))
                return {};
        }
        return systemReason(errno ? errno : EIO);
    }
}

int openSourceFile(const QString& path, QString& reason)
{
    const int descriptor = win::openRegularDescriptor(QFile::encodeName(path).constData());
    if (descriptor < 0)
        reason = errno == EINVAL ? QStringLiteral("Not a regular file") : systemReason(errno);
    return descriptor;
}

} // namespace distribution
