/*
 * Judges a project's outside paths and turns the findings into log lines, counts and a proposed
 * player. CheckProject owns the result and lends it to a Checker, which visits pages and then
 * their objects, adding to it as it goes. IsFixedPath alone decides whether a path is an error.
 * The summary has to come last, because it reads the finished error and bitmap counts.
 */
#include "distribution/ProjectCheck.h"

#include "model/PageManager.h"

using namespace model;

namespace distribution {

namespace {

constexpr const char kIndent[] = "   ";

// Holds a reference to the result, not a copy, so the result must outlive the checker.
class Checker {
public:
    explicit Checker(ProjectCheckResult& result) : m_result(result) {}

    void log(std::string line) { m_result.lines.push_back(std::move(line)); }

    // A fixed path is one error: the error line, then the description indented.
    void checkPath(const std::string& path, const char* errorLine, const std::string& description)
    {
        // An accepted path, the empty one included, leaves no line in the log.
        if (!IsFixedPath(path))
            return;
        ++m_result.errorCount;
        log(errorLine);
        log(kIndent + description);
    }

    void checkPage(const CPage& page)
    {
        const std::string& p = page.m_strName;
        // One page with a sound is enough to propose PLAYER_AUTO, and nothing later in the walk
        // sets it back. Sounds on objects raise the count but do not change the proposal.
        if (!page.m_strWave.empty()) {
            ++m_result.waveCount;
            // A page sound plays best where the player can choose.
            m_result.player = PLAYER_AUTO;
            checkPath(page.m_strWave, "Error: Background Sound - Fixed path detected:",
                      p + " : <Background Sound> : " + page.m_strWave);
        }
        for (const auto& object : page.m_pObjects) {
            if (object)
                checkObject(p, *object);
        }
    }

    void checkObject(const std::string& p, const CGraphicObject& object)
    {
        const std::string prefix = p + " : " + object.m_strLabel + " : ";
        // ReduceBitmaps selects on this same test and sets the style to 0, so the warning in the
        // summary disappears after a reduction.
        if (object.m_nKind == KIND_BITMAP && object.m_nStyle == 1)
            ++m_result.keptOriginals;
        // Only these two commands have their paths checked, whereas the path replacement selects
        // by a range of command values.
        if (object.m_bActions && (object.m_nCommand == CMD_RUNPROGRAM || object.m_nCommand == CMD_EXPLOREDISK)) {
            constexpr const char* kCommandError = "Error: External Commands - Fixed path detected:";
            if (!object.m_strCommand.empty())
                checkPath(object.m_strCommand, kCommandError, prefix + object.m_strCommand);
            if (!object.m_strParams.empty())
                checkPath(object.m_strParams, kCommandError, prefix + object.m_strParams);
        }
        constexpr const char* kSoundError = "Error: Sound Action - Fixed path detected:";
        if (!object.m_strOverSound.empty()) {
            ++m_result.waveCount;
            checkPath(object.m_strOverSound, kSoundError, prefix + object.m_strOverSound);
        }
        if (!object.m_strClickSound.empty()) {
            // A search held to position 0 is a prefix test, and it minds the case: "CD:3" logs a
            // line and skips the path check, while "cd:3" counts as a wave file.
            if (object.m_strClickSound.rfind("CD:", 0) == 0) {
                log("Sound Action (Play CD Audio Track)");
            } else {
                ++m_result.waveCount;
                checkPath(object.m_strClickSound, kSoundError, prefix + object.m_strClickSound);
            }
        }
        if (object.m_nKind == KIND_VIDEO) {
            // Counted before the path is looked at, so a video object with an empty path counts
            // too.
            ++m_result.aviCount;
            checkPath(object.m_strText, "Error: Fixed path in Video Object detected:", prefix + object.m_strText);
        }
    }

    void summarise()
    {
        log("************************************");
        if (m_result.errorCount == 0) {
            log("");
            log("Checking external paths OK");
        } else {
            log("");
            log("Fixed Paths were detected!");
            log("ERRORS: " + std::to_string(m_result.errorCount));
            log("");
            log("Please go to 'Path Replace' in Project menu and replace");
            log("fixed paths with relative paths using <SrcDir> or <SrcDrive>");
        }
        // Independent of the error count: kept originals make the file larger but break no path,
        // so this can follow either outcome above.
        if (m_result.keptOriginals > 0) {
            log("");
            log("WARNING: The file has unused temporary bitmaps");
            log("Temporary bitmaps are used for Restoring original bitmaps during designing.");
            log("They are not necessary in distributed files.");
            log("Removing temporary bitmaps will make the project file smaller.");
            log("To remnove temporary bitmaps go to \"Reduce size\" in File menu.");
        }
    }

private:
    ProjectCheckResult& m_result;
};

} // namespace

bool IsFixedPath(const std::string& path)
{
    // The stored value is judged, however it was entered: a chosen file is
    // stored with its slashes turned (/home/a.wav becomes \home\a.wav), a
    // typed one as it was typed, and both name the same file on the player's
    // machine. Two separators in front are a network path.
    const auto separator = [&](std::size_t i) { return i < path.size() && (path[i] == '\\' || path[i] == '/'); };
    // "\home\a.wav" is fixed, while "\\server\share" passes on to the tests below. The bounds
    // check inside separator lets a lone "\" count as fixed and an empty path fall through.
    if (separator(0) && !separator(1))
        return true;
    // What stands before the colon is not examined here, so "-o E:\out" is fixed as well.
    if (path.find(":\\") != std::string::npos)
        return true;
    // A drive written with a slash ("C:/a.wav", "/dir=E:/target"), its
    // letter standing alone: "http://host" names no drive.
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t colon = path.find(":/"); colon != std::string::npos; colon = path.find(":/", colon + 1)) {
        // The colon == 1 case must be tested before path[colon - 2] is read, since "C:/a.wav" has
        // no character there.
        if (colon >= 1 && letter(path[colon - 1])
            && (colon == 1 || !(letter(path[colon - 2]) || digit(path[colon - 2]))))
            return true;
    }
    return false;
}

ProjectCheckResult CheckProject(const CPageManager& pages)
{
    ProjectCheckResult result;
    Checker checker(result);
    checker.log("Checking project...");
    for (const auto& page : pages.m_pPages) {
        if (page)
            checker.checkPage(*page);
    }
    // Must follow the walk, or it would report on counts still at zero.
    checker.summarise();
    return result;
}

} // namespace distribution
