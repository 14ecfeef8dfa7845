#pragma once
// The example tour: a project of three pages made with the program's own
// model (text, a picture, buttons that change pages, a hot spot, a sound on
// click and a metafile picture), with its media drawn and synthesised here.

#include <QString>

namespace examples {

// The project file's name inside the tour folder and the sound beside it.
inline constexpr const char* kTourProject = "tour.kvx";
inline constexpr const char* kTourSound = "click.wav";

// Writes tour.kvx and click.wav into `folder`; false when a file could not
// be written. The same program writes the same bytes.
bool writeTour(const QString& folder);

} // namespace examples
