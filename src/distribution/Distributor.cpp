#include "distribution/Distributor.h"

#include "core/Archive.h"
#include "core/FileVersion.h"
#include "core/ProgramFiles.h"
#include "core/StandAloneFile.h"
#include "distribution/AutorunInf.h"
#include "distribution/DestinationFile.h"
#include "distribution/ProjectCheck.h"
#include "model/BrimletDoc.h"
#include "platform/framework/Document.h"
#include "platform/services/Profile.h"
#include "platform/services/UiServices.h"
#include "platform/win/Cp1252.h"
#include "platform/win/Exceptions.h"
#include "platform/win/RegularFile.h"
#include "platform/win/WinPath.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

using namespace model;

namespace distribution {

namespace {

using distribution::copyFileData;
using distribution::DestinationFile;
using distribution::openSourceFile;

// Distribution's own boxes are plain: an OK button and no icon.
void plainBox(const QString& text)
{
    app::messageBox(text, app::MB_OK);
}

// The box's own text, then the system's reason on a line of its own.
void failureBox(const QString& text, const QString& reason)
{
    plainBox(reason.isEmpty() ? text : text + QLatin1Char('\n') + reason);
}

// A descriptor closed when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The permission bits of an open file; a new file's when they cannot be read.
unsigned modeOf(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? unsigned(info.st_mode & 07777) : 0644u;
}

// Copies the autorun description, made to name `program`; empty on
// success, else the reason.
QString copyAutorunInf(int from, QIODevice& to, const QByteArray& program)
{
    QFile in;
    if (!in.open(from, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return in.errorString();
    const QByteArray inf = autorunInfNaming(in.readAll(), program);
    if (in.error() != QFileDevice::NoError)
        return in.errorString();
    return to.write(inf) == inf.size() ? QString() : to.errorString();
}

// Stores the document at the device's position; false after the box.
bool storeDocument(CBrimletDoc& doc, QIODevice& device, const QString& path)
{
    try {
        core::Archive ar(device);
        doc.Serialize(ar);
        ar.flush();
    } catch (const win::ArchiveException& e) {
        app::messageBox(app::fileSaveErrorMessage(path, QString::fromUtf8(e.what())));
        return false;
    } catch (const std::bad_alloc&) {
        app::showOutOfMemory();
        return false;
    }
    return true;
}

// The most of a file read to find its magic; a project's is a few bytes.
constexpr qint64 kMagicProbe = qint64(1) << 20;

// True when the bytes at `offset` begin with a project magic.
bool projectMagicAt(QIODevice& file, qint64 offset)
{
    if (!file.seek(offset))
        return false;
    try {
        core::Archive ar(file.read(kMagicProbe));
        return core::isProjectMagic(ar.readString());
    } catch (const win::ArchiveException&) {
        return false;
    }
}

// A project file by its content, as the project reader tells one: its first
// string is a project magic. A stand-alone file is a player that carries a
// project behind its body, and is replaced as any player is.
bool isProjectFile(const QString& path)
{
    QFile file(path);
    QString reason;
    if (!win::openRegularFile(file, reason) || !projectMagicAt(file, 0))
        return false;
    const std::optional<qint64> data = core::standAloneDataStart(file);
    return !(data && projectMagicAt(file, *data));
}

// A file as the system knows it, so that another spelling of its path, a
// link to it or a link it is reached through names it too.
class FileIdentity {
public:
    // Nothing is the same as a path that names no file (a new project).
    static FileIdentity of(const QString& path)
    {
        FileIdentity identity;
        const QByteArray name = QFile::encodeName(path);
        identity.m_followed = ::stat(name.constData(), &identity.m_target) == 0;
        identity.m_own = ::lstat(name.constData(), &identity.m_entry) == 0;
        return identity;
    }

    bool isSameFile(const QString& path) const
    {
        const FileIdentity other = of(path);
        const auto same = [](const struct stat& a, const struct stat& b) {
            return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
        };
        return (m_followed && other.m_followed && same(m_target, other.m_target))
            || (m_own && other.m_own && same(m_entry, other.m_entry));
    }

private:
    struct stat m_target {};
    struct stat m_entry {};
    bool m_followed = false;
    bool m_own = false;
};

} // namespace

Distributor::Distributor(CBrimletDoc& doc, QString playerFolder)
    : m_doc(doc), m_playerFolder(std::move(playerFolder)), m_standAloneLimit(core::kMaxStandAloneData)
{
}

QString Distributor::destinationFolder(const QString& destination)
{
    const qsizetype slash = destination.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? destination : destination.left(slash);
}

QString Distributor::programPlayerFolder()
{
    return win::nativePath(core::playerFolder());
}

QString Distributor::source(const char* name) const
{
    return m_playerFolder + QLatin1Char('/') + QLatin1String(name);
}

bool Distributor::copyPlayerFile(const char* name, const QString& target, const QByteArray& program)
{
    const QString from = source(name);
    QString reason;
    Descriptor in{openSourceFile(from, reason)};
    if (in.fd >= 0) {
        DestinationFile out(target);
        reason = out.open();
        if (reason.isEmpty())
            reason = program.isEmpty() ? copyFileData(in.fd, out.file().handle())
                                       : copyAutorunInf(in.fd, out.file(), program);
        // The copy must run where the source runs.
        out.setMode(modeOf(in.fd));
        if (reason.isEmpty())
            reason = out.commit();
    }
    if (!reason.isEmpty()) {
        failureBox(QStringLiteral("Cannot copy\n") + from + QStringLiteral("\nto ") + target, reason);
        return false;
    }
    return true;
}

bool Distributor::writeDataFile(const QString& dataPath)
{
    DestinationFile file(dataPath);
    if (const QString reason = file.open(); !reason.isEmpty()) {
        failureBox(QStringLiteral("Cannot create ") + dataPath, reason);
        return false;
    }
    if (!storeDocument(m_doc, file.file(), dataPath))
        return false;
    if (const QString reason = file.commit(); !reason.isEmpty()) {
        app::messageBox(app::fileSaveErrorMessage(dataPath, reason));
        return false;
    }
    return true;
}

bool Distributor::writeStandAloneFile(const QString& target)
{
    DestinationFile out(target);
    if (const QString reason = out.open(); !reason.isEmpty()) {
        failureBox(QStringLiteral("Cannot Create ") + target, reason);
        return false;
    }
    const QString bodyPath = source("player.bin");
    QString reason;
    Descriptor body{openSourceFile(bodyPath, reason)};
    if (body.fd < 0) {
        failureBox(QStringLiteral("Cannot Open ") + bodyPath, reason);
        return false;
    }
    // The project follows the body at once, stored once, with no data file
    // between them.
    win::AtomicFile& file = out.file();
    reason = copyFileData(body.fd, file.handle());
    // The file writes on at the descriptor's offset, where the kernel left it.
    const off_t dataStart = ::lseek(file.handle(), 0, SEEK_CUR);
    if (reason.isEmpty() && dataStart < 0)
        reason = win::systemReason(errno);
    if (!reason.isEmpty()) {
        app::messageBox(app::fileSaveErrorMessage(target, reason));
        return false;
    }
    if (!storeDocument(m_doc, file, target))
        return false;
    // The trailer's length field is 32 bits: a larger project would be
    // written with a length that names the wrong bytes.
    const std::uint64_t length = std::uint64_t(::lseek(file.handle(), 0, SEEK_CUR) - dataStart);
    if (length > m_standAloneLimit) {
        plainBox(QStringLiteral("The project is too large for a stand-alone file: its data takes %1 bytes, "
                                "and a stand-alone file holds at most %2 bytes.\nDistribute it without "
                                "\"Create Stand-alone file\".")
                     .arg(length)
                     .arg(m_standAloneLimit));
        return false;
    }
    const QByteArray trailer = core::standAloneTrailer(std::uint32_t(length));
    if (file.write(trailer) != trailer.size())
        reason = file.errorString();
    out.setMode(modeOf(body.fd));
    if (reason.isEmpty())
        reason = out.commit();
    if (!reason.isEmpty()) {
        app::messageBox(app::fileSaveErrorMessage(target, reason));
        return false;
    }
    return true;
}

// One file the distribution writes, in the order it writes them.
struct Distributor::Output {
    enum Kind { PlayerFile, AutorunInf, DataFile, StandAloneFile };
    Kind kind;
    // The player file copied; none for the data and stand-alone files.
    const char* source;
    QString target;
};

std::vector<Distributor::Output> Distributor::outputs(const DistributionRequest& request, bool standAlone,
                                                      const QString& folder)
{
    const auto inFolder = [&](const char* name) { return folder + QLatin1Char('/') + QLatin1String(name); };
    std::vector<Output> files;
    switch (request.player) {
    case PLAYER_STANDARD:
        if (!standAlone)
            files.push_back({Output::PlayerFile, "player.exe", request.destination});
        break;
    case PLAYER_DIRECTSOUND: files.push_back({Output::PlayerFile, "playerds.exe", request.destination}); break;
    case PLAYER_AUTO:
        // The launcher finds the players by these names.
        for (const char* name : {"player.exe", "playerds.exe", "autorun.exe"})
            files.push_back({Output::PlayerFile, name, inFolder(name)});
        break;
    default: break;
    }
    files.push_back({Output::AutorunInf, "autorun.inf", inFolder("autorun.inf")});
    // A stand-alone file holds the data itself and leaves the folder's
    // "autorun.kvx" (maybe another project) as it was.
    if (standAlone)
        files.push_back({Output::StandAloneFile, nullptr, request.destination});
    else
        files.push_back({Output::DataFile, nullptr, inFolder("autorun.kvx")});
    return files;
}

bool Distributor::mayWrite(const DistributionRequest& request, const std::vector<Output>& files) const
{
    // Only the file name goes into the description, and only when the
    // desktop starts the program under the chosen name.
    if (request.player != PLAYER_AUTO) {
        const QString name = QFileInfo(request.destination).fileName();
        if (!autorunInfCanName(QFile::encodeName(name))) {
            QString shown = name;
            for (QChar& c : shown) {
                if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                    c = QChar::ReplacementCharacter;
            }
            plainBox(QStringLiteral("The file name \"%1\" cannot be written into autorun.inf: it holds a line "
                                    "break, another control character or a double quote.\nChoose a name without "
                                    "them.")
                         .arg(shown));
            return false;
        }
    }
    // A folder on a CD or a memory stick does not tell case apart.
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            if (files[i].target.compare(files[j].target, Qt::CaseInsensitive) == 0) {
                plainBox(QStringLiteral("%1 cannot be the destination: the distribution writes a file of that "
                                        "name itself.\nChoose another name.")
                             .arg(request.destination));
                return false;
            }
        }
    }
    const FileIdentity project = FileIdentity::of(m_doc.getPathName());
    for (const Output& file : files) {
        if (project.isSameFile(file.target)) {
            plainBox(QStringLiteral("%1 is the open project.\nA distribution never replaces it: choose another "
                                    "destination.")
                         .arg(file.target));
            return false;
        }
        // The data file of an earlier distribution is replaced: that is what
        // distributing into the same folder again means.
        if (file.kind != Output::DataFile && isProjectFile(file.target)) {
            plainBox(QStringLiteral("%1 is a project file.\nA distribution never replaces a project: choose "
                                    "another destination.")
                         .arg(file.target));
            return false;
        }
    }
    if (request.askBeforeReplacing) {
        for (const Output& file : files) {
            struct stat info {};
            if (::lstat(QFile::encodeName(file.target).constData(), &info) != 0)
                continue;
            const int answer = app::messageBox(
                QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(file.target),
                app::MB_YESNO | app::MB_ICONEXCLAMATION);
            return answer == app::IDYES;
        }
    }
    return true;
}

bool Distributor::Distribute(const DistributionRequest& request)
{
    const bool standAlone = request.player == PLAYER_STANDARD && request.standAlone;
    const QString folder = destinationFolder(request.destination);
    const std::vector<Output> files = outputs(request, standAlone, folder);
    if (!mayWrite(request, files))
        return false;

    // A path the code page cannot hold is not remembered rather than
    // remembered wrongly.
    if (const auto path = win::fromUnicode(request.destination))
        app::Profile::writeString("Export", "Path", *path);
    app::Profile::writeInt("Export", "StandAlone", request.standAlone ? 1 : 0);

    // The destination is chosen as a file to save: its folder is made when
    // it is missing.
    if (folder != request.destination)
        QDir().mkpath(folder);
    // The program the desktop starts: the player under the chosen name, or
    // the launcher of an Auto distribution under its own.
    const QByteArray program = request.player == PLAYER_AUTO
        ? QByteArray("autorun.exe")
        : QFile::encodeName(QFileInfo(request.destination).fileName());
    bool copied = true;
    for (const Output& file : files) {
        if (file.kind == Output::PlayerFile)
            copied &= copyPlayerFile(file.source, file.target);
        else if (file.kind == Output::AutorunInf)
            copied &= copyPlayerFile(file.source, file.target, program);
    }
    // The data file is written even after a failed copy, so the author can
    // copy the missing player by hand; a stand-alone file only when all was
    // copied.
    for (const Output& file : files) {
        if (file.kind == Output::DataFile && !writeDataFile(file.target))
            return false;
    }
    if (!copied)
        return false;
    if (standAlone && !writeStandAloneFile(request.destination))
        return false;
    QString text = standAlone ? QStringLiteral("The Stand Alone KVX file was created in\n")
                              : QStringLiteral("The player files and KVX file were created in\n");
    text += folder;
    if (request.waveCount)
        text += QStringLiteral("\n\nDon't forget to copy %1 WAV files to your destination").arg(request.waveCount);
    if (request.aviCount)
        text += QStringLiteral("\n\nDon't forget to copy %1 AVI files to your destination").arg(request.aviCount);
    plainBox(text);
    return true;
}

} // namespace distribution
