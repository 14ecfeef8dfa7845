#pragma once
// "Reduce size": every bitmap that shows its processed working image makes
// that image its permanent original, so the kept original is no longer
// stored. Only the listed pages take part; the master page and the master
// top layer are left alone.

#include <cstdint>

namespace model {
class CPageManager;
}

namespace distribution {

struct SizeReduction {
    // Bytes of the originals given up (width x height x 3 each).
    std::int64_t savedBytes = 0;
    // Bitmaps whose style or images changed.
    int changedObjects = 0;
};

// Each bitmap (clones included) of style 1 goes to style 0; one with a
// working image takes it as its original, and the working slot is emptied.
// The working pixels move into the original slot, so no picture is ever
// without its pixels on the way.
SizeReduction ReduceBitmaps(model::CPageManager& pages);

} // namespace distribution
