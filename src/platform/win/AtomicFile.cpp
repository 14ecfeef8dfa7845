#include "platform/win/AtomicFile.h"

#include "platform/win/RegularFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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
// Tells the hidden new files from anything else beside the name.
constexpr char kMark[] = ".korvantis-";

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The hidden name of the new files of `target`, less its random end.
QByteArray hiddenStem(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    return target.left(slash + 1) + '.' + target.mid(slash + 1) + kMark;
}

// A hidden name beside `target`, different at every call.
QByteArray nameBeside(const QByteArray& target)
{
    return hiddenStem(target) + QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

// An unnamed file can be given a name only through /proc (linkat's
// AT_EMPTY_PATH asks for a privilege); whether it is mounted is asked once.
bool canNameUnnamedFiles()
{
    static const bool procFds = ::access("/proc/self/fd", X_OK) == 0;
    return procFds;
}

int linkDescriptor(int fd, const QByteArray& name)
{
    char procPath[32];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, procPath, AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW);
}

// A writer holds its file locked from the moment it has a name until the
// rename; a lock to be had means the writer is gone.
void removeLeftovers(const QByteArray& target)
{
    const QByteArray stem = hiddenStem(target);
    const qsizetype slash = stem.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArrayLiteral(".") : stem.left(slash);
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

} // namespace

AtomicFile::AtomicFile(QString path, Links links, Temporary temporary)
    : m_target(QFile::encodeName(path)), m_links(links), m_temporary(temporary)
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
        m_nameTaken = true;
    } else if (found != ENOENT) {
        return systemReason(found);
    }
    if (m_temporary == Temporary::Unnamed && canNameUnnamedFiles()) {
        // 0666 less the umask is the mode of any new file.
        m_fd = ::open(folderOf(m_target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        // A file system without unnamed files says so in one of these ways
        // (an old kernel opens the folder itself).
        if (m_fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return systemReason(errno);
        m_unnamed = m_fd >= 0;
    }
    if (m_fd < 0) {
        if (QString reason = makeNamed(); !reason.isEmpty())
            return reason;
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return {};
}

QString AtomicFile::makeNamed()
{
    removeLeftovers(m_target);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray name = nameBeside(m_target);
        // O_EXCL never follows a link that someone put at this name.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return systemReason(errno);
        if (fd < 0)
            continue;
        // Locked only now, so another writer clearing leftovers may have
        // taken it in between: then it holds the lock or the name is gone.
        struct stat info {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &info) == 0 && info.st_nlink > 0) {
            m_fd = fd;
            m_newName = name;
            return {};
        }
        ::close(fd);
    }
    return systemReason(EEXIST);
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

// A name that was free when begin() looked is taken at once; else the file
// gets a hidden name, locked first so no clearing takes it for a leftover,
// and is renamed over the name.
QString AtomicFile::linkUnnamed()
{
    if (!m_nameTaken) {
        if (linkDescriptor(m_fd, m_target) == 0)
            return {};
        if (errno != EEXIST)
            return systemReason(errno);
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        return systemReason(errno);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        QByteArray name = nameBeside(m_target);
        if (linkDescriptor(m_fd, name) == 0) {
            m_newName = std::move(name);
            return {};
        }
        if (errno != EEXIST)
            return systemReason(errno);
    }
    return systemReason(EEXIST);
}

QString AtomicFile::commit(FileStamp* written)
{
    if (m_fd < 0)
        return systemReason(EBADF);
    QIODevice::close();
    // The file is as it stays: the mode is not in the stamp, and the sync
    // changes nothing that is. A new file mostly has the mode asked already.
    struct stat info {};
    if (((written || m_mode >= 0) && ::fstat(m_fd, &info) != 0)
        || (m_mode >= 0 && mode_t(m_mode) != (info.st_mode & 07777) && ::fchmod(m_fd, mode_t(m_mode)) != 0)
        || ::fdatasync(m_fd) != 0)
        return systemReason(errno);
    if (m_unnamed) {
        if (QString reason = linkUnnamed(); !reason.isEmpty())
            return reason;
        m_unnamed = false;
    }
    if (!m_newName.isEmpty() && ::rename(m_newName.constData(), m_target.constData()) != 0)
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

void removeAtomicLeftovers(const QString& path)
{
    removeLeftovers(QFile::encodeName(path));
}

} // namespace win
