/*
 * Moves graphic objects between a page, the object clipboard and library files. Copying walks a
 * group's members by label and puts them on the clipboard before the group, renaming a group on
 * the page if its label clashes. Pasting goes through a PasteBatch, which puts the copies on the
 * page and corrects their group labels when it is destroyed. Export writes what a copy left on the
 * clipboard, while import feeds a file's objects to a batch. The `errSuffix` counter belongs to
 * the caller and runs on from one copy to the next.
 */
#include "editor/clipboard/ObjectClipboardCommands.h"

#include "core/Archive.h"
#include "editor/clipboard/ObjectClipboard.h"
#include "model/GraphicObject.h"
#include "model/ImageFileLoad.h"
#include "model/ObjectLibrary.h"
#include "model/Page.h"
#include "platform/services/Clipboard.h"
#include "platform/services/UiServices.h"

#include <QLoggingCategory>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

using namespace model;

namespace editor {

Q_LOGGING_CATEGORY(lcObjectClipboard, "korvantis.editor.clipboard")

namespace {

constexpr const char* kLibraryFilter = "Object Files (*.kvj)|*.kvj|All files (*.*)|*.*||";
constexpr const char* kLibraryPreset = "*.kvj";

bool isGroup(const CGraphicObject* object)
{
    return object && object->m_nKind == KIND_GROUP;
}

// The groups whose copy is under way, innermost last.
using GroupPath = std::set<const CGraphicObject*>;

// Goes depth first: a group G listing A and B is added as A, B, G. A group without members is not
// added. `path` holds just the groups above the current object, so an object reached through two
// branches is added twice.
void copyToClipboard(CPage& page, CGraphicObject* object, ObjectClipboard& clipboard, std::int32_t& errSuffix,
                     GroupPath& path)
{
    if (!object)
        return;
    if (!isGroup(object)) {
        clipboard.add(object);
        return;
    }
    // Comes before the copy is made, so that the clipboard receives the repaired label.
    RepairGroupLabel(page, *object, errSuffix);
    if (object->m_members.empty())
        return;
    path.insert(object);
    // Copied: a repair further down may rename labels of this page.
    const std::vector<std::string> members = object->m_members;
    for (const std::string& label : members) {
        // A label that finds nothing gives null, which passes the test below and is ignored by the
        // nested call.
        CGraphicObject* member = page.FindObjectByLabel(label);
        // A group that lists itself or a group above it would otherwise recurse without end.
        if (path.count(member))
            continue;
        copyToClipboard(page, member, clipboard, errSuffix, path);
    }
    // Off the path again, so that a sibling branch may still copy this group.
    path.erase(object);
    clipboard.add(object);
}

// A group label repaired on the way changes the page, and the project is
// marked modified.
ViewUpdate copySelection(CPage& page, const ViewSelection& selection, ObjectClipboard& clipboard,
                         std::int32_t& errSuffix, bool clearFirst)
{
    // The counter moves on with each renamed label, so a changed value means that the page was
    // changed.
    const std::int32_t repairsBefore = errSuffix;
    // Several selected objects take precedence over the current one; a set of just one falls
    // through to `current`. With neither, the clipboard keeps its contents even when `clearFirst`
    // is set.
    if (selection.selected.size() > 1) {
        if (clearFirst)
            clipboard.clear();
        for (CGraphicObject* object : selection.selected)
            CopyObjectToClipboard(page, object, clipboard, errSuffix);
    } else if (selection.current) {
        if (clearFirst)
            clipboard.clear();
        CopyObjectToClipboard(page, selection.current, clipboard, errSuffix);
    }
    return {.setModified = errSuffix != repairsBefore};
}

// Whether the walk down the members from `start` (a label on the page)
// reaches `target`: then `target` contains itself through `start`.
bool reachesLabel(const CPage& page, const std::string& start, const std::string& target)
{
    // Points at labels held by the page's objects and at `start`, so neither may change during the
    // walk.
    std::vector<const std::string*> pending{&start};
    // Stops the walk on loops that do not pass through `target`.
    std::set<const CGraphicObject*> seen;
    while (!pending.empty()) {
        const std::string& label = *pending.back();
        pending.pop_back();
        // Compared before the lookup, so a group that lists its own label is caught as well. If G
        // lists H and H lists G, the walk from H reaches G and H counts as cyclic.
        if (label == target)
            return true;
        const CGraphicObject* object = page.FindObjectByLabel(label);
        if (!isGroup(object) || !seen.insert(object).second)
            continue;
        for (const std::string& member : object->m_members)
            pending.push_back(&member);
    }
    return false;
}

void dropCyclicMembers(const CPage& page, CGraphicObject& group)
{
    auto& members = group.m_members;
    const auto cyclic = [&](const std::string& label) {
        if (!reachesLabel(page, label, group.m_strLabel))
            return false;
        qCWarning(lcObjectClipboard, "group %s lists %s, which contains the group: the member is dropped",
                  group.m_strLabel.c_str(), label.c_str());
        return true;
    };
    // The walk ends at the group's own label before looking it up, so it does not read this list
    // while remove_if is shifting its entries.
    members.erase(std::remove_if(members.begin(), members.end(), cyclic), members.end());
}

std::optional<QString> chooseLibraryFile(bool open, const char* title)
{
    app::FileDialogRequest request;
    request.open = open;
    request.title = QString::fromLatin1(title);
    request.filter = imagefile::qtFilter(kLibraryFilter);
    request.defaultSuffix = QStringLiteral("kvj");
    request.initialPath = QString::fromLatin1(kLibraryPreset);
    return app::ui().chooseFile(request);
}

} // namespace

// Accepts the same selections that copySelection acts on: a set of one without a current object is
// not enough.
bool CanCopy(const ViewSelection& selection)
{
    return selection.current || selection.selected.size() > 1;
}

bool CanPaste(const ObjectClipboard& clipboard)
{
    return clipboard.hasObjects();
}

bool CanPasteBitmap()
{
    return app::clipboard().isFormatAvailable(app::CF_BITMAP);
}

bool CanClone(const CGraphicObject* current)
{
    return current && (current->m_nKind == KIND_BITMAP || current->m_nKind == KIND_BITMAPBUTTON);
}

// Returns true if the group was renamed. The clash test compares addresses first, so the group
// does not clash with itself. With `errSuffix` at 3, "Pump" becomes "Pump_Err3" and the counter
// goes to 4.
bool RepairGroupLabel(CPage& page, CGraphicObject& group, std::int32_t& errSuffix)
{
    const bool clash = std::any_of(page.m_pObjects.begin(), page.m_pObjects.end(), [&](const auto& other) {
        return other.get() != &group && other->m_strLabel == group.m_strLabel;
    });
    if (!clash)
        return false;
    const std::string old = group.m_strLabel;
    group.m_strLabel = old + "_Err" + std::to_string(errSuffix++);
    // The page is told of the new label before the loop below looks members up by label.
    page.LabelsChanged();
    // The members keep naming their group: once copied they resolve it by
    // label, and the old label names another object.
    for (const std::string& label : group.m_members) {
        // A member that names some other group keeps that name, even though this group lists it.
        CGraphicObject* member = page.FindObjectByLabel(label);
        if (member && member != &group && member->m_strGroup == old)
            member->m_strGroup = group.m_strLabel;
    }
    return true;
}

// Each call starts with an empty path, so the guard against cycles covers one object's tree at a
// time.
void CopyObjectToClipboard(CPage& page, CGraphicObject* object, ObjectClipboard& clipboard, std::int32_t& errSuffix)
{
    GroupPath path;
    copyToClipboard(page, object, clipboard, errSuffix, path);
}

ViewUpdate CopyObjects(CPage& page, const ViewSelection& selection, ObjectClipboard& clipboard, std::int32_t& errSuffix)
{
    return copySelection(page, selection, clipboard, errSuffix, true);
}

// Adds behind what is already there; an object copied twice is held twice.
ViewUpdate IncrementalCopyObjects(CPage& page, const ViewSelection& selection, ObjectClipboard& clipboard,
                                  std::int32_t& errSuffix)
{
    return copySelection(page, selection, clipboard, errSuffix, false);
}

namespace {

// One object pasted: the page's copy, less the members that would make it
// contain itself; null when nothing is left to paste.
CGraphicObject* pasteOne(CPage& page, const CGraphicObject& source)
{
    CGraphicObject* copy = page.PasteObjectCopy(source);
    // Null also leaves here, since isGroup answers false for it.
    if (!isGroup(copy))
        return copy;
    dropCyclicMembers(page, *copy);
    if (!copy->m_members.empty())
        return copy;
    // Nothing is left of it: as a group without members, it is not pasted.
    if (const auto at = page.FindObjectPosition(copy))
        page.m_pObjects.erase(page.m_pObjects.begin() + std::ptrdiff_t(*at));
    return nullptr;
}

// Compares the object each label resolves to, not the label text, so a namesake that the page does
// not find by that label does not count.
bool listsMember(const CPage& page, const CGraphicObject* group, const CGraphicObject* member)
{
    if (!isGroup(group))
        return false;
    return std::any_of(group->m_members.begin(), group->m_members.end(),
                       [&](const std::string& label) { return page.FindObjectByLabel(label) == member; });
}

// Objects pasted together. A copy keeps the group label of its source, which
// names the source's group (on the source's page, or the original beside
// the copies); once the batch is in, every pasted member names the pasted
// group that lists it, and a copy that no group on the page lists stands
// alone.
class PasteBatch {
public:
    explicit PasteBatch(CPage& page) : m_page(page) {}
    // Settling needs the whole batch, so it waits for the end of the scope. The page and the
    // pasted objects must still exist then.
    ~PasteBatch() { settle(); }
    PasteBatch(const PasteBatch&) = delete;
    PasteBatch& operator=(const PasteBatch&) = delete;

