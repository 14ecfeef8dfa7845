// How the player window is started: by the document's project runner, and
// from the command line.

#include "player/RuntimeDlg.h"

#include <QFile>

using namespace model;

namespace {

// The dialog lives as long as its runner, so loading, the start page and the run act on one
// window.
class RuntimeProjectRunner final : public ProjectRunner {
public:
    bool LoadProject(const std::string& nativePath) override
    {
        return m_dlg.LoadProjectFile(QFile::decodeName(QByteArray::fromStdString(nativePath))) == 1;
    }
    void SetStartPage(const std::string& pageName) override { m_dlg.m_strStartPageName = pageName; }
    void RunModal() override { m_dlg.DoModal(); }

private:
    CRuntimeDlg m_dlg;
};

} // namespace

ModelServices playerServices()
{
    ModelServices services;
    // Each call makes a new runner with its own window, so no pages carry over between runs.
    services.projectRunner = [] { return std::make_unique<RuntimeProjectRunner>(); };
    return services;
}

std::optional<QString> playerFileFromArguments(const QStringList& arguments)
{
    if (arguments.size() == 2 && !arguments[1].startsWith(QLatin1String("--")))
        return arguments[1];
    // After "--play" the file name may itself begin with "--", which the one-argument form
    // refuses; "--play" alone names no file.
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--play"))
        return arguments[2];
    return std::nullopt;
}

int playProjectFile(const QString& path)
{
    CRuntimeDlg dlg;
    if (!dlg.LoadProjectFile(path))
        return 1;
    dlg.DoModal();
    return 0;
}
