#include "editor/view/ObjectInsertCommands.h"

#include "editor/clipboard/ObjectClipboardCommands.h"
#include "editor/dialogs/InsertMetafileObjectDlg.h"
#include "model/GraphicObject.h"
#include "model/Page.h"
#include "platform/services/UiServices.h"
#include "platform/win/WinPath.h"

#include <algorithm>

using namespace model;

namespace editor {
namespace {

constexpr int kNextOffsetX = 100;
constexpr int kBackOffsetX = 190;
constexpr int kButtonsOffsetY = 30;

// Pastes a shipped library into the page; false, after telling the user,
// when it cannot be opened. Objects pasted before a damaged record stay and
// count as read; `count` grows by one for each object pasted.
bool pasteShippedLibrary(CPage& page, const char* fileName, int& count,
                         const std::function<void(CGraphicObject&)>& pasted = {})
{
    const std::string path = ShippedLibraryPath(fileName);
    const auto counted = [&](CGraphicObject& copy) {
        ++count;
        if (pasted)
            pasted(copy);
    };
    if (PasteLibraryFile(page, win::nativePath(path), counted) != LibraryFileResult::CannotOpen)
        return true;
    app::messageBox("Cannot open " + path);
    return false;
}

// A library pasted: repainted and listed, and the project is modified when
// anything came in.
ViewUpdate afterLibrary(int count)
{
    return {.invalidate = true, .refreshObjectList = true, .setModified = count > 0};
}

bool labelTaken(const CPage& page, const CGraphicObject& object)
{
    return std::any_of(page.m_pObjects.begin(), page.m_pObjects.end(), [&](const auto& other) {
        return other.get() != &object && other->m_strLabel == object.m_strLabel;
    });
}

} // namespace

bool CanInsertVideoControls(const CGraphicObject* current)
{
    return current && current->m_nKind == KIND_VIDEO;
}

ViewUpdate InsertBackNextButtons(CPage& page, win::Size pageSize)
{
    const int y = pageSize.cy - kButtonsOffsetY;
    page.AddTextButton(pageSize.cx - kNextOffsetX, y, "Next >")->m_nCommand = CMD_NEXTPAGE;
    page.AddTextButton(pageSize.cx - kBackOffsetX, y, "< Back")->m_nCommand = CMD_PREVPAGE;
    return {.invalidate = true, .refreshObjectList = true, .setModified = true};
}

ViewUpdate InsertVideoControls(CPage& page, const CGraphicObject* current)
{
    const std::string video = current ? current->m_strLabel : std::string();
    const win::Rect under = current ? current->m_rect : win::Rect{};
    CGraphicObject* group = nullptr;
    int count = 0;
    const bool read = pasteShippedLibrary(page, kVideoLibrary, count, [&](CGraphicObject& copy) {
        if (copy.m_nKind == KIND_GROUP)
            group = &copy;
        else
            copy.m_strClickTarget1 = video;
    });
    if (!read)
        return {};
    if (group) {
        // Measured from the members, which the offset moves and whose bounds
        // the group then takes.
        const win::Rect bounds = page.GetGroupRect(group);
        page.OffsetGroup(group, bounds.left - under.left, bounds.top - under.bottom);
    }
    return afterLibrary(count);
}

ViewUpdate InsertCloseButton(CPage& page)
{
    int count = 0;
    if (!pasteShippedLibrary(page, kCloseLibrary, count))
        return {};
    return afterLibrary(count);
}

ViewUpdate InsertBubble(CPage& page)
{
    CInsertMetafileObjectDlg dialog;
    if (dialog.DoModal() != app::IDOK || !dialog.ChosenObject())
        return {};
    return InsertChosenBubble(page, *dialog.ChosenObject());
}

ViewUpdate InsertChosenBubble(CPage& page, const CGraphicObject& chosen)
{
    CGraphicObject* copy = PasteCopy(page, chosen);
    if (!copy)
        return {};
    // Labels stay unique on the page even where an earlier paste brought in
    // a "Bubble" with the counter's number.
    do
        copy->m_strLabel = "Bubble" + std::to_string(page.m_nObjectCounter++);
    while (labelTaken(page, *copy));
    return afterLibrary(1);
}

} // namespace editor
