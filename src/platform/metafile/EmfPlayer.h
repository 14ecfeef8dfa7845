#pragma once
// Plays enhanced-metafile bytes ([MS-EMF]) onto a device context, as the
// platform's PlayEnhMetaFile does: the picture frame is mapped onto a
// rectangle of the context, the records' own mapping, world transform and
// objects apply inside it, and the context's state is restored afterwards.
// Untrusted bytes: a record shorter than its fixed part is skipped, every
// count and offset is checked against its record, and playing stops at the
// first record whose size does not fit the bytes.

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <cstdint>

namespace gdi {

class DeviceContext;

// False when the bytes have no usable header or frame; true otherwise, even
// when playing stopped early at a damaged record.
bool playEmf(DeviceContext& dc, const std::uint8_t* data, std::size_t size, const win::Rect& rect);

} // namespace gdi