    CGraphicObject* paste(const CGraphicObject& source)
    {
        CGraphicObject* copy = pasteOne(m_page, source);
        if (copy)
            m_pasted.push_back(copy);
        return copy;
    }

private:
    // Every copy is made with the profile's font read once for the batch.
    const CGraphicObject::FontDefaultsScope m_fontDefaults;

    // Works in two passes. The first lets pasted groups claim their pasted members: if G2 lists
    // A2, A2 names G2 whatever it named before. The second looks at copies left unclaimed, which
    // is known only once every group has been through the first.
    void settle()
    {
        const std::set<CGraphicObject*> pasted(m_pasted.begin(), m_pasted.end());
        std::set<CGraphicObject*> claimed;
        for (CGraphicObject* group : m_pasted) {
            if (!isGroup(group))
                continue;
            for (const std::string& label : group->m_members) {
                CGraphicObject* member = m_page.FindObjectByLabel(label);
                // Objects that were on the page before the batch are left alone. If two pasted
                // groups list one member, the later group wins.
                if (member && member != group && pasted.count(member)) {
                    member->m_strGroup = group->m_strLabel;
                    claimed.insert(member);
                }
            }
        }
        for (CGraphicObject* copy : m_pasted) {
            if (claimed.count(copy) || copy->m_strGroup.empty())
                continue;
            // The label stays if the group it names, pasted or not, really lists this copy.
            if (!listsMember(m_page, m_page.FindObjectByLabel(copy->m_strGroup), copy))
                copy->m_strGroup.clear();
        }
    }

