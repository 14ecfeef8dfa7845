/*
 * Walks through a text file one tip at a time and keeps its place between runs as a file offset in
 * the profile. The constructor builds the widgets, opens the file, seeks to the stored offset and
 * reads a tip into m_strTip; OnInitDialog then shows it through DoDataExchange. The Next button
 * repeats the reading and showing, and the destructor stores the offset reached. TipArea hands its
 * painting to the dialog and places the tip label below the heading. When the file cannot be
 * opened, m_pStream stays null and a notice takes the tip's place.
 */
#include "editor/dialogs/TipOfTheDayDlg.h"

#include "editor/controls/Artwork.h"
#include "editor/resources/BitmapIds.h"
#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "editor/resources/StringIds.h"
#include "platform/framework/WidgetDc.h"
#include "platform/gdi/Brush.h"
#include "platform/services/Profile.h"
#include "platform/services/UiServices.h"
#include "platform/win/Cp1252.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cctype>
#include <ctime>

namespace editor {

namespace {

constexpr const char* kSection = "Tip";
constexpr const char* kStartup = "StartUp";
constexpr const char* kFilePos = "FilePos";
constexpr const char* kTimeStamp = "TimeStamp";
constexpr const char* kTipsFile = "tips.txt";
// The line reader's buffer: 999 characters and the terminator.
constexpr int kLineBuffer = 1000;

// Holds the path set by SetTipsFilePath for the whole process; empty means that none is set. As a
// local static it is constructed on first use.
QString& tipsPathOverride()
{
    static QString path;
    return path;
}

// The runtime library's creation time text, trailing white space removed.
// Where the file system keeps no birth time, the last change stands in:
// replacing the file changes both.
std::string creationStamp(const QString& path)
{
    const QFileInfo info(path);
    QDateTime when = info.birthTime();
    if (!when.isValid())
        when = info.lastModified();
    const std::time_t t = std::time_t(when.toSecsSinceEpoch());
    // ctime ends its text with a line feed and may return null. The line feed is trimmed below so
    // that the stamp is a single line in the profile, and null becomes an empty stamp.
    const char* formatted = std::ctime(&t);
    std::string text = formatted ? formatted : "";
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

// A Windows-made file keeps "\r\n": the "\r" ends a line as well.
bool isSkipped(char first)
{
    return first == ' ' || first == '\t' || first == '\n' || first == '\r' || first == ';';
}

// Removes line ends only, in either order: "Save often\r\n" loses "\n", then "\r". Blanks at the
// end stay.
QString displayText(const std::string& tip)
{
    QString text = win::toUnicode(tip);
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

} // namespace

// The white picture area (control 1000); the dialog paints it.
class CTipOfTheDayDlg::TipArea : public QWidget {
public:
    TipArea(CTipOfTheDayDlg& dialog, QWidget* parent) : QWidget(parent), m_dialog(dialog)
    {
        // The control's number serves as its object name, here and for the other widgets, so each
        // can be found by id.
        setObjectName(QString::number(IDC_TIP_AREA));
    }

protected:
    void paintEvent(QPaintEvent*) override { m_dialog.PaintTipArea(*this); }
    void resizeEvent(QResizeEvent*) override
    {
        // The label starts at the bulb's lower right corner and leaves 16 free at the right and 12
        // at the bottom. With a bulb of 40 by 40 in an area of 420 by 180 it gets 364 by 128. The
        // test is needed because the area exists before m_tip does.
        const QImage bulb = loadBitmapResource(IDB_LIGHTBULB);
        if (m_dialog.m_tip)
            m_dialog.m_tip->setGeometry(bulb.width(), bulb.height(), width() - bulb.width() - 16,
                                        height() - bulb.height() - 12);
    }

private:
    CTipOfTheDayDlg& m_dialog;
};

QString CTipOfTheDayDlg::TipsFilePath()
{
    // A path set by the caller is returned without checking that it exists, and the search is
    // skipped.
    if (!tipsPathOverride().isEmpty())
        return tipsPathOverride();
    const QString here = QDir::current().filePath(QString::fromLatin1(kTipsFile));
    const QString program = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {here, program + QStringLiteral("/tips.txt"),
                                     program + QStringLiteral("/../share/korvantis/tips.txt")})
        if (QFileInfo::exists(candidate))
            return candidate;
    // With no candidate found the current folder's path is returned all the same; opening it then
    // fails, and the constructor shows its notice.
    return here;
}

void CTipOfTheDayDlg::SetTipsFilePath(const QString& path)
{
    tipsPathOverride() = path;
}

CTipOfTheDayDlg::CTipOfTheDayDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QString::number(IDD_TIP));
    setWindowTitle(tr("Tip of the Day"));

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    m_area = new TipArea(*this, frame);
    m_area->setMinimumSize(420, 180);
    frameLayout->addWidget(m_area);

