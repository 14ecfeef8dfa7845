/*
 * Asks for an existing file and turns the answer into the path form that projects store.
 */
#include "editor/dialogs/ProgramFileChooser.h"

#include "core/PathTokens.h"
#include "model/ImageFileLoad.h"
#include "platform/services/UiServices.h"
#include "platform/win/WinPath.h"

using namespace model;

namespace editor {

std::string ChooseProgramFile(const char* title, const char* platformFilter, const char* defaultText)
{
    app::FileDialogRequest request;
    request.open = true;
    request.title = QString::fromLatin1(title);
    request.filter = imagefile::qtFilter(platformFilter);
    request.initialPath = QString::fromLatin1(defaultText);
    QString suffix = request.initialPath;
    // "*.wav" gives the suffix "wav", while the initial name keeps the pattern. A default text
    // without the leading "*." is used whole as the suffix.
    if (suffix.startsWith(QLatin1String("*.")))
        suffix.remove(0, 2);
    request.defaultSuffix = suffix;
    const std::optional<QString> chosen = app::ui().chooseFile(request);
    if (!chosen)
        return {};
    return core::MakeSrcDirPath(win::windowsPath(*chosen), win::programFolder());
}

} // namespace editor
