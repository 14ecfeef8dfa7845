/*
 * Runs a caller's function on an archive over a file and turns archive and memory exceptions into
 * a message and a result code; other exceptions pass through. Writing has a fixed order: begin,
 * the caller's writer, flush, commit, and a failure at any step returns before the commit.
 */
#include "model/LibraryFile.h"

#include "core/Archive.h"
#include "platform/framework/Document.h"
#include "platform/services/UiServices.h"
#include "platform/win/AtomicFile.h"
#include "platform/win/Exceptions.h"
#include "platform/win/RegularFile.h"

#include <QFile>

#include <new>

namespace model {

LibraryFileResult LibraryFile::read(const QString& path, const std::function<void(core::Archive&)>& reader)
{
    QFile file(path);
    if (QString reason; !win::openRegularFile(file, reason))
        return LibraryFileResult::CannotOpen;
    try {
        core::Archive ar(file, std::uint64_t(file.size()));
        // Must be set before the reader runs, because records branch on it:
        // CGraphicObject::Serialize reads the second click target only for versions above 1.
        ar.setFileVersion(core::kCurrentFileVersion);
        reader(ar);
    } catch (const win::ArchiveException& e) {
        app::messageBox(app::archiveErrorMessage(path, QString::fromUtf8(e.what())));
        return LibraryFileResult::Failed;
    } catch (const std::bad_alloc&) {
        app::showOutOfMemory();
        return LibraryFileResult::Failed;
    }
    return LibraryFileResult::Ok;
}

LibraryFileResult LibraryFile::write(const QString& path, const std::function<void(core::Archive&)>& writer)
{
    win::AtomicFile file(path);
    if (const QString reason = file.begin(); !reason.isEmpty()) {
        app::messageBox(app::fileSaveErrorMessage(path, reason));
        return LibraryFileResult::Failed;
    }
    try {
        core::Archive ar(file);
        writer(ar);
        // Flushing inside the try lets a failure on the last buffered bytes be reported like any
        // other, before the commit can replace the target.
        ar.flush();
    } catch (const win::ArchiveException& e) {
        app::messageBox(app::fileSaveErrorMessage(path, QString::fromUtf8(e.what())));
        return LibraryFileResult::Failed;
    } catch (const std::bad_alloc&) {
        app::showOutOfMemory();
        return LibraryFileResult::Failed;
    }
    if (const QString reason = file.commit(); !reason.isEmpty()) {
        app::messageBox(app::fileSaveErrorMessage(path, reason));
        return LibraryFileResult::Failed;
    }
    return LibraryFileResult::Ok;
}

} // namespace model
