/*
 * Loads and saves a document, asks about unsaved changes and passes commands on. Reading and
 * writing the contents is left to readDocument and writeDocument, whose exceptions are turned into
 * message boxes and a false result here. Path, disk stamp and modified flag describe the last
 * successful load or save and change together after it. Save and Save As both go through doSave,
 * and closing goes through saveModified first.
 */
#include "platform/framework/Document.h"

#include "platform/framework/DocTemplate.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/framework/View.h"
#include "platform/framework/WinApp.h"
#include "platform/services/UiServices.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/Exceptions.h"
#include "platform/win/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <new>

namespace app {

QString fileOpenErrorMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot open the file \"%1\".\n%2").arg(path, reason);
}

QString archiveErrorMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("The file \"%1\" could not be read: it is damaged or not in the "
                          "expected format (%2).")
        .arg(path, reason);
}

// A failed save never replaces the target, so a file there now is the
// previous one.
QString fileSaveErrorMessage(const QString& path, const QString& reason)
{
    if (QFileInfo(path).isFile())
        return QStringLiteral("The file \"%1\" could not be saved; the previous file is unchanged.\n%2")
            .arg(path, reason);
    return QStringLiteral("The file \"%1\" could not be saved.\n%2").arg(path, reason);
}

QString changedOnDiskMessage(const QString& path)
{
    return QStringLiteral("The file \"%1\" has changed on the disk since it was opened or last saved here "
                          "(another program or another editor saved it).\nOverwrite it with this version?")
        .arg(path);
}

QString outOfMemoryMessage()
{
    return QStringLiteral("Out of memory.");
}

void showOutOfMemory()
{
    messageBox(outOfMemoryMessage(), MB_OK | MB_ICONSTOP);
}

bool openDocumentFile(QFile& file, const QString& shownPath, const QString& missingMessage)
{
    QString reason;
    if (win::openRegularFile(file, reason))
        return true;
    // Existence is checked on the file's real name, while the general message shows shownPath,
    // which the caller may choose differently. An empty missingMessage always gives the general
    // message.
    if (!missingMessage.isEmpty() && !QFileInfo::exists(file.fileName()))
        messageBox(missingMessage);
    else
        messageBox(fileOpenErrorMessage(shownPath, reason));
    return false;
}

Document::Document()
{
    onCommandId(ID_FILE_CLOSE, [this] {
        // onCloseDocument must stay the last step, since it can destroy this document and the
        // handler with it.
        if (saveModified())
            onCloseDocument();
    });
    onCommandId(ID_FILE_SAVE, [this] { doFileSave(); });
    // The empty path makes doSave ask for a name even when the document already has one.
    onCommandId(ID_FILE_SAVE_AS, [this] { doSave(QString()); });
}
Document::~Document() = default;

bool Document::OnNewDocument()
{
    m_bModified = false;
    // The title is left alone: the template sets it, with its running number, before this call.
    m_strPathName.clear();
    m_diskStamp.reset();
    return true;
}

bool Document::OnOpenDocument(const QString& path)
{
    win::RegularFileReader file;
    if (QString reason; !file.openRegular(path, reason)) {
        messageBox(fileOpenErrorMessage(path, reason));
        return false;
    }
    try {
        readDocument(file, std::uint64_t(file.size()));
    } catch (const win::UserAbortException&) {
        // The user stopped the load, so there is nothing to report.
        return false;
    } catch (const win::ArchiveException& e) {
        messageBox(archiveErrorMessage(path, QString::fromUtf8(e.what())));
        return false;
    } catch (const std::bad_alloc&) {
        showOutOfMemory();
        return false;
    }
    // Set only after a complete read, so a failed one leaves the previous path and stamp in place.
    setPathName(path);
    m_diskStamp = file.stamp();
    m_bModified = false;
    return true;
}

