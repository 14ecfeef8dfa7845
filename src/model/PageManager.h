#pragma once
// The pages of one project: the ordered page list with the current page and
// the page-name counter, the master page drawn beneath every page, the master
// top layer drawn above every page, and the player window's shape polygon.
// At run time it also holds what its pages share: the DirectSound object
// with its two waves and the CD-audio player.

#include "model/Page.h"
#include "platform/media/audio/DirectSound.h"
#include "platform/win/WinTypes.h"
#include "playback/CdAudioPlayer.h"
#include "playback/DirectSoundWave.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace core {
class Archive;
}

namespace model {

class RunWindow;

class CPageManager {
public:
    CPageManager();
    virtual ~CPageManager();

    CPageManager(const CPageManager&) = delete;
    CPageManager& operator=(const CPageManager&) = delete;

    // The page-manager block. A load reads into a fresh manager and takes its
    // pages over only when the whole block was read, so a bad file leaves this
    // one as it was.
    virtual void Serialize(core::Archive& ar);
    // The window-shape block, also the whole content of a ".shp" file. A load
    // replaces the shape only when the whole block was read.
    void SerializeShape(core::Archive& ar);
    // Exchanges what a project file holds (the pages with the current page
    // and the page-name counter, the master page and the master top layer,
    // the shape) with `other`; the sound, the tracer and the page size stay.
    void SwapPages(CPageManager& other);

    CPage* AddPage(std::unique_ptr<CPage> page);
    CPage* NewPage();
    // Nothing when the given page is not in the list.
    CPage* InsertPageAfter(CPage* page);
    CPage* InsertPageBefore(CPage* page);
    // Refused (0) for the only page and for a page not in the list.
    int DeletePage(CPage* page);
    // The master page and the master top layer stay; the current page is the
    // caller's to set.
    void DeleteAllPages();

    std::optional<std::size_t> FindPagePosition(const CPage* page) const;
    CPage* GetNextPage(CPage* page) const;
    CPage* GetPreviousPage(CPage* page) const;
    void GoToFirstPage();
    void GoToLastPage();
    void GoToNextPage();
    void GoToPreviousPage();
    void GoToPage(const std::string& name);
    void EditMasterPage();
    void EditMasterLayer();
    int IsFirstPage(const CPage* page) const;
    int IsKnownPage(const CPage* page) const;

    // Traces the outline of the tracer image's foreground into m_shape and
    // frees the image; nothing without an image.
    void TraceShape();

    // The layers of the current page (render/PageManagerDraw.cpp): the
    // background, then, with masters and unless a master is current, the
    // master page's objects in running mode, the current page's objects in
    // `mode` (1 editing, 0 running) and the master top layer's objects in
    // running mode. Nothing without a current page.
    void Draw(gdi::DeviceContext* dc, int mode, int withMasters);
    // Draw's first layer alone: the background the current page shows (the
    // master page's, the first page's or its own), after SizeLayers.
    // Nothing without a current page.
    void DrawBackground(gdi::DeviceContext* dc);
    // The page whose background the current page shows: the master page,
    // the first page or the page itself; null without a current page.
    CPage* BackgroundPage() const;
    // The pages a drawing of the current page reads (the current page, the
    // master layers and the first page) take m_nPageWidth x m_nPageHeight.
    void SizeLayers();

    // The layers of the current page as they lie: the master page beneath,
    // the page, the master top layer above. Drawing goes bottom up, the
    // mouse top down. Expects a current page.
    std::array<CPage*, 3> LayersBottomUp() const;
    std::array<CPage*, 3> LayersTopDown() const;

    CPage& MasterPage() { return *m_masterPage; }
    CPage& MasterLayer() { return *m_masterLayer; }
    bool IsMasterPage(const CPage* page) const { return page == m_masterPage.get() || page == m_masterLayer.get(); }

