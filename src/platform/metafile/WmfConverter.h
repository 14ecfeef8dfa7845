#pragma once
// Turns a Windows metafile into enhanced-metafile bytes, as the platform's
// SetWinMetaFileBits does: the records are interpreted against the object
// table and the mapping state and written as their enhanced forms, behind a
// header whose bounds, frame and counts describe what was written.
//
// The picture's frame is the metafile's window (its first window origin and
// extent, else the placeable bounding box, else the bounds of what it
// draws), recorded at the size the placeable header gives in inches, or at
// the window's size in pixels shrunk to fit the reference device. The
// enhanced metafile maps that window onto the frame with MM_ANISOTROPIC;
// the metafile's own viewport and map-mode records, which on the platform
// address the device it was made for, are not carried over. A record
// shorter than its fixed part is skipped, except that an object it would
// create still takes its slot of the object table.

#include "platform/metafile/WmfReader.h"

#include <cstdint>
#include <vector>

namespace gdi {

// Always a well-formed metafile; one without records draws nothing.
std::vector<std::uint8_t> convertWmfToEmf(const WmfPicture& wmf,
                                          const WmfPlaceableHeader* placeable = nullptr);

} // namespace gdi
