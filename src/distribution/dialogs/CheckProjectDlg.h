#pragma once
// "Check Project and Distribute FIles": checks the project once while it
// opens, shows the findings in its log, and takes the destination, the
// player variant and the stand-alone choice for the distribution.
//
// Calling order: construct; set m_strPath, m_bStandAlone and m_pPageManager;
// DoModal; after IDOK read m_strPath, m_nPlayer, m_bStandAlone, m_nWaveCount
// and m_nAviCount.

#include <QDialog>
#include <QString>

#include <cstdint>
#include <string>

namespace model {
class CPageManager;
}
class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace distribution {

class CLogEdit;

class CCheckProjectDlg : public QDialog {
public:
    static constexpr int IDD = 202;
    enum ControlId : int {
        IDC_PLAYER_STANDARD = 1055,
        IDC_PLAYER_DIRECTSOUND = 1056,
        IDC_PLAYER_AUTO = 1057,
        IDC_LOG = 1124,
        IDC_PATH = 1125,
        IDC_LOCATE = 1126,
        IDC_HELP = 1131,
        IDC_STANDALONE = 1142,
    };

    explicit CCheckProjectDlg(QWidget* pParent = nullptr);
    ~CCheckProjectDlg() override;

    // Initialises (the check runs here), then runs through the UI services.
    int DoModal();
    // Members to controls (false) or controls to members (true).
    bool DoDataExchange(bool bSaveAndValidate);
    int OnInitDialog();
    void OnLocate();
    void OnDirectSoundOnly();
    void OnPlayerChoice();
    void OnOK();
    void OnCancel();
    // The stand-alone box is enabled only for the standard player; it keeps
    // its mark while disabled.
    void UpdateStandAloneCheck();
    // ASSUMPTION: m_pPageManager is set.
    void CheckProject();
    static bool IsFixedPath(const std::string& path);

    CLogEdit& log() const { return *m_log; }
    // True when m_strPath is the file chosen with Locate in this run, whose
    // dialog asked before an existing file was taken.
    bool pathChosen() const { return !m_chosenPath.isEmpty() && m_chosenPath == m_strPath; }

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

    // The project to check; not owned.
    model::CPageManager* m_pPageManager = nullptr;
    std::int32_t m_nWaveCount = 0;
    std::int32_t m_nAviCount = 0;
    std::int32_t m_bTempBitmaps = 0;
    // The destination file, a native path.
    QString m_strPath;
    std::int32_t m_nPlayer = 0;
    std::int32_t m_bStandAlone = 0;

private:
    QString m_chosenPath;
    CLogEdit* m_log = nullptr;
    QLineEdit* m_pathEdit = nullptr;
    QButtonGroup* m_players = nullptr;
    QCheckBox* m_standAloneCheck = nullptr;
};

} // namespace distribution
