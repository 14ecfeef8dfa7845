/*
 * Owns the project's ordered pages and two master pages outside that list, and keeps a borrowed
 * pointer to the current page, which may be a list page or a master. Adding or inserting a page
 * makes it current, while the GoTo methods pass through changeCurrentPage, which drops the
 * background bitmap of the page being left. Saving writes pages, shape and masters in a fixed
 * order that loading must follow exactly. Loading fills a separate manager and swaps it in at the
 * end, so a read that throws leaves the present pages in place.
 */
#include "model/PageManager.h"

#include "core/Archive.h"
#include "platform/win/Exceptions.h"

#include <algorithm>
#include <cassert>

namespace model {

namespace {

// The shortest page record: empty strings, no image, no objects.
constexpr std::uint64_t kMinPageRecordBytes = 65;
// Two 32-bit integers, x and y, as SerializeShape writes them.
constexpr std::uint64_t kShapePointBytes = 8;

std::unique_ptr<CPage> namedPage(const char* name)
{
    auto page = std::make_unique<CPage>();
    page->m_strName = name;
    return page;
}

} // namespace

// The first name matters beyond display: CPage::EditProperties compares the page's name with
// "Master Page 000" to choose the master page dialog.
CPageManager::CPageManager()
    : m_masterPage(namedPage("Master Page 000")), m_masterLayer(namedPage("Master Layer 000"))
{
}

CPageManager::~CPageManager()
{
    // The sound goes first, then the pages with their videos.
    releaseDirectSound();
    m_cdPlayer.Close();
}

// Takes ownership and returns a borrowed pointer. The list holds owning pointers, so a page keeps
// its address when the list grows or is reordered.
CPage* CPageManager::AddPage(std::unique_ptr<CPage> page)
{
    m_pPages.push_back(std::move(page));
    m_pCurrentPage = m_pPages.back().get();
    return m_pCurrentPage;
}

std::unique_ptr<CPage> CPageManager::makeNamedPage()
{
    auto page = std::make_unique<CPage>();
    page->m_strName = "Page " + std::to_string(m_nPageCounter);
    // The counter only moves up here and is not lowered by deletion, so deleting "Page 4" does not
    // make the next new page "Page 4" again.
    ++m_nPageCounter;
    return page;
}

CPage* CPageManager::NewPage()
{
    return AddPage(makeNamedPage());
}

// The offset is 1 for after and 0 for before: next to the page at index 2 the new one lands at
// index 3 or 2. A page outside the list, such as a master, gives null, and no page number is used
// up.
CPage* CPageManager::insertPageNextTo(CPage* page, std::size_t offset)
{
    const auto pos = FindPagePosition(page);
    if (!pos)
        return nullptr;
    auto it = m_pPages.insert(m_pPages.begin() + std::ptrdiff_t(*pos + offset), makeNamedPage());
    m_pCurrentPage = it->get();
    return m_pCurrentPage;
}

CPage* CPageManager::InsertPageAfter(CPage* page)
{
    return insertPageNextTo(page, 1);
}

CPage* CPageManager::InsertPageBefore(CPage* page)
{
    return insertPageNextTo(page, 0);
}

// Returns 0 and changes nothing for the last remaining page, so that there is still a page to
// show, or for a page not in the list.
int CPageManager::DeletePage(CPage* page)
{
    const auto pos = FindPagePosition(page);
    if (m_pPages.size() <= 1 || !pos)
        return 0;
    // Moved out so that the page lives until the method returns; by the time it is destroyed the
    // list and the current pointer no longer refer to it.
    std::unique_ptr<CPage> doomed = std::move(m_pPages[*pos]);
    m_pPages.erase(m_pPages.begin() + std::ptrdiff_t(*pos));
    if (m_pCurrentPage == page)
        m_pCurrentPage = m_pPages.front().get();
    return 1;
}

void CPageManager::DeleteAllPages()
{
    m_pPages.clear();
}

// Compares addresses, not names. Null and the two master pages are not found.
std::optional<std::size_t> CPageManager::FindPagePosition(const CPage* page) const
{
    if (!page)
        return std::nullopt;
    for (std::size_t i = 0; i < m_pPages.size(); ++i) {
        if (m_pPages[i].get() == page)
            return i;
    }
    return std::nullopt;
}

// Answers the page itself when there is nowhere to go: at the end of the list, or for a page not
// in it. GoToNextPage then changes nothing, so it also stays put while a master is current.
CPage* CPageManager::GetNextPage(CPage* page) const
{
    const auto pos = FindPagePosition(page);
    if (!pos || *pos + 1 >= m_pPages.size())
        return page;
    return m_pPages[*pos + 1].get();
}

CPage* CPageManager::GetPreviousPage(CPage* page) const
{
    const auto pos = FindPagePosition(page);
    if (!pos || *pos == 0)
        return page;
    return m_pPages[*pos - 1].get();
}

void CPageManager::changeCurrentPage(CPage* page)
{
    // Without this test, going to the page already shown would throw away its background bitmap.
    if (page == m_pCurrentPage)
        return;
    // Only the current page keeps a background bitmap.
    if (m_pCurrentPage)
        m_pCurrentPage->DeleteBackgroundBitmap();
    m_pCurrentPage = page;
}

void CPageManager::GoToFirstPage()
{
    if (!m_pPages.empty())
        changeCurrentPage(m_pPages.front().get());
}

void CPageManager::GoToLastPage()
{
    if (!m_pPages.empty())
        changeCurrentPage(m_pPages.back().get());
}

void CPageManager::GoToNextPage()
{
    changeCurrentPage(GetNextPage(m_pCurrentPage));
}

void CPageManager::GoToPreviousPage()
{
    changeCurrentPage(GetPreviousPage(m_pCurrentPage));
}

// Pages are tried in list order, so the first of several with the same name wins. An unknown name
// leaves the current page as it is.
void CPageManager::GoToPage(const std::string& name)
{
    for (const auto& page : m_pPages) {
        if (page->m_strName == name) {
            changeCurrentPage(page.get());
            return;
        }
    }
}

void CPageManager::EditMasterPage()
{
    m_pCurrentPage = m_masterPage.get();
}

void CPageManager::EditMasterLayer()
{
    m_pCurrentPage = m_masterLayer.get();
}

// While a master page is being edited it is also the current page, so the same pointer then
// appears twice. A current page must be set.
std::array<CPage*, 3> CPageManager::LayersBottomUp() const
{
    assert(m_pCurrentPage != nullptr);
    return {m_masterPage.get(), m_pCurrentPage, m_masterLayer.get()};
}

std::array<CPage*, 3> CPageManager::LayersTopDown() const
{
    std::array<CPage*, 3> layers = LayersBottomUp();
    std::ranges::reverse(layers);
    return layers;
}

int CPageManager::IsFirstPage(const CPage* page) const
{
    return !m_pPages.empty() && page && m_pPages.front().get() == page ? 1 : 0;
}

int CPageManager::IsKnownPage(const CPage* page) const
{
    if (!page)
        return 0;
    // Tests whether a position was found and not its value, so the first page, at index 0, counts
    // as known.
    return IsMasterPage(page) || FindPagePosition(page) ? 1 : 0;
}

void CPageManager::Serialize(core::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeInt32(std::int32_t(m_pPages.size()));
        for (const auto& page : m_pPages)
            page->Serialize(ar);
        SerializeShape(ar);
        m_masterPage->Serialize(ar);
        m_masterLayer->Serialize(ar);
        // Three empty strings and six zeros end the block. loadBlock reads past the same number of
        // each, so the two must change together.
        for (int i = 0; i < 3; ++i)
            ar.writeString({});
        for (int i = 0; i < 6; ++i)
            ar.writeInt32(0);
        return;
    }
    loadBlock(ar);
}

