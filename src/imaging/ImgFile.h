#pragma once
// Files of the image library. Names arrive as Windows-form byte strings in
// the ANSI code page and become native paths here, at the boundary.
// Exported pictures are written through OutputFile, so a failed export
// leaves the previous file intact.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace imaging {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The native form of a stored file name, encoded for the C library.
std::string nativeFileName(const char* fileName);

// Opens for binary reading; null when the file cannot be opened.
FilePtr openInputFile(const char* fileName);

// The size of an open file in bytes, or -1 when it cannot be told. Leaves
// the position at the start.
std::int64_t fileSize(std::FILE* file);

// A file saved the way the project file is (win::AtomicFile): the bytes go
// to a temporary file (unnamed where the system allows, so a killed export
// leaves nothing behind) that replaces the target only on commit, keeping
// the target's permissions. A read-only target is refused, not replaced.
// Dropping it uncommitted discards what was written.
class OutputFile {
public:
    OutputFile();
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False when the file cannot be written (read-only target, missing
    // folder, no permission).
    bool open(const char* fileName);
    std::FILE* file() const { return m_file; }
    // True when all bytes were written.
    bool write(const void* bytes, std::size_t size);
    // Flushes and closes the stream; false if that failed or a write failed
    // before (the stream's error flag).
    bool close();
    // Puts the written file in place of the target.
    bool commit();
    // Why the last step failed, in the system's words ("No space left on
    // device"); empty after success.
    const std::string& errorText() const { return m_error; }

private:
    struct Save;
    std::unique_ptr<Save> m_save;
    std::FILE* m_file = nullptr;
    bool m_closed = false;
    std::string m_error;
};

} // namespace imaging
