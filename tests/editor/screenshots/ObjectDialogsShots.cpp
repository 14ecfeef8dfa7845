// Shows the object chooser and the Group Manager on a real display (an X
// server such as Xvfb) and writes what they look like:
//   object_dialog_screenshots OUTPUT_FOLDER PROGRAM_FOLDER
// PROGRAM_FOLDER holds the Objects folder (the build folder does).

#include "editor/controls/ObjectIconListBox.h"
#include "editor/controls/ObjectListBox.h"
#include "editor/dialogs/GroupManagerDlg.h"
#include "editor/dialogs/InsertMetafileObjectDlg.h"
#include "model/Page.h"
#include "platform/win/WinPath.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTest>

#include <cstdio>

using namespace model;

using editor::CGroupManagerDlg;
using editor::CInsertMetafileObjectDlg;

namespace {

// Renders the widget itself and not the screen, so the picture has no window frame and nothing
// that may cover the dialog. The dialog must be filled beforehand; main calls OnInitDialog for
// that, since neither dialog is run modally.
void shoot(QWidget& window, const QString& path)
{
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    QTest::qWait(200);
    window.grab().save(path);
}

// The page owns the object. The returned pointer stays good when further objects are added,
// because a growing vector moves the owning pointers and not the objects; the calls below use it
// to set one more field.
CGraphicObject* add(CPage& page, std::int32_t kind, const char* label, const char* text)
{
    auto object = std::make_unique<CGraphicObject>();
    object->m_nKind = kind;
    object->m_strLabel = label;
    object->m_strText = text;
    page.m_pObjects.push_back(std::move(object));
    return page.m_pObjects.back().get();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: object_dialog_screenshots OUTPUT_FOLDER PROGRAM_FOLDER\n");
        return 2;
    }
    const QDir out(args[1]);
    QDir().mkpath(out.path());
    // Names a file in PROGRAM_FOLDER as the running program. It has to come before the chooser is
    // filled, which needs the Objects folder beside it.
    win::setModulePath(win::windowsPath(QDir(args[2]).filePath(QStringLiteral("korvantis"))));

    CInsertMetafileObjectDlg chooser;
    chooser.OnInitDialog();
    chooser.m_list->SetCurSel(1);
    shoot(chooser, out.filePath(QStringLiteral("insert_metafile_object_x11.png")));

    CPage page;
    add(page, KIND_TEXT, "Text1", "Welcome to the tour");
    add(page, KIND_BITMAP, "Bitmap2", "");
    add(page, KIND_TEXTBUTTON, "TextButton3", "Next >");
    // Membership is written on both sides by label: the button names its group, and the group
    // lists the button. A changed label has to be changed in both places.
    add(page, KIND_TEXTBUTTON, "TextButton4", "< Back")->m_strGroup = "Group5";
    add(page, KIND_GROUP, "Group5", "1 objects")->m_members = {"TextButton4"};
    add(page, KIND_METAFILE, "Bubble6", "");
    CGroupManagerDlg manager;
    // A bare pointer, set before OnInitDialog reads the page. The page is declared first and so
    // outlives the manager.
    manager.m_pPage = &page;
    manager.OnInitDialog();
    manager.m_list->item(1)->setSelected(true);
    manager.m_list->item(3)->setSelected(true);
    shoot(manager, out.filePath(QStringLiteral("group_manager_x11.png")));
    return 0;
}
