/*
 * Keeps a bounded list of file paths in memory and mirrors it to numbered profile entries. Changes
 * through add and remove write the entries themselves, while readList replaces the memory copy
 * with what the profile holds. Paths are compared in resolved form.
 */
#include "platform/framework/RecentFileList.h"

#include "platform/services/Profile.h"

#include <QDir>
#include <QFileInfo>

namespace app {
namespace {

QString entryKey(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}

QString samePath(const QString& path)
{
    // The canonical path is empty for a file that does not exist, so such an entry is compared by
    // its absolute path instead.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

} // namespace

RecentFileList::RecentFileList(int size, QString section) : m_nSize(size), m_section(std::move(section)) {}

void RecentFileList::readList()
{
    m_files.clear();
    for (int i = 0; i < m_nSize; ++i) {
        const QString path = Profile::getText(m_section, entryKey(i));
        // Empty entries are skipped and the list closes up: with only File1 and File3 set, they
        // become indexes 0 and 1.
        if (!path.isEmpty())
            m_files.push_back(path);
    }
}

void RecentFileList::writeList() const
{
    for (int i = 0; i < m_nSize; ++i) {
        if (i < m_files.size())
            Profile::writeText(m_section, entryKey(i), m_files[i]);
        else
            Profile::remove(m_section, entryKey(i));
    }
}

void RecentFileList::add(const QString& path)
{
    const QString full = samePath(path);
    const QStringList before = m_files;
    m_files.removeIf([&](const QString& listed) { return samePath(listed) == full; });
    m_files.prepend(QDir::toNativeSeparators(full));
    while (m_files.size() > m_nSize)
        m_files.removeLast();
    // The profile is written (and synced to disk) only for a real change.
    if (m_files != before)
        writeList();
}

void RecentFileList::remove(int index)
{
    if (index < 0 || index >= m_files.size())
        return;
    m_files.removeAt(index);
    writeList();
}

QString RecentFileList::menuText(int index) const
{
    const QFileInfo info(m_files[index]);
    QString shown = info.fileName();
    for (int i = 0; i < m_files.size(); ++i)
        if (i != index && QFileInfo(m_files[i]).fileName() == shown)
            shown = m_files[index];
    // A single ampersand would mark a shortcut key in the menu, so "a&b.kvx" becomes "a&&b.kvx".
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

} // namespace app
