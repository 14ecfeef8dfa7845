/*
 * Runs a project document from creation to teardown, reads and writes its file, plays it from a
 * temporary copy, and carries out page and settings commands. Saving and test runs share
 * writeDocument, so a test plays the current state without touching the user's file. The comment
 * text lives both in members and in the comment window: opening copies members to the window,
 * storing copies them back. Store and load must keep the same field order.
 */
#include "model/BrimletDoc.h"

#include "core/Archive.h"
#include "model/ports/MainFrameBars.h"
#include "model/ports/ProjectRunner.h"
#include "model/ports/ProjectSettingsDialog.h"
#include "platform/services/Profile.h"
#include "platform/services/UiServices.h"
#include "platform/win/Exceptions.h"
#include "platform/win/WinPath.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace model {

namespace {

// The magic that store writes; load also accepts others that core::isProjectMagic knows.
constexpr const char* kMagic = "Korvantis3";

// Does not return, so load can rely on a valid magic after its checks.
[[noreturn]] void abandonLoad(const char* message)
{
    app::messageBox(std::string(message));
    throw win::UserAbortException();
}

} // namespace

// A new document takes its size from the user's profile, or 400 x 250 when there is no entry.
CBrimletDoc::CBrimletDoc()
    : ProjectSettings{.m_nWidth = app::Profile::getInt("Doc", "Width", 400),
                      .m_nHeight = app::Profile::getInt("Doc", "Height", 250)},
      m_commentDlg(makeCommentWindow())
{
    m_pageManager.m_nPageWidth = m_nWidth;
    m_pageManager.m_nPageHeight = m_nHeight;
    // The counter stays at 2, so the next added page is "Page 2".
    m_pageManager.AddPage(std::make_unique<CPage>());
    m_commentDlg->hide();
    m_commentDlg->setContents(m_strComments, m_bShowComments != 0);
    // Set after the first contents, so filling the window here cannot mark a new document as
    // modified.
    m_commentDlg->setChangeHandler([this] { setModifiedFlag(); });
    // The destructor must take this pointer out again, or the list would keep a dead document.
    OpenDocuments().push_back(this);
}

CBrimletDoc::~CBrimletDoc()
{
    // Done before the pages are deleted, so a search of the open documents no longer meets one
    // that is being torn down.
    std::erase(OpenDocuments(), this);
    m_pageManager.DeleteAllPages();
    // There may be no main frame. The page manager passed here is still alive, since members are
    // destroyed after this body.
    if (MainFrameBars* bars = mainFrameBars())
        bars->ReleasePageList(m_pageManager);
    ClearUndo();
}

void CBrimletDoc::Serialize(core::Archive& ar)
{
    if (ar.isStoring())
        store(ar);
    else
        load(ar);
}

void CBrimletDoc::store(core::Archive& ar)
{
    ar.writeString(kMagic);
    SerializeSettings(ar, m_pageManager);
    // What is saved is always what the comment window shows.
    m_commentDlg->updateMembers();
    m_strComments = m_commentDlg->text();
    m_bShowComments = m_commentDlg->showNextTime() ? 1 : 0;
    ar.writeString(m_strComments);
    ar.writeInt32(m_bShowComments);
}

void CBrimletDoc::load(core::Archive& ar)
{
    // An unknown "Kor..." magic is read by whatever version the last load
    // left; the two refused ones are unknown, so they change no version.
    const std::string magic = ReadMagic(ar);
    // Compared before the general test so that this magic gets a message of its own.
    if (magic == "Korvantis1@")
        abandonLoad("This file cannot be loaded");
    if (!core::isProjectMagic(magic))
        abandonLoad("This is not a KVX file !");
    SerializeSettings(ar, m_pageManager);
    // Only the members are filled here; OnOpenDocument hands them to the comment window.
    ar.readString(m_strComments);
    m_bShowComments = ar.readInt32();
}

void CBrimletDoc::readDocument(QIODevice& file, std::uint64_t size)
{
    core::Archive ar(file, size);
    Serialize(ar);
}

void CBrimletDoc::writeDocument(QIODevice& device)
{
    core::Archive ar(device);
    Serialize(ar);
    // Has to come before the caller flushes or closes the device, as writeTestRunFile does next.
    ar.flush();
}

bool CBrimletDoc::OnOpenDocument(const QString& path)
{
    // When opening fails, the comment window keeps its contents.
    if (!app::Document::OnOpenDocument(path))
        return false;
    m_commentDlg->setContents(m_strComments, m_bShowComments != 0);
    if (m_bShowComments)
        m_commentDlg->show();
    return true;
}

