/*
 * Turns stored file names into native paths, opens and measures input files, and writes output
 * through a temporary that replaces its target at the end. An OutputFile goes through open, write,
 * close and commit in that order, and commit refuses unless close succeeded. AtomicFile holds the
 * temporary, while a C stream on a duplicate descriptor carries the bytes.
 */
#include "imaging/ImgFile.h"

#include "platform/win/AtomicFile.h"
#include "platform/win/RegularFile.h"
#include "platform/win/WinPath.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace imaging {
std::string nativeFileName(const char* fileName)
{
    return QFile::encodeName(win::nativePath(fileName)).toStdString();
}

FilePtr openInputFile(const char* fileName)
{
    if (!fileName)
        return nullptr;
    return FilePtr(win::openRegularStream(nativeFileName(fileName).c_str()));
}

std::int64_t fileSize(std::FILE* file)
{
    if (fseeko(file, 0, SEEK_END) != 0)
        return -1;
    // A failing ftello gives -1, which passes through as the result.
    const off_t size = ftello(file);
    if (fseeko(file, 0, SEEK_SET) != 0)
        return -1;
    return size;
}

struct OutputFile::Save {
    explicit Save(const QString& target) : file(target) {}
    win::AtomicFile file;
};

// Defined here, where Save is complete, as unique_ptr needs for deleting it.
OutputFile::OutputFile() = default;

OutputFile::~OutputFile()
{
    if (m_file)
        std::fclose(m_file);
}

bool OutputFile::open(const char* fileName)
{
    if (!fileName || !*fileName)
        return false;
    const QString target = win::nativePath(fileName);
    m_save = std::make_unique<Save>(target);
    if (const QString error = m_save->file.begin(); !error.isEmpty()) {
        m_error = error.toStdString();
        m_save.reset();
        return false;
    }
    // The writers and libjpeg write through C streams: one on a second
    // descriptor of the same open file.
    const int fd = ::fcntl(m_save->file.handle(), F_DUPFD_CLOEXEC, 0);
    // fclose will close only the duplicate, leaving AtomicFile's own descriptor open for commit.
    m_file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!m_file) {
        // Read before ::close, which may change errno.
        m_error = std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    return true;
}

bool OutputFile::write(const void* bytes, std::size_t size)
{
    if (size == 0 || std::fwrite(bytes, 1, size, m_file) == size)
        return true;
    m_error = std::strerror(errno);
    return false;
}

bool OutputFile::close()
{
    if (!m_file)
        return false;
    // An earlier write may have set the stream's error flag while this flush succeeds and leaves
    // errno at 0; EIO then supplies the text.
    errno = 0;
    bool ok = std::fflush(m_file) == 0 && !std::ferror(m_file);
    if (!ok)
        m_error = std::strerror(errno ? errno : EIO);
    // Runs even after a failed flush, so the stream is released either way and the first error
    // text is kept.
    if (std::fclose(m_file) != 0 && ok) {
        ok = false;
        m_error = std::strerror(errno);
    }
    m_file = nullptr;
    m_closed = ok;
    return ok;
}

bool OutputFile::commit()
{
    if (!m_closed || !m_save)
        return false;
    m_error = m_save->file.commit().toStdString();
    // With m_save gone, a second commit returns false.
    m_save.reset();
    return m_error.empty();
}

} // namespace imaging
