/*
 * Compares project settings and moves them to and from a project stream in one fixed field order.
 * ReadMagic comes first on a load, because it gives the archive the version by which the rest is
 * read. SerializeSettings then handles the block, and its storing and loading branches must stay
 * mirror images of each other.
 */
#include "model/ProjectSettings.h"

#include "core/Archive.h"
#include "core/FileVersion.h"
#include "model/PageManager.h"

namespace model {

bool ProjectSettings::SameStoredSettingsAs(const ProjectSettings& other) const
{
    // Giving the copy this object's tolerance makes that field equal, so the defaulted comparison
    // decides on all the others, including fields added later.
    ProjectSettings theirs = other;
    theirs.m_nTracerTolerance = m_nTracerTolerance;
    return *this == theirs;
}

void ProjectSettings::SerializeSettings(core::Archive& ar, CPageManager& pages)
{
    if (ar.isStoring()) {
        ar.writeString(m_strTitle);
        ar.writeInt32(m_bStandardWindow);
        ar.writeInt32(m_bClientBorder);
        ar.writeInt32(m_bDirectSound);
        ar.writeInt32(m_bCustomShape);
        pages.Serialize(ar);
        // Holds a place in the stored layout: the load reads this integer and drops it. Without it
        // the width and everything after it would shift.
        ar.writeInt32(0);
        ar.writeInt32(m_nWidth);
        ar.writeInt32(m_nHeight);
        ar.writeInt32(m_nStartChoice);
        ar.writeString(m_strStartFile);
        ar.writeString(m_strStartPage);
        ar.writeString({});
        ar.writeString({});
        return;
    }
    ar.readString(m_strTitle);
    m_bStandardWindow = ar.readInt32();
    m_bClientBorder = ar.readInt32();
    m_bDirectSound = ar.readInt32();
    m_bCustomShape = ar.readInt32();
    pages.Serialize(ar);
    ar.readInt32();
    m_nWidth = ar.readInt32();
    m_nHeight = ar.readInt32();
    m_nStartChoice = ar.readInt32();
    ar.readString(m_strStartFile);
    ar.readString(m_strStartPage);
    ar.skipString();
    ar.skipString();
}

std::string ProjectSettings::ReadMagic(core::Archive& ar)
{
    std::string magic = ar.readString();
    // A result of 0 counts as an unknown magic and leaves the version in effect alone.
    if (const int version = core::versionOfMagic(magic))
        core::fileVersion() = version;
    // Done for an unknown magic too, so the archive and the global version agree.
    ar.setFileVersion(core::fileVersion());
    return magic;
}

} // namespace model
