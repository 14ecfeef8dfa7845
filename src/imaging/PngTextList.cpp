/*
 * Keeps PNG text entries in one process-wide list, each entry owning heap copies of its strings,
 * and reports allocation failures as 0 instead of throwing.
 */
#include "imaging/PngTextList.h"

#include <cassert>
#include <cstring>
#include <new>

namespace {

// An empty string stays null without allocating; false when the copy could
// not be had.
bool copyString(const char* value, std::unique_ptr<char[]>& dst)
{
    if (!value || !*value)
        return true;
    const std::size_t size = std::strlen(value) + 1;
    dst.reset(new (std::nothrow) char[size]);
    if (!dst)
        return false;
    std::memcpy(dst.get(), value, size);
    return true;
}

} // namespace

void CPngTextList::RemoveAll()
{
    m_entries.clear();
}

int CPngTextList::add(const char* keyword, const char* text, bool compressed)
{
    std::unique_ptr<PngTextEntry> entry(new (std::nothrow) PngTextEntry);
    if (!entry)
        return 0;
    // A failed keyword copy skips the text copy, so both strings stay null, yet the entry is still
    // appended below.
    const bool copied = copyString(keyword, entry->keyword) && copyString(text, entry->text);
    entry->compressed = compressed ? 1 : 0;
    try {
        m_entries.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return copied ? 1 : 0;
}

const PngTextEntry& CPngTextList::GetAt(int index) const
{
    assert(index >= 0 && index < GetSize());
    // Entries sit behind pointers, so a reference survives later add calls but not RemoveAll.
    return *m_entries[std::size_t(index)];
}

CPngTextList& ImgPngTextList()
{
    static CPngTextList list;
    return list;
}
