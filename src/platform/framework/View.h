#pragma once
// The framework's view: a scrolling window onto one document that takes
// part in command routing (it is asked first). A view registers with its
// document for its lifetime; the document outlives every view.

#include "platform/framework/CommandTarget.h"

#include <QAbstractScrollArea>

namespace app {

class Document;

class View : public QAbstractScrollArea, public CommandTarget {
public:
    View(Document& document, QWidget* parent);
    ~View() override;

    Document* GetDocument() const { return m_pDocument; }

    // Called once when the frame is first shown; the default repaints.
    virtual void OnInitialUpdate() { OnUpdate(); }
    // The document changed: the default repaints.
    virtual void OnUpdate();

    // The scrollable size in pixels; the scroll bars follow the viewport.
    void SetScrollSizes(const QSize& total);
    QSize GetTotalSize() const { return m_totalSize; }
    QPoint GetScrollPosition() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateScrollBars();

    Document* m_pDocument;
    QSize m_totalSize;
};

} // namespace app