    m_tip = new QLabel(m_area);
    m_tip->setObjectName(QString::number(IDC_TIP_TEXT));
    m_tip->setWordWrap(true);
    m_tip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Keeps a tip containing something like "<b>" from being taken for rich text.
    m_tip->setTextFormat(Qt::PlainText);
    // The tip text stands on the white stock brush.
    QPalette white = m_tip->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    m_tip->setPalette(white);
    // Without this the label would not fill its background with the white set in its palette.
    m_tip->setAutoFillBackground(true);

    m_startup = new QCheckBox(tr("&Show Tips on StartUp"), this);
    m_startup->setObjectName(QString::number(IDC_TIP_STARTUP));
    m_next = new QPushButton(tr("&Next Tip"), this);
    m_next->setObjectName(QString::number(IDC_TIP_NEXT));
    auto* close = new QPushButton(tr("&Close"), this);
    close->setObjectName(QString::number(app::IDOK));
    close->setDefault(true);
    connect(m_next, &QPushButton::clicked, this, &CTipOfTheDayDlg::OnNextTipButton);
    connect(close, &QPushButton::clicked, this, &CTipOfTheDayDlg::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_startup);
    buttons->addStretch(1);
    buttons->addWidget(m_next);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);

    // The profile value is inverted: 0 means show. A missing entry also reads as 0, so the tips
    // appear on a first run.
    m_bStartup = app::Profile::getInt(kSection, kStartup, 0) == 0;
    long offset = app::Profile::getInt(kSection, kFilePos, 0);

    const QString path = TipsFilePath();
    m_pStream.reset(std::fopen(QFile::encodeName(path).constData(), "r"));
    if (!m_pStream) {
        m_strTip = IDS_TIP_FILE_ABSENT.text;
    } else {
        const std::string stamp = creationStamp(path);
        // A missing stamp reads as empty and so differs from a real one: a first run starts at
        // offset 0, as a replaced file does. The new stamp is written at once, so the next run
        // continues from the stored position.
        if (stamp != app::Profile::getString(kSection, kTimeStamp, std::string())) {
            app::Profile::writeString(kSection, kTimeStamp, stamp);
            offset = 0;
        }
        // A seek past the end normally succeeds; the read then finds the end and wraps to the top.
        // A negative offset fails here and leaves the tip empty.
        if (std::fseek(m_pStream.get(), offset, SEEK_SET) != 0)
            app::messageBox(loadString(IDS_TIP_FILE_CORRUPT));
        else
            GetNextTipString(m_strTip);
    }
    // Comes last because it copies m_strTip and m_bStartup into the widgets and looks at
    // m_pStream.
    OnInitDialog();
}

CTipOfTheDayDlg::~CTipOfTheDayDlg()
{
    // The body runs before the members are destroyed, so the stream is still open. After reading
    // "Tip one\n" from the top, ftell gives 8 where line ends are one byte, and the next run
    // starts there. Without a file the stored position is left alone.
    if (m_pStream)
        app::Profile::writeInt(kSection, kFilePos, int(std::ftell(m_pStream.get())));
}

