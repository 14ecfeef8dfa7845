/*
 * Keeps one MDI child window in step with the document behind its view. The title is rebuilt from
 * the document's title, the view's place among the document's views and the modified flag. A close
 * takes one of two paths: with other views left the frame just closes, while the last one asks to
 * save and then has the document close itself from the event loop.
 */
#include "platform/framework/MdiChildWnd.h"

#include "platform/framework/Document.h"
#include "platform/framework/View.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>

namespace app {

MdiChildWnd::MdiChildWnd()
{
    setAttribute(Qt::WA_DeleteOnClose);
}

MdiChildWnd::~MdiChildWnd() = default;

void MdiChildWnd::SetView(View* view)
{
    m_pView = view;
    setWidget(view);
}

Document* MdiChildWnd::getActiveDocument() const
{
    return m_pView ? m_pView->getDocument() : nullptr;
}

void MdiChildWnd::ActivateFrame(int showCommand)
{
    switch (showCommand) {
    case SW_SHOWMAXIMIZED: showMaximized(); break;
    case SW_SHOWMINIMIZED: showMinimized(); break;
    case SW_SHOWNORMAL: showNormal(); break;
    default: show(); break;
    }
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
}

QString MdiChildWnd::documentTitle() const
{
    Document* doc = getActiveDocument();
    if (!doc)
        return {};
    QString title = doc->getTitle();
    const auto& views = doc->views();
    if (views.size() > 1) {
        // The window number is the view's one-based place in the list, so the second of two views
        // gives "Media1:2".
        const auto it = std::find(views.begin(), views.end(), m_pView);
        title += QStringLiteral(":%1").arg(int(it - views.begin()) + 1);
    }
    if (doc->isModified())
        title += QLatin1Char('*');
    return title;
}

void MdiChildWnd::onUpdateFrameTitle()
{
    const QString title = documentTitle();
    if (windowTitle() != title)
        setWindowTitle(title);
}

void MdiChildWnd::closeEvent(QCloseEvent* event)
{
    Document* doc = getActiveDocument();
    if (!doc || doc->views().size() > 1) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    // The document closes its frames itself, this one included, and may not
    // delete a frame inside the frame's own event.
    event->ignore();
    // False means a cancelled prompt or a failed save; the event is already ignored, so the window
    // stays open.
    if (!doc->saveModified())
        return;
    // By the time the timer fires the frame may be gone or hold no document, so both are looked up
    // again.
    QTimer::singleShot(0, this, [frame = QPointer<MdiChildWnd>(this)] {
        if (frame)
            if (Document* d = frame->getActiveDocument())
                d->onCloseDocument();
    });
}

} // namespace app
