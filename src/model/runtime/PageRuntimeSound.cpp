// Object sounds at run time: mouse-over and click waves, the "CD:" click
// commands, and the window that hears the wave player's notifications.

#include "model/PageManager.h"

#include "platform/win/WinPath.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <string_view>

namespace model {

namespace {

// Reads a decimal integer as the C library's atoi does: leading white space
// and one sign skipped, digits up to the first other character, 0 when there
// are none. Values beyond int saturate instead of overflowing.
int atoiLike(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > std::int64_t(INT_MAX) + 1)
            value = std::int64_t(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    return int(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

struct CdKeyword {
    const char* text;
    int command; // CDCommand's code; -1 for the stop
};

constexpr CdKeyword kCdKeywords[] = {
    {"STOP", -1}, {"FW", 0}, {"BW", 1}, {"PLAY", 2}, {"PAUSE", 3}, {"PLP", 4},
};

void runCdCommand(std::string_view command, CPageManager& manager)
{
    for (const CdKeyword& keyword : kCdKeywords) {
        if (command != keyword.text)
            continue;
        if (keyword.command < 0)
            manager.PlayCDTrack(-1);
        else
            manager.CDCommand(keyword.command);
        return;
    }
    manager.PlayCDTrack(atoiLike(command));
}

} // namespace

void CPage::PlayRunWave(const std::string& strPath, CPageManager* pManager)
{
    const std::string path = ExpandPathTokens(strPath);
    if (pManager != nullptr && pManager->IsDirectSoundActive()) {
        pManager->PlayObjectSound(path, 0);
        return;
    }
    if (!COXSound::canPlay())
        return;
    if (m_sound.isPlaying())
        m_sound.Stop();
    if (m_sound.Open(win::nativePath(path).toStdString()))
        m_sound.Play(false, true);
}

void CPage::RunClickSound(const std::string& strSound, CPageManager* pManager)
{
    if (strSound.empty())
        return;
    if (strSound.compare(0, 3, "CD:") == 0) {
        if (pManager != nullptr)
            runCdCommand(std::string_view(strSound).substr(3), *pManager);
        return;
    }
    PlayRunWave(strSound, pManager);
}

void CPage::SetSoundWindow(media::SoundNotifyWindow* pWnd)
{
    m_sound.setCallbackWnd(pWnd);
}

} // namespace model
