#pragma once
// Opening and saving the small library files that hold objects or a button's
// images (".kvj", ".BTN"). They carry no magic and no version: they are read
// in the current layout whatever project was loaded last.

#include <QString>

#include <functional>

namespace core {
class Archive;
}

namespace model {

enum class LibraryFileResult {
    Ok,
    // The file could not be opened for reading; nothing was read and nothing
    // shown, so each caller decides whether to say so.
    CannotOpen,
    // A damaged file, a file that could not be written or no memory; already
    // reported with the framework's message.
    Failed,
};

class LibraryFile {
public:
    // Runs the reader on a loading archive over the whole file. What the
    // reader did before a failure stays done.
    static LibraryFileResult read(const QString& path, const std::function<void(core::Archive&)>& reader);
    // Runs the writer on a storing archive into a temporary file beside the
    // target, which replaces the target only when everything was written.
    // Every failure is reported: the user asked for the file.
    static LibraryFileResult write(const QString& path, const std::function<void(core::Archive&)>& writer);
};

} // namespace model
