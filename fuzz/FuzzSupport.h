#pragma once
// Shared set-up for the fuzz targets: a core application for Qt, and a
// recording UI so message boxes are never shown.

#include "imaging/ImageLib.h"

#include <QByteArray>
#include <QString>

namespace kvfuzz {

void init();
// Writes the input to a temporary file (for readers that take a file name)
// and returns its path; the file is replaced on every call. It lies in a
// folder of the process's own (in KV_FUZZ_TMPDIR when set, else in /dev/shm
// where there is one), which goes
// when the process exits; the folders of fuzz processes that crashed go when
// the next one starts.
QString writeTempFile(const std::uint8_t* data, std::size_t size, const char* suffix);

using ImageLoader = RgbHandle (*)(const char* fileName, std::uint32_t* width, std::uint32_t* height);

// Runs an image reader on the bytes (as a file with the given suffix) and
// aborts when it breaks its contract: it fails with a code, or hands over a
// block of exactly width x height x 3 bytes with code 0. Recorded message
// boxes are dropped, so they do not pile up over a run.
int fuzzImageReader(ImageLoader load, const std::uint8_t* data, std::size_t size, const char* suffix);

} // namespace kvfuzz
