/*
 * Edits a project's comment as Unicode text while the members keep it as Windows-1252 bytes with
 * "\r\n" line ends. DoDataExchange moves text and check between members and controls, in the
 * direction its flag gives. The controls are made late, by Create on the first show, so m_edit
 * being null means that the members alone hold the contents. Each text change passes through
 * RefuseForeignCharacters, which accepts it or puts the last good text back.
 */
#include "editor/dialogs/CommentDlg.h"

#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "model/ports/ModelServices.h"
#include "platform/services/UiServices.h"
#include "platform/win/Cp1252.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace model;

namespace editor {

namespace {

// The dialog's size in dialog units and the base units of its font (the
// classic 8-point dialog font: 6 x 13 pixels).
constexpr int kWidthDlu = 255;
constexpr int kHeightDlu = 97;
constexpr int kBaseX = 6;
constexpr int kBaseY = 13;

// The stored text keeps the edit control's "\r\n" line ends.
QString toEditText(const std::string& stored)
{
    return win::toUnicode(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Each line feed becomes "\r\n", so a stored lone "\n" would not survive the round trip: "a\nb"
// would come back as "a\r\nb". The lossy conversion stands in only when the strict one yields
// nothing.
std::string fromEditText(const QString& text)
{
    QString stored = text;
    stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (auto bytes = win::fromUnicode(stored))
        return *bytes;
    return win::fromUnicodeLossy(stored);
}

} // namespace

CCommentDlg::CCommentDlg(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QString::number(IDD_COMMENT));
    setWindowTitle(tr("Comment"));
    setModal(false);
}

CCommentDlg::~CCommentDlg() = default;

bool CCommentDlg::Create()
{
    if (m_edit)
        return true;
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QString::number(IDC_COMMENT_TEXT));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setTabChangesFocus(true);
    connect(m_edit, &QPlainTextEdit::textChanged, this, &CCommentDlg::RefuseForeignCharacters);

    m_check = new QCheckBox(tr("Show next time on Open"), this);
    m_check->setObjectName(QString::number(IDC_COMMENT_SHOW));
    connect(m_check, &QCheckBox::toggled, this, [this] { notifyChanged(); });

    // The hidden default button: Enter outside the edit hides the window.
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QString::number(app::IDOK));
    close->setDefault(true);
    close->hide();
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 6);
    layout->setSpacing(6);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_check);
    // At 6 x 13 base units this gives 255 * 6 / 4 = 382 by 97 * 13 / 8 = 157 pixels, both rounded
    // down.
    resize(kWidthDlu * kBaseX / 4, kHeightDlu * kBaseY / 8);
    // Must come after both controls exist, because the exchange uses them without a null check.
    OnInitDialog();
    return true;
}

void CCommentDlg::OnInitDialog()
{
    DoDataExchange(false);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void CCommentDlg::DoDataExchange(bool bSaveAndValidate)
{
    if (bSaveAndValidate) {
        m_showNextTime = m_check->isChecked();
        // What was never edited keeps its stored bytes exactly.
        if (m_edit->document()->isModified())
            m_text = fromEditText(m_edit->toPlainText());
        return;
    }
    // Filling the controls is no change by the user.
    const QSignalBlocker blockCheck(m_check);
    const QSignalBlocker blockEdit(m_edit);
    m_check->setChecked(m_showNextTime);
    const QString text = toEditText(m_text);
    // The signals are blocked, so RefuseForeignCharacters does not run for this fill and the text
    // to fall back on has to be set here.
    m_lastGoodText = text;
    m_edit->setPlainText(text);
    // From here on the flag tells whether the user has edited the text, which decides whether
    // saving rewrites m_text.
    m_edit->document()->setModified(false);
}

void CCommentDlg::RefuseForeignCharacters()
{
    const QString text = m_edit->toPlainText();
    if (win::fromUnicode(text)) {
        m_lastGoodText = text;
        notifyChanged();
        return;
    }
    QTextCursor cursor = m_edit->textCursor();
    // Moves the cursor back by the length the refused input added. With "abc" as the last good
    // text and one character typed at its end, the cursor stands at 4 and goes to 4 - (4 - 3) = 3.
    const int position = cursor.position() - int(text.size() - m_lastGoodText.size());
    {
        const QSignalBlocker block(m_edit);
        // setPlainText clears the modified flag. Without restoring it, edits accepted earlier
        // would look untouched and would not be written to m_text.
        const bool modified = m_edit->document()->isModified();
        m_edit->setPlainText(m_lastGoodText);
        m_edit->document()->setModified(modified);
    }
    cursor = m_edit->textCursor();
    // Refused input that replaced a selection can put the computed position outside the restored
    // text, so it is clamped to the text's range.
    cursor.setPosition(std::clamp(position, 0, int(m_lastGoodText.size())));
    m_edit->setTextCursor(cursor);
    app::messageBox(tr("The comment can hold only characters of the Western European (Windows-1252) "
                       "character set. The text you typed was not taken."));
}

void CCommentDlg::setContents(const std::string& text, bool showNextTime)
{
    // The base call comes first because the exchange fills the controls from the members.
    CommentWindow::setContents(text, showNextTime);
    if (m_edit)
        DoDataExchange(false);
}

void CCommentDlg::updateMembers()
{
    // Before the first show there are no controls to read, and the members already hold what was
    // set.
    if (m_edit)
        DoDataExchange(true);
}

void CCommentDlg::show()
{
    // Does nothing when the controls exist, so a repeated show keeps the text being edited.
    Create();
    QDialog::show();
    raise();
    activateWindow();
}

void CCommentDlg::hide()
{
    QDialog::hide();
}

void CCommentDlg::InstallAsCommentWindow()
{
    ModelServices services;
    services.commentWindow = []() -> std::unique_ptr<CommentWindow> {
        // Its controls are made when it is first shown: most projects never
        // show it, and opening one should not wait for them.
        return std::make_unique<CCommentDlg>(nullptr);
    };
    installModelServices(std::move(services));
}

} // namespace editor
