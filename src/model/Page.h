#pragma once
// One page of a project; also the type of the master page and of the master
// top layer. Owns its objects in stacking order (the first is drawn first, at
// the back), its background and its page sound.

#include "model/GraphicObject.h"
#include "model/PageSettings.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Palette.h"
#include "platform/media/audio/OXSound.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace core {
class Archive;
}

namespace model {

class CPageManager;
class RunWindow;

// The settings its dialogs edit are the page's base (PageSettings.h).
class CPage : public PageSettings {
public:
    CPage();
    virtual ~CPage();

    CPage(const CPage&) = delete;
    CPage& operator=(const CPage&) = delete;

    virtual void Serialize(core::Archive& ar);

    // Frees the pixels and sets the image size to 0 x 0; the has-image flag
    // stays as it is.
    void FreeBackgroundPixels();
    bool HasBackgroundPixels() const { return !m_pBackground.empty(); }

    // The object's place in m_pObjects; nothing for an object not on the page
    // (or null).
    std::optional<std::size_t> FindObjectPosition(const CGraphicObject* object) const;
    // The last (front-most) object whose label equals the given one exactly.
    CGraphicObject* FindObjectByLabel(const std::string& label) const;
    // Appends the object in front of all others and returns it.
    CGraphicObject* AppendObject(std::unique_ptr<CGraphicObject> object);
    // Both lookups go through an index of the objects (render/LabelIndex.h)
    // that notices whatever happens to m_pObjects and to the objects at its
    // ends; code that renames an object elsewhere in the list calls
    // LabelsChanged afterwards.
    void LabelsChanged();

    // Expands "<SrcDir>" and "<SrcDrive>" with the program folder and drive
    // the page took at construction.
    std::string ExpandPathTokens(const std::string& path) const;

    // Drawing (render/PageDraw.cpp). The cached background bitmap is made on
    // demand from the pixels; whoever changes the pixels drops it.
    void MakeBackgroundBitmap();
    void DeleteBackgroundBitmap();
    // The own background, or the first page's when this page takes its
    // background from the first page. Nothing without a context.
    void DrawBackground(gdi::DeviceContext* dc, CPage* firstPage);
    // The page whose background this one shows: the first page when it
    // takes the first page's, itself otherwise.
    CPage* BackgroundSource(CPage* firstPage);
    // Every object in list order, clones first refreshed from their sources.
    // With labels, only objects whose label is listed, once per matching
    // entry and with `force`; without, every object with force 0.
    // mode: 1 editing, 0 running.
    void DrawObjects(gdi::DeviceContext* dc, int mode, const std::vector<std::string>* labels = nullptr,
                     int force = 0);
    // The objects by label and by place; checked in full at every
    // DrawObjects (render/LabelIndex.h).
    class LabelIndex;
    std::unique_ptr<LabelIndex> m_pLabelIndex;
    // The front-most object under the point that the editor may pick: not
    // hidden, in no group and not position-locked; null when there is none.
    CGraphicObject* HitTestForEdit(int x, int y, int margin) const;
    // The page palette: entry i is ((16 i) mod 256, (4 i) mod 256, i).
    static std::unique_ptr<gdi::Palette> MakePagePalette();

    // ---- Editing (PageEditing*.cpp) ----
    // Creators append the new object in front of all others and return it;
    // its default label is a prefix and m_nObjectCounter, which then grows.
    CGraphicObject* AddText(int x, int y);
    CGraphicObject* AddParagraph(const win::Rect& rect);
    CGraphicObject* AddRectangle(const win::Rect& rect, COLORREF colour);
    CGraphicObject* AddCircle(const win::Rect& rect, COLORREF colour);
    // Null for an empty point list.
    CGraphicObject* AddPolygon(const std::vector<win::Point>& points, COLORREF colour);
    CGraphicObject* AddLine(int x1, int y1, int x2, int y2, COLORREF colour);
    CGraphicObject* AddHotSpot(const win::Rect& rect);
    CGraphicObject* AddTextButton(int x, int y, const std::string& text);
    // These load or ask first; on Cancel or failure the page is unchanged,
    // no label number is used and the result is null.
    CGraphicObject* AddMetafile(const win::Rect& rect);
    CGraphicObject* AddBitmap(int x, int y);
    CGraphicObject* AddVideo(int x, int y);
    CGraphicObject* AddBitmapButton(int x, int y);
    // Null when the clipboard holds no bitmap (or cannot be opened).
    CGraphicObject* PasteBitmapFromClipboard(int x, int y, const class QObject* owner);
    // A copy under a label unique on the page; null for a group without members.
    CGraphicObject* PasteObjectCopy(const CGraphicObject& source);

