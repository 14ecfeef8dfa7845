#pragma once
// The settings of a project that its document record stores (the player
// window's kind, title, size and shape, the start choice for palette
// displays, the use of DirectSound) and the tracer tolerance, as a plain
// value. The document holds them as its base, the project settings dialog
// works on a copy that one assignment takes back, and the player window
// holds the ones it reads from the file the same way.

#include <cstdint>
#include <string>

namespace core {
class Archive;
}

namespace model {

class CPageManager;

struct ProjectSettings {
    bool operator==(const ProjectSettings&) const = default;
    // Every field but the tracer tolerance, which no file holds, is equal.
    bool SameStoredSettingsAs(const ProjectSettings& other) const;

    // The part of the document record that holds the settings, from the
    // title up to the two reserved strings after the start page, with the
    // page-manager block amid it (read into `pages`, which takes the new
    // pages only when the whole block was read). The magic comes before it,
    // the comments after it. A load throws win::ArchiveException on a
    // stream that ends early or is malformed; the fields read by then keep
    // their new values.
    void SerializeSettings(core::Archive& ar, CPageManager& pages);
    // Reads the magic of a project stream: a known one sets the file-format
    // version (core::fileVersion), any other leaves it; the archive then
    // reads the layout of the version in effect.
    static std::string ReadMagic(core::Archive& ar);

    std::int32_t m_nWidth = 400;
    std::int32_t m_nHeight = 250;
    // The player window's title, bytes in the ANSI code page.
    std::string m_strTitle = "Welcome !";
    std::int32_t m_bClientBorder = 0;
    // On palette displays: 0 run the first page anyway, 1 run
    // m_strStartFile, 2 go to the page named m_strStartPage.
    std::int32_t m_nStartChoice = 0;
    std::string m_strStartFile{};
    std::string m_strStartPage{};
    std::int32_t m_bStandardWindow = 1;
    std::int32_t m_nTracerTolerance = 5;
    std::int32_t m_bDirectSound = 1;
    std::int32_t m_bCustomShape = 0;
};

} // namespace model
