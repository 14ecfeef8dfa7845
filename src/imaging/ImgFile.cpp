#include "imaging/ImgFile.h"

#include "platform/win/WinPath.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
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
    return FilePtr(std::fopen(nativeFileName(fileName).c_str(), "rb"));
}

std::int64_t fileSize(std::FILE* file)
{
    if (fseeko(file, 0, SEEK_END) != 0)
        return -1;
    const off_t size = ftello(file);
    if (fseeko(file, 0, SEEK_SET) != 0)
        return -1;
    return size;
}

OutputFile::~OutputFile()
{
    if (m_file)
        std::fclose(m_file);
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
}

bool OutputFile::open(const char* fileName)
{
    if (!fileName || !*fileName)
        return false;
    m_targetPath = nativeFileName(fileName);
    // A name of our own beside the target, so the rename stays on one file
    // system; O_EXCL never reuses a file someone else made.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate =
            m_targetPath + ".kvtmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        m_file = ::fdopen(fd, "wb");
        if (!m_file) {
            ::close(fd);
            ::unlink(candidate.c_str());
            return false;
        }
        m_tempPath = candidate;
        return true;
    }
    return false;
}

bool OutputFile::write(const void* bytes, std::size_t size)
{
    return size == 0 || std::fwrite(bytes, 1, size, m_file) == size;
}

bool OutputFile::close()
{
    if (!m_file)
        return false;
    bool ok = std::fflush(m_file) == 0 && !std::ferror(m_file);
    ok = ::fsync(::fileno(m_file)) == 0 && ok;
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    m_closed = ok;
    return ok;
}

bool OutputFile::commit()
{
    if (!m_closed || m_tempPath.empty())
        return false;
    if (std::rename(m_tempPath.c_str(), m_targetPath.c_str()) != 0)
        return false;
    m_tempPath.clear();
    return true;
}

} // namespace imaging
