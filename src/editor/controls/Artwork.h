#pragma once
// The editor's bitmap resources (BitmapIds.h). They are this project's own
// pictures, drawn with QPainter when first asked for, so they come out the
// same on every machine that has the Liberation fonts.

#include <QImage>

// The picture of a bitmap resource; a null image for an id the editor does
// not have.
QImage loadBitmapResource(int id);
// Starts drawing the picture on a worker thread, so that it is ready, or
// nearly, when loadBitmapResource asks for it.
void prepareBitmapResource(int id);

// The program's mark on a transparent square of size x size pixels.
QImage programMark(int size);
