#pragma once
// The editor's bitmap resources (BitmapIds.h) and picture files. The
// bitmaps are this project's own pictures (splash, tip, About box), drawn
// by make_artwork into the resources. Each picture is read once; start-up
// has the ones it shows first read on a worker thread while it builds the
// windows.

#include <QImage>
#include <QStringList>

#include <initializer_list>

// The picture of a bitmap resource; a null image for an id the editor does
// not have.
QImage loadBitmapResource(int id);
// Starts reading the pictures on a worker thread, so that they are ready,
// or nearly, when loadBitmapResource asks for them.
void prepareBitmapResources(std::initializer_list<int> ids);

// A picture file (a resource path) read once and kept; a null image when it
// cannot be read. prepareImageFiles starts reading them on a worker thread.
QImage loadImageFile(const QString& path);
void prepareImageFiles(const QStringList& paths);
