#pragma once
// The multi-document template: one kind of document with its child frame
// and view, made through three factories. The template owns its open
// documents; each document window is a child frame holding one view in the
// main frame's MDI area.
//
// The document string has the platform's seven fields separated by "\n":
// window title, document name (new documents are named after it with a
// running number), file-new name, filter name, filter extension, registry
// file type id and its name.

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace app {

class Document;
class MdiChildWnd;
class MdiFrameWnd;
class View;

class DocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<Document>()>;
    using FrameFactory = std::function<MdiChildWnd*()>;
    // Makes the view of a new frame, a child of `parent`.
    using ViewFactory = std::function<View*(Document& document, QWidget* parent)>;

    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    DocTemplate(int resourceId, const QString& docString, DocumentFactory makeDocument,
                FrameFactory makeFrame, ViewFactory makeView);
    ~DocTemplate();

    int resourceId() const { return m_nResourceId; }
    QString getDocString(DocStringIndex index) const;
    // "Korvantis (*.kvx);;All Files (*)" for the file dialogs.
    QString fileDialogFilter() const;
    // The extension without its dot.
    QString defaultSuffix() const;

    // An empty path makes a new document ("Media1", "Media2", ...); else the
    // file is opened. Returns the document shown in its first frame, or null
    // after the document reported the failure (it is then gone).
    Document* openDocumentFile(const QString& path, MdiFrameWnd& mainFrame);
    // Another window onto an open document.
    MdiChildWnd* createNewFrame(Document& document, MdiFrameWnd& mainFrame);
    // Deletes every frame (and with it every view) of the document, then the
    // document.
    void closeDocument(Document& document);
    void closeAllDocuments();

    const std::vector<std::unique_ptr<Document>>& documents() const { return m_documents; }
    // The open document of that file, compared by canonical path.
    Document* findDocument(const QString& path) const;

private:
    std::vector<MdiChildWnd*> framesOf(const Document& document) const;

    int m_nResourceId;
    QStringList m_docStrings;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    ViewFactory m_makeView;
    int m_nUntitledCount = 0;
    std::vector<std::unique_ptr<Document>> m_documents;
    QPointer<MdiFrameWnd> m_pMainFrame;
};

} // namespace app
