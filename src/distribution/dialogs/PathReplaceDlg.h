#pragma once
// "Project Paths Replace": lists the outside files the project's pages and
// objects refer to, one kind at a time, and rewrites them: one by
// double-click, or all listed ones by a text replacement or a new folder in
// front of each file name. Every change goes into the pages and objects at
// once; closing undoes nothing.

#include <QDialog>

#include <cstdint>
#include <string>

namespace model {
class CPageManager;
}
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace distribution {

class CPathReplaceDlg : public QDialog {
public:
    static constexpr int IDD = 199;
    enum ControlId : int {
        IDC_LIST = 1005,
        IDC_SEARCH = 1047,
        IDC_WAVES = 1056,
        IDC_VIDEOS = 1057,
        IDC_HELP = 1103,
        IDC_REPLACE = 1120,
        IDC_REPLACEALL = 1121,
        IDC_COMMANDS = 1122,
        IDC_WHOLEPATH = 1123,
    };
    static constexpr const char* kWholePathText = "Whole path will be replaced";

    explicit CPathReplaceDlg(QWidget* pParent = nullptr);
    ~CPathReplaceDlg() override;

    int DoModal();
    // Members to controls (false) or controls to members (true); false when
    // a typed text cannot be stored.
    bool DoDataExchange(bool bSaveAndValidate);
    int OnInitDialog();
    void FillList();
    void OnPathKind();
    void OnEditEntry();
    void OnWholePath();
    void OnReplaceAll();

    QListWidget& list() const { return *m_list; }
    // Fields rewritten since the dialog opened.
    int changeCount() const { return m_nChanges; }

    // The project; not owned.
    model::CPageManager* m_pPageManager = nullptr;
    // Stored bytes in the ANSI code page.
    std::string m_strReplace = "<SrcDir>\\";
    std::string m_strSearch;
    std::int32_t m_nMode = 0;
    std::int32_t m_bWholePath = 0;

private:
    QListWidget* m_list = nullptr;
    QLineEdit* m_replaceEdit = nullptr;
    QLineEdit* m_searchEdit = nullptr;
    QButtonGroup* m_kinds = nullptr;
    QCheckBox* m_wholePathCheck = nullptr;
    QToolButton* m_btnHelp = nullptr;
    int m_nChanges = 0;
};

} // namespace distribution
