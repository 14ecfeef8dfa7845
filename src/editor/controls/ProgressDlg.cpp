/*
 * Shows the progress of work that runs on the user interface thread. Create disables the owner
 * window and shows the dialog, SetPos handles waiting events so that the bar repaints and Cancel
 * can be clicked, and DestroyWindow enables the owner again. The model drives the same steps
 * through start, step and finish. The range is kept in full for the percentage and cut to 16 bits
 * for the bar.
 */
#include "editor/controls/ProgressDlg.h"

#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "editor/resources/StringIds.h"
#include "model/ports/ModelServices.h"
#include "platform/services/UiServices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

using namespace model;

namespace editor {

namespace {

// The framework's safe owner: the top-level window of the parent, or the
// main window when there is no parent.
QWidget* safeOwner(QWidget* parent)
{
    if (parent)
        return parent->window();
    QWidget* fallback = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!qobject_cast<QMainWindow*>(top))
            continue;
        // A visible main window wins at once; the first hidden one serves only when none is
        // visible, and null is returned when there is none.
        if (top->isVisible())
            return top;
        if (!fallback)
            fallback = top;
    }
    return fallback;
}

// The bar keeps 16-bit bounds and positions, as the platform's control.
int bar16(int value)
{
    // Larger values wrap: 40000 becomes -25536.
    return std::int16_t(value);
}

} // namespace

CProgressDlg::CProgressDlg(int nCaptionID)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_nCaptionID(nCaptionID != 0 ? nCaptionID : IDS_PROGRESS_CAPTION.id)
{
    setObjectName(QString::number(IDD_PROGRESS));
    setModal(false);

    m_Progress = new QProgressBar(this);
    m_Progress->setObjectName(QString::number(IDC_PROGRESS_BAR));
    m_Progress->setTextVisible(false);
    m_Progress->setMinimumWidth(260);

    m_percent = new QLabel(QStringLiteral(" 0 %"), this);
    m_percent->setObjectName(QString::number(IDC_PROGRESS_PERCENT));
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for the widest text, so the bar beside it does not change width as the number grows.
    m_percent->setMinimumWidth(m_percent->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 6);

    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QString::number(app::IDCANCEL));
    // Only a click stops the work; Enter must not do it by accident.
    cancel->setAutoDefault(false);
    // The click arrives while SetPos handles events, with the work still on the stack, so it only
    // records the wish to stop. The button stays disabled until OnInitDialog runs again.
    connect(cancel, &QPushButton::clicked, this, [this, cancel] {
        m_bCancelled = true;
        cancel->setEnabled(false);
        reject();
    });

    auto* barRow = new QHBoxLayout;
    barRow->addWidget(m_Progress, 1);
    barRow->addWidget(m_percent);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(12);
    layout->addLayout(barRow);
    layout->addLayout(buttonRow);
    setFixedSize(sizeHint());
}

CProgressDlg::~CProgressDlg()
{
    // Covers a dialog destroyed without finish(), which would leave its owner disabled.
    if (m_bCreated)
        DestroyWindow();
}

bool CProgressDlg::Create(QWidget* parent)
{
    m_pParentWnd = safeOwner(parent);
    // Only an enabled window is disabled and noted, so one that was already disabled stays so
    // after DestroyWindow.
    if (m_pParentWnd && m_pParentWnd->isEnabled()) {
        m_pParentWnd->setEnabled(false);
        m_bParentDisabled = true;
    }
    OnInitDialog();
    // Forces the native window into being; before that windowHandle() is null and no transient
    // parent could be set.
    winId();
    if (m_pParentWnd && m_pParentWnd->windowHandle() && windowHandle())
        windowHandle()->setTransientParent(m_pParentWnd->windowHandle());
    const QRect over = m_pParentWnd && m_pParentWnd->isVisible()
                           ? m_pParentWnd->frameGeometry()
                           : (screen() ? screen()->availableGeometry() : QRect());
    if (over.isValid())
        move(over.center() - rect().center());
    show();
    m_bCreated = true;
    return true;
}

