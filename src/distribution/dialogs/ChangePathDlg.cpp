/*
 * Builds the dialog in code and carries one path from m_strPath to the edit field and back.
 * EditPath fills the field, runs the dialog modally and looks at the result code to choose between
 * the edited text and the path it was given. OnOK stores the text before it closes the dialog, so
 * m_strPath is up to date by the time runModal returns.
 */
#include "distribution/dialogs/ChangePathDlg.h"

#include "distribution/dialogs/DialogControls.h"
#include "distribution/dialogs/DialogText.h"
#include "platform/services/UiServices.h"
#include "platform/win/Cp1252.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace distribution {

CChangePathDlg::CChangePathDlg(QWidget* pParent)
    : QDialog(pParent)
{
    setObjectName(controlName(IDD));
    setWindowTitle(QStringLiteral("Change the path"));
    setMinimumWidth(380);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(controlName(IDC_PATH));

    auto* tokens = new QGridLayout;
    tokens->setHorizontalSpacing(16);
    // Each pair fills one grid row; the empty first text in the last row makes it a second example
    // under "Example:".
    const char* rows[][2] = {{"<SrcDir>", "Path to the directory where \nthe player is located"},
                             {"<SrcDrive>", "Drive where the player is \nlocated"},
                             {"Example:", "<SrcDir>\\Install\\setup.exe"},
                             {"", "<SrcDrive>\\bin\\setup.exe"}};
    int row = 0;
    for (const auto& texts : rows) {
        auto* left = new QLabel(QString::fromLatin1(texts[0]), this);
        left->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        tokens->addWidget(left, row, 0);
        tokens->addWidget(new QLabel(QString::fromLatin1(texts[1]), this), row, 1);
        ++row;
    }
    tokens->setColumnStretch(1, 1);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    QPushButton* ok = makePushButton(this, app::IDOK, QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton* cancel = makePushButton(this, app::IDCANCEL, QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(new QLabel(QStringLiteral("Please use relative paths."), this));
    layout->addLayout(tokens);
    layout->addWidget(rule);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

std::string CChangePathDlg::EditPath(const std::string& path)
{
    // The member has to be set first, because the exchange below fills the field from it.
    m_strPath = path;
    DoDataExchange(false);
    if (app::ui().runModal(*this) != app::IDOK)
        return path;
    return m_strPath;
}

bool CChangePathDlg::DoDataExchange(bool bSaveAndValidate)
{
    if (!bSaveAndValidate) {
        m_edit->setText(win::toUnicode(m_strPath));
        return true;
    }
    // Text that cannot be stored gives no value; m_strPath then keeps its former bytes and the
    // caller learns of it through false.
    std::optional<std::string> typed = storedTextFromControl(m_edit->text());
    if (!typed)
        return false;
    m_strPath = std::move(*typed);
    return true;
}

void CChangePathDlg::OnOK()
{
    // When the exchange fails the dialog stays open with the typed text still in the field, so it
    // can be corrected.
    if (DoDataExchange(true))
        done(app::IDOK);
}

// Qt also calls this for Escape and for closing the window, so both give the same result as the
// Cancel button.
void CChangePathDlg::reject()
{
    done(app::IDCANCEL);
}

} // namespace distribution
