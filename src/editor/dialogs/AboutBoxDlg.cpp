/*
 * Builds the About box in its constructor and fills in two machine figures as text. The figures
 * come from a replaceable source, or from ReadSystemFigures when none is set. OnInitDialog turns
 * one reading into two strings, and DoDataExchange puts them into the labels. The labels therefore
 * have to exist before OnInitDialog runs, and the height is fixed only after their texts are in.
 */
#include "editor/dialogs/AboutBoxDlg.h"

#include "editor/controls/Artwork.h"
#include "editor/resources/BitmapIds.h"
#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "editor/resources/StringIds.h"
#include "platform/services/CommandLine.h"
#include "platform/services/UiServices.h"

#include <QApplication>
#include <QDir>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include <unistd.h>

namespace editor {

namespace {

constexpr std::uint64_t kKilobyte = 1024;

// A function-local static, built on first use and shared by all boxes of the process. An empty
// function stands for the machine's own figures.
CAboutBoxDlg::FiguresSource& figuresSource()
{
    static CAboutBoxDlg::FiguresSource source;
    return source;
}

QLabel* pictureLabel(const QImage& image, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap::fromImage(image));
    label->setFixedSize(image.size());
    return label;
}

} // namespace

CAboutBoxDlg::SystemFigures CAboutBoxDlg::ReadSystemFigures()
{
    SystemFigures figures;
    // sysconf returns -1 for a value it cannot give, so both results are checked before they are
    // multiplied; otherwise the figure stays empty.
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // Both factors are widened to 64 bits before the multiplication: 4194304 pages of 4096 bytes
    // give 17179869184 bytes.
    if (pages > 0 && pageSize > 0)
        figures.totalMemoryBytes = std::uint64_t(pages) * std::uint64_t(pageSize);
    const QStorageInfo storage(QDir::currentPath());
    // The name is set together with the figure, so diskName stays empty whenever freeDiskBytes
    // does.
    if (storage.isValid() && storage.isReady() && storage.bytesAvailable() >= 0) {
        figures.freeDiskBytes = std::uint64_t(storage.bytesAvailable());
        figures.diskName = storage.rootPath();
    }
    return figures;
}

void CAboutBoxDlg::SetFiguresSource(FiguresSource source)
{
    figuresSource() = std::move(source);
}

QString CAboutBoxDlg::MemoryText(const SystemFigures& figures)
{
    // Tests whether a figure is there, not whether it is zero. Memory shares the "unavailable"
    // text with the disk.
    if (!figures.totalMemoryBytes)
        return loadString(IDS_ABOUT_DISK_UNAVAILABLE);
    // Whole kilobytes, the remainder dropped: 17179869184 bytes become 16777216. The cast fixes
    // the argument type, which the resource's format string has to match.
    return QString::asprintf(IDS_ABOUT_MEMORY.text, static_cast<unsigned long>(*figures.totalMemoryBytes / kKilobyte));
}

QString CAboutBoxDlg::DiskText(const SystemFigures& figures)
{
    if (!figures.freeDiskBytes)
        return loadString(IDS_ABOUT_DISK_UNAVAILABLE);
    // The format takes the kilobytes first and the name second. The temporary UTF-8 bytes live
    // until the end of this statement, after asprintf has copied them into its result.
    return QString::asprintf(IDS_ABOUT_DISK_FREE.text, static_cast<unsigned long>(*figures.freeDiskBytes / kKilobyte),
                             figures.diskName.toUtf8().constData());
}

CAboutBoxDlg::CAboutBoxDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QString::number(IDD_ABOUTBOX));
    setWindowTitle(tr("About Korvantis"));

    auto* banner = pictureLabel(loadBitmapResource(IDB_ABOUT_BANNER), this);

    auto* icon = new QLabel(this);
    const QIcon appIcon = QApplication::windowIcon();
    // Falls back to the built-in icon when the application has not set a window icon.
    icon->setPixmap((appIcon.isNull() ? QIcon(QStringLiteral(":/icons/korvantis.png")) : appIcon).pixmap(32, 32));
    icon->setFixedSize(32, 32);
    icon->setAlignment(Qt::AlignTop);

    auto* version = new QLabel(tr("Korvantis Version %1").arg(app::programVersion()), this);
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);
    auto* about = new QLabel(tr("An authoring tool for interactive presentations:\n"
                                "pages, pictures, sounds, videos and buttons."),
                             this);
    // Wrapping makes the label's height depend on its width, which is why the box's height is
    // worked out for a given width below.
    about->setWordWrap(true);
    auto* copyright = new QLabel(tr("Copyright \u00A9 the Korvantis developers"), this);
    copyright->setEnabled(false);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(version);
    texts->addWidget(about);
    texts->addWidget(copyright);
    texts->addStretch(1);

    auto* emblem = pictureLabel(loadBitmapResource(IDB_ABOUT_EMBLEM), this);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    top->addWidget(emblem, 0, Qt::AlignTop);

    m_disk = new QLabel(this);
    m_disk->setObjectName(QString::number(IDC_ABOUT_DISK));
    m_memory = new QLabel(this);
    m_memory->setObjectName(QString::number(IDC_ABOUT_MEMORY));
    auto* figures = new QFormLayout;
    figures->setHorizontalSpacing(12);
    figures->setVerticalSpacing(4);
    figures->addRow(tr("Free Disk Space:"), m_disk);
    figures->addRow(tr("Free Memory:"), m_memory);

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QString::number(app::IDOK));
    // Enter presses this button, which closes the box through accept().
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(figures, 1);
    bottom->addWidget(ok, 0, Qt::AlignBottom);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 14, 16, 14);
    body->setSpacing(14);
    body->addLayout(top);
    body->addLayout(bottom);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(banner);
    layout->addLayout(body);

    // Comes after both figure labels are created, since it writes to them, and before the height
    // is computed, so that their texts are counted.
    OnInitDialog();
    // As wide as the banner across its top.
    setFixedWidth(banner->width());
    // heightForWidth gives -1 when the layout's height does not depend on its width; the size hint
    // then supplies the height.
    setFixedHeight(heightForWidth(banner->width()) > 0 ? heightForWidth(banner->width()) : sizeHint().height());
}

void CAboutBoxDlg::OnInitDialog()
{
    // One reading serves both texts, so a source set through SetFiguresSource is called once per
    // box.
    const SystemFigures figures = figuresSource() ? figuresSource()() : ReadSystemFigures();
    m_strMemory = MemoryText(figures);
    m_strFreeDisk = DiskText(figures);
    DoDataExchange(false);
}

void CAboutBoxDlg::DoDataExchange(bool bSaveAndValidate)
{
    // The box has nothing to edit, so data goes only from the strings to the labels.
    if (bSaveAndValidate)
        return;
    m_disk->setText(m_strFreeDisk);
    m_memory->setText(m_strMemory);
}

int CAboutBoxDlg::ShowAboutBox(QWidget* parent)
{
    // The dialog lives on the stack, which works because runModal returns only once the box is
    // closed.
    CAboutBoxDlg dialog(parent);
    return app::ui().runModal(dialog);
}

} // namespace editor
