#include "distribution/Distributor.h"

#include "core/Archive.h"
#include "core/StandAloneFile.h"
#include "distribution/ProjectCheck.h"
#include "model/BrimletDoc.h"
#include "platform/app/Document.h"
#include "platform/app/Profile.h"
#include "platform/app/UiServices.h"
#include "platform/win/Cp1252.h"
#include "platform/win/Exceptions.h"
#include "platform/win/RegularFile.h"
#include "platform/win/WinPath.h"

#include <QFile>
#include <QSaveFile>

#include <new>

namespace {

constexpr qint64 kCopyChunk = 1 << 16;

// Distribution's own boxes are plain: an OK button and no icon.
void plainBox(const QString& text)
{
    app::messageBox(text, app::MB_OK);
}

// Appends the whole of `source` to `out`; false on a read or write error.
bool appendFile(QFile& source, QIODevice& out)
{
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kCopyChunk);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
    }
    return source.error() == QFileDevice::NoError;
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
    return win::nativePath(win::programFolder()) + QStringLiteral("/Player");
}

QString Distributor::source(const char* name) const
{
    return m_playerFolder + QLatin1Char('/') + QLatin1String(name);
}

bool Distributor::copyPlayerFile(const char* name, const QString& target)
{
    const QString from = source(name);
    QFile in(from);
    QSaveFile out(target);
    bool copied = in.open(QIODevice::ReadOnly) && win::openSaveFile(out).isEmpty() && appendFile(in, out);
    if (copied)
        copied = out.commit();
    else
        out.cancelWriting();
    if (!copied) {
        plainBox(QStringLiteral("Cannot copy\n") + from + QStringLiteral("\nto ") + target);
        return false;
    }
    // The copy must run where the source runs.
    QFile::setPermissions(target, in.permissions());
    return true;
}

bool Distributor::copyPlayerFiles(const DistributionRequest& request, bool standAlone, const QString& folder)
{
    const QString inf = folder + QStringLiteral("/autorun.inf");
    bool ok = true;
    switch (request.player) {
    case PLAYER_STANDARD:
        if (!standAlone)
            ok &= copyPlayerFile("player.exe", request.destination);
        break;
    case PLAYER_DIRECTSOUND:
        ok &= copyPlayerFile("playerds.exe", request.destination);
        break;
    case PLAYER_AUTO:
        // The launcher finds the players by these names.
        for (const char* name : {"player.exe", "playerds.exe", "autorun.exe"})
            ok &= copyPlayerFile(name, folder + QLatin1Char('/') + QLatin1String(name));
        break;
    default:
        break;
    }
    ok &= copyPlayerFile("autorun.inf", inf);
    return ok;
}

bool Distributor::writeDataFile(const QString& dataPath)
{
    QSaveFile file(dataPath);
    if (!win::openSaveFile(file).isEmpty()) {
        plainBox(QStringLiteral("Cannot create ") + dataPath);
        return false;
    }
    try {
        core::Archive ar(file);
        m_doc.Serialize(ar);
        ar.flush();
    } catch (const win::ArchiveException& e) {
        file.cancelWriting();
        app::messageBox(app::fileSaveErrorMessage(dataPath, QString::fromUtf8(e.what())));
        return false;
    } catch (const std::bad_alloc&) {
        file.cancelWriting();
        app::showOutOfMemory();
        return false;
    }
    if (!file.commit()) {
        app::messageBox(app::fileSaveErrorMessage(dataPath, file.errorString()));
        return false;
    }
    return true;
}

bool Distributor::writeStandAloneFile(const QString& target, const QString& dataPath)
{
    QSaveFile out(target);
    if (!win::openSaveFile(out).isEmpty()) {
        plainBox(QStringLiteral("Cannot Create ") + target);
        return false;
    }
    QFile body(source("player.bin"));
    if (!body.open(QIODevice::ReadOnly)) {
        plainBox(QStringLiteral("Cannot Open ") + body.fileName());
        return false;
    }
    QFile data(dataPath);
    if (!data.open(QIODevice::ReadOnly)) {
        plainBox(QStringLiteral("Cannot Open ") + dataPath);
        return false;
    }
    // The trailer's length field is 32 bits: a larger project would be
    // written with a length that names the wrong bytes.
    const std::uint64_t length = std::uint64_t(data.size());
    if (length > m_standAloneLimit) {
        plainBox(QStringLiteral("The project is too large for a stand-alone file: its data takes %1 bytes, "
                                "and a stand-alone file holds at most %2 bytes.\nDistribute it without "
                                "\"Create Stand-alone file\".")
                     .arg(length)
                     .arg(m_standAloneLimit));
        return false;
    }
    const QByteArray trailer = core::standAloneTrailer(std::uint32_t(length));
    if (!appendFile(body, out) || !appendFile(data, out) || out.write(trailer) != trailer.size()
        || !out.commit()) {
        const QString reason = out.errorString();
        out.cancelWriting();
        app::messageBox(app::fileSaveErrorMessage(target, reason));
        return false;
    }
    QFile::setPermissions(target, body.permissions());
    data.close();
    QFile::remove(dataPath);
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

    const bool copied = copyPlayerFiles(request, standAlone, folder);
    // The data file is written even after a failed copy, so the author can
    // copy the missing player by hand.
    if (!writeDataFile(dataPath))
        return false;
    if (!copied)
        return false;
    if (standAlone && !writeStandAloneFile(request.destination, dataPath))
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
