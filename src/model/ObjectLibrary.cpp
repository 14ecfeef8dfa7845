#include "model/ObjectLibrary.h"

#include "core/Archive.h"
#include "model/GraphicObject.h"

namespace model {

void ObjectLibrary::read(core::Archive& ar, const ObjectSink& sink)
{
    ar.setFileVersion(core::kCurrentFileVersion);
    // Nothing is reserved for the count: every record is read before the
    // next is allocated, so a hostile count ends at the end of the stream.
    const auto count = std::uint32_t(ar.readInt32());
    const CGraphicObject::FontDefaultsScope fontDefaults;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto object = std::make_unique<CGraphicObject>(CGraphicObject::ForLoading{});
        object->Serialize(ar);
        sink(std::move(object));
    }
}

ObjectLibrary::Objects ObjectLibrary::read(core::Archive& ar)
{
    Objects objects;
    read(ar, [&objects](std::unique_ptr<CGraphicObject> object) { objects.push_back(std::move(object)); });
    return objects;
}

void ObjectLibrary::write(core::Archive& ar, const Objects& objects)
{
    ar.writeInt32(std::int32_t(std::uint32_t(objects.size())));
    for (const auto& object : objects)
        object->Serialize(ar);
}

LibraryFileResult ObjectLibrary::readFile(const QString& path, const ObjectSink& sink)
{
    return LibraryFile::read(path, [&sink](core::Archive& ar) { read(ar, sink); });
}

LibraryFileResult ObjectLibrary::writeFile(const QString& path, const Objects& objects)
{
    return LibraryFile::write(path, [&objects](core::Archive& ar) { write(ar, objects); });
}

} // namespace model