    std::int32_t m_nPageCounter = 2;
    std::vector<std::unique_ptr<CPage>> m_pPages;
    CPage* m_pCurrentPage = nullptr;
    // Held through pointers so that a load can swap them in whole; they are
    // never null and never in the list.
    std::unique_ptr<CPage> m_masterPage;
    std::unique_ptr<CPage> m_masterLayer;
    std::vector<win::Point> m_shape;
    // Reference colour (R, G, B) of the last trace.
    std::array<std::uint8_t, 3> m_tracerColour{};
    // The image to trace, an RgbBuffer of m_nTracerWidth x m_nTracerHeight;
    // empty when there is none. Every trace frees it.
    std::vector<std::uint8_t> m_pTracerImage;
    std::int32_t m_nTracerWidth = 0;
    std::int32_t m_nTracerHeight = 0;
    std::int32_t m_nTracerTolerance = 5;
    std::int32_t m_nTracerStartX = 0;
    std::int32_t m_nTracerStartY = 0;
    std::int32_t m_nPageWidth = 0;
    std::int32_t m_nPageHeight = 0;

    // ---- Run time (runtime/PageManagerRuntime*.cpp) ----
    // Presses, moves and releases go to the layers top down, up to the first
    // that has an object there; null without a current page.
    CGraphicObject* OnRunMouseDown(RunWindow* pWnd, int x, int y);
    CGraphicObject* OnRunMouseMove(RunWindow* pWnd, std::uint32_t nFlags, int x, int y);
    // The command and parameter a release hands back to its window
    // (CPage::OnRunMouseUp) are those of the last layer asked, each asked
    // from 0 and empty: the layer that has the object, else the master
    // page, which then gives 0 and empty; without a current page both stay
    // as they were. `pExitWnd` is closed by an exit command.
    CGraphicObject* OnRunMouseUp(RunWindow* pWnd, win::Point point, RunWindow* pExitWnd, std::int32_t& nCommand,
                                 std::string& strParam);
    void EnterCurrentPage(RunWindow* pWnd);
    // A page command's move (first, last, next, previous page, or the page
    // named `strParam`): the current page closes its videos, the manager
    // goes (Go... above) and enters the page it is then on. False, with
    // nothing done, for any other command.
    bool GoByPageCommand(RunWindow* pWnd, std::int32_t nCommand, const std::string& strParam);
    int InitDirectSound(RunWindow* pWnd);
    // 1 when the file (a stored path) was loaded and started.
    int PlayBackgroundSound(const std::string& strPath, int bLoop);
    int PlayObjectSound(const std::string& strPath, int bLoop);
    int IsDirectSoundActive() const;
    void SuspendDirectSound();
    void ResumeDirectSound();
    void PlayCDTrack(int nTrack);
    void CDCommand(int nCommand);

    static constexpr int kPageWave = 0;
    static constexpr int kObjectWave = 1;
    media::IDirectSound* m_pDirectSound = nullptr;
    std::array<CDirectSoundWave, 2> m_waves;
    std::int32_t m_bDirectSoundActive = 0;
    CCdAudioPlayer m_cdPlayer;
    // The sound window of the window given to InitDirectSound, which
    // DirectSound cooperates with again when it is made anew after a
    // suspension. Only handed to DirectSound, which never reaches into it.
    media::SoundNotifyWindow* m_pSoundWnd = nullptr;
    std::int32_t m_bDirectSoundSuspended = 0;
    // ---- end of run time ----

private:
    // Both waves stopped and released, the DirectSound object released.
    void releaseDirectSound();
    int playOnWave(int index, const std::string& path, int loop);
    void loadBlock(core::Archive& ar);
    std::unique_ptr<CPage> makeNamedPage();
    // A new named page at the given page's place (offset 0) or after it (1).
    CPage* insertPageNextTo(CPage* page, std::size_t offset);
    void changeCurrentPage(CPage* page);
};

} // namespace model
