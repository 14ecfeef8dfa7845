#include "distribution/ProjectCheck.h"

#include "model/PageManager.h"

namespace {

constexpr const char kIndent[] = "   ";

class Checker {
public:
    explicit Checker(ProjectCheckResult& result) : m_result(result) {}

    void log(std::string line) { m_result.lines.push_back(std::move(line)); }

    // A fixed path is one error: the error line, then the description indented.
    void checkPath(const std::string& path, const char* errorLine, const std::string& description)
    {
        if (!IsFixedPath(path))
            return;
        ++m_result.errorCount;
        log(errorLine);
        log(kIndent + description);
    }

    void checkPage(const CPage& page)
    {
        const std::string& p = page.m_strName;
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
        if (object.m_nKind == KIND_BITMAP && object.m_nStyle == 1)
            ++m_result.keptOriginals;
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
            if (object.m_strClickSound.rfind("CD:", 0) == 0) {
                log("Sound Action (Play CD Audio Track)");
            } else {
                ++m_result.waveCount;
                checkPath(object.m_strClickSound, kSoundError, prefix + object.m_strClickSound);
            }
        }
        if (object.m_nKind == KIND_VIDEO) {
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
    // A file chosen here is stored with its slashes turned: /home/a.wav
    // becomes \home\a.wav, as fixed as a drive path on the player's machine.
    const bool rooted = path.starts_with('\\') && !path.starts_with("\\\\");
    return rooted || path.find(":\\") != std::string::npos;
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
    checker.summarise();
    return result;
}
