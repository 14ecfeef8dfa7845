#include "editor/view/ObjectInsertCommands.h"

#include "editor/clipboard/ObjectClipboardCommands.h"
#include "editor/dialogs/InsertMetafileObjectDlg.h"
#include "model/GraphicObject.h"
#include "model/Page.h"
#include "platform/services/UiServices.h"
#include "platform/win/WinPath.h"

#include <algorithm>

namespace editor {
namespace {

constexpr int kNextOffsetX = 100;
constexpr int kBackOffsetX = 190;
constexpr int kButtonsOffsetY = 30;

// Pastes a shipped library into the page; false, after telling the user,
// when it cannot be opened. Objects pasted before a damaged record stay and
// count as read.
bool pasteShippedLibrary(CPage& page, const char* fileName,
                         const std::function<void(CGraphicObject&)>& pasted = {})
{
    const std::string path = ShippedLibraryPath(fileName);
    if (PasteLibraryFile(page, win::nativePath(path), pasted) != LibraryFileResult::CannotOpen)
        return true;
    app::messageBox("Cannot open " + path);
    return false;
}

bool labelTaken(const CPage& page, const CGraphicObject& object)
{
    return std::any_of(page.m_pObjects.begin(), page.m_pObjects.end(), [&](const auto& other) {
        return other.get() != &object && other->m_strLabel == object.m_strLabel;
    });
}

constexpr ViewUpdate kRepaintAndList{.invalidate = true, .refreshObjectList = true};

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
    const bool read = pasteShippedLibrary(page, kVideoLibrary, [&](CGraphicObject& copy) {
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
    return kRepaintAndList;
}

ViewUpdate InsertCloseButton(CPage& page)
{
    if (!pasteShippedLibrary(page, kCloseLibrary))
        return {};
    return kRepaintAndList;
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
    return kRepaintAndList;
}

} // namespace editor
