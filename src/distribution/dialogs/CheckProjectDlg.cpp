/*
 * Shows the outcome of the project check and collects the destination, the player and the
 * stand-alone choice. DoModal fills the controls and runs the check before the dialog appears, so
 * the page manager must be set by then. Members and controls are kept in step by DoDataExchange.
 * The handlers read the controls into the members before they use or change a value, because
 * writing the members back would otherwise undo what the user has just picked.
 */
#include "distribution/dialogs/CheckProjectDlg.h"

#include "distribution/ProjectCheck.h"
#include "distribution/dialogs/DialogControls.h"
#include "distribution/dialogs/DialogHelp.h"
#include "distribution/dialogs/LogEdit.h"
#include "platform/services/UiServices.h"
#include "platform/win/Cp1252.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cassert>

namespace distribution {

CCheckProjectDlg::CCheckProjectDlg(QWidget* pParent)
    : QDialog(pParent)
{
    setObjectName(controlName(IDD));
    setWindowTitle(QStringLiteral("Check Project and Distribute FIles"));
    setMinimumSize(460, 360);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("Distribute "), this));
    m_pathEdit = new QLineEdit(this);
    m_pathEdit->setObjectName(controlName(IDC_PATH));
    // The user cannot type here; the text comes from m_strPath, which the Locate button changes.
    m_pathEdit->setReadOnly(true);
    pathRow->addWidget(m_pathEdit, 1);
    QPushButton* locate = makePushButton(this, IDC_LOCATE, QStringLiteral("Locate"));
    pathRow->addWidget(locate);

    // The values follow the template's order; on screen Auto stands between.
    auto* playerBox = new QGroupBox(QStringLiteral("Player"), this);
    auto* playerRow = new QHBoxLayout(playerBox);
    // The player values serve as button ids, so checkedId() can go straight into m_nPlayer and
    // button(m_nPlayer) finds the radio button again.
    m_players = makeRadioGroup(playerBox, playerRow,
                               {{IDC_PLAYER_STANDARD, PLAYER_STANDARD, "Standard"},
                                {IDC_PLAYER_AUTO, PLAYER_AUTO, "Auto"},
                                {IDC_PLAYER_DIRECTSOUND, PLAYER_DIRECTSOUND, "DirectSound Only"}});
    auto* standAloneBox = new QGroupBox(QStringLiteral("Stand Alone"), this);
    auto* standAloneRow = new QHBoxLayout(standAloneBox);
    m_standAloneCheck = new QCheckBox(QStringLiteral("Create Stand-alone file"), standAloneBox);
    m_standAloneCheck->setObjectName(controlName(IDC_STANDALONE));
    standAloneRow->addWidget(m_standAloneCheck);
    auto* choiceRow = new QHBoxLayout;
    choiceRow->addWidget(playerBox, 3);
    choiceRow->addWidget(standAloneBox, 2);

    m_log = new CLogEdit(this);
    m_log->setObjectName(controlName(IDC_LOG));

    auto* buttonRow = new QHBoxLayout;
    QPushButton* help = makePushButton(this, IDC_HELP, QStringLiteral("Help"));
    buttonRow->addWidget(help);
    buttonRow->addStretch(1);
    QPushButton* ok = makePushButton(this, app::IDOK, QStringLiteral("OK"));
    ok->setDefault(true);
    buttonRow->addWidget(ok);
    QPushButton* cancel = makePushButton(this, app::IDCANCEL, QStringLiteral("Cancel"));
    buttonRow->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pathRow);
    layout->addLayout(choiceRow);
    layout->addWidget(m_log, 1);
    layout->addLayout(buttonRow);

    connect(locate, &QPushButton::clicked, this, [this] { OnLocate(); });
    // The clicked signal is not sent when code calls setChecked, so a player set by DoDataExchange
    // brings up no message box and does not re-enter the handlers.
    connect(m_players->button(PLAYER_DIRECTSOUND), &QAbstractButton::clicked, this, [this] { OnDirectSoundOnly(); });
    connect(m_players->button(PLAYER_STANDARD), &QAbstractButton::clicked, this, [this] { OnPlayerChoice(); });
    connect(m_players->button(PLAYER_AUTO), &QAbstractButton::clicked, this, [this] { OnPlayerChoice(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [] { showDialogHelp(); });
}

CCheckProjectDlg::~CCheckProjectDlg() = default;

int CCheckProjectDlg::DoModal()
{
    OnInitDialog();
    return app::ui().runModal(*this);
}

bool CCheckProjectDlg::DoDataExchange(bool bSaveAndValidate)
{
    if (bSaveAndValidate) {
        m_strPath = m_pathEdit->text();
        // checkedId() is -1 when no button is checked; the lower bound turns that into 0,
        // PLAYER_STANDARD.
        m_nPlayer = std::max(m_players->checkedId(), 0);
        m_bStandAlone = m_standAloneCheck->isChecked() ? 1 : 0;
    } else {
        m_pathEdit->setText(m_strPath);
        // A value without a button gives null here, and the radio buttons then stay as they were.
        if (QAbstractButton* radio = m_players->button(m_nPlayer))
            radio->setChecked(true);
        m_standAloneCheck->setChecked(m_bStandAlone != 0);
    }
    return true;
}

int CCheckProjectDlg::OnInitDialog()
{
    DoDataExchange(false);
    CheckProject();
    return 1;
}

bool CCheckProjectDlg::IsFixedPath(const std::string& path)
{
    // The namespace must be spelled out: the bare name would find this member and call itself
    // without end.
    return distribution::IsFixedPath(path);
}

void CCheckProjectDlg::CheckProject()
{
    // The assertion vanishes in builds with NDEBUG, so setting the pointer remains a duty of the
    // caller.
    assert(m_pPageManager != nullptr);
    const ProjectCheckResult result = distribution::CheckProject(*m_pPageManager);
    // The proposal replaces the player that was set before the dialog opened.
    m_nPlayer = result.player;
    m_nWaveCount = result.waveCount;
    m_nAviCount = result.aviCount;
    // The flag is only raised here, not lowered, so a value of 1 set earlier survives a check that
    // finds nothing.
    if (result.keptOriginals > 0)
        m_bTempBitmaps = 1;
    for (const std::string& line : result.lines)
        m_log->AppendLine(win::toUnicode(line));
    // The proposed player must reach the radio buttons before the next call, which reads them back
    // into m_nPlayer and would otherwise restore the old choice.
    DoDataExchange(false);
    UpdateStandAloneCheck();
}

void CCheckProjectDlg::UpdateStandAloneCheck()
{
    DoDataExchange(true);
    // Disabling the box keeps its tick, so m_bStandAlone can be 1 with another player;
    // DistributionRequest lets it take effect only with the standard one. The tick is still there
    // when the user returns to Standard.
    m_standAloneCheck->setEnabled(m_nPlayer == PLAYER_STANDARD);
}

void CCheckProjectDlg::OnLocate()
{
    // Saves the player and the stand-alone tick first, since the exchange at the end writes all
    // three values back.
    DoDataExchange(true);
    app::FileDialogRequest request;
    request.open = false;
    request.title = QStringLiteral("Distribute files ");
    request.filter = QStringLiteral("Exe Files (*.EXE);;All files (*)");
    request.defaultSuffix = QStringLiteral("exe");
    // The proposed name in the folder chosen last.
    const QString folder = m_strPath.isEmpty() ? QString() : QFileInfo(m_strPath).absolutePath() + QLatin1Char('/');
    // Only the folder is reused: "/out/cd/menu.exe" proposes "/out/cd/autorun.exe". With no
    // earlier path the bare name is proposed.
    request.initialPath = folder + QStringLiteral("autorun.exe");
    // When the file dialog is cancelled there is no value, and both paths keep what they had.
    if (const std::optional<QString> chosen = app::ui().chooseFile(request)) {
        m_strPath = QFileInfo(*chosen).absoluteFilePath();
        // Set here and not when the dialog opens, which keeps a path picked in the file dialog
        // apart from one that m_strPath already held.
        m_chosenPath = m_strPath;
    }
    DoDataExchange(false);
}

void CCheckProjectDlg::OnDirectSoundOnly()
{
    DoDataExchange(true);
    // Brought up to date before the message box, so the stand-alone box is already disabled while
    // the message is showing.
    UpdateStandAloneCheck();
    app::messageBox(QStringLiteral("You select DirecSound only player.\nIf your customer doesn't have DirectSound, "
                                   "he will be not able to play your multimedia.\nThe best way is to select "
                                   "'Auto', both players will be distributed and autorun will launch the "
                                   "proper one."),
                    app::MB_OK);
}

void CCheckProjectDlg::OnPlayerChoice()
{
    UpdateStandAloneCheck();
}

void CCheckProjectDlg::OnOK()
{
    DoDataExchange(true);
    // Without a destination the dialog stays open, and the result code is not set.
    if (m_strPath.isEmpty()) {
        app::messageBox(QStringLiteral("Please select the location to distribute the files."), app::MB_OK);
        return;
    }
    // A notice only: the dialog closes with IDOK afterwards, whether or not the bitmaps have been
    // reduced.
    if (m_bTempBitmaps)
        app::messageBox(QStringLiteral("There are still unused temporary bitmaps in the project.\nTo make the file "
                                       "smaller chose Reduce size from File menu and then Distribute the file "
                                       "again."),
                        app::MB_OK);
    done(app::IDOK);
}

void CCheckProjectDlg::OnCancel()
{
    // The controls are not read here, so edits made since the last exchange do not reach the
    // members.
    done(app::IDCANCEL);
}

} // namespace distribution
