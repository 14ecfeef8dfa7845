#pragma once
// A file the user keeps, written as a new file beside its name and put in
// that name's place only once all of it is on the disk: a failure (a full
// disk, a crash, a kill) leaves the previous file whole. Every file the
// program writes for keeps goes through here: projects, libraries, shapes,
// exported pictures and the files of a distribution.
//
// The new file has no name until it is complete where the file system allows
// (O_TMPFILE), so a process killed while writing leaves nothing behind.
// Elsewhere it is a hidden file ".NAME.korvantis-XXXXXX" beside the name,
// held locked while it is written: the system drops a dead process's locks,
// so a hidden file whose lock is to be had is a dead writer's leftover, and
// the next writer of that name that makes a named file removes it.
//
// It costs the write itself and little more: one lstat of the name, which
// also gives what was there before (previous()), the new file's own
// descriptor for everything else, a link and a rename (a new name needs only
// the link).
//
// Paths are native paths; every reason returned is the system's own text.

#include "platform/win/FileStamp.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <optional>

namespace win {

class AtomicFile : public QIODevice {
public:
    // What a symbolic link at the name means. Follow: the file it points to
    // is replaced and the link stays (as a document is saved). Replace: the
    // link itself gives way to the new file, and what it pointed to is
    // neither written nor changes its mode.
    enum class Links { Follow, Replace };
    // Unnamed: no name while it is written where the file system allows,
    // else a hidden name. Named: always the hidden name, as where unnamed
    // files are not to be had.
    enum class Temporary { Unnamed, Named };

    explicit AtomicFile(QString path, Links links = Links::Follow, Temporary temporary = Temporary::Unnamed);
    // Drops the new file unless it was committed.
    ~AtomicFile() override;

    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Looks at the name and makes the new file, open for writing. Empty on
    // success, else why not: a folder, or a read-only file (one without its
    // owner's write bit is read-only to everyone here, root included), is
    // refused.
    QString begin();

    // The regular file at the name when begin() looked, if there was one.
    const std::optional<FileStamp>& previous() const { return m_previous; }

    // The new file's descriptor, for writers that write to it themselves;
    // what they write follows what went through write(). -1 before begin()
    // and after the commit.
    int handle() const { return m_fd; }
    // True while the new file has no name. ASSUMPTION: begin() succeeded.
    bool unnamed() const { return m_unnamed; }

    // The permission bits the file takes at commit. Without it, a file that
    // replaces a regular file keeps that file's mode, any other a new file's.
    void setMode(unsigned mode) { m_mode = int(mode & 07777); }

    // Puts the new file, synced to the disk, in place of the name; `written`
    // gets its stamp. Empty on success, else why not; the name is then as it
    // was. ASSUMPTION: begin() succeeded.
    QString commit(FileStamp* written = nullptr);
    // Drops the new file; the name stays as it was.
    void discard();

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    QString makeNamed();
    QString linkUnnamed();

    QByteArray m_target;
    // The new file's name while it has one: a named new file, and an
    // unnamed one between its link and the rename.
    QByteArray m_newName;
    std::optional<FileStamp> m_previous;
    Links m_links;
    Temporary m_temporary;
    int m_fd = -1;
    int m_mode = -1;
    bool m_unnamed = false;
    // Something was at the name when begin() looked.
    bool m_nameTaken = false;
};

// Writes `bytes` to `path` through an AtomicFile. Empty on success, else the
// system's reason; `written` gets the stamp of the new file.
QString writeFileAtomically(const QString& path, QByteArrayView bytes,
                            AtomicFile::Links links = AtomicFile::Links::Follow, FileStamp* written = nullptr);

// Removes the hidden files that writers of `path` (taken as it stands, not
// followed) left when they died; those of writers at work stay. An
// AtomicFile that makes a named file does it itself.
void removeAtomicLeftovers(const QString& path);

} // namespace win
