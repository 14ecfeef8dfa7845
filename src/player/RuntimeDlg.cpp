// The player window: loading and reading the project, setting the window up,
// the start action, the window shape and closing.

#include "player/RuntimeDlg.h"

#include "core/Archive.h"
#include "core/PathTokens.h"
#include "platform/framework/Document.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/services/UiServices.h"
#include "platform/win/Cp1252.h"
#include "platform/win/Exceptions.h"
#include "platform/win/WinPath.h"

#include <QCloseEvent>
#include <QWindow>
#include <QFile>

#include <algorithm>
#include <new>

using namespace model;

namespace {

int clientSide(std::int32_t pageSide)
{
    return std::clamp<std::int64_t>(std::int64_t(pageSide) + 1, 1, CRuntimeDlg::kMaxClientSide);
}

// What the window holds until a project is read.
ProjectSettings unreadProject()
{
    return {.m_nWidth = 100, .m_nHeight = 100, .m_strTitle = "Untitled", .m_bDirectSound = 0};
}

} // namespace

CRuntimeDlg::CRuntimeDlg(QWidget* pParent) : QDialog(pParent), ProjectSettings(unreadProject())
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QString::fromStdString(m_strTitle));
    // The paint covers the whole client area, so nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    resize(186, 95);
}

CRuntimeDlg::~CRuntimeDlg() = default;

int CRuntimeDlg::LoadProject(const std::string& strPath)
{
    return loadFrom(win::nativePath(strPath), win::toUnicode(strPath));
}

int CRuntimeDlg::LoadProjectFile(const QString& nativePath)
{
    return loadFrom(nativePath, nativePath);
}

int CRuntimeDlg::loadFrom(const QString& nativePath, const QString& shownPath)
{
    // Only a regular file: a FIFO would block the player before any message.
    QFile file(nativePath);
    if (!app::openDocumentFile(file, shownPath, QStringLiteral("Cannot find the file\n") + shownPath))
        return 0;
    try {
        core::Archive ar(file, std::uint64_t(file.size()));
        Serialize(ar);
    } catch (const win::ArchiveException& e) {
        app::messageBox(app::archiveErrorMessage(shownPath, QString::fromUtf8(e.what())));
        return 0;
    } catch (const win::UserAbortException&) {
        return 0;
    } catch (const std::bad_alloc&) {
        app::showOutOfMemory();
        return 0;
    }
    return 1;
}

ProjectSettings CRuntimeDlg::ReadProjectRecord(core::Archive& ar, CPageManager& pages)
{
    // Any magic is played; only the known ones say which layout follows.
    ProjectSettings::ReadMagic(ar);
    ProjectSettings record;
    record.SerializeSettings(ar, pages);
    return record;
}

void CRuntimeDlg::Serialize(core::Archive& ar)
{
    if (ar.isStoring())
        return;
    CPageManager fresh;
    ProjectSettings record = ReadProjectRecord(ar, fresh);
    // The sound objects stay with the window's manager; the pages, the master
    // layers (and with them every run-time reference into the old objects)
    // and the shape are replaced whole. The old ones go with `fresh`.
    m_pageManager.SwapPages(fresh);
    static_cast<ProjectSettings&>(*this) = std::move(record);
}

int CRuntimeDlg::DoModal()
{
    m_bEnded = false;
    OnInitDialog();
    return app::ui().runModal(*this);
}

int CRuntimeDlg::OnInitDialog()
{
    setUpWindow();
    // The window sits at the top-left corner of its owner's client area.
    QWidget* owner = parentWidget();
    move(owner != nullptr ? owner->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0));
    if (m_bDirectSound)
        m_pageManager.InitDirectSound(this);
    if (!m_strStartPageName.empty())
        m_pageManager.GoToPage(m_strStartPageName);
    DoStartAction();
    enterCurrentPage();
    return 1;
}

