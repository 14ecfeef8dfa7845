/*
 * Finds path strings held inside pages and objects and rewrites them in place. CollectPathEntries
 * walks the pages through a Collector, which pairs a display text with a pointer to the live
 * field. ReplaceAllPaths takes that list, computes each new text with one of two pure string
 * functions, and writes it back through the pointer. The list therefore depends on pages and
 * objects staying where they are until it has been used.
 */
#include "distribution/PathReplace.h"

#include "model/PageManager.h"

using namespace model;

namespace distribution {

namespace {

// Lower case by the ANSI code page's table; every letter keeps its one byte,
// so positions in the lower-case copy are positions in the stored text.
char lowerAnsi(char c)
{
    // Plain char may be signed, and then bytes from 0x80 up would be negative and miss the ranges
    // below.
    const unsigned char u = static_cast<unsigned char>(c);
    // In these ranges the lower-case letter lies 0x20 higher: 0xC4 becomes 0xE4. 0xD7 is the
    // multiplication sign, which has no lower case.
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return char(u + 0x20);
    // These letters lie outside the regular ranges, and their distance to the lower case differs:
    // 0x10 for the first three, 0x60 for 0x9F.
    switch (u) {
    case 0x8A: return char(0x9A);
    case 0x8C: return char(0x9C);
    case 0x8E: return char(0x9E);
    case 0x9F: return char(0xFF);
    default: return c;
    }
}

std::string lowerAnsi(std::string s)
{
    for (char& c : s)
        c = lowerAnsi(c);
    return s;
}

bool takesPath(std::int32_t command)
{
    // A range test, so it relies on the numeric order of the command values; a command inserted
    // between these two would count as taking a path.
    return command >= CMD_RUNPROGRAM && command <= CMD_RUNPROJECT;
}

class Collector {
public:
    Collector(std::int32_t kind, std::vector<PathEntry>& out) : m_kind(kind), m_out(out) {}

    void page(CPage& page)
    {
        if (m_kind == PATHKIND_WAVES)
            add(page.m_strName + " : <Background Sound> : ", page.m_strWave);
        for (const auto& object : page.m_pObjects) {
            if (object)
                this->object(page.m_strName + " : " + object->m_strLabel + " : ", *object);
        }
    }

private:
    void object(const std::string& prefix, CGraphicObject& object)
    {
        switch (m_kind) {
        case PATHKIND_COMMANDS:
            // Only commands depend on m_bActions; sounds and videos are listed whatever it says.
            if (object.m_bActions && takesPath(object.m_nCommand)) {
                add(prefix, object.m_strCommand);
                add(prefix, object.m_strParams);
            }
            break;
        case PATHKIND_WAVES:
            add(prefix, object.m_strOverSound);
            add(prefix, object.m_strClickSound);
            break;
        case PATHKIND_VIDEOS:
            if (object.m_nKind == KIND_VIDEO)
                add(prefix, object.m_strText);
            break;
        default:
            break;
        }
    }

    void add(const std::string& prefix, std::string& field)
    {
        if (!field.empty())
            m_out.push_back({prefix + field, &field});
    }

    std::int32_t m_kind;
    std::vector<PathEntry>& m_out;
};

} // namespace

std::vector<PathEntry> CollectPathEntries(CPageManager& pages, std::int32_t kind)
{
    std::vector<PathEntry> entries;
    Collector collector(kind, entries);
    for (const auto& page : pages.m_pPages) {
        if (page)
            collector.page(*page);
    }
    return entries;
}

std::string ReplaceWholePath(const std::string& path, const std::string& replacement)
{
    const auto slash = path.rfind('\\');
    if (slash == std::string::npos)
        return path;
    // The replacement must bring its own final backslash: "C:\snd\a.wav" with "<SrcDir>\" gives
    // "<SrcDir>\a.wav".
    return replacement + path.substr(slash + 1);
}

std::string ReplaceText(const std::string& path, const std::string& search, const std::string& replacement)
{
    // The position found in the lower-case copy is used to cut the original, which works because
    // lowerAnsi keeps the length.
    const auto pos = lowerAnsi(path).find(lowerAnsi(search));
    if (pos == std::string::npos)
        return path;
    return path.substr(0, pos) + replacement + path.substr(pos + search.size());
}

int ReplaceAllPaths(CPageManager& pages, std::int32_t kind, bool wholePath, const std::string& search,
                    const std::string& replacement)
{
    int changed = 0;
    for (const PathEntry& entry : CollectPathEntries(pages, kind)) {
        std::string replaced = wholePath ? ReplaceWholePath(*entry.field, replacement)
                                         : ReplaceText(*entry.field, search, replacement);
        // A replacement that yields the same text is neither written nor counted.
        if (replaced != *entry.field) {
            *entry.field = std::move(replaced);
            ++changed;
        }
    }
    return changed;
}

} // namespace distribution
