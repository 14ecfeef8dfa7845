#pragma once
// What tells, without reading it, whether the file at a name is still the
// one seen before: a file put there by a rename (as every save does) has
// another inode, one written in place another size or modification time.

#include <sys/stat.h>

#include <cstdint>

namespace win {

struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;

    static FileStamp of(const struct stat& info)
    {
        return {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), std::int64_t(info.st_size),
                std::int64_t(info.st_mtim.tv_sec), std::int64_t(info.st_mtim.tv_nsec)};
    }
};

} // namespace win