    CPage& m_page;
    std::vector<CGraphicObject*> m_pasted;
};

} // namespace

CGraphicObject* PasteCopy(CPage& page, const CGraphicObject& source)
{
    PasteBatch batch(page);
    // The batch settles on return, so the caller receives a copy whose group label is final, or
    // null if nothing was kept.
    return batch.paste(source);
}

ViewUpdate PasteObjects(CPage& page, const ObjectClipboard& clipboard, const SaveUndo& saveUndo)
{
    // Saved before the first copy goes in, so that undo returns to the page without them.
    saveUndo();
    {
        // The block ends the batch, so group labels are settled before the update is reported.
        PasteBatch batch(page);
        clipboard.forEach([&batch](CGraphicObject& object) { batch.paste(object); });
    }
    // Goes up once for each paste command, not for each object.
    ++page.m_nObjectCounter;
    return {.invalidate = true, .refreshObjectList = true, .setModified = true};
}

ViewUpdate PasteBitmap(CPage& page, const QObject* owner, const SaveUndo& saveUndo)
{
    saveUndo();
    bool pasted = false;
    {
        app::WaitCursor wait;
        pasted = page.PasteBitmapFromClipboard(0, 0, owner) != nullptr;
    }
    return {.invalidate = true, .refreshObjectList = true, .setModified = pasted};
}

ViewUpdate CloneGraphics(CPage& page, CGraphicObject* current, const SaveUndo& saveUndo)
{
    // Leaves before saveUndo, so a call without an object adds no undo step.
    if (!current)
        return {};
    saveUndo();
    const bool cloned = page.CloneObject(current) != nullptr;
    return {.invalidate = true, .refreshObjectList = true, .setModified = cloned};
}

LibraryFileResult PasteLibraryFile(CPage& page, const QString& path,
                                   const std::function<void(CGraphicObject&)>& pasted)
{
    PasteBatch batch(page);
    return ObjectLibrary::readFile(path, [&](std::unique_ptr<CGraphicObject> object) {
        // `pasted` runs while the batch is still open, so the copy's group label may yet change. A
        // group dropped for want of members is not reported.
        CGraphicObject* copy = batch.paste(*object);
        if (copy && pasted)
            pasted(*copy);
    });
}

LibraryFileResult WriteClipboardFile(const QString& path, const ObjectClipboard& clipboard)
{
    return LibraryFile::write(path, [&clipboard](core::Archive& ar) {
        // The count goes first, followed by that many objects from head to tail.
        ar.writeInt32(std::int32_t(std::uint32_t(clipboard.count())));
        clipboard.forEach([&ar](CGraphicObject& object) { object.Serialize(ar); });
    });
}

ViewUpdate ExportSelected(CPage& page, const ViewSelection& selection, ObjectClipboard& clipboard,
                          std::int32_t& errSuffix)
{
    // The export goes by way of the clipboard, so its former contents are replaced even if no file
    // is chosen afterwards.
    ViewUpdate update = CopyObjects(page, selection, clipboard, errSuffix);
    if (const std::optional<QString> path = chooseLibraryFile(false, "Export Selected Objects"))
        WriteClipboardFile(*path, clipboard);
    update.invalidate = true;
    return update;
}

ViewUpdate ImportObjects(CPage& page, const SaveUndo& saveUndo)
{
    saveUndo();
    const std::optional<QString> path = chooseLibraryFile(true, "Import Objects");
    if (!path)
        return {};
    bool pasted = false;
    // Any result other than CannotOpen goes on to the refresh, and the project is marked modified
    // if at least one object was kept.
    if (PasteLibraryFile(page, *path, [&pasted](CGraphicObject&) { pasted = true; }) == LibraryFileResult::CannotOpen)
        return {};
    return {.invalidate = true, .refreshObjectList = true, .setModified = pasted};
}

} // namespace editor
