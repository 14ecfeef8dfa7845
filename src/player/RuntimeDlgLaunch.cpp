// How the player window is reached: as the document's project runner, and
// from the command line.

#include "player/RuntimeDlg.h"

#include "model/ProjectRunner.h"

#include <QWidget>

namespace {

class RuntimeProjectRunner final : public ProjectRunner {
public:
    bool LoadProject(const std::string& nativePath) override { return m_dlg.LoadProjectFile(QString::fromStdString(nativePath)) == 1; }
    void SetStartPage(const std::string& pageName) override { m_dlg.m_strStartPageName = pageName; }
    void RunModal() override { m_dlg.DoModal(); }

private:
    CRuntimeDlg m_dlg;
};

CRuntimeDlg* playerWindow(QWidget* wnd)
{
    return dynamic_cast<CRuntimeDlg*>(wnd);
}

} // namespace

void registerPlayer()
{
    setProjectRunnerFactory([] { return std::make_unique<RuntimeProjectRunner>(); });
    CPage::SetRunTimers({[](QWidget* wnd, int id, int ms) {
                             if (CRuntimeDlg* dlg = playerWindow(wnd))
                                 dlg->SetRunTimer(id, ms);
                         },
                         [](QWidget* wnd, int id) {
                             if (CRuntimeDlg* dlg = playerWindow(wnd))
                                 dlg->KillRunTimer(id);
                         }});
}

std::optional<QString> playerFileFromArguments(const QStringList& arguments)
{
    if (arguments.size() == 2 && !arguments[1].startsWith(QLatin1String("--")))
        return arguments[1];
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
