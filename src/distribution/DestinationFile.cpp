#include "distribution/DestinationFile.h"

#include "platform/win/RegularFile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

} // namespace

DestinationFile::DestinationFile(QString path) : m_path(std::move(path))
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
    const QFileInfo info(m_path);
    const QString stem = info.path() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.');
    int error = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
        const QString candidate = stem + QString::number(QRandomGenerator::global()->generate(), 36);
        // 0666 less the umask is the mode of any new file; O_EXCL never
        // follows a link that someone put at this name.
        m_descriptor = ::open(QFile::encodeName(candidate).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_descriptor >= 0) {
            m_newPath = candidate;
            break;
        }
        error = errno;
    }
    if (m_descriptor < 0)
        return systemReason(error);
    if (!m_file.open(m_descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return m_file.errorString();
    return {};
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
    const int closed = ::close(m_descriptor);
    m_descriptor = -1;
    if (closed != 0)
        return systemReason(errno);
    if (::rename(QFile::encodeName(m_newPath).constData(), QFile::encodeName(m_path).constData()) != 0)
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
