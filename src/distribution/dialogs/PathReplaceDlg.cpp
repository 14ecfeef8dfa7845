/*
 * Shows the outside paths of one kind and lets the user edit one or replace many in the project.
 * The caller sets m_pPageManager before DoModal, which fills the controls and the list before the
 * dialog runs. The kind, whole-path and replace handlers first pull the controls into the members
 * and stop if a text cannot be stored. List rows hold text only: a double-clicked row is matched
 * by its number to freshly collected entries, so the list is refilled after each change.
 */
#include "distribution/dialogs/PathReplaceDlg.h"

#include "distribution/PathReplace.h"
#include "distribution/dialogs/ChangePathDlg.h"
#include "distribution/dialogs/DialogControls.h"
#include "distribution/dialogs/DialogHelp.h"
#include "distribution/dialogs/DialogText.h"
#include "platform/services/UiServices.h"
#include "platform/win/Cp1252.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cassert>

namespace distribution {

CPathReplaceDlg::CPathReplaceDlg(QWidget* pParent)
    : QDialog(pParent)
{
    setObjectName(controlName(IDD));
    setWindowTitle(QStringLiteral("Project Paths Replace"));
    setMinimumSize(520, 420);

    m_list = new QListWidget(this);
    m_list->setObjectName(controlName(IDC_LIST));
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setUniformItemSizes(true);

    auto* kindColumn = new QVBoxLayout;
    // The group ids are the PATHKIND values, so the checked id can go straight into m_nMode.
    m_kinds = makeRadioGroup(this, kindColumn,
                             {{IDC_COMMANDS, PATHKIND_COMMANDS, "Commands"},
                              {IDC_WAVES, PATHKIND_WAVES, "Wave Files"},
                              {IDC_VIDEOS, PATHKIND_VIDEOS, "Video AVI files"}});
    kindColumn->addStretch(1);
    QPushButton* close = makePushButton(this, app::IDOK, QStringLiteral("Close"));
    close->setDefault(true);
    kindColumn->addWidget(close);

    auto* listRow = new QHBoxLayout;
    listRow->addWidget(m_list, 1);
    listRow->addLayout(kindColumn);

    auto* replaceBox = new QGroupBox(QStringLiteral("Search and replace in whole project"), this);
    auto* grid = new QGridLayout(replaceBox);
    m_searchEdit = new QLineEdit(replaceBox);
    m_searchEdit->setObjectName(controlName(IDC_SEARCH));
    m_wholePathCheck = new QCheckBox(QStringLiteral("Replace whole path"), replaceBox);
    m_wholePathCheck->setObjectName(controlName(IDC_WHOLEPATH));
    m_replaceEdit = new QLineEdit(replaceBox);
    m_replaceEdit->setObjectName(controlName(IDC_REPLACE));
    QPushButton* replaceAll = makePushButton(replaceBox, IDC_REPLACEALL, QStringLiteral("Replace All"));
    grid->addWidget(new QLabel(QStringLiteral("Search string"), replaceBox), 0, 0);
    grid->addWidget(m_searchEdit, 0, 1);
    grid->addWidget(m_wholePathCheck, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Replace with"), replaceBox), 1, 0);
    grid->addWidget(m_replaceEdit, 1, 1);
    grid->addWidget(replaceAll, 1, 2);
    grid->setColumnStretch(1, 1);

    m_btnHelp = new QToolButton(this);
    m_btnHelp->setObjectName(controlName(IDC_HELP));
    m_btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    m_btnHelp->setAutoRaise(true);
    m_btnHelp->setToolTip(QStringLiteral("Help"));
    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(m_btnHelp, 0, Qt::AlignTop);
    noteRow->addWidget(new QLabel(QStringLiteral("All paths of external files must be relative to the player. \n"
                                                 "Please use <SrcDir> or <SrcDrive> inside the path."),
                                  this),
                       1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Objects on pages linked to external files"), this));
    layout->addLayout(listRow, 1);
    layout->addWidget(replaceBox);
    layout->addLayout(noteRow);

    // The clicked signal comes from the user only, not from setChecked, so filling the controls in
    // DoDataExchange does not run these handlers.
    for (QAbstractButton* button : m_kinds->buttons())
        connect(button, &QAbstractButton::clicked, this, [this] { OnPathKind(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnEditEntry(); });
    connect(m_wholePathCheck, &QAbstractButton::clicked, this, [this] { OnWholePath(); });
    connect(replaceAll, &QPushButton::clicked, this, [this] { OnReplaceAll(); });
    connect(close, &QPushButton::clicked, this, [this] { done(app::IDOK); });
    connect(m_btnHelp, &QToolButton::clicked, this, [] { showDialogHelp(); });
}

CPathReplaceDlg::~CPathReplaceDlg() = default;

int CPathReplaceDlg::DoModal()
{
    OnInitDialog();
    return app::ui().runModal(*this);
}

bool CPathReplaceDlg::DoDataExchange(bool bSaveAndValidate)
{
    if (!bSaveAndValidate) {
        m_replaceEdit->setText(win::toUnicode(m_strReplace));
        m_searchEdit->setText(win::toUnicode(m_strSearch));
        // A mode without a button gives null here and leaves the radio buttons as they are.
        if (QAbstractButton* radio = m_kinds->button(m_nMode))
            radio->setChecked(true);
        m_wholePathCheck->setChecked(m_bWholePath != 0);
        return true;
    }
    // Both texts are converted before a member is written, so a refused text leaves all four
    // members as they were.
    std::optional<std::string> replace = storedTextFromControl(m_replaceEdit->text());
    if (!replace)
        return false;
    std::optional<std::string> search = storedTextFromControl(m_searchEdit->text());
    if (!search)
        return false;
    m_strReplace = std::move(*replace);
    m_strSearch = std::move(*search);
    // checkedId() is -1 while no button is checked; the mode then becomes 0.
    m_nMode = std::max(m_kinds->checkedId(), 0);
    m_bWholePath = m_wholePathCheck->isChecked() ? 1 : 0;
    return true;
}

int CPathReplaceDlg::OnInitDialog()
{
    DoDataExchange(false);
    FillList();
    return 1;
}

void CPathReplaceDlg::FillList()
{
    assert(m_pPageManager != nullptr);
    m_list->clear();
    // Rows are added in the order of the entries, one for each; OnEditEntry relies on this to find
    // the field behind a row.
    for (const PathEntry& entry : CollectPathEntries(*m_pPageManager, m_nMode))
        m_list->addItem(win::toUnicode(entry.text));
}

void CPathReplaceDlg::OnPathKind()
{
    if (!DoDataExchange(true))
        return;
    FillList();
}

void CPathReplaceDlg::OnEditEntry()
{
    const int k = m_list->currentRow();
    if (k < 0)
        return;
    // The entries are collected anew because the list keeps no pointers; row 2 is entries[2],
    // provided the mode and the project still match the last FillList.
    const std::vector<PathEntry> entries = CollectPathEntries(*m_pPageManager, m_nMode);
    if (std::size_t(k) >= entries.size())
        return;
    // A reference into the project itself, so the assignment below changes the page or object at
    // once.
    std::string& field = *entries[std::size_t(k)].field;
    CChangePathDlg dlg(this);
    std::string edited = dlg.EditPath(field);
    // An edit that returns the same text is not counted as a change.
    if (edited != field) {
        field = std::move(edited);
        ++m_nChanges;
    }
    FillList();
}

void CPathReplaceDlg::OnWholePath()
{
    if (!DoDataExchange(true))
        return;
    m_searchEdit->setEnabled(!m_bWholePath);
    // Ticking the box puts the fixed notice in the disabled search field; unticking empties the
    // field, so an earlier search text does not come back.
    m_strSearch = m_bWholePath ? kWholePathText : "";
    // Only m_strSearch has changed so far; this brings it into the edit control.
    DoDataExchange(false);
}

void CPathReplaceDlg::OnReplaceAll()
{
    if (!DoDataExchange(true))
        return;
    // The count returned is added to the single edits, so changeCount() covers both ways of
    // rewriting.
    m_nChanges += ReplaceAllPaths(*m_pPageManager, m_nMode, m_bWholePath != 0, m_strSearch, m_strReplace);
    FillList();
}

} // namespace distribution
