#pragma once
// A view of a project window that shows the current page as the page
// manager draws it in editing mode, centred on a grey area, and carries out
// Run and Test current page. It stands in for the editing view.

#include "platform/app/View.h"

#include <QImage>

class CBrimletDoc;

namespace editor {

class CPlaceholderView : public app::View {
public:

    CPlaceholderView(CBrimletDoc& document, QWidget* parent);
    ~CPlaceholderView() override;

    CBrimletDoc& document() const;
    void OnInitialUpdate() override;
    void OnUpdate() override;
    // The current page as the page manager draws it.
    QImage renderPage() const;
    // Where the page's top-left corner stands in the viewport.
    QPoint pageOrigin() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    QSize sizeHint() const override;

private:
    QSize pageSize() const;
    QImage m_page;
};

} // namespace editor
