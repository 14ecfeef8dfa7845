#pragma once
// The artwork of the list bars: the three 13-pixel icon strips of the
// object list (object kinds, click commands, status signs), read from the
// resources, and the two 32 x 32 page icons of the page list, drawn here.

#include <QPixmap>

namespace editor {

// One strip of equal images side by side, magenta RGB(255, 0, 255) already
// made transparent. Empty for an id it does not know.
struct IconStrip {
    QPixmap strip;
    int imageWidth = 0;
    int imageHeight = 0;
    int count() const { return imageWidth > 0 ? strip.width() / imageWidth : 0; }
    bool isNull() const { return strip.isNull(); }
};

// IDB_OBJECT_KINDS (one image per object kind code, 0 to 15),
// IDB_OBJECT_COMMANDS (one per click command code, 0 to 12) and
// IDB_OBJECT_STATUS (nothing, hidden, sound, group-member sign): bitmap
// resources make_artwork draws, read once (Artwork.h).
IconStrip listIconStrip(int bitmapId);
// editor::IDI_PAGE and editor::IDI_CURRENT_PAGE.
QPixmap pageIcon(int iconId);

} // namespace editor
