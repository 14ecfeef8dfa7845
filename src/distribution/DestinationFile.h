#pragma once
// A file of the destination folder, written as a new file beside its name
// and renamed over that name once all of it is written, so a failure leaves
// what was there before.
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
    explicit DestinationFile(QString path);
    // Removes the new file unless it was committed.
    ~DestinationFile();

    DestinationFile(const DestinationFile&) = delete;
    DestinationFile& operator=(const DestinationFile&) = delete;

    // Creates the new file. Empty on success, else why not: a folder or a
    // read-only file of that name is refused (a file without its owner's
    // write bit is read-only to everyone here, root included).
    QString open();

    // The new file, open for writing and unbuffered; its descriptor is the
    // file's handle(). ASSUMPTION: open() succeeded.
    QFile& file() { return m_file; }

    // The mode (the permission bits of stat) the file takes at commit.
    // Without it, a file that replaces a regular file keeps that file's mode,
    // any other a new file's.
    void setMode(unsigned mode) { m_mode = int(mode & 07777); }

    // Puts the new file in place of the name. Empty on success, else why not;
    // the name is then as it was.
    QString commit();

private:
    QString m_path;
    QString m_newPath;
    QFile m_file;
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
