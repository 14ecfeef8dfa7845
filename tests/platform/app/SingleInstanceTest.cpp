// Single-instance open: a running editor takes the files a second start
// hands it; a socket left by an editor that died is taken over.

#include "platform/app/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

bool handOverFromThread(const QString& server, const QStringList& paths)
{
    bool handed = false;
    std::unique_ptr<QThread> thread(QThread::create([&] { handed = app::SingleInstance::handOver(server, paths); }));
    thread->start();
    while (!thread->isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    thread->wait();
    QCoreApplication::processEvents();
    return handed;
}

TEST(SingleInstance, RunningEditorTakesTheHandedFiles)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("socket"));
    app::SingleInstance first(name);
    QStringList received;
    ASSERT_TRUE(first.listen([&](const QStringList& paths) { received += paths; }));
    EXPECT_TRUE(handOverFromThread(name, {dir.filePath(QStringLiteral("a.kvx")), QStringLiteral("relative.kvx")}));
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0], dir.filePath(QStringLiteral("a.kvx")));
    EXPECT_TRUE(QFileInfo(received[1]).isAbsolute());

    // Another editor does not take the socket away from a live one.
    app::SingleInstance second(name);
    EXPECT_FALSE(second.listen([](const QStringList&) {}));
}

TEST(SingleInstance, SocketOfADeadEditorIsTakenOver)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("socket"));
    QFile stale(name);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    app::SingleInstance editor(name);
    EXPECT_TRUE(editor.listen([](const QStringList&) {}));
    EXPECT_TRUE(editor.isListening());
}

} // namespace
