#pragma once
// The pages of one project: the ordered page list with the current page and
// the page-name counter, the master page drawn beneath every page, the master
// top layer drawn above every page, and the player window's shape polygon.

#include "model/Page.h"
#include "platform/win/WinTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace core {
class Archive;
}
class QWidget;
struct PageManagerSound;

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

    // ---- Run time (player/PageManagerRuntime*.cpp) ----
    // Presses and moves go to the master top layer, the current page and the
    // master page in that order, up to the first that has an object there.
    CGraphicObject* OnRunMouseDown(QWidget* pWnd, int x, int y);
    CGraphicObject* OnRunMouseMove(QWidget* pWnd, std::uint32_t nFlags, int x, int y);
    void EnterCurrentPage(QWidget* pWnd);
    int InitDirectSound(QWidget* pWnd);
    // 1 when the file (a stored path) was loaded and started.
    int PlayBackgroundSound(const std::string& strPath, int bLoop);
    int PlayObjectSound(const std::string& strPath, int bLoop);
    int IsDirectSoundActive() const;
    void SuspendDirectSound();
    void ResumeDirectSound();
    void PlayCDTrack(int nTrack);
    void CDCommand(int nCommand);
    // The DirectSound object, its two waves and the CD player; made by the
    // run-time code on first use. Declared last so that it goes before the
    // pages.
    SeamPtr<struct PageManagerSound> m_pSound{nullptr, nullptr};
    // ---- end of run time ----

private:
    void loadBlock(core::Archive& ar);
    std::unique_ptr<CPage> makeNamedPage();
    // A new named page at the given page's place (offset 0) or after it (1).
    CPage* insertPageNextTo(CPage* page, std::size_t offset);
    void changeCurrentPage(CPage* page);
};
