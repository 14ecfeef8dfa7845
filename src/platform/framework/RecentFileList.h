#pragma once
// The recent-file list: the last files opened or saved, newest first, kept
// in the profile section "Recent File List" as "File1", "File2", ...
// Paths are native and kept as Unicode text.

#include <QString>
#include <QStringList>

namespace app {

class RecentFileList {
public:
    explicit RecentFileList(int size, QString section = QStringLiteral("Recent File List"));

    void readList();
    void writeList() const;

    // Puts the file at the top; a file already listed moves up. Written at once.
    void add(const QString& path);
    void remove(int index);
    int count() const { return int(m_files.size()); }
    int size() const { return m_nSize; }
    const QString& operator[](int index) const { return m_files[index]; }
    // "&1 tour.kvx": the number key and the file name; the folder only when
    // two entries share a name.
    QString menuText(int index) const;

private:
    int m_nSize;
    QString m_section;
    QStringList m_files;
};

} // namespace app
