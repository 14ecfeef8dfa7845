#include "model/BrimletDoc.h"

#include "core/Archive.h"
#include "core/FileVersion.h"
#include "model/ports/MainFrameBars.h"
#include "model/ports/ProjectRunner.h"
#include "model/ports/ProjectSettings.h"
#include "platform/services/Profile.h"
#include "platform/services/UiServices.h"
#include "platform/win/Exceptions.h"
#include "platform/win/WinPath.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// The tracer tolerance is not stored in the project file.
bool storedSettingsDiffer(const ProjectSettings& a, const ProjectSettings& b)
{
    return a.width != b.width || a.height != b.height || a.title != b.title || a.clientBorder != b.clientBorder
           || a.startChoice != b.startChoice || a.startFile != b.startFile || a.startPage != b.startPage
           || a.standardWindow != b.standardWindow || a.customShape != b.customShape
           || a.directSound != b.directSound;
}

constexpr const char* kMagic = "Korvantis3";

[[noreturn]] void abandonLoad(const char* message)
{
    app::messageBox(std::string(message));
    throw win::UserAbortException();
}

} // namespace

CBrimletDoc::CBrimletDoc()
    : m_commentDlg(makeCommentWindow()),
      m_nWidth(app::Profile::getInt("Doc", "Width", 400)),
      m_nHeight(app::Profile::getInt("Doc", "Height", 250))
{
    m_pageManager.m_nPageWidth = m_nWidth;
    m_pageManager.m_nPageHeight = m_nHeight;
    // The counter stays at 2, so the next added page is "Page 2".
    m_pageManager.AddPage(std::make_unique<CPage>());
    m_commentDlg->hide();
    m_commentDlg->setContents(m_strComments, m_bShowComments != 0);
    m_commentDlg->setChangeHandler([this] { setModifiedFlag(); });
    OpenDocuments().push_back(this);
}

CBrimletDoc::~CBrimletDoc()
{
    std::erase(OpenDocuments(), this);
    m_pageManager.DeleteAllPages();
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
    ar.writeString(m_strTitle);
    ar.writeInt32(m_bStandardWindow);
    ar.writeInt32(m_bClientBorder);
    ar.writeInt32(m_bDirectSound);
    ar.writeInt32(m_bCustomShape);
    m_pageManager.Serialize(ar);
    ar.writeInt32(0);
    ar.writeInt32(m_nWidth);
    ar.writeInt32(m_nHeight);
    ar.writeInt32(m_nStartChoice);
    ar.writeString(m_strStartFile);
    ar.writeString(m_strStartPage);
    ar.writeString({});
    ar.writeString({});
    // What is saved is always what the comment window shows.
    m_commentDlg->updateMembers();
    m_strComments = m_commentDlg->text();
    m_bShowComments = m_commentDlg->showNextTime() ? 1 : 0;
    ar.writeString(m_strComments);
    ar.writeInt32(m_bShowComments);
}

void CBrimletDoc::load(core::Archive& ar)
{
    const std::string magic = ar.readString();
    if (magic == "Korvantis1@")
        abandonLoad("This file cannot be loaded");
    if (!core::isProjectMagic(magic))
        abandonLoad("This is not a KVX file !");
    // An unknown "Kor..." magic is read by whatever version the last load left.
    if (const int version = core::versionOfMagic(magic))
        core::fileVersion() = version;
    ar.setFileVersion(core::fileVersion());

    ar.readString(m_strTitle);
    m_bStandardWindow = ar.readInt32();
    m_bClientBorder = ar.readInt32();
    m_bDirectSound = ar.readInt32();
    m_bCustomShape = ar.readInt32();
    m_pageManager.Serialize(ar);
    ar.readInt32();
    m_nWidth = ar.readInt32();
    m_nHeight = ar.readInt32();
    m_nStartChoice = ar.readInt32();
    ar.readString(m_strStartFile);
    ar.readString(m_strStartPage);
    ar.skipString();
    ar.skipString();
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
    ar.flush();
}

bool CBrimletDoc::OnOpenDocument(const QString& path)
{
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
    updateAllViews();
    return saved;
}

QString CBrimletDoc::TestRunFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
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
            written = file->flush();
        } catch (const win::ArchiveException&) {
            written = false;
        }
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
    const std::unique_ptr<QTemporaryFile> file = writeTestRunFile();
    if (!file || !player->LoadProject(QFile::encodeName(file->fileName()).toStdString()))
        return;
    if (fromCurrentPage) {
        CPage* current = m_pageManager.m_pCurrentPage;
        const bool master = m_pageManager.IsMasterPage(current);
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
    updateAllViews();
}

bool CBrimletDoc::OnUpdateTileBackground() const
{
    const CPage* page = m_pageManager.m_pCurrentPage;
    return page && page->m_bTile;
}

void CBrimletDoc::OnDeleteBackground()
{
    if (CPage* page = m_pageManager.m_pCurrentPage)
        page->m_bHasImage = 0;
    updateAllViews();
}

void CBrimletDoc::OnGeneralSettings()
{
    const ProjectSettingsEditor& edit = projectSettingsEditor();
    if (!edit)
        return;
    ProjectSettings s;
    s.width = m_nWidth;
    s.height = m_nHeight;
    s.title = m_strTitle;
    s.clientBorder = m_bClientBorder;
    s.startChoice = m_nStartChoice;
    s.startFile = m_strStartFile;
    s.startPage = m_strStartPage;
    s.standardWindow = m_bStandardWindow;
    s.customShape = m_bCustomShape;
    s.tracerTolerance = m_nTracerTolerance;
    s.directSound = m_bDirectSound;
    const ProjectSettings before = s;
    // The dialog's shape commands change the shape at once, also when it is
    // cancelled; the shape is stored, so the project is then modified.
    const std::vector<win::Point> shapeBefore = m_pageManager.m_shape;
    if (edit(s, m_pageManager)) {
        if (storedSettingsDiffer(before, s))
            setModifiedFlag();
        m_nWidth = s.width;
        m_nHeight = s.height;
        app::Profile::writeInt("Doc", "Width", m_nWidth);
        app::Profile::writeInt("Doc", "Height", m_nHeight);
        m_strTitle = s.title;
        m_bClientBorder = s.clientBorder;
        m_nStartChoice = s.startChoice;
        m_strStartFile = s.startFile;
        m_strStartPage = s.startPage;
        m_bStandardWindow = s.standardWindow;
        m_bCustomShape = s.customShape;
        m_nTracerTolerance = s.tracerTolerance;
        m_bDirectSound = s.directSound;
    }
    if (m_pageManager.m_shape != shapeBefore)
        setModifiedFlag();
    updateAllViews();
}

void CBrimletDoc::OnComments()
{
    m_commentDlg->show();
}
