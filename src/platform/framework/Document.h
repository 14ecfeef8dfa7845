#pragma once
// The document base of the application framework: open and save through a
// file, the modified flag and the document's path, its title and views, the
// save prompt and the Save and Save As commands. A derived document reads
// and writes its bytes; the base reports failures with the framework's
// messages.

#include "platform/framework/CommandTarget.h"
#include "platform/win/FileStamp.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QFile;
class QIODevice;

namespace win {
class AtomicFile;
}

namespace app {

class DocTemplate;
class View;

// The framework's messages.
QString fileOpenErrorMessage(const QString& path, const QString& reason);
QString archiveErrorMessage(const QString& path, const QString& reason);
// Says that the previous file is unchanged only when there is one.
QString fileSaveErrorMessage(const QString& path, const QString& reason);
// Asked before a save replaces a file that changed since the document read
// or wrote it (another editor saved it, another program rewrote it).
QString changedOnDiskMessage(const QString& path);
QString outOfMemoryMessage();
QString askToSaveMessage(const QString& title);
void showOutOfMemory();

// Opens a document's file for reading, a regular file only (a FIFO, a folder
// or a device is refused at once). On failure shows the framework's open
// message with the reason and returns false; `missingMessage`, when given,
// is shown instead for a file that is not there.
bool openDocumentFile(QFile& file, const QString& shownPath, const QString& missingMessage = {});

class Document : public CommandTarget {
public:

    Document();
    virtual ~Document();

    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    virtual bool OnNewDocument();
    // Opens the file (a regular file only) and hands it to readDocument,
    // which reads it through. A format error is reported with the
    // framework's message; a user abort (the document has shown its own
    // message) is not reported again. Either way the result is false and the
    // caller drops the document.
    virtual bool OnOpenDocument(const QString& path);
    // Writes through a new file beside the target that replaces it only
    // when everything was written; clears the modified flag on success.
    // When the target is the document's own file and it changed on the disk
    // since the document read or last wrote it, asks first; No leaves the
    // file, the document and its modified flag as they were (false).
    virtual bool OnSaveDocument(const QString& path);

    bool isModified() const { return m_bModified; }
    void setModifiedFlag(bool modified = true) { m_bModified = modified; }
    const QString& getPathName() const { return m_strPathName; }
    // Also makes the file name the title.
    void setPathName(const QString& path);
    // The title set last; else the file name without its folder, or
    // "Untitled" for a new document.
    QString getTitle() const;
    void setTitle(const QString& title) { m_strTitle = title; }

    // Asks each view to repaint itself from the document.
    virtual void updateAllViews();
    const std::vector<View*>& views() const { return m_views; }
    void addView(View* view);
    void removeView(View* view);

    DocTemplate* getDocTemplate() const { return m_pDocTemplate; }
    void setDocTemplate(DocTemplate* docTemplate) { m_pDocTemplate = docTemplate; }
    // The handlers of the document's commands when they live outside the
    // document class (the editor's message map of the project document);
    // asked after the document's own.
    void setCommandMap(std::unique_ptr<CommandTarget> commands);
    bool onCommand(int id) override;
    bool onUpdateCommandUi(CommandUi& ui) override;

    // A modified document asks "Save changes to <title>?": Yes saves (false
    // when that fails or is cancelled), No goes on, Cancel gives false.
    virtual bool saveModified();
    // Save: the file dialog only for a document without a path. Save As
    // always asks. False when cancelled or the save failed.
    bool doFileSave();
    bool doSave(const QString& path);
    // Closes every frame of the document and then the document itself,
    // through its template (which owns it).
    virtual void onCloseDocument();

protected:
    // Throw win::ArchiveException for a bad stream, win::UserAbortException
    // after showing a message of their own, std::bad_alloc when memory runs
    // out.
    // readDocument gets the opened file and its size in bytes.
    virtual void readDocument(QIODevice& file, std::uint64_t size) = 0;
    virtual void writeDocument(QIODevice& device) = 0;

private:
    bool mayReplace(const QString& path, const win::AtomicFile& file) const;

    bool m_bModified = false;
    // The file as this document last read or wrote it.
    std::optional<win::FileStamp> m_diskStamp;
    QString m_strPathName;
    QString m_strTitle;
    std::vector<View*> m_views;
    DocTemplate* m_pDocTemplate = nullptr;
    std::unique_ptr<CommandTarget> m_commandMap;
};

} // namespace app
