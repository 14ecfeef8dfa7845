#pragma once
// Reading a picture file that the user picked into an RgbBuffer, for the
// page background and the image slots of objects. The reader is chosen by
// the last four characters of the path, without regard to case: ".JPG",
// ".PNG", ".BMP", ".PCX", ".TIF" and ".GIF"; any other ending (".jpeg",
// ".tiff" among them) has no reader.

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace model {

namespace imagefile {

// The open-file dialogs' filters and initial file name.
inline constexpr const char* kImageFilter =
    "Image Files |*.BMP;*.JPG;*.PCX;*.PNG;*.TIF;*.GIF| JPG Files (*.JPG)|*.JPG| GIF Files (*.GIF)|*.GIF|"
    " PNG Files (*.PNG)|*.PNG| TIFF Files (*.TIF)|*.TIF| BMP Files (*.BMP)|*.BMP| PCX Files (*.PCX)|*.PCX";
inline constexpr const char* kImageFilterWithAll =
    "Image Files |*.BMP;*.JPG;*.PCX;*.PNG;*.TIF;*.GIF| JPG Files (*.JPG)|*.JPG| GIF Files (*.GIF)|*.GIF|"
    " PNG Files (*.PNG)|*.PNG| TIFF Files (*.TIF)|*.TIF| BMP Files (*.BMP)|*.BMP| PCX Files (*.PCX)|*.PCX|"
    " All files (*.*)|*.*||";
inline constexpr const char* kImageInitialName = "*.BMP;*.JPG;*GIF;*.PCX;*.PNG;*.TIF";

enum class Reader { None, Jpeg, Png, Bmp, Pcx, Tiff, Gif };
Reader readerFor(const QString& path);

struct Result {
    enum class Status { Loaded, Failed, OutOfMemory };
    Status status = Status::Failed;
    Reader reader = Reader::None;
    // The GIF reader's own explanation of its failure.
    std::string gifError;
    // The reader has shown its own message (the JPEG library's fatal error).
    bool readerReported = false;
    std::vector<std::uint8_t> pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool loaded() const { return status == Status::Loaded; }
};

// Reads a native path with the reader its ending names; the pixels hold
// width x height x 3 bytes when loaded.
Result read(const QString& path);
// Tells the user why a read failed, once: nothing more when the reader has
// shown its own message, else the GIF reader's text, the framework's
// out-of-memory message or "Image Load Error".
void reportFailure(const Result& result);

// The platform's filter form ("Name|patterns|...||") in Qt's form. Patterns
// also match lower-case endings, since file names here are case-sensitive.
QString qtFilter(const char* platformFilter);
// Runs the open-file dialog for an existing file; the chosen native path, or
// nothing when cancelled.
std::optional<QString> chooseFile(const char* title, const char* platformFilter, const char* initialName);

} // namespace imagefile

} // namespace model
