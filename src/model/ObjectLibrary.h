#pragma once
// Object library files (".kvj"): an unsigned 32-bit object count, then that
// many object records, each directly after the previous; no magic, no
// version, nothing after the last record. Groups and members refer to each
// other by label; the labels are resolved when the objects are pasted.

#include "model/LibraryFile.h"

#include <functional>
#include <memory>
#include <vector>

namespace core {
class Archive;
}

namespace model {

class CGraphicObject;

class ObjectLibrary {
public:
    using Objects = std::vector<std::unique_ptr<CGraphicObject>>;
    // Receives each object as soon as its record is read, so a caller that
    // pastes them keeps those read before a damaged record.
    using ObjectSink = std::function<void(std::unique_ptr<CGraphicObject>)>;

    // Reads in the current record layout: the archive's version is set to
    // the current one first.
    static void read(core::Archive& ar, const ObjectSink& sink);
    static Objects read(core::Archive& ar);
    static void write(core::Archive& ar, const Objects& objects);

    static LibraryFileResult readFile(const QString& path, const ObjectSink& sink);
    static LibraryFileResult writeFile(const QString& path, const Objects& objects);
};

} // namespace model
