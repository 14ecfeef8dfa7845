#pragma once
// A file of the destination folder: an AtomicFile that replaces the name
// itself, never follows it. Where the name is a symbolic link, the link
// gives way to the new file, and the file it pointed to (maybe far outside
// the folder) is neither written nor changes its mode. Each one first
// removes what killed writers of its name left, whatever kind of new file
// it makes itself: the folder is often burnt onto a disc as it stands.
//
// Paths are native paths; every reason returned is the system's own text.

#include "platform/win/AtomicFile.h"

#include <QString>

namespace distribution {

class DestinationFile {
public:
    using Temporary = win::AtomicFile::Temporary;

    explicit DestinationFile(QString path, Temporary temporary = Temporary::Unnamed);

    // Removes the leftovers of this name, then makes the new file. Empty on
    // success, else why not (as AtomicFile::begin).
    QString open();

    // The new file, open for writing; its descriptor is its handle().
    // ASSUMPTION: open() succeeded.
    win::AtomicFile& file() { return m_file; }
    bool unnamed() const { return m_file.unnamed(); }
    void setMode(unsigned mode) { m_file.setMode(mode); }
    QString commit() { return m_file.commit(); }

private:
    QString m_path;
    win::AtomicFile m_file;
};

// Copies the rest of `from` to `to`, both descriptors of regular files, in
// the kernel where it can. Empty on success, else the system's reason.
QString copyFileData(int from, int to);

// A read-only descriptor of a regular file, or -1 with `reason` set.
int openSourceFile(const QString& path, QString& reason);

} // namespace distribution