void CProgressDlg::OnInitDialog()
{
    m_bCancelled = false;
    if (auto* cancel = findChild<QPushButton*>(QString::number(app::IDCANCEL)))
        cancel->setEnabled(true);
    // The range comes before the value, because QProgressBar ignores a value outside its range.
    ApplyRange();
    m_nStep = 10;
    m_Progress->setValue(bar16(m_nLower));
    m_nPos = bar16(m_nLower);
    setWindowTitle(loadString(m_nCaptionID));
}

bool CProgressDlg::DestroyWindow()
{
    // Read first, as the steps below change which window is active. The owner is enabled before
    // the dialog hides, since a disabled window cannot take over the activation.
    const bool wasActive = isActiveWindow();
    if (m_bParentDisabled && m_pParentWnd) {
        m_pParentWnd->setEnabled(true);
        if (wasActive)
            m_pParentWnd->activateWindow();
    }
    // With the flag cleared, a second call leaves the owner alone.
    m_bParentDisabled = false;
    hide();
    m_bCreated = false;
    return true;
}

void CProgressDlg::SetRange(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
    // Before Create the bounds are only stored; OnInitDialog applies them.
    if (m_bCreated)
        ApplyRange();
}

void CProgressDlg::ApplyRange()
{
    // An empty range would turn the bar into a busy indicator.
    const int lower = bar16(m_nLower);
    // Bounds 7 and 7 become 7 to 8; reversed bounds are put in order below.
    const int upper = bar16(m_nUpper) == lower ? lower + 1 : bar16(m_nUpper);
    m_Progress->setRange(std::min(lower, upper), std::max(lower, upper));
}

int CProgressDlg::SetPos(int nPos)
{
    Q_ASSERT(m_bCreated);
    // Events run first, so whatever their handlers change is done before the old position is read.
    DispatchPending();
    const int previous = m_nPos;
    // Clamped because the bar would ignore a value outside its range; the percentage below uses
    // the position as given.
    m_nPos = std::clamp(bar16(nPos), m_Progress->minimum(), m_Progress->maximum());
    m_Progress->setValue(m_nPos);
    ShowPercent(nPos);
    return bar16(previous);
}

QString CProgressDlg::PercentText(int nLower, int nUpper, int nPos)
{
    if (nUpper == nLower)
        return QStringLiteral("0%");
    // Computed in 64 bits: 30000000 * 100 would overflow an int.
    std::int64_t percent = (std::int64_t(nPos) - nLower) * 100 / (std::int64_t(nUpper) - nLower);
    // Exactly 100 stays, and other values keep their last two digits: 250 in 0 to 200 is 125,
    // shown as 25%.
    if (percent != 100)
        percent %= 100;
    return QStringLiteral("%1%").arg(percent);
}

void CProgressDlg::ShowPercent(int nPos)
{
    const QString text = PercentText(m_nLower, m_nUpper, nPos);
    if (m_percent->text() != text)
        m_percent->setText(text);
}

void CProgressDlg::DispatchPending()
{
    // User input is included, or Cancel could not be clicked; the disabled owner keeps the user
    // from starting other work there.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void CProgressDlg::closeEvent(QCloseEvent* event)
{
    // A close request from the window system is refused, so the dialog stays up while the work
    // runs.
    event->ignore();
}

void CProgressDlg::start(std::int32_t lower, std::int32_t upper)
{
    // The range must be stored first, as Create applies it. The null parent selects the main
    // window as owner.
    SetRange(lower, upper);
    Create(nullptr);
}

void CProgressDlg::step(std::int32_t position)
{
    // A step before start() or after finish() is ignored; SetPos itself asserts that the dialog
    // exists.
    if (m_bCreated)
        SetPos(position);
}

void CProgressDlg::finish()
{
    DestroyWindow();
}

void CProgressDlg::InstallAsProgressPort()
{
    ModelServices services;
    // Each request makes a new dialog owned by the caller, whose release of it also ends a dialog
    // still open.
    services.progress = []() -> std::unique_ptr<Progress> { return std::make_unique<CProgressDlg>(); };
    installModelServices(std::move(services));
}

} // namespace editor