    // Stacking order; nothing for null or an object not on the page.
    void BringToFront(CGraphicObject* object);
    void SendToBack(CGraphicObject* object);
    void BringForward(CGraphicObject* object);
    void SendBackward(CGraphicObject* object);

    // A clone of a bitmap or bitmap button; null for other kinds.
    CGraphicObject* CloneObject(const CGraphicObject* source);

    // Groups name their members by label; members that are not on the page
    // are passed over, and a group met again through its members is not
    // followed a second time.
    CGraphicObject* CreateGroup(const std::vector<CGraphicObject*>* objects, const win::Rect& rect);
    // The page's objects that are among `objects`, in page order, each once;
    // the entries are compared, never followed, so null and objects of other
    // pages may be among them. Costs the page and the list once each.
    std::vector<CGraphicObject*> ObjectsInPageOrder(const std::vector<CGraphicObject*>& objects) const;
    // The entries ObjectsInPageOrder has compared so far in the process, in
    // the hash buckets it looked into; tests read it to see that a page's
    // every object costs about one comparison, however large the selection.
    static std::uint64_t MembershipComparisons();
    // Members move by (-dx, -dy); the group then takes their bounds.
    void OffsetGroup(CGraphicObject* group, int dx, int dy);
    win::Rect GetGroupRect(const CGraphicObject* group) const;
    void Ungroup(CGraphicObject* group);
    // Deletes the members (nested groups' first); the group itself stays.
    void DeleteGroupMembers(CGraphicObject* group);
    void PurgeGroupMembers();

    // Asks for an image file; 1 when the background received a new image.
    std::int32_t LoadBackgroundImage();
    // The page's property dialog; IDOK when its values were taken back.
    // `view` (maybe null) is the window that shows the page, repainted when
    // the dialog loads or erases the background.
    int EditProperties(RunWindow* view, bool firstPage);
    // ---- end of editing ----

    // ---- Run time (runtime/PageRuntime*.cpp) ----
    // `pWnd` is the window the page runs in: its rectangles are repainted
    // and its timers run the fades and the skip stepping. It may be null
    // (nothing is repainted, no timer is set).
    enum SkipMode : std::int32_t { SKIP_NONE = 0, SKIP_BACKWARD = 1, SKIP_FORWARD = 2 };
    static constexpr int kSkipTimer = 0;
    static constexpr int kFadeTimer = 1;
    static constexpr int kFadePeriod = 100;
    static constexpr int kSkipFirstPeriod = 300;
    static constexpr int kSkipInterval = 70;
    static constexpr int kSkipMinInterval = 10;
    // An object sound (a stored path with tokens): on the manager's object
    // wave while DirectSound is active, else on m_sound. Silent on failure.
    void PlayRunWave(const std::string& strPath, CPageManager* pManager);
    // A click sound: a "CD:" command or a wave path.
    void RunClickSound(const std::string& strSound, CPageManager* pManager);
    // The action of click target 1 or 2 (`which`) of a pressed object.
    void RunClickAction(RunWindow* pWnd, CGraphicObject& hit, int which, CPageManager* pManager);
    // Skip stepping ends: no video, timer killed, SKIP_NONE.
    void StopSkipStepping(RunWindow* pWnd);
    // The command part of a release over `hit` (runtime/PageRuntimeCommand.cpp).
    void RunReleaseCommand(const CGraphicObject& hit, RunWindow* pExitWnd, std::int32_t* pnCommand,
                           std::string* pstrParam);
    // Carries out a click command that needs only the shell: run a program,
    // explore a folder, open a web or mail address, or announce a project
    // run in a new window. Paths and parameters have their tokens expanded;
    // a shell failure is reported with the shell's message.
    void RunExternalCommand(const std::string& strCommand, const std::string& strParams, std::int32_t nCommand);
    // The message for a shell result of 32 or less; empty when it has none.
    static const char* ShellErrorText(int result);