void CRuntimeDlg::setUpWindow()
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
    // A caption with the close button only: no button to maximise or
    // minimise a window of fixed size.
    if (m_bStandardWindow)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                 | Qt::WindowCloseButtonHint;
    else
        flags |= Qt::FramelessWindowHint;
    if (flags != windowFlags()) {
        // Hiding a window that runs modally would end its run, and
        // setWindowFlags() hides: a shown window changes its frame in place.
        if (QWindow* window = windowHandle(); window != nullptr && isVisible()) {
            overrideWindowFlags(flags);
            window->setFlags(flags);
        } else {
            setWindowFlags(flags);
        }
    }
    // The client area is one pixel wider and higher than the page.
    setFixedSize(clientSide(m_nWidth), clientSide(m_nHeight));
    setWindowTitle(win::toUnicode(m_strTitle));
    clearMask();
    if (!m_bStandardWindow && m_bCustomShape)
        ApplyWindowShape();
}

void CRuntimeDlg::runAnotherProject(const std::string& strPath)
{
    if (!LoadProject(strPath))
        return;
    setUpWindow();
    if (m_bDirectSound)
        m_pageManager.InitDirectSound(this);
    enterCurrentPage();
}

void CRuntimeDlg::enterCurrentPage()
{
    if (m_pageManager.m_pCurrentPage != nullptr)
        m_pageManager.m_pCurrentPage->SetSoundWindow(this);
    m_pageManager.EnterCurrentPage(this);
}

bool CRuntimeDlg::DisplayHasPalette() const
{
    const auto screen = gdi::DeviceContext::createScreen();
    return screen != nullptr && (screen->deviceCaps(gdi::RASTERCAPS) & gdi::RC_PALETTE) != 0;
}

void CRuntimeDlg::DoStartAction()
{
    if (!DisplayHasPalette())
        return;
    // One after the other on the members: a project loaded by choice 1 may
    // go on to its own start page, but its own choice 1 is not followed.
    if (m_nStartChoice == 1) {
        // Entered by OnInitDialog afterwards.
        if (LoadProject(ExpandPathTokens(m_strStartFile)))
            setUpWindow();
        update();
    }
    if (m_nStartChoice == 2)
        m_pageManager.GoToPage(m_strStartPage);
}

void CRuntimeDlg::ApplyWindowShape()
{
    const std::vector<win::Point>& shape = m_pageManager.m_shape;
    if (shape.empty())
        return;
    // Client coordinates equal window coordinates: a shaped window has no
    // caption or border.
    m_rgnWindow = gdi::Region::createPolygon(shape.data(), int(shape.size()), gdi::ALTERNATE);
    if (m_rgnWindow == nullptr)
        return;
    auto copy = gdi::Region::createEmpty();
    const int kind = copy->combine(*m_rgnWindow, nullptr, gdi::RGN_COPY);
    // X11 holds a shape's rectangles in 16 bits, so parts of the region
    // beyond any window's reach would wrap round and could empty the mask.
    constexpr int kWindowReach = 32767;
    if (kind != gdi::REGION_ERROR && kind != gdi::NULLREGION)
        setMask(copy->qregion().intersected(QRect(0, 0, kWindowReach, kWindowReach)));
    m_rgnWindow.reset();
}

std::string CRuntimeDlg::ExpandPathTokens(const std::string& strPath) const
{
    return core::ExpandPathTokens(strPath);
}

void CRuntimeDlg::postMessage(std::uint32_t, std::uintptr_t, std::intptr_t)
{
    // The window has no handler for the wave player's notifications.
}

void CRuntimeDlg::OnOK()
{
    endDialog(app::IDOK);
}

void CRuntimeDlg::OnCancel()
{
    endDialog(app::IDCANCEL);
}

void CRuntimeDlg::endDialog(int result)
{
    if (CPage* page = m_pageManager.m_pCurrentPage) {
        if (COXSound::canPlay())
            page->m_sound.Stop();
        page->SetSoundWindow(nullptr);
    }
    m_bEnded = true;
    QDialog::done(result);
}

void CRuntimeDlg::changeEvent(QEvent* event)
{
    // A window manager may maximise even a window of fixed size.
    if (event->type() == QEvent::WindowStateChange
        && (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0)
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    QDialog::changeEvent(event);
}

void CRuntimeDlg::closeEvent(QCloseEvent* event)
{
    // The caption's close button, Alt+F4 and the exit command cancel the run.
    if (!m_bEnded)
        OnCancel();
    event->accept();
}
