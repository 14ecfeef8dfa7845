#include "platform/win/RegularFile.h"


#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

// O_NONBLOCK keeps open() from waiting for a FIFO's writer; the mode is
// checked on the open descriptor, so the file cannot change in between.
int openRegularDescriptor(const char* nativePath)
{
    const int fd = ::open(nativePath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool openRegularFile(QFile& file, QString& reason)
{
    const int fd = openRegularDescriptor(QFile::encodeName(file.fileName()).constData());
    if (fd < 0 && errno == EINVAL) {
        reason = QStringLiteral("Not a regular file");
        return false;
    }
    // A missing or unreadable file fails in QFile's own words.
    const bool opened = fd < 0 ? file.open(QIODevice::ReadOnly)
                               : file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    if (!opened) {
        if (fd >= 0)
            ::close(fd);
        reason = file.errorString();
        return false;
    }
    return true;
}

std::FILE* openRegularStream(const char* nativePath)
{
    const int fd = openRegularDescriptor(nativePath);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = ::fdopen(fd, "rb");
    if (!stream)
        ::close(fd);
    return stream;
}

QString openSaveFile(QSaveFile& file)
{
    // The system's own reason: a read-only mount is not a permission matter.
    const QByteArray native = QFile::encodeName(file.fileName());
    struct stat info {};
    if (::stat(native.constData(), &info) == 0) {
        if (::access(native.constData(), W_OK) != 0)
            return QString::fromLocal8Bit(std::strerror(errno));
        if (!(info.st_mode & S_IWUSR))
            return QString::fromLocal8Bit(std::strerror(EACCES));
    }
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    return {};
}

} // namespace win