void CPageManager::loadBlock(core::Archive& ar)
{
    // Every object read takes the profile's font of this moment, read once.
    const CGraphicObject::FontDefaultsScope fontDefaults;
    // Everything is read into this manager; an exception on the way destroys it and leaves the
    // present one unchanged.
    CPageManager fresh;
    const std::int32_t count = ar.readInt32();
    // The system never writes a block without pages; such a block would leave
    // no page to show.
    if (count <= 0)
        throw win::ArchiveException(win::ArchiveException::Cause::BadFormat,
                                    "the project holds no pages");
    ar.requireCount(count, kMinPageRecordBytes);
    // The counter is not in the file and is set from the page count: after loading three pages the
    // next new one is "Page 4".
    fresh.m_nPageCounter = count + 1;
    for (std::int32_t i = 0; i < count; ++i) {
        auto page = std::make_unique<CPage>();
        page->Serialize(ar);
        fresh.m_pPages.push_back(std::move(page));
    }
    fresh.m_pCurrentPage = fresh.m_pPages.front().get();
    fresh.SerializeShape(ar);
    // Blocks of file version 2 and below hold no master pages; the empty ones made by the
    // constructor then stay.
    if (ar.fileVersion() > 2) {
        fresh.m_masterPage->Serialize(ar);
        fresh.m_masterLayer->Serialize(ar);
    }
    for (int i = 0; i < 3; ++i)
        ar.skipString();
    for (int i = 0; i < 6; ++i)
        ar.readInt32();
    SwapPages(fresh);
}

// Exchanges the owning pointers and not the pages, so page addresses stay valid. The current
// pointer must move along with the pages it points into. The CD player stays with its manager.
void CPageManager::SwapPages(CPageManager& other)
{
    std::swap(m_nPageCounter, other.m_nPageCounter);
    std::swap(m_pPages, other.m_pPages);
    std::swap(m_pCurrentPage, other.m_pCurrentPage);
    std::swap(m_masterPage, other.m_masterPage);
    std::swap(m_masterLayer, other.m_masterLayer);
    std::swap(m_shape, other.m_shape);
}

void CPageManager::SerializeShape(core::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeInt32(std::int32_t(m_shape.size()));
        for (const win::Point& p : m_shape) {
            ar.writeInt32(p.x);
            ar.writeInt32(p.y);
        }
        return;
    }
    const std::int32_t count = ar.readInt32();
    ar.requireCount(count, kShapePointBytes);
    // Read into a local list first, so m_shape is replaced only once each point has arrived.
    std::vector<win::Point> shape;
    shape.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i) {
        win::Point p;
        p.x = ar.readInt32();
        p.y = ar.readInt32();
        shape.push_back(p);
    }
    m_shape = std::move(shape);
}

} // namespace model
