#include "platform/win/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

namespace {

// O_NONBLOCK keeps open() from waiting for a FIFO's writer; the mode is
// checked on the open descriptor, so the file cannot change in between.
int openChecked(const char* nativePath, struct stat* status)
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
    // No other status flag was asked for: clearing them all clears O_NONBLOCK.
    ::fcntl(fd, F_SETFL, 0);
    if (status)
        *status = info;
    return fd;
}

// Why openChecked failed, in the words QFile gives a failed open (its
// error string is the system's text for errno).
QString openFailure(int error)
{
    return error == EINVAL ? QStringLiteral("Not a regular file") : qt_error_string(error);
}

} // namespace

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

int openRegularDescriptor(const char* nativePath)
{
    return openChecked(nativePath, nullptr);
}

bool openRegularFile(QFile& file, QString& reason)
{
    // The name is opened once: opening it again for an error's wording
    // could open, unchecked, what took the checked open's place.
    const int fd = openRegularDescriptor(QFile::encodeName(file.fileName()).constData());
    if (fd < 0) {
        reason = openFailure(errno);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        reason = file.errorString();
        return false;
    }
    return true;
}

RegularFileReader::~RegularFileReader()
{
    close();
}

bool RegularFileReader::openRegular(const QString& path, QString& reason)
{
    close();
    struct stat info {};
    m_fd = openChecked(QFile::encodeName(path).constData(), &info);
    if (m_fd < 0) {
        reason = openFailure(errno);
        return false;
    }
    m_stamp = FileStamp::of(info);
    return QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void RegularFileReader::close()
{
    if (m_fd < 0)
        return;
    QIODevice::close();
    ::close(m_fd);
    m_fd = -1;
    m_stamp = {};
}

qint64 RegularFileReader::readData(char* data, qint64 maxSize)
{
    for (;;) {
        const ssize_t got = ::read(m_fd, data, std::size_t(maxSize));
        if (got >= 0)
            return got;
        if (errno != EINTR) {
            // The words QFile gives a failed read.
            setErrorString(qt_error_string(errno));
            return -1;
        }
    }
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

} // namespace win
