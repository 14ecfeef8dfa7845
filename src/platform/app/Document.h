#pragma once
// The document base of the application framework: open and save through a
// file, the modified flag and the document's path. A derived document reads
// and writes its bytes; the base reports failures with the framework's
// messages.

#include <QByteArray>
#include <QString>

class QIODevice;

namespace app {

// The framework's messages.
QString fileOpenErrorMessage(const QString& path, const QString& reason);
QString archiveErrorMessage(const QString& path, const QString& reason);
QString fileSaveErrorMessage(const QString& path, const QString& reason);
QString outOfMemoryMessage();
void showOutOfMemory();

class Document {
public:
    Document();
    virtual ~Document();

    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    virtual bool OnNewDocument();
    // Reads the whole file and hands it to readDocument. A format error is
    // reported with the framework's message; a user abort (the document has
    // shown its own message) is not reported again. Either way the result is
    // false and the caller drops the document.
    virtual bool OnOpenDocument(const QString& path);
    // Writes through a temporary file beside the target that replaces it only
    // when everything was written; clears the modified flag on success.
    virtual bool OnSaveDocument(const QString& path);

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    const QString& GetPathName() const { return m_strPathName; }
    void SetPathName(const QString& path) { m_strPathName = path; }
    // The file name without its folder, or "Untitled" for a new document.
    QString GetTitle() const;

    // Repaints every view; the editor's documents route it to their views.
    virtual void UpdateAllViews() {}

protected:
    // Throw win::ArchiveException for a bad stream, win::UserAbortException
    // after showing a message of their own, std::bad_alloc when memory runs
    // out.
    virtual void readDocument(const QByteArray& bytes) = 0;
    virtual void writeDocument(QIODevice& device) = 0;

private:
    bool m_bModified = false;
    QString m_strPathName;
};

} // namespace app
