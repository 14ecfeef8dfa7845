#pragma once
// The state of one metafile playback, shared by the player's sources, and
// the handlers that play each record type, grouped by family.

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Region.h"
#include "platform/metafile/EmfReader.h"

#include <QRectF>
#include <QTransform>

#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace gdi::emfplay {

// What the records set for the mapping from their logical units to the
// reference device: map mode, window, viewport and world transform.
struct Mapping {
    int mapMode = MM_TEXT;
    double winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
    double vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
    QTransform world;
};

class Player;

// How one record type is played. minSize is the record's fixed part in
// bytes from the type on, as [MS-EMF] 2.3 lays it out: a shorter record is
// damaged and skipped, so a handler finds every fixed field in place and
// checks only the counts and offsets it reads.
struct RecordHandler {
    std::uint32_t type;
    std::uint32_t minSize;
    void (*play)(Player& player, const EmfRecord& rec);
};

// The handlers of each family, one table per source.
std::span<const RecordHandler> stateHandlers();     // EmfPlayerState.cpp: modes, colours, mapping, saving
std::span<const RecordHandler> clippingHandlers();  // EmfPlayerClipping.cpp: clipping and regions
std::span<const RecordHandler> objectHandlers();    // EmfPlayerObjects.cpp: pens, brushes, fonts, palettes
std::span<const RecordHandler> shapeHandlers();     // EmfPlayerShapes.cpp: lines, curves, shapes, paths
std::span<const RecordHandler> textHandlers();      // EmfPlayerText.cpp
std::span<const RecordHandler> bitmapHandlers();    // EmfPlayerBitmaps.cpp
std::span<const RecordHandler> blendHandlers();     // EmfPlayerBlends.cpp: blends, masks, gradients

class Player {
public:
    // Handle tables larger than this are refused (the count is 16 bits).
    static constexpr std::size_t kMaxHandles = 0xFFFF;
    // Device coordinates stay within 16 bits, as on the platform's older
    // systems: shapes reaching beyond are not drawn, which keeps damaged
    // metafiles from asking for endless rows.
    static constexpr double kDeviceLimit = 32767;
    // Logical coordinates beyond 27 bits are refused, as on the platform.
    static constexpr double kLogicalLimit = 1 << 27;
    // Pens are no wider than this many device pixels.
    static constexpr double kMaxPenWidth = 1024;
    // Glyphs are drawn no larger than this many device pixels.
    static constexpr double kMaxGlyphSize = 4096;
    // Logical pen widths and font sizes are kept within this.
    static constexpr std::int32_t kMaxLogicalSize = 32767;

    Player(DeviceContext& dc, const EmfHeader& header, const QTransform& frameToTarget);
    ~Player();

    // False at the end-of-file record.
    bool play(const EmfRecord& rec);

    // EmfPlayer.cpp: the mapping the records set, and its limits.
    void applyTransform();
    QTransform pageTransform() const;
    // Whether the logical points land within the device limit.
    bool onDevice(std::initializer_list<QPointF> logical) const;
    bool onDevice(const std::vector<win::Point>& logical) const;

    // EmfPlayerObjects.cpp: the handle table.
    void store(std::uint32_t index, std::unique_ptr<Object> object);
    Object* object(std::uint32_t index) const;
    int penWidth(std::int64_t logical) const;

    // EmfPlayerClipping.cpp: region data of a record, in device pixels of
    // the context; nothing when its counts do not fit.
    std::unique_ptr<Region> region(const EmfRecord& rec, std::uint64_t offset, std::uint64_t size) const;
    void selectClip(const Region* region, int mode);

    DeviceContext& m_dc;
    EmfHeader m_header;
    QTransform m_frameToTarget;   // reference device to the context's logical units
    QTransform m_entryWorld;      // the context's world transform on entry
    QTransform m_entryDevice;     // the context's logical to device pixels on entry
    std::unique_ptr<Region> m_entryClip;  // null: the context had no clip
    int m_entryLevel = 0;
    Mapping m_map;
    std::vector<Mapping> m_saved;
    std::vector<std::unique_ptr<Object>> m_handles;
    bool m_drawable = true;  // false while the mapping is not finite
};

// EmfPlayerBitmaps.cpp: the bitmap a record carries at the given offsets;
// nothing when they do not lie inside the record or the bitmap is unusable.
// The colour table goes into `colors`, which must outlive the result.
std::optional<DibSource> dibAt(const EmfRecord& rec, std::uint64_t offBmi, std::uint64_t cbBmi, std::uint64_t offBits,
                               std::uint64_t cbBits, std::uint32_t usage, std::vector<RgbQuad>& colors);

// EmfPlayerBitmaps.cpp: the transform of a blit record's source, its
// XformSrc at `at`, which takes the source's logical units to the pixels of
// the bitmap the record carries. Nothing when it is not finite or takes a
// corner of the logical `source` rectangle beyond whole pixel numbers.
std::optional<QTransform> sourceToPixels(const EmfRecord& rec, std::uint64_t at, const QRectF& source);

// An XForm stored at `at`.
XForm readXForm(const EmfRecord& rec, std::uint64_t at);

// Reference-device pixels per millimetre from a header's sizes.
double pixelsPerMm(std::int32_t pixels, std::int32_t mm);
QTransform toQTransform(const XForm& x);
XForm toXForm(const QTransform& t);

} // namespace gdi::emfplay
