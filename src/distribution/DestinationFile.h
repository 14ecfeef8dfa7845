#pragma once
// A file of the destination folder, written as a new file beside its name
// and put in place of that name once all of it is written, so a failure
// leaves what was there before.
//
// The new file has no name while it is written (O_TMPFILE, as Qt's own save
// file makes it): a distribution killed or crashed half-way leaves nothing
// behind. Where the file system cannot make such a file, it is a hidden file
// ".NAME.korvantis-XXXXXX" held locked while it is written; the next file of
// that name removes the ones whose writer is gone.
//
// The name itself is replaced, never followed: where it is a symbolic link,
// the link gives way to the new file, and the file it pointed to (maybe far
// outside the folder) is neither written nor changes its mode. This is why
// QSaveFile, which writes through a link to its target, is not used here.
//
// Paths are native paths; every reason returned is the system's own text.

#include <QFile>
#include <QString>

namespace distribution {

class DestinationFile {
public:
    enum class Temporary {
        // Unnamed where the file system allows, else named.
        Unnamed,
        // Always named, as where unnamed files are not to be had.
        Named,
    };

    explicit DestinationFile(QString path, Temporary temporary = Temporary::Unnamed);
    // Removes the new file unless it was committed.
    ~DestinationFile();

    DestinationFile(const DestinationFile&) = delete;
    DestinationFile& operator=(const DestinationFile&) = delete;

    // Removes the named new files of this name that earlier writers left,
    // then creates the new file. Empty on success, else why not: a folder or
    // a read-only file of that name is refused (a file without its owner's
    // write bit is read-only to everyone here, root included).
    QString open();

    // The new file, open for writing and unbuffered; its descriptor is the
    // file's handle(). ASSUMPTION: open() succeeded.
    QFile& file() { return m_file; }

    // True when the new file has no name while it is written. ASSUMPTION:
    // open() succeeded.
    bool unnamed() const { return m_newPath.isEmpty() && !m_committed; }

    // The mode (the permission bits of stat) the file takes at commit.
    // Without it, a file that replaces a regular file keeps that file's mode,
    // any other a new file's.
    void setMode(unsigned mode) { m_mode = int(mode & 07777); }

    // Puts the new file in place of the name. Empty on success, else why not;
    // the name is then as it was.
    QString commit();

private:
    QString createNamed();
    QString linkUnnamed();

    QString m_path;
    // The new file's name while it has one.
    QString m_newPath;
    QFile m_file;
    Temporary m_temporary;
    int m_descriptor = -1;
    int m_mode = -1;
    bool m_committed = false;
};

// Copies the rest of `from` to `to`, both descriptors of regular files, in
// the kernel where it can. Empty on success, else the system's reason.
QString copyFileData(int from, int to);

// A read-only descriptor of a regular file, or -1 with `reason` set.
int openSourceFile(const QString& path, QString& reason);

} // namespace distribution
