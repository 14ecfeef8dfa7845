#pragma once
// Button library files (".BTN"): exactly one image block of the object
// record (transparent flags, key colours, the three images, the offsets), no
// magic, no version, nothing before or after it.

#include "model/LibraryFile.h"

namespace core {
class Archive;
}

namespace model {

class CGraphicObject;

class ButtonFile {
public:
    // Replaces the object's flags, colours and offsets and each image the
    // file holds; a slot the file leaves empty keeps the object's image and
    // size. What was read before a damaged part stays in the object.
    static void read(core::Archive& ar, CGraphicObject& object);
    static void write(core::Archive& ar, CGraphicObject& object);

    static LibraryFileResult readFile(const QString& path, CGraphicObject& object);
    static LibraryFileResult writeFile(const QString& path, CGraphicObject& object);
};

} // namespace model
