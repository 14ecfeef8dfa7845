// Single-instance open: a running editor takes the files a second start
// hands it; a socket left by an editor that died is taken over.

#include "platform/framework/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// Runs `send` on a thread of its own while the editor's loop runs here.
void runBeside(const std::function<void()>& send)
{
    std::unique_ptr<QThread> thread(QThread::create(send));
    thread->start();
    while (!thread->isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    thread->wait();
    QCoreApplication::processEvents();
}

bool handOverFromThread(const QString& server, const QStringList& paths)
{
    bool handed = false;
    runBeside([&] { handed = app::SingleInstance::handOver(server, paths); });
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

// Names pass whole, whatever bytes they hold: a name with a newline never
// opens the two files its halves would name in the editor's folder.
TEST(SingleInstance, HandedNamesArriveWhole)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("socket"));
    app::SingleInstance editor(name);
    QStringList received;
    ASSERT_TRUE(editor.listen([&](const QStringList& paths) { received += paths; }));
    const QStringList odd = {
        dir.filePath(QStringLiteral("x\nold.kvx")),
        dir.filePath(QStringLiteral("two\n\nlines\r\n.kvx")),
        dir.filePath(QStringLiteral(" tab\tquote\"back\\slash'.kvx")),
        dir.filePath(QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac.kvx")),
    };
    EXPECT_TRUE(handOverFromThread(name, odd));
    EXPECT_EQ(received, odd);
}

// The receiver opens absolute paths only; the sender makes them so, and a
// relative one from anyone else would name a file of the editor's folder.
TEST(SingleInstance, RelativeNamesAreNotOpened)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("socket"));
    app::SingleInstance editor(name);
    QStringList received;
    bool handlerCalled = false;
    ASSERT_TRUE(editor.listen([&](const QStringList& paths) {
        handlerCalled = true;
        received += paths;
    }));
    const QByteArray absolute = QFile::encodeName(dir.filePath(QStringLiteral("a.kvx")));
    const struct {
        const char* name;
        QByteArray message;
        QStringList opened;
    } rows[] = {
        {"relative beside absolute",
         "old.kvx" + QByteArray(1, '\0') + absolute + QByteArray(2, '\0'),
         {QFile::decodeName(absolute)}},
        {"relative only", "../old.kvx" + QByteArray(2, '\0'), {}},
        {"not UTF-8", "/tmp/show\xff.kvx" + QByteArray(2, '\0'), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        received.clear();
        handlerCalled = false;
        QByteArray answer;
        runBeside([&] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(name);
            std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
            char buffer[16];
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
                && ::send(fd, row.message.constData(), std::size_t(row.message.size()), MSG_NOSIGNAL)
                    == ssize_t(row.message.size()))
                for (ssize_t got; answer.size() < 3 && (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
                    answer.append(buffer, got);
            ::close(fd);
        });
        EXPECT_EQ(answer, "ok\n");
        EXPECT_EQ(received, row.opened);
        EXPECT_EQ(handlerCalled, !row.opened.isEmpty());
    }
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

// A listener of another user at the socket's path (a squatter in a shared
// folder) answers like an editor; it must not be handed the files.
pid_t listenAsUser(const QByteArray& path, uid_t uid)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    if (uid != ::getuid() && (::setgid(uid) != 0 || ::setuid(uid) != 0))
        ::_exit(1);
    // Bound aside and moved into place once it listens: the file's existence
    // is what the test waits for.
    const QByteArray aside = path + ".new";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, aside.constData(), std::size_t(aside.size()));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0
        || ::rename(aside.constData(), path.constData()) != 0)
        ::_exit(1);
    for (;;) {
        const int peer = ::accept(fd, nullptr, nullptr);
        // The whole message (it ends with an empty path), then the answer.
        char buffer[256];
        char last[2] = {1, 1};
        for (ssize_t got; !(last[0] == 0 && last[1] == 0) && (got = ::recv(peer, buffer, sizeof buffer, 0)) > 0;) {
            last[0] = got > 1 ? buffer[got - 2] : last[1];
            last[1] = buffer[got - 1];
        }
        (void)!::send(peer, "ok\n", 3, MSG_NOSIGNAL);
        ::close(peer);
    }
}

TEST(SingleInstance, FilesGoOnlyToAnEditorOfTheSameUser)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs to start a listener as another user";
    const struct {
        const char* name;
        uid_t uid;
        bool handed;
    } cases[] = {{"same user", ::getuid(), true}, {"another user", 65534, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        const QString name = dir.filePath(QStringLiteral("socket"));
        const pid_t listener = listenAsUser(QFile::encodeName(name), c.uid);
        ASSERT_GT(listener, 0);
        for (int i = 0; i < 500 && !QFileInfo::exists(name); ++i)
            QThread::msleep(10);
        ASSERT_TRUE(QFileInfo::exists(name));
        EXPECT_EQ(app::SingleInstance::handOver(name, {QStringLiteral("a.kvx")}), c.handed);
        ::kill(listener, SIGKILL);
        ::waitpid(listener, nullptr, 0);
    }
}

} // namespace
