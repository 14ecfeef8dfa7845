/*
 * Makes destination files and fills them through bare descriptors. The class passes its work to an
 * atomic file, while the copy function moves both descriptors' offsets, so a caller can go on
 * writing right behind the copied data.
 */
#include "distribution/DestinationFile.h"

#include "platform/win/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include <vector>

namespace distribution {

namespace {

constexpr std::size_t kCopyChunk = std::size_t(1) << 20;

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
        // A write may take fewer bytes than it was offered, so the rest of the chunk is offered
        // again from where it stopped.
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

// m_path is declared first and so is copied from the parameter before m_file moves it away.
DestinationFile::DestinationFile(QString path, Temporary temporary)
    : m_path(path), m_file(std::move(path), win::AtomicFile::Links::Replace, temporary)
{
}

QString DestinationFile::open()
{
    win::removeAtomicLeftovers(m_path);
    return m_file.begin();
}

QString copyFileData(int from, int to)
{
    bool copiedAny = false;
    for (;;) {
        // Null offsets make the kernel use and advance the descriptors' own positions, so each
        // round of at most 64 MiB continues the last.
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
            // Cleared so that a fallback failing without an error code, as on a write of zero
            // bytes, is reported as EIO and not as the earlier refusal.
            errno = 0;
            if (copyByReading(from, to))
                return {};
        }
        return win::systemReason(errno ? errno : EIO);
    }
}

int openSourceFile(const QString& path, QString& reason)
{
    const int descriptor = win::openRegularDescriptor(QFile::encodeName(path).constData());
    if (descriptor < 0)
        reason = errno == EINVAL ? QStringLiteral("Not a regular file") : win::systemReason(errno);
    return descriptor;
}

} // namespace distribution
