#include "distribution/Distributor.h"

#include "core/Archive.h"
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
#include "platform/win/WinPath.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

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
QString copyAutorunInf(int from, QFile& to, const QByteArray& program)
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

bool Distributor::copyPlayerFiles(const DistributionRequest& request, bool standAlone, const QString& folder)
{
    const QString inf = folder + QStringLiteral("/autorun.inf");
    // The program the desktop starts: the player under the chosen name, or
    // the launcher of an Auto distribution under its own.
    QByteArray program;
    bool ok = true;
    switch (request.player) {
    case PLAYER_STANDARD:
        if (!standAlone)
            ok &= copyPlayerFile("player.exe", request.destination);
        program = QFile::encodeName(QFileInfo(request.destination).fileName());
        break;
    case PLAYER_DIRECTSOUND:
        ok &= copyPlayerFile("playerds.exe", request.destination);
        program = QFile::encodeName(QFileInfo(request.destination).fileName());
        break;
    case PLAYER_AUTO:
        // The launcher finds the players by these names.
        for (const char* name : {"player.exe", "playerds.exe", "autorun.exe"})
            ok &= copyPlayerFile(name, folder + QLatin1Char('/') + QLatin1String(name));
        program = "autorun.exe";
        break;
    default:
        break;
    }
    ok &= copyPlayerFile("autorun.inf", inf, program);
    return ok;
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
    QFile& file = out.file();
    reason = copyFileData(body.fd, file.handle());
    // The kernel moved the descriptor's offset; the file is told where it is.
    const off_t dataStart = ::lseek(file.handle(), 0, SEEK_CUR);
    if (reason.isEmpty() && dataStart < 0)
        reason = QString::fromLocal8Bit(std::strerror(errno));
    else if (reason.isEmpty() && !file.seek(dataStart))
        reason = file.errorString();
    if (!reason.isEmpty()) {
        app::messageBox(app::fileSaveErrorMessage(target, reason));
        return false;
    }
    if (!storeDocument(m_doc, file, target))
        return false;
    // The trailer's length field is 32 bits: a larger project would be
    // written with a length that names the wrong bytes.
    const std::uint64_t length = std::uint64_t(file.pos() - dataStart);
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

bool Distributor::Distribute(const DistributionRequest& request)
{
    const bool standAlone = request.player == PLAYER_STANDARD && request.standAlone;
    const QString folder = destinationFolder(request.destination);
    const QString dataPath = folder + QStringLiteral("/autorun.kvx");

    // A path the code page cannot hold is not remembered rather than
    // remembered wrongly.
    if (const auto path = win::fromUnicode(request.destination))
        app::Profile::writeString("Export", "Path", *path);
    app::Profile::writeInt("Export", "StandAlone", request.standAlone ? 1 : 0);

    // The destination is chosen as a file to save: its folder is made when
    // it is missing.
    if (folder != request.destination)
        QDir().mkpath(folder);
    const bool copied = copyPlayerFiles(request, standAlone, folder);
    // The data file is written even after a failed copy, so the author can
    // copy the missing player by hand. A stand-alone file holds the data
    // itself and leaves the folder's "autorun.kvx" as it was.
    if ((!standAlone || !copied) && !writeDataFile(dataPath))
        return false;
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
