#pragma once
// Files named by users or projects are opened only when they are regular
// files: a FIFO would block the program before any message, and a device
// would be read without end. Files are saved through AtomicFile.

#include "platform/win/FileStamp.h"

#include <QFile>

#include <cstdio>

namespace win {

// Opens `file` (its name already set) for reading without blocking on a
// FIFO. False when it cannot be opened or is not a regular file; `reason`
// then says why, in the words the file messages use.
bool openRegularFile(QFile& file, QString& reason);

// The system's text for `error` (an errno value), as the file messages
// give it.
QString systemReason(int error);

// A read-only descriptor of a regular file, or -1 with errno set (EINVAL
// for a file that is not regular).
int openRegularDescriptor(const char* nativePath);

// A regular file read straight from its descriptor, for a reader that
// wants the whole file: the checks of openRegularDescriptor, and its size
// from the same fstat, without QFile's own stat and seek at opening.
class RegularFileReader : public QIODevice {
public:
    RegularFileReader() = default;
    ~RegularFileReader() override;

    // False when the file cannot be opened or is not a regular file;
    // `reason` then says why, in the words of openRegularFile.
    bool openRegular(const QString& path, QString& reason);
    void close() override;
    bool isSequential() const override { return false; }
    // The size when it was opened.
    qint64 size() const override { return m_stamp.size; }
    // The file as it was opened, from the same fstat.
    const FileStamp& stamp() const { return m_stamp; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    int m_fd = -1;
    FileStamp m_stamp;
};

// The same for the C library's streams; null on failure, with errno set
// (EINVAL for a file that is not regular).
std::FILE* openRegularStream(const char* nativePath);

} // namespace win
