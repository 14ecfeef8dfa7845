// Pictures made once: files read ahead on the worker come back as read in
// place, batches asked for later too; one that cannot be read is a null
// image.

#include "editor/controls/Artwork.h"
#include "editor/resources/BitmapIds.h"

#include <QTemporaryDir>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using editor::IDB_LIGHTBULB;
using editor::loadBitmapResource;
using editor::loadImageFile;
using editor::preparePictures;

namespace {

TEST(Artwork, PicturesPreparedOnAWorkerAreTheOnesReadInPlace)
{
    QTemporaryDir dir;
    QImage drawn(7, 5, QImage::Format_RGB32);
    drawn.fill(qRgb(10, 200, 30));
    const QString path = dir.filePath(QStringLiteral("strip.png"));
    ASSERT_TRUE(drawn.save(path));
    const QString missing = dir.filePath(QStringLiteral("none.png"));

    preparePictures({path, missing}, {IDB_LIGHTBULB});
    const QImage read = loadImageFile(path);
    EXPECT_EQ(read, QImage(path));
    EXPECT_EQ(loadImageFile(path).cacheKey(), read.cacheKey());
    EXPECT_TRUE(loadImageFile(missing).isNull());
    EXPECT_EQ(loadBitmapResource(IDB_LIGHTBULB).size(), QSize(64, 64));
    EXPECT_TRUE(loadBitmapResource(-1).isNull());

    // A later batch, once the worker has run out of pictures, starts it
    // again.
    const QString later = dir.filePath(QStringLiteral("later.png"));
    ASSERT_TRUE(drawn.mirrored().save(later));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    preparePictures({later});
    preparePictures({path});
    EXPECT_EQ(loadImageFile(later), drawn.mirrored());
}

} // namespace
