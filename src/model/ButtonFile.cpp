/*
 * Moves one object's image block to or from an archive; the path versions hand LibraryFile a
 * callback that does the same for a file.
 */
#include "model/ButtonFile.h"

#include "core/Archive.h"
#include "model/GraphicObject.h"

namespace model {

void ButtonFile::read(core::Archive& ar, CGraphicObject& object)
{
    object.SerializeImageBlock(ar);
}

// Not const, since the same SerializeImageBlock call both loads and stores.
void ButtonFile::write(core::Archive& ar, CGraphicObject& object)
{
    object.SerializeImageBlock(ar);
}

LibraryFileResult ButtonFile::readFile(const QString& path, CGraphicObject& object)
{
    return LibraryFile::read(path, [&object](core::Archive& ar) { read(ar, object); });
}

LibraryFileResult ButtonFile::writeFile(const QString& path, CGraphicObject& object)
{
    return LibraryFile::write(path, [&object](core::Archive& ar) { write(ar, object); });
}

} // namespace model
