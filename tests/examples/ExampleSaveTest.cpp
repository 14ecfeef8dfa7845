// The example projects, opened and saved again, give the bytes they were
// committed with, the same through the file as through a buffer: the save's
// gathered writes change nothing that is stored.

#include "TestSupport.h"

#include "core/Archive.h"
#include "model/BrimletDoc.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace model;

namespace {

TEST(ExampleSave, EveryExampleSavesTheBytesItWasCommittedWith)
{
    kvtest::UiRecorderScope ui;
    QTemporaryDir dir;
    QDirIterator examples(QStringLiteral(KV_SOURCE_DIR "/examples"), {QStringLiteral("*.kvx")}, QDir::Files,
                          QDirIterator::Subdirectories);
    int seen = 0;
    while (examples.hasNext()) {
        const QString path = examples.next();
        SCOPED_TRACE(path.toStdString());
        ++seen;
        const QByteArray committed = kvtest::readFile(path);
        CBrimletDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        const QString saved = dir.filePath(QStringLiteral("saved.kvx"));
        ASSERT_TRUE(doc.OnSaveDocument(saved));
        EXPECT_TRUE(kvtest::readFile(saved) == committed);
        EXPECT_TRUE(core::storedBytes([&](core::Archive& ar) { doc.Serialize(ar); }) == committed);
    }
    EXPECT_GT(seen, 0);
    EXPECT_TRUE(ui.ui().messages.empty());
}

} // namespace
