#pragma once
// The text chunks (tEXt and zTXt, before and after the image data) of the PNG
// file read last. ImgLoadPng empties the list when it starts and fills it
// when the read succeeds; the library reads nothing from it itself.

#include <cstdint>
#include <memory>
#include <vector>

struct PngTextEntry {
    // Heap copies with their terminator; null for an empty string.
    std::unique_ptr<char[]> text;
    std::unique_ptr<char[]> keyword;
    // 1 for a zTXt chunk, 0 for tEXt.
    std::int32_t compressed = 0;
};

class CPngTextList {
public:
    void RemoveAll();
    // Appends an entry with copies of both strings (null counts as empty).
    // 0 when the entry could not be had (nothing appended) or a copy failed
    // (the entry is appended with that string null).
    int add(const char* keyword, const char* text, bool compressed);

    int GetSize() const { return int(m_entries.size()); }
    // ASSUMPTION: 0 <= index < GetSize().
    const PngTextEntry& GetAt(int index) const;

private:
    std::vector<std::unique_ptr<PngTextEntry>> m_entries;
};

// The one process-wide list.
CPngTextList& ImgPngTextList();
