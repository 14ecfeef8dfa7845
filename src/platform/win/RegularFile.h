#pragma once
// Files named by users or projects are opened only when they are regular
// files: a FIFO would block the program before any message, and a device
// would be read without end.

#include <QFile>

#include <cstdio>

namespace win {

// Opens `file` (its name already set) for reading without blocking on a
// FIFO. False when it cannot be opened or is not a regular file; `reason`
// then says why, in the words the file messages use.
bool openRegularFile(QFile& file, QString& reason);

// A read-only descriptor of a regular file, or -1 with errno set (EINVAL
// for a file that is not regular).
int openRegularDescriptor(const char* nativePath);

// The same for the C library's streams; null on failure, with errno set
// (EINVAL for a file that is not regular).
std::FILE* openRegularStream(const char* nativePath);

} // namespace win
