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

// A temporary file beside the target that replaces the target only on
// commit. Dropping it uncommitted removes the temporary file.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False when the temporary file cannot be created (missing folder, no
    // permission).
    bool open(const char* fileName);
    std::FILE* file() const { return m_file; }
    // True when all bytes were written.
    bool write(const void* bytes, std::size_t size);
    // Flushes, syncs and closes the temporary file; false if any of that
    // failed or a write failed before (the stream's error flag).
    bool close();
    // Renames the closed temporary file over the target.
    bool commit();

private:
    std::FILE* m_file = nullptr;
    std::string m_tempPath;
    std::string m_targetPath;
    bool m_closed = false;
};

} // namespace imaging
