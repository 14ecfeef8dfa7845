#include "platform/framework/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

// Plain local sockets: the network module and the libraries it brings would
// cost every start more than this whole exchange.

namespace app {
namespace {

// A hand-over is a few paths; anything longer is not ours.
constexpr qsizetype kMaxMessageBytes = 64 * 1024;
constexpr qsizetype kReadChunk = 4096;
const QByteArray kAnswer = QByteArrayLiteral("ok\n");

// A name without a folder stands in the temporary folder.
QByteArray socketPath(const QString& serverName)
{
    const QString path = QDir::isAbsolutePath(serverName) ? serverName : QDir(QDir::tempPath()).filePath(serverName);
    return QFile::encodeName(path);
}

std::optional<sockaddr_un> socketAddress(const QByteArray& path)
{
    sockaddr_un address{};
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path)
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return address;
}

// The socket may stand in a folder other users can write to (the fallback is
// the temporary folder): only a peer of our own user is talked to.
bool peerIsOurUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

int newSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// Waits for `events` on `fd`; false on a timeout or an error.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, int(deadline.remainingTime()));
        if (ready > 0)
            return (entry.revents & events) != 0;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// A connected socket, or -1 when nobody listens at `path` within the time.
int connectTo(const QByteArray& path, const QDeadlineTimer& deadline)
{
    const std::optional<sockaddr_un> address = socketAddress(path);
    if (!address)
        return -1;
    const int fd = newSocket();
    if (fd < 0)
        return -1;
    int result;
    do
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
    while (result != 0 && errno == EINTR);
    if (result == 0 && peerIsOurUser(fd))
        return fd;
    // A listener whose queue is full takes the connection later.
    if (result != 0 && (errno == EAGAIN || errno == EINPROGRESS)) {
        int error = 0;
        socklen_t size = sizeof error;
        if (waitFor(fd, POLLOUT, deadline) && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0
            && peerIsOurUser(fd))
            return fd;
    }
    ::close(fd);
    return -1;
}

class Socket {
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

bool writeAll(int fd, QByteArrayView data, const QDeadlineTimer& deadline)
{
    while (!data.isEmpty()) {
        const ssize_t written = ::send(fd, data.data(), std::size_t(data.size()), MSG_NOSIGNAL);
        if (written > 0) {
            data = data.sliced(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && errno == EAGAIN) {
            if (!waitFor(fd, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// Binds a listening socket at `path`, reachable by this user only: made in
// a private folder and moved into place once its rights are set.
int listenAt(const QByteArray& path)
{
    QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath()) + "/.kv-socket-XXXXXX";
    if (!::mkdtemp(folder.data()))
        return -1;
    const QByteArray temporary = folder + "/s";
    const std::optional<sockaddr_un> address = socketAddress(temporary);
    int fd = address ? newSocket() : -1;
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0
        && ::chmod(temporary.constData(), S_IRUSR | S_IWUSR) == 0 && ::listen(fd, 16) == 0
        && ::rename(temporary.constData(), path.constData()) == 0;
    if (!ok && fd >= 0) {
        ::close(fd);
        fd = -1;
    }
    ::unlink(temporary.constData());
    ::rmdir(folder.constData());
    return fd;
}

// A hand-over is the files' absolute paths, each ended by a NUL (the one byte
// no file name holds, so any other passes whole: a newline, a quote), and an
// empty path after the last.
QByteArray handOverMessage(const QStringList& paths)
{
    QByteArray message;
    for (const QString& path : paths)
        message += QFile::encodeName(QFileInfo(path).absoluteFilePath()) + '\0';
    return message + '\0';
}

bool isWholeMessage(const QByteArray& bytes)
{
    return bytes.endsWith(QByteArrayView("\0\0", 2)) || bytes == QByteArrayView("\0", 1);
}

// Only absolute paths are opened: a relative one would name a file of the
// receiver's own folder. A name the file system's decoding cannot carry back
// would name another file.
QStringList pathsOf(const QByteArray& message)
{
    QStringList paths;
    for (const QByteArray& name : message.split('\0')) {
        QString path = QFile::decodeName(name);
        if (name.startsWith('/') && QFile::encodeName(path) == name)
            paths.push_back(std::move(path));
    }
    return paths;
}

} // namespace

// One handed-over connection: its bytes until the empty path, then the answer.
class SingleInstance::Connection : public QObject {
public:
    Connection(int fd, SingleInstance& owner) : QObject(&owner), m_owner(owner), m_fd(fd)
    {
        m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
    }
    ~Connection() override { ::close(m_fd); }

private:
    void readAvailable()
    {
        char buffer[kReadChunk];
        for (;;) {
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (got > 0) {
                m_pending.append(buffer, got);
                if (m_pending.size() > kMaxMessageBytes)
                    return finish();
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && errno == EAGAIN)
                break;
            // The other side went away, or the socket failed.
            return finish();
        }
        if (!isWholeMessage(m_pending))
            return;
        const QStringList paths = pathsOf(m_pending);
        writeAll(m_fd, kAnswer, QDeadlineTimer(1000));
        const FilesHandler handler = m_owner.m_handler;
        finish();
        if (handler && !paths.isEmpty())
            handler(paths);
    }

    void finish()
    {
        m_notifier->setEnabled(false);
        deleteLater();
    }

    SingleInstance& m_owner;
    int m_fd;
    QSocketNotifier* m_notifier;
    QByteArray m_pending;
};

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), m_serverName(std::move(serverName))
{
}

SingleInstance::~SingleInstance()
{
    if (m_fd < 0)
        return;
    delete m_notifier;
    ::close(m_fd);
    ::unlink(socketPath(m_serverName).constData());
}

QString SingleInstance::defaultServerName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // The temporary folder is shared by every user: the name says whose it is.
    if (folder.isEmpty())
        return QDir(QDir::tempPath()).filePath(QStringLiteral("korvantis-editor-%1").arg(::getuid()));
    return QDir(folder).filePath(QStringLiteral("korvantis-editor"));
}

bool SingleInstance::handOver(const QString& serverName, const QStringList& paths, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const Socket socket(connectTo(socketPath(serverName), deadline));
    if (socket.fd() < 0)
        return false;
    if (!writeAll(socket.fd(), handOverMessage(paths), deadline))
        return false;
    QByteArray answer;
    char buffer[16];
    while (answer.size() < kAnswer.size()) {
        const ssize_t got = ::recv(socket.fd(), buffer, sizeof buffer, 0);
        if (got > 0)
            answer.append(buffer, got);
        else if (got == 0 || (errno != EINTR && (errno != EAGAIN || !waitFor(socket.fd(), POLLIN, deadline))))
            return false;
    }
    return answer.startsWith(kAnswer);
}

bool SingleInstance::listen(FilesHandler handler)
{
    m_handler = std::move(handler);
    if (m_fd >= 0)
        return true;
    const QByteArray path = socketPath(m_serverName);
    // An editor that answers keeps its socket (listening would replace it);
    // a dead one's is taken over.
    if (const Socket probe(connectTo(path, QDeadlineTimer(500))); probe.fd() >= 0)
        return false;
    ::unlink(path.constData());
    m_fd = listenAt(path);
    if (m_fd < 0)
        return false;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { acceptConnections(); });
    return true;
}

bool SingleInstance::isListening() const
{
    return m_fd >= 0;
}

void SingleInstance::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (!peerIsOurUser(fd)) {
            ::close(fd);
            continue;
        }
        new Connection(fd, *this);
    }
}

} // namespace app