bool CBrimletDoc::OnSaveDocument(const QString& path)
{
    const bool saved = app::Document::OnSaveDocument(path);
    // Views are refreshed after a failed save too; the result is still that of the base class.
    updateAllViews();
    return saved;
}

QString CBrimletDoc::TestRunFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Qt can return an empty runtime location. The cache folder may not exist yet, so it is
    // created.
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QDir().mkpath(folder);
    }
    return folder;
}

// Each run has a file of its own that only this user can read and that goes
// when the run ends: an installed program cannot write its own folder, and
// two editors must never play each other's project.
std::unique_ptr<QTemporaryFile> CBrimletDoc::writeTestRunFile()
{
    auto file = std::make_unique<QTemporaryFile>(TestRunFolder() + QStringLiteral("/temp-XXXXXX.drw"));
    bool written = file->open();
    if (written) {
        try {
            writeDocument(*file);
            // Pushes Qt's buffer out, because the player opens the file by name and must find it
            // complete.
            written = file->flush();
        } catch (const win::ArchiveException&) {
            written = false;
        }
        // Closing leaves the file on disk; QTemporaryFile removes it when the object is destroyed.
        file->close();
    }
    if (!written) {
        app::messageBox(app::fileSaveErrorMessage(file->fileName(), file->errorString()));
        return nullptr;
    }
    return file;
}

void CBrimletDoc::runPlayer(bool fromCurrentPage)
{
    auto player = makeProjectRunner();
    if (!player)
        return;
    // Held until RunModal has returned, as destroying it deletes the file being played.
    const std::unique_ptr<QTemporaryFile> file = writeTestRunFile();
    if (!file || !player->LoadProject(QFile::encodeName(file->fileName()).toStdString()))
        return;
    if (fromCurrentPage) {
        CPage* current = m_pageManager.m_pCurrentPage;
        const bool master = m_pageManager.IsMasterPage(current);
        // The start page is passed by name. With no current page, or with a master page current,
        // the name is empty.
        player->SetStartPage(current && !master ? current->m_strName : std::string());
    }
    player->RunModal();
}

void CBrimletDoc::RunProject()
{
    runPlayer(false);
}

void CBrimletDoc::TestCurrentPage()
{
    runPlayer(true);
}

void CBrimletDoc::OnTileBackground()
{
    if (CPage* page = m_pageManager.m_pCurrentPage)
        page->m_bTile = page->m_bTile ? 0 : 1;
    // Runs with or without a current page.
    updateAllViews();
}

bool CBrimletDoc::OnUpdateTileBackground() const
{
    const CPage* page = m_pageManager.m_pCurrentPage;
    return page && page->m_bTile;
}

void CBrimletDoc::OnDeleteBackground()
{
    // Clears the flag alone; the page's other image data is not touched here.
    if (CPage* page = m_pageManager.m_pCurrentPage)
        page->m_bHasImage = 0;
    updateAllViews();
}

void CBrimletDoc::OnGeneralSettings()
{
    const ProjectSettingsEditor& edit = projectSettingsEditor();
    if (!edit)
        return;
    // A reference to the base part, so the later assignment replaces the settings and leaves
    // pages, undo and comments alone.
    ProjectSettings& settings = *this;
    // The dialog edits this copy, so cancelling drops the changes. The page manager is passed
    // directly, without a copy.
    ProjectSettings edited = settings;
    // The dialog's shape commands change the shape at once, also when it is
    // cancelled; the shape is stored, so the project is then modified.
    const std::vector<win::Point> shapeBefore = m_pageManager.m_shape;
    if (edit(edited, m_pageManager)) {
        // Must be compared before the move below, which replaces the old settings and empties
        // `edited`.
        if (!edited.SameStoredSettingsAs(settings))
            setModifiedFlag();
        settings = std::move(edited);
        // The accepted size becomes the default for new documents: after a change from 400 to 640,
        // the constructor reads 640.
        app::Profile::writeInt("Doc", "Width", m_nWidth);
        app::Profile::writeInt("Doc", "Height", m_nHeight);
    }
    if (m_pageManager.m_shape != shapeBefore)
        setModifiedFlag();
    updateAllViews();
}

void CBrimletDoc::OnComments()
{
    // Later edits mark the document through the change handler, and store fetches the text.
    m_commentDlg->show();
}

} // namespace model