    CGraphicObject* HitTestForRun(int x, int y, int nMargin) const;
    CGraphicObject* OnRunMouseMove(RunWindow* pWnd, std::uint32_t nFlags, win::Point point, CPageManager* pManager);
    CGraphicObject* OnRunMouseDown(RunWindow* pWnd, win::Point point, CPageManager* pManager);
    // `pnCommand` (preset to 0 by the caller) receives a command for the
    // window and `pstrParam` (may be null) its parameter; `pExitWnd` is
    // closed by an exit command.
    CGraphicObject* OnRunMouseUp(RunWindow* pWnd, win::Point point, RunWindow* pExitWnd, std::int32_t* pnCommand,
                                 std::string* pstrParam);
    // Invalidates nothing; callers do.
    void ShowObject(CGraphicObject* pObject, std::int32_t bHide, std::int32_t bAlsoInitial);
    void StartFade(RunWindow* pWnd, CGraphicObject* pObject, double dStartLevel);
    void OnFadeTimer(RunWindow* pWnd, int nIDEvent);
    void OnRunEnter(RunWindow* pWnd, CPageManager* pManager);
    void StopOtherVideos(CGraphicObject* pExcept);
    void CloseVideos();
    void SetSoundWindow(media::SoundNotifyWindow* pWnd);

    std::int32_t m_nSkipMode = SKIP_NONE;
    std::int32_t m_nSkipInterval = 0;
    CGraphicObject* m_pSkipVideo = nullptr;
    CGraphicObject* m_pPendingHide1 = nullptr;
    CGraphicObject* m_pPendingHide2 = nullptr;
    CGraphicObject* m_pShownTarget = nullptr;
    CGraphicObject* m_pHoverObject = nullptr;
    CGraphicObject* m_pPressedObject = nullptr;
    std::int32_t m_bButtonDown = 0;
    std::int32_t m_bParagraphDrag = 0;
    std::int32_t m_nParagraphDragOffset = 0;
    std::int32_t m_nFadeCount = 0;
    // ---- end of run time ----

    // Never reused within the process, so a page made after another was
    // deleted is never taken for it.
    const std::uint64_t m_nPageId;

    // Wave player for object sounds at run time.
    COXSound m_sound;
    std::int32_t m_nObjectCounter = 0;
    // RgbBuffer pixels, m_nBackgroundWidth x m_nBackgroundHeight x 3 bytes;
    // empty when the page holds no background pixels.
    std::vector<std::uint8_t> m_pBackground;
    std::int32_t m_nBackgroundWidth = 0;
    std::int32_t m_nBackgroundHeight = 0;
    // Device bitmap of the background pixels; null until first drawn.
    std::unique_ptr<gdi::Bitmap> m_hBackgroundBitmap;
    // The pixel block the bitmap was made from, so that a background
    // replaced without dropping the bitmap is mostly noticed at the next
    // draw; whoever replaces the pixels still drops the bitmap.
    const std::uint8_t* m_pBitmapSource = nullptr;
    std::unique_ptr<gdi::Palette> m_palette = MakePagePalette();
    std::int32_t m_nPageWidth = 0;
    std::int32_t m_nPageHeight = 0;
    std::string m_strProgramDrive;
    std::string m_strProgramFolder;
    std::int32_t m_bHasImage = 0;
    std::int32_t m_nReserved = 22784;
    std::vector<std::unique_ptr<CGraphicObject>> m_pObjects;
};

} // namespace model
