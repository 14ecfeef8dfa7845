#pragma once
// Shared set-up for the fuzz targets: a core application for Qt, and a
// recording UI so message boxes are never shown.

#include <QByteArray>
#include <QString>

namespace kvfuzz {

void init();
// Writes the input to a temporary file (for readers that take a file name)
// and returns its path; the file is replaced on every call.
QString writeTempFile(const std::uint8_t* data, std::size_t size, const char* suffix);

} // namespace kvfuzz
