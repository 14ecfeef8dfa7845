/*
 * Holds the image button handlers that both page dialogs use. A click changes the page itself, not
 * the dialog's settings copy, and then repaints the views of the page's document. The dialog's
 * controls must exist before either function is called.
 */
#include "editor/dialogs/PageBackgroundCommands.h"

#include "editor/resources/BitmapIds.h"
#include "editor/resources/ControlIds.h"
#include "model/BrimletDoc.h"
#include "model/Page.h"
#include "platform/framework/Dialog.h"

#include <QAbstractButton>

using namespace model;

namespace editor {

namespace pagebackground {
namespace {

// The view shows the page of its document; repainting the document's views
// repaints it.
void repaint(CPage* page, RunWindow* view)
{
    // The view only decides whether to repaint; the document is found from the page, and a page
    // without one is skipped.
    if (!view)
        return;
    if (CBrimletDoc* doc = CBrimletDoc::DocumentOfPage(page))
        doc->updateAllViews();
}

} // namespace

void SetUpButtons(app::Dialog& dialog)
{
    dialog.setUpBitmapButton(IDC_HELP, IDB_HELP, QStringLiteral("Help"));
    dialog.setUpBitmapButton(IDC_LOAD_IMAGE, IDB_LOAD_IMAGE, QStringLiteral("Load Image"));
    dialog.setUpBitmapButton(IDC_ERASE_BACKGROUND, IDB_ERASE_BACKGROUND, QStringLiteral("Erase background"));
}

void Connect(app::Dialog& dialog, CPage*& page, RunWindow*& view)
{
    // The lambdas hold references to the caller's pointers, so those must live as long as the
    // connections. Naming the dialog as context ends the connections with it.
    QObject::connect(dialog.item<QAbstractButton>(IDC_LOAD_IMAGE), &QAbstractButton::clicked, &dialog,
                     [&page, &view] {
                         if (page) {
                             page->LoadBackgroundImage();
                             repaint(page, view);
                         }
                     });
    QObject::connect(dialog.item<QAbstractButton>(IDC_ERASE_BACKGROUND), &QAbstractButton::clicked, &dialog,
                     [&page, &view] {
                         if (page) {
                             // Erasing only clears the flag; the image data is not touched here.
                             page->m_bHasImage = 0;
                             repaint(page, view);
                         }
                     });
}

} // namespace pagebackground

} // namespace editor