bool Document::mayReplace(const QString& path, const win::AtomicFile& file) const
{
    // Only the file this document read or wrote last is its own to check;
    // another one the file dialog has asked about.
    if (!m_diskStamp || !file.previous() || *file.previous() == *m_diskStamp || path != m_strPathName)
        return true;
    return messageBox(changedOnDiskMessage(path), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

bool Document::OnSaveDocument(const QString& path)
{
    win::AtomicFile file(path);
    if (const QString error = file.begin(); !error.isEmpty()) {
        messageBox(fileSaveErrorMessage(path, error));
        return false;
    }
    // Asked before writing starts, with the previous file's stamp at hand after begin.
    if (!mayReplace(path, file))
        return false;
    try {
        writeDocument(file);
    } catch (const win::ArchiveException& e) {
        // Discarded before the message box, which waits for the user.
        file.discard();
        messageBox(fileSaveErrorMessage(path, QString::fromUtf8(e.what())));
        return false;
    } catch (const std::bad_alloc&) {
        file.discard();
        showOutOfMemory();
        return false;
    }
    win::FileStamp written;
    // Writing can still fail at this last step, so the document's state is updated only below it;
    // after a failure it still counts as modified.
    if (const QString error = file.commit(&written); !error.isEmpty()) {
        messageBox(fileSaveErrorMessage(path, error));
        return false;
    }
    setPathName(path);
    // Remembering the stamp of our own write keeps the next save from taking it for a change by
    // another program.
    m_diskStamp = written;
    m_bModified = false;
    return true;
}

QString askToSaveMessage(const QString& title)
{
    return QStringLiteral("Save changes to %1?").arg(title);
}

void Document::setPathName(const QString& path)
{
    m_strPathName = path;
    // QFileInfo's file name, without the object it builds: every open and
    // save sets the title.
    m_strTitle = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString Document::getTitle() const
{
    if (!m_strTitle.isEmpty())
        return m_strTitle;
    return m_strPathName.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(m_strPathName).fileName();
}

void Document::updateAllViews()
{
    // A view must not remove itself from the document in onUpdate, as the loop still stands on its
    // entry.
    for (View* view : m_views)
        view->onUpdate();
}

void Document::addView(View* view)
{
    m_views.push_back(view);
}

void Document::removeView(View* view)
{
    std::erase(m_views, view);
}

void Document::setCommandMap(std::unique_ptr<CommandTarget> commands)
{
    m_commandMap = std::move(commands);
}

bool Document::onCommand(int id)
{
    // The document's own handlers come first; the command map sees only what they did not handle.
    // onUpdateCommandUi keeps the same order, so a command's state comes from the side that would
    // run it.
    return CommandTarget::onCommand(id) || (m_commandMap && m_commandMap->onCommand(id));
}

bool Document::onUpdateCommandUi(CommandUi& ui)
{
    return CommandTarget::onUpdateCommandUi(ui) || (m_commandMap && m_commandMap->onUpdateCommandUi(ui));
}

bool Document::saveModified()
{
    if (!isModified())
        return true;
    switch (messageBox(askToSaveMessage(getTitle()), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    // True means that closing may go on. A failed save or a cancelled file dialog returns false
    // and so keeps the document open.
    case IDYES: return doFileSave();
    case IDNO: return true;
    default: return false;
    }
}

bool Document::doFileSave()
{
    return doSave(m_strPathName);
}

bool Document::doSave(const QString& path)
{
    // A copy, because doFileSave passes m_strPathName itself by reference and saving assigns to
    // that member.
    QString target = path;
    if (target.isEmpty()) {
        FileDialogRequest request;
        request.open = false;
        request.title = QStringLiteral("Save As");
        request.initialPath = m_strPathName.isEmpty() ? getTitle() : m_strPathName;
        if (m_pDocTemplate) {
            request.filter = m_pDocTemplate->fileDialogFilter();
            request.defaultSuffix = m_pDocTemplate->defaultSuffix();
        }
        const std::optional<QString> chosen = ui().chooseFile(request);
        // The dialog was cancelled; nothing has been changed yet.
        if (!chosen)
            return false;
        target = *chosen;
    }
    if (!OnSaveDocument(target))
        return false;
    setPathName(target);
    if (WinApp* winApp = WinApp::instance())
        winApp->addToRecentFileList(target);
    return true;
}

void Document::onCloseDocument()
{
    // The template destroys this document in the call, so no member may be used after it. Without
    // a template nothing happens.
    if (m_pDocTemplate)
        m_pDocTemplate->closeDocument(*this);
}

} // namespace app