void CTipOfTheDayDlg::OnInitDialog()
{
    DoDataExchange(false);
    // GetNextTipString uses the stream without a test, so the button that calls it must be off
    // when there is none.
    if (!m_pStream)
        m_next->setEnabled(false);
    adjustSize();
    // The tip label is in no layout, so the size comes from the area's minimum and the buttons; a
    // long tip does not enlarge the window.
    setFixedSize(sizeHint());
}

void CTipOfTheDayDlg::DoDataExchange(bool bSaveAndValidate)
{
    if (bSaveAndValidate) {
        m_bStartup = m_startup->isChecked();
        return;
    }
    m_startup->setChecked(m_bStartup);
    m_tip->setText(displayText(m_strTip));
}

// Needs an open stream and leaves it just behind the line returned. Starting at the end of ";
// note\nFirst\n", the first read fails, the stream goes back to the top, "; note" is skipped and
// "First\n" is the tip. The wrapped flag stops a file without tips from looping forever. A line of
// 1500 characters comes in pieces: 999 first, the rest as the next line.
void CTipOfTheDayDlg::GetNextTipString(std::string& strNext)
{
    char buffer[kLineBuffer];
    bool wrapped = false;
    for (;;) {
        if (!std::fgets(buffer, kLineBuffer, m_pStream.get())) {
            // The end: once back to the top; a second time, there is no tip.
            if (wrapped || std::fseek(m_pStream.get(), 0, SEEK_SET) != 0) {
                app::messageBox(loadString(IDS_TIP_FILE_CORRUPT));
                strNext.clear();
                return;
            }
            // The successful seek has also cleared the stream's end-of-file state, so reading can
            // go on.
            wrapped = true;
            continue;
        }
        if (!isSkipped(buffer[0]))
            break;
    }
    strNext = buffer;
}

void CTipOfTheDayDlg::OnNextTipButton()
{
    GetNextTipString(m_strTip);
    DoDataExchange(false);
}

void CTipOfTheDayDlg::accept()
{
    // The check box must be read before the switch is written below, or the old setting would be
    // stored again.
    DoDataExchange(true);
    QDialog::accept();
    app::Profile::writeInt(kSection, kStartup, m_bStartup ? 0 : 1);
}

void CTipOfTheDayDlg::PaintTipArea(QWidget& area)
{
    WidgetDc painter(area);
    gdi::DeviceContext& dc = painter.dc();
    const win::Rect rect{0, 0, area.width(), area.height()};
    dc.fillRect(rect, gdi::stockBrush(gdi::WHITE_BRUSH));
    const QImage bulb = loadBitmapResource(IDB_LIGHTBULB);
    WidgetDc::drawBitmap(dc, bulb, rect.left, rect.top);
    // The heading takes the strip to the right of the bulb at the bulb's height, and the label
    // begins right under it. DT_VCENTER only works together with DT_SINGLELINE.
    win::Rect heading{rect.left + bulb.width(), rect.top, rect.right, rect.top + bulb.height()};
    dc.drawText(QStringView(loadString(IDS_TIP_DID_YOU_KNOW)), &heading, gdi::DT_VCENTER | gdi::DT_SINGLELINE);
}

void CTipOfTheDayDlg::ShowTipAtStartup(QWidget* parent)
{
    // The switch is known only once the dialog is constructed, so it is built even when it will
    // not be shown.
    CTipOfTheDayDlg dialog(parent);
    if (dialog.m_bStartup)
        app::ui().runModal(dialog);
}

int CTipOfTheDayDlg::ShowTipOfTheDay(QWidget* parent)
{
    CTipOfTheDayDlg dialog(parent);
    return app::ui().runModal(dialog);
}

} // namespace editor
