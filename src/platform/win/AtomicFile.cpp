#include "platform/win/AtomicFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

namespace win {
namespace {

// Links to links this deep are a loop (the system's own limit).
constexpr int kLinkDepth = 40;
// Names are tried until one is free; so many taken means something is wrong.
constexpr int kNameAttempts = 64;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// A hidden name beside `target`, different at every call.
QByteArray nameBeside(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    return target.left(slash + 1) + '.' + target.mid(slash + 1) + '.'
        + QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

// Finds the name a save replaces: `path` itself, or with `follow` the end of
// the links that start there. 0 with `info` set, ENOENT when nothing is
// there, else the error.
int lookAt(QByteArray& path, struct stat& info, bool follow)
{
    for (int depth = 0;; ++depth) {
        if (::lstat(path.constData(), &info) != 0)
            return errno;
        if (!follow || !S_ISLNK(info.st_mode))
            return 0;
        if (depth == kLinkDepth)
            return ELOOP;
        QByteArray target(qsizetype(info.st_size > 0 ? info.st_size : PATH_MAX) + 1, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), target.data(), std::size_t(target.size()));
        if (length < 0)
            return errno;
        // A link that grew since lstat is read again.
        if (length == target.size())
            continue;
        target.truncate(length);
        path = target.startsWith('/') ? target : folderOf(path) + '/' + target;
    }
}

// The writable check the system skips for the owner's own files and for
// root: the owner's write bit rules for both; anyone else asks the system.
int refusesWriting(const QByteArray& path, const struct stat& info)
{
    static const uid_t user = ::geteuid();
    if (!(info.st_mode & S_IWUSR))
        return EACCES;
    if (info.st_uid != user && user != 0 && ::access(path.constData(), W_OK) != 0)
        return errno;
    return 0;
}

// Gives the unnamed file `fd` a name of its own beside `target`: through
// /proc, or where that is not mounted, by its descriptor (which asks for a
// privilege). The name, or empty with errno set.
QByteArray linkBeside(int fd, const QByteArray& target)
{
    char procPath[32];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        QByteArray name = nameBeside(target);
        if (::linkat(AT_FDCWD, procPath, AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return name;
        if (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0)
            return name;
        if (errno != EEXIST)
            return {};
    }
    errno = EEXIST;
    return {};
}

} // namespace

AtomicFile::AtomicFile(QString path, Links links) : m_target(QFile::encodeName(path)), m_links(links)
{
}

AtomicFile::~AtomicFile()
{
    discard();
}

QString AtomicFile::begin()
{
    struct stat info {};
    if (const int found = lookAt(m_target, info, m_links == Links::Follow); found == 0) {
        if (S_ISDIR(info.st_mode))
            return systemReason(EISDIR);
        if (S_ISREG(info.st_mode)) {
            if (const int refused = refusesWriting(m_target, info))
                return systemReason(refused);
            m_previous = FileStamp::of(info);
            if (m_mode < 0)
                m_mode = int(info.st_mode & 07777);
        }
    } else if (found != ENOENT) {
        return systemReason(found);
    }
    // 0666 less the umask is the mode of any new file.
    m_fd = ::open(folderOf(m_target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    m_unnamed = m_fd >= 0;
    // A file system or a kernel without unnamed files: a hidden name, which
    // O_EXCL never follows a link at.
    for (int attempt = 0;
         m_fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EEXIST) && attempt < kNameAttempts;
         ++attempt) {
        const QByteArray name = nameBeside(m_target);
        m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            m_newName = name;
    }
    if (m_fd < 0)
        return systemReason(errno);
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return {};
}

qint64 AtomicFile::writeData(const char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t put = ::write(m_fd, data + done, std::size_t(size - done));
        if (put > 0) {
            done += put;
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else {
            // errno stays the write's: callers report the system's reason.
            if (put == 0)
                errno = ENOSPC;
            setErrorString(systemReason(errno));
            return -1;
        }
    }
    return done;
}

QString AtomicFile::commit(FileStamp* written)
{
    if (m_fd < 0)
        return systemReason(EBADF);
    QIODevice::close();
    struct stat info {};
    if ((m_mode >= 0 && ::fchmod(m_fd, mode_t(m_mode)) != 0) || ::fdatasync(m_fd) != 0
        || (written && ::fstat(m_fd, &info) != 0))
        return systemReason(errno);
    if (m_unnamed) {
        m_newName = linkBeside(m_fd, m_target);
        if (m_newName.isEmpty())
            return systemReason(errno);
    }
    if (::rename(m_newName.constData(), m_target.constData()) != 0)
        return systemReason(errno);
    m_newName.clear();
    ::close(std::exchange(m_fd, -1));
    if (written)
        *written = FileStamp::of(info);
    return {};
}

void AtomicFile::discard()
{
    QIODevice::close();
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (!m_newName.isEmpty())
        ::unlink(std::exchange(m_newName, {}).constData());
}

QString writeFileAtomically(const QString& path, QByteArrayView bytes, AtomicFile::Links links, FileStamp* written)
{
    AtomicFile file(path, links);
    if (QString reason = file.begin(); !reason.isEmpty())
        return reason;
    if (file.write(bytes.data(), bytes.size()) != bytes.size())
        return file.errorString();
    return file.commit(written);
}

} // namespace win
