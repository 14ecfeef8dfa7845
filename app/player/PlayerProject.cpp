/*
 * Tries each source in turn and returns at the first that applies, filling either the path or the
 * error. The caller owns the temporary folder and must keep it until playing ends, because its
 * destructor normally deletes the unpacked project.
 */
#include "PlayerProject.h"

#include "core/StandAloneFile.h"
#include "player/RuntimeDlg.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

constexpr const char kDataFileName[] = "autorun.kvx";

PlayerProject unpack(const QByteArray& data, QTemporaryDir& unpacked)
{
    const QString path = unpacked.filePath(QLatin1String(kDataFileName));
    QSaveFile file(path);
    // QSaveFile puts the data under the final name only on commit, so a short write leaves no
    // partial project there.
    if (unpacked.isValid() && file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return {path, {}};
    return {{}, QStringLiteral("Cannot unpack the presentation into %1.\n%2").arg(path, file.errorString())};
}

} // namespace

PlayerProject findPlayerProject(const QString& playerFile, const QStringList& arguments, QTemporaryDir& unpacked)
{
    // Once a trailer is found its result is final: a failed unpacking returns its error and does
    // not fall through to the other sources.
    if (const std::optional<QByteArray> data = core::readStandAloneData(playerFile))
        return unpack(*data, unpacked);
    const QString beside = QFileInfo(playerFile).absolutePath() + QLatin1Char('/') + QLatin1String(kDataFileName);
    if (QFileInfo(beside).isFile())
        return {beside, {}};
    if (const std::optional<QString> named = playerFileFromArguments(arguments))
        return {*named, {}};
    return {{},
            QStringLiteral("There is no presentation to play.\nPut \"%1\" beside the player, or name a "
                           "project file on its command line.")
                .arg(QLatin1String(kDataFileName))};
}
