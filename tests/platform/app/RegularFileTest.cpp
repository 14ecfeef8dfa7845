#include "TestSupport.h"

#include "platform/app/Document.h"
#include "platform/app/UiServices.h"
#include "platform/win/RegularFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class ReadingDocument : public app::Document {
protected:
    void readDocument(QIODevice&, std::uint64_t) override { ++reads; }
    void writeDocument(QIODevice&) override {}

public:
    int reads = 0;
};

// A FIFO, a folder or a device named as a project or a picture is refused
// at once with the file message; nothing waits for a writer or reads a
// device without end.
TEST(RegularFile, OnlyRegularFilesAreOpened)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.kvx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString regular = dir.filePath(QStringLiteral("real.kvx"));
    kvtest::writeFile(regular, "bytes");
    const struct {
        const char* name;
        QString path;
        bool opens;
    } cases[] = {
        {"regular file", regular, true},
        {"FIFO", fifo, false},
        {"folder", dir.path(), false},
        {"device", QStringLiteral("/dev/zero"), false},
        {"missing", dir.filePath(QStringLiteral("absent.kvx")), false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        QFile file(row.path);
        QString reason;
        EXPECT_EQ(win::openRegularFile(file, reason), row.opens);
        EXPECT_EQ(reason.isEmpty(), row.opens);

        auto& recorder = kvtest::recorder();
        recorder.messages.clear();
        ReadingDocument doc;
        EXPECT_EQ(doc.OnOpenDocument(row.path), row.opens);
        EXPECT_EQ(doc.reads, row.opens ? 1 : 0);
        EXPECT_EQ(recorder.messages.size(), row.opens ? 0u : 1u);

    }
}

} // namespace
