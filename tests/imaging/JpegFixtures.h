#pragma once
// Damaged JPEG files made from a whole one, for the tests of what the user
// is told when such a file is read.

#include <QByteArray>

namespace kvtest {

// Two stray bytes before the first quantisation table: the library warns of
// them and reads on.
inline QByteArray withStrayBytes(QByteArray jpeg)
{
    jpeg.insert(jpeg.indexOf("\xFF\xDB"), "\x01\x02", 2);
    return jpeg;
}

// The frame header gives 65280 x 65280 pixels, within the library's limit
// and beyond what a picture may hold. Height and width follow the marker,
// its length and the sample precision (ITU-T T.81, B.2.2).
inline QByteArray withHugeSize(QByteArray jpeg)
{
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    if (frame >= 0)
        jpeg.replace(frame + 5, 4, "\xFF\x00\xFF\x00", 4);
    return jpeg;
}

} // namespace kvtest
