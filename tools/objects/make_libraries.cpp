// Writes the object libraries the tool ships from their description:
//   make_libraries DESCRIPTION OUTPUT_FOLDER
// The files are what resources/objects/ holds; a test builds them again
// and compares, so a change to the description comes with fresh files.

#include "LibraryBuilder.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_libraries DESCRIPTION OUTPUT_FOLDER\n");
        return 2;
    }
    const LibraryBuilder::Result result = LibraryBuilder::buildFile(args[1]);
    if (!result.error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), qPrintable(result.error));
        return 1;
    }
    const QDir folder(args[2]);
    for (const auto& [name, bytes] : result.files) {
        QSaveFile file(folder.filePath(QString::fromStdString(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(file.fileName()), qPrintable(file.errorString()));
            return 1;
        }
    }
    return 0;
}
