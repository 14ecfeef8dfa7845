#pragma once
// String resources of the editor: each id with its text. Texts are the
// program's own and stand exactly as shown to the user.

#include <QString>

namespace editor {

struct StringResource {
    int id;
    const char* text;
};

inline constexpr StringResource IDS_PROGRESS_CAPTION{103, "Wait..."};
inline constexpr StringResource IDS_ABOUT_MEMORY{105, "%lu KB"};
// The platform has no drive letters: the free space is that of the file
// system holding the current folder, named by its mount point.
inline constexpr StringResource IDS_ABOUT_DISK_FREE{106, "%lu KB Free on %s"};
inline constexpr StringResource IDS_ABOUT_DISK_UNAVAILABLE{107, "Unavailable"};
inline constexpr StringResource IDS_TIP_DID_YOU_KNOW{113, "Did you know..."};
inline constexpr StringResource IDS_TIP_FILE_ABSENT{114, "Tips file does not exist in the prescribed directory"};
inline constexpr StringResource IDS_TIP_FILE_CORRUPT{115, "Trouble reading the tips file"};

inline constexpr StringResource kStringTable[] = {
    IDS_PROGRESS_CAPTION, IDS_ABOUT_MEMORY,     IDS_ABOUT_DISK_FREE,  IDS_ABOUT_DISK_UNAVAILABLE,
    IDS_TIP_DID_YOU_KNOW, IDS_TIP_FILE_ABSENT, IDS_TIP_FILE_CORRUPT,
};

// The text of a string resource; empty for an unknown id.
inline QString loadString(int id)
{
    for (const StringResource& s : kStringTable)
        if (s.id == id)
            return QString::fromLatin1(s.text);
    return {};
}

inline QString loadString(const StringResource& s)
{
    return QString::fromLatin1(s.text);
}

} // namespace editor
