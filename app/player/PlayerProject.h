#pragma once
// Which project a distributed player plays.

#include <QString>
#include <QStringList>

class QTemporaryDir;

struct PlayerProject {
    // The project file to play (native path); empty when there is none.
    QString path;
    // Why nothing can be played; empty when `path` is set.
    QString error;
};

// The project carried in the trailer of `playerFile` (unpacked into
// `unpacked` as "autorun.kvx"), else "autorun.kvx" beside `playerFile`,
// else the file named on the command line.
PlayerProject findPlayerProject(const QString& playerFile, const QStringList& arguments, QTemporaryDir& unpacked);
