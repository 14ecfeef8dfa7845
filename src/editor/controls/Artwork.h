#pragma once
// The editor's bitmap resources (BitmapIds.h; the pictures make_artwork
// draws, found by app::loadBitmapResource) and picture files, each read
// once and kept. Start-up has the ones it shows first read on a worker
// thread while it builds the windows.

#include <QImage>
#include <QStringList>

#include <initializer_list>

namespace editor {

// The picture of a bitmap resource; a null image for an id the editor does
// not have.
QImage loadBitmapResource(int id);
// A picture file (a resource path); a null image when it cannot be read.
QImage loadImageFile(const QString& path);
// Starts reading picture files and bitmap resources on one worker thread,
// so that they are ready, or nearly, when they are asked for.
void preparePictures(const QStringList& paths, std::initializer_list<int> bitmapIds = {});

} // namespace editor
