#pragma once
// The frame of one document window inside the main frame's MDI area. It
// holds one view, is asked for commands after the view and the document,
// and shows the document's title ("Media1", "Media1:2" for a second window
// onto it) with "*" while the document is modified. Closing the last frame
// of a document asks to save it and then closes the document.

#include "platform/framework/CommandTarget.h"

#include <QMdiSubWindow>

namespace app {

class Document;
class View;

class MdiChildWnd : public QMdiSubWindow, public CommandTarget {
public:
    // Show commands of the platform.
    enum ShowCommand { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3 };

    MdiChildWnd();
    ~MdiChildWnd() override;

    void SetView(View* view);
    View* getActiveView() const { return m_pView; }
    Document* getActiveDocument() const;

    // Shows the frame: `showCommand` -1 lets the MDI area decide.
    virtual void ActivateFrame(int showCommand = -1);
    // The title from the document, its window number and modified flag.
    void onUpdateFrameTitle();
    QString documentTitle() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    View* m_pView = nullptr;
};

} // namespace app
