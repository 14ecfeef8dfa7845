#pragma once
// "Change the path": edits one stored path, with a reminder of the tokens
// that make a path relative to the player.

#include <QDialog>

#include <string>

class QLineEdit;

namespace distribution {

class CChangePathDlg : public QDialog {
public:
    static constexpr int IDD = 200;
    static constexpr int IDC_PATH = 1047;

    explicit CChangePathDlg(QWidget* pParent = nullptr);

    // Shows the path; the edited text after OK, the path unchanged after
    // Cancel.
    std::string EditPath(const std::string& path);
    // Members to the control (false) or the control to the member (true);
    // false when the typed text cannot be stored.
    bool DoDataExchange(bool bSaveAndValidate);
    void OnOK();

    QLineEdit& pathEdit() const { return *m_edit; }

    void accept() override { OnOK(); }
    void reject() override;

    // Stored bytes in the ANSI code page.
    std::string m_strPath;

private:
    QLineEdit* m_edit = nullptr;
};

} // namespace distribution
