/*
 * Creates, shows and closes the documents of one kind. openDocumentFile stores a new document and
 * gives it a frame and view before loading it, so a failed load is undone by the same
 * closeDocument that ends a normal one. The main frame last used is remembered, because closing
 * finds a document's windows by searching its MDI area.
 */
#include "platform/framework/DocTemplate.h"

#include "platform/framework/Document.h"
#include "platform/framework/MdiChildWnd.h"
#include "platform/framework/MdiFrameWnd.h"
#include "platform/framework/View.h"
#include "platform/services/UiServices.h"

#include <QFileInfo>
#include <QMdiArea>

namespace app {

DocTemplate::DocTemplate(int resourceId, const QString& docString, DocumentFactory makeDocument,
                         FrameFactory makeFrame, ViewFactory makeView)
    : m_nResourceId(resourceId),
      m_docStrings(docString.split(QLatin1Char('\n'))),
      m_makeDocument(std::move(makeDocument)),
      m_makeFrame(std::move(makeFrame)),
      m_makeView(std::move(makeView))
{
}

DocTemplate::~DocTemplate()
{
    // Done while all members are still alive, since closeDocument uses the document list and the
    // main frame.
    closeAllDocuments();
}

QString DocTemplate::getDocString(DocStringIndex index) const
{
    // A string with fewer fields is allowed; the missing ones read as empty.
    return index < m_docStrings.size() ? m_docStrings[index] : QString();
}

QString DocTemplate::fileDialogFilter() const
{
    const QString name = getDocString(filterName);
    const QString ext = getDocString(filterExt);
    QString filter;
    if (!name.isEmpty() && !ext.isEmpty())
        filter = name + QStringLiteral(";;");
    return filter + QStringLiteral("All Files (*)");
}

QString DocTemplate::defaultSuffix() const
{
    QString ext = getDocString(filterExt);
    return ext.startsWith(QLatin1Char('.')) ? ext.mid(1) : ext;
}

Document* DocTemplate::openDocumentFile(const QString& path, MdiFrameWnd& mainFrame)
{
    m_pMainFrame = &mainFrame;
    std::unique_ptr<Document> owned = m_makeDocument();
    Document* doc = owned.get();
    doc->setDocTemplate(this);
    m_documents.push_back(std::move(owned));
    MdiChildWnd* frame = createNewFrame(*doc, mainFrame);
    bool opened;
    if (path.isEmpty()) {
        // The number goes up even if OnNewDocument then fails, and closing a document does not
        // give it back.
        doc->setTitle(getDocString(docName) + QString::number(++m_nUntitledCount));
        opened = doc->OnNewDocument();
    } else {
        WaitCursor wait;
        opened = doc->OnOpenDocument(path);
    }
    if (!opened) {
        closeDocument(*doc);
        return nullptr;
    }
    // The view's first update waits until the document has its contents.
    if (View* view = frame->getActiveView())
        view->OnInitialUpdate();
    // The title set in createNewFrame predates the load, when the path was not yet known.
    frame->onUpdateFrameTitle();
    frame->ActivateFrame();
    return doc;
}

MdiChildWnd* DocTemplate::createNewFrame(Document& document, MdiFrameWnd& mainFrame)
{
    m_pMainFrame = &mainFrame;
    MdiChildWnd* frame = m_makeFrame();
    frame->SetView(m_makeView(document, frame));
    mainFrame.mdiArea()->addSubWindow(frame);
    frame->onUpdateFrameTitle();
    return frame;
}

std::vector<MdiChildWnd*> DocTemplate::framesOf(const Document& document) const
{
    std::vector<MdiChildWnd*> frames;
    // The pointer clears itself when the main frame is destroyed, so a late close finds no frames
    // to delete.
    if (!m_pMainFrame)
        return frames;
    for (QMdiSubWindow* window : m_pMainFrame->mdiArea()->subWindowList()) {
        auto* frame = dynamic_cast<MdiChildWnd*>(window);
        if (frame && frame->getActiveDocument() == &document)
            frames.push_back(frame);
    }
    return frames;
}

void DocTemplate::closeDocument(Document& document)
{
    // framesOf returns a separate list, so deleting frames does not disturb the loop. They go
    // before the document because their views refer to it.
    for (MdiChildWnd* frame : framesOf(document))
        delete frame;
    const auto it = std::find_if(m_documents.begin(), m_documents.end(),
                                 [&](const auto& owned) { return owned.get() == &document; });
    if (it == m_documents.end())
        return;
    // Taken out of the list first: its destructor may look at the others.
    std::unique_ptr<Document> closing = std::move(*it);
    m_documents.erase(it);
    closing.reset();
    if (m_pMainFrame)
        m_pMainFrame->requestIdleUpdate();
}

void DocTemplate::closeAllDocuments()
{
    // Each pass removes the last entry, which is what ends the loop.
    while (!m_documents.empty())
        closeDocument(*m_documents.back());
}

Document* DocTemplate::findDocument(const QString& path) const
{
    const QString wanted = QFileInfo(path).canonicalFilePath();
    // The canonical path is empty for a file that does not exist, which therefore matches no
    // document.
    if (wanted.isEmpty())
        return nullptr;
    for (const auto& doc : m_documents)
        if (!doc->getPathName().isEmpty() && QFileInfo(doc->getPathName()).canonicalFilePath() == wanted)
            return doc.get();
    return nullptr;
}

} // namespace app
