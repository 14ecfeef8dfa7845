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

    Document* getDocument() const { return m_pDocument; }

    // Called once when the frame is first shown; the default repaints.
    virtual void OnInitialUpdate() { onUpdate(); }
    // The document changed: the default repaints.
    virtual void onUpdate();

    // The scrollable size in pixels; the scroll bars follow the viewport.
    void setScrollSizes(const QSize& total);
    QSize getTotalSize() const { return m_totalSize; }
    QPoint getScrollPosition() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateScrollBars();

    Document* m_pDocument;
    QSize m_totalSize;
};

} // namespace app
