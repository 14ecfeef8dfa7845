/*
 * Sets which objects react to the mouse on a trigger object, and how. Actions are exchanged as
 * list positions and targets as label text. On opening, the lists are filled from the page's
 * objects; when a click action changes, the controls are read and the matching target list is
 * rebuilt, since video actions accept only videos. Both click targets share FillTargets, which
 * selects the stored label again if the new list still offers it. m_pPage has to be set
 * beforehand, or the lists get no labels.
 */
#include "editor/dialogs/InteractionDlg.h"

#include "editor/resources/BitmapIds.h"
#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "model/Page.h"
#include "platform/framework/DataExchange.h"
#include "platform/services/UiServices.h"
#include "platform/win/Cp1252.h"

#include <QComboBox>

using namespace model;

namespace editor {

namespace {

using namespace app;

constexpr const char* kOverActions = "Show/Hide\nShow/Fade Out";
// The position is the stored action number and isVideoAction depends on it: "Show/Hide" is 0, the
// video entries run from "Video Play" at 1 to "Video 2 x Slow" at 7, and "Show" follows at 8.
// Moving an entry changes the meaning of stored numbers and that range.
constexpr const char* kClickActions =
    "Show/Hide\nVideo Play\nVideo Stop\nVideo Pause\nVideo Skip FW\nVideo Skip BW\nVideo 2 x Fast\n"
    "Video 2 x Slow\nShow\nHide\nInvert (Show-Hide)";

constexpr DialogControl kControls[] = {
    groupBox("Interaction with other objects", 7, 7, 174, 170),
    picture(IDB_MOUSE_OVER, 14, 22, 22, 20),
    ltext("Moving Mouse over the object trigger", 42, 20, 134, 8),
    ltext("Action", 42, 35, 30, 8),
    dropList(IDC_OVER_ACTION, kOverActions, 74, 33, 100, 13),
    ltext("Object:", 42, 51, 30, 8),
    dropDown(IDC_OVER_TARGET, 74, 49, 100, 13, CS_SORTED),
    separator(14, 68, 160),
    picture(IDB_MOUSE_CLICK, 14, 74, 22, 20),
    ltext("Mouse click on the object trigger", 42, 74, 134, 8),
    ltext("Action 1", 42, 89, 30, 8),
    dropList(IDC_ACTION1, kClickActions, 74, 87, 100, 13),
    ltext("Object:", 42, 105, 30, 8),
    dropDown(IDC_TARGET1, 74, 103, 100, 13, CS_SORTED),
    picture(IDB_MOUSE_CLICK, 14, 120, 22, 20),
    ltext("Action 2", 42, 125, 30, 8),
    dropList(IDC_ACTION2, kClickActions, 74, 123, 100, 13),
    ltext("Object:", 42, 141, 30, 8),
    dropDown(IDC_TARGET2, 74, 139, 100, 13, CS_SORTED),
    picture(IDB_INTERACTIONS, 14, 153, 22, 20),
    picture(IDB_SHOW_HIDE, 128, 155, 22, 20),
    picture(IDB_VIDEO, 152, 155, 22, 20),
    imageButton(IDC_ACTION_HELP, 7, 185, 16, 14),
    defPushButton("OK", IDOK, 77, 185, 50, 14),
    pushButton("Cancel", IDCANCEL, 131, 185, 50, 14),
};

// The click actions that work on a video.
bool isVideoAction(std::int32_t action)
{
    return action >= 1 && action <= 7;
}

// The platform's sorted combo boxes: each item goes before the first that
// follows it without regard to case.
void addSorted(QComboBox& combo, const QString& text)
{
    int at = 0;
    // Equal texts are passed over too, so a duplicate goes after the existing one: adding "pear"
    // to "Apple", "Pear" inserts it at 2. The search assumes that the items already present are in
    // this order.
    while (at < combo.count() && QString::compare(combo.itemText(at), text, Qt::CaseInsensitive) <= 0)
        ++at;
    combo.insertItem(at, text);
}

} // namespace

CInteractionDlg::CInteractionDlg()
    : app::Dialog(IDD_INTERACTION, QStringLiteral("Interaction with other objects"), 188, 206)
{
    createControls(kControls);
    onSelChange(IDC_ACTION1, [this] { OnAction1Changed(); });
    onSelChange(IDC_ACTION2, [this] { OnAction2Changed(); });
}

void CInteractionDlg::DoDataExchange(app::DataExchange& dx)
{
    DDX_CBIndex(dx, IDC_OVER_ACTION, m_nOverAction);
    DDX_CBString(dx, IDC_OVER_TARGET, m_strOverTarget);
    DDX_CBString(dx, IDC_TARGET1, m_strTarget1);
    DDX_CBIndex(dx, IDC_ACTION1, m_nAction1);
    DDX_CBString(dx, IDC_TARGET2, m_strTarget2);
    DDX_CBIndex(dx, IDC_ACTION2, m_nAction2);
}

bool CInteractionDlg::OnInitDialog()
{
    app::Dialog::OnInitDialog();
    setUpBitmapButton(IDC_ACTION_HELP, IDB_HELP, QStringLiteral("Help"));
    // The lists are filled after the base initialisation, once the controls are in place; the
    // click targets depend on the stored actions and labels.
    FillOverTargets();
    FillTargets1();
    FillTargets2();
    return true;
}

void CInteractionDlg::FillOverTargets()
{
    auto* combo = item<QComboBox>(IDC_OVER_TARGET);
    if (!m_pPage || !combo)
        return;
    // Adding to a list with no selection would select its first item.
    const QString shown = combo->currentText();
    const int selected = combo->currentIndex();
    for (const auto& object : m_pPage->m_pObjects)
        addSorted(*combo, win::toUnicode(object->m_strLabel));
    // Setting the index rewrites the edit text of the combo box, with -1 emptying it, so the saved
    // text is put back last.
    combo->setCurrentIndex(selected);
    combo->setEditText(shown);
}

// Rebuilds one click-target list. An action outside the video range, including -1 for none chosen,
// admits every object of the page, while a video action admits only objects of KIND_VIDEO.
void CInteractionDlg::FillTargets(int comboId, std::int32_t action, const std::string& target)
{
    auto* combo = item<QComboBox>(comboId);
    if (!combo)
        return;
    combo->clear();
    if (m_pPage) {
        for (const auto& object : m_pPage->m_pObjects) {
            if (!isVideoAction(action) || object->m_nKind == KIND_VIDEO)
                addSorted(*combo, win::toUnicode(object->m_strLabel));
        }
    }
    // Filling may have selected an item, so selection and text are both cleared; the field then
    // stays empty if the target is empty or not found.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    if (target.empty())
        return;
    const QString prefix = win::toUnicode(target);
    for (int i = 0; i < combo->count(); ++i) {
        // The first match wins. Because the list is sorted, a label equal to the target comes
        // before longer ones that begin with it: for "Clip", the item "clip" is met before "Clip
        // 2".
        if (combo->itemText(i).startsWith(prefix, Qt::CaseInsensitive)) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

void CInteractionDlg::FillTargets1()
{
    FillTargets(IDC_TARGET1, m_nAction1, m_strTarget1);
}

void CInteractionDlg::FillTargets2()
{
    FillTargets(IDC_TARGET2, m_nAction2, m_strTarget2);
}

void CInteractionDlg::OnAction1Changed()
{
    // Reading the controls first brings in both the new action and the target now shown, which the
    // refill needs. Changing from "Show" (8) to "Video Play" (1) with a picture as target leaves
    // the field empty, unless some video's label begins with the same text.
    updateData(true);
    FillTargets1();
}

void CInteractionDlg::OnAction2Changed()
{
    // The exchange reads the whole dialog, but only the second list is rebuilt, since the first
    // depends on its own action alone.
    updateData(true);
    FillTargets2();
}

} // namespace editor
