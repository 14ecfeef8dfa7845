// The authoring tool's entry point.

#include "model/ports/ModelServices.h"
#include "platform/app/AppServices.h"
#include "player/RuntimeDlg.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Korvantis"));
    QApplication::setApplicationName(QStringLiteral("Korvantis"));
    app::installServices(app::systemServices());
    installModelServices(playerServices());
    if (const std::optional<QString> project = playerFileFromArguments(QApplication::arguments()))
        return playProjectFile(*project);
    QMessageBox::information(nullptr, QStringLiteral("Korvantis"),
                             QStringLiteral("The editor is not built yet: this version reads and "
                                            "writes project files only."));
    return 0;
}
