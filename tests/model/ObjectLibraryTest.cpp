/*
 * Pins the byte layout of an object library and how its file functions report trouble. A sample of
 * two buttons and their group is written through an archive or to a temporary file, read back, and
 * compared by storing the objects again, so equality means equal bytes. The file reader hands its
 * objects to a callback as it goes, which lets the damage cases count how many arrived before the
 * failure. A recorder stands in for the user interface and holds the messages shown.
 */
#include "GraphicObjectTestFixtures.h"
#include "TestSupport.h"

#include "model/ObjectLibrary.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace model;

namespace {

using kvtest::Bytes;
using kvtest::storeRecord;

// The link between group and buttons is kept on both sides: the group lists the names and both
// buttons name the group.
ObjectLibrary::Objects sampleLibrary()
{
    ObjectLibrary::Objects objects;
    auto member1 = kvtest::sampleObject(KIND_BITMAPBUTTON, "Play");
    auto member2 = kvtest::sampleObject(KIND_TEXTBUTTON, "Stop");
    auto group = kvtest::sampleObject(KIND_GROUP, "Controls");
    group->m_members = {"Play", "Stop"};
    // Has to come before the moves below, which leave these pointers empty.
    member1->m_strGroup = member2->m_strGroup = "Controls";
    objects.push_back(std::move(member1));
    objects.push_back(std::move(member2));
    objects.push_back(std::move(group));
    return objects;
}

TEST(ObjectLibrary, IsACountAndTheRecords)
{
    ObjectLibrary::Objects objects = sampleLibrary();
    const QByteArray bytes = kvtest::storeWith([&](core::Archive& ar) { ObjectLibrary::write(ar, objects); });
    Bytes expected;
    // The count comes first as a 32-bit value, then the records follow with nothing between them.
    expected.i32(3);
    for (const auto& object : objects)
        expected.raw(storeRecord(*object));
    EXPECT_EQ(bytes, expected.bytes());

    core::Archive ar(bytes);
    const ObjectLibrary::Objects loaded = ObjectLibrary::read(ar);
    ASSERT_EQ(loaded.size(), 3u);
    // Nothing may be left over, so the reader consumed exactly what the writer produced.
    EXPECT_EQ(ar.bytesLeft(), 0u);
    for (std::size_t i = 0; i < loaded.size(); ++i)
        EXPECT_EQ(storeRecord(*loaded[i]), storeRecord(*objects[i]));
}

// A library carries no version: it is read in the current layout even
// through an archive that a version-1 project left behind.
TEST(ObjectLibrary, IsReadInTheCurrentLayoutWhateverTheArchiveSays)
{
    ObjectLibrary::Objects objects = sampleLibrary();
    const QByteArray bytes = kvtest::storeWith([&](core::Archive& ar) { ObjectLibrary::write(ar, objects); });
    core::Archive ar(bytes);
    // Set before the read, so that a reader consulting the archive's version would see 1.
    ar.setFileVersion(1);
    const ObjectLibrary::Objects loaded = ObjectLibrary::read(ar);
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0]->m_strClickTarget2, "Target2");
}

TEST(ObjectLibrary, FileRoundTripsAndReportsDamage)
{
    kvtest::UiRecorderScope ui;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.kvj"));
    ObjectLibrary::Objects objects = sampleLibrary();
    ASSERT_EQ(ObjectLibrary::writeFile(path, objects), LibraryFileResult::Ok);
    const QByteArray bytes = kvtest::readFile(path);

    ObjectLibrary::Objects loaded;
    // Appends to the same list in each use, so the list is cleared before every damaged file is
    // read.
    const auto collect = [&loaded](std::unique_ptr<CGraphicObject> o) { loaded.push_back(std::move(o)); };
    ASSERT_EQ(ObjectLibrary::readFile(path, collect), LibraryFileResult::Ok);
    ASSERT_EQ(loaded.size(), 3u);
    const QByteArray again = kvtest::storeWith([&](core::Archive& ar) { ObjectLibrary::write(ar, loaded); });
    EXPECT_EQ(again, bytes);
    EXPECT_TRUE(ui.ui().messages.empty());

    QByteArray fourObjects = bytes;
    // The count is stored low byte first, so changing byte 0 turns 3 into 4 while three records
    // follow.
    fourObjects[0] = 4;
    struct Row {
        const char* name;
        QByteArray bytes;
        // Objects delivered before the read ended. A file cut in its third record still hands over
        // two, so a caller must expect a partial set along with Failed.
        std::size_t objectsBefore;
        LibraryFileResult result;
    } rows[] = {
        {"empty library", Bytes().i32(0).bytes(), 0, LibraryFileResult::Ok},
        {"cut inside the third record", bytes.left(bytes.size() - 3), 2, LibraryFileResult::Failed},
        {"count past the records", fourObjects, 3, LibraryFileResult::Failed},
        {"huge count", Bytes().i32(-1).bytes(), 0, LibraryFileResult::Failed},
        {"no count", QByteArray(), 0, LibraryFileResult::Failed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ui.ui().messages.clear();
        kvtest::writeFile(path, row.bytes);
        loaded.clear();
        EXPECT_EQ(ObjectLibrary::readFile(path, collect), row.result);
        EXPECT_EQ(loaded.size(), row.objectsBefore);
        // Damage is reported once, with the framework's message.
        EXPECT_EQ(ui.ui().messages.size(), row.result == LibraryFileResult::Ok ? 0u : 1u);
    }
}

TEST(ObjectLibrary, MissingFileIsReportedToTheCaller)
{
    kvtest::UiRecorderScope ui;
    QTemporaryDir dir;
    const auto ignore = [](std::unique_ptr<CGraphicObject>) { FAIL(); };
    EXPECT_EQ(ObjectLibrary::readFile(dir.filePath(QStringLiteral("none.kvj")), ignore),
              LibraryFileResult::CannotOpen);
    // A FIFO cannot be opened as a library: nothing waits for a writer.
    const QString fifo = dir.filePath(QStringLiteral("pipe.kvj"));
    // Opening a FIFO for reading normally blocks until a writer appears, so a plain open would
    // hang the test here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(ObjectLibrary::readFile(fifo, ignore), LibraryFileResult::CannotOpen);
    // CannotOpen comes back without a message, which leaves the reporting to the caller, unlike a
    // damaged file.
    EXPECT_TRUE(ui.ui().messages.empty());

    // A file the user asked to write is always reported.
    const QString unwritable = dir.filePath(QStringLiteral("no/such/folder.kvj"));
    // The parent folders do not exist. Writing answers Failed here, not CannotOpen, and shows the
    // system's reason itself.
    EXPECT_EQ(ObjectLibrary::writeFile(unwritable, {}), LibraryFileResult::Failed);
    ASSERT_EQ(ui.ui().messages.size(), 1u);
    EXPECT_EQ(ui.ui().messages[0].text,
              QStringLiteral("The file \"%1\" could not be saved.\nNo such file or directory").arg(unwritable));
}

} // namespace
