/*
 * Passes file paths from one process to another over a local socket. handOver() is the sending
 * side: it writes one absolute path per line, ends the message with an empty line and waits for
 * the answer. listen() makes an object the receiving side, and its connections go through
 * readConnection(), which collects the message, answers it and then calls the handler. Both sides
 * must use the same server name.
 */
#include "platform/app/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace app {
namespace {

// A hand-over is a few paths; anything longer is not ours.
constexpr qint64 kMaxMessageBytes = 64 * 1024;
const QByteArray kAnswer = QByteArrayLiteral("ok\n");

} // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), m_serverName(std::move(serverName)), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (m_server->hasPendingConnections())
            readConnection();
    });
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("korvantis-editor"));
}

bool SingleInstance::handOver(const QString& serverName, const QStringList& paths, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // Paths /a and /b travel as "/a\n/b\n\n", and an empty list as a lone "\n". They are made
    // absolute here because the receiver may have another working directory.
    QByteArray message;
    for (const QString& path : paths)
        message += QFileInfo(path).absoluteFilePath().toUtf8() + '\n';
    message += '\n';
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The timeout holds for each single wait, so the whole call can take longer than timeoutMs.
    while (socket.bytesAvailable() < kAnswer.size())
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    return socket.read(kAnswer.size()) == kAnswer;
}

bool SingleInstance::listen(FilesHandler handler)
{
    m_handler = std::move(handler);
    // An editor that answers keeps its socket (listening would replace it);
    // a dead one's is taken over.
    QLocalSocket probe;
    probe.connectToServer(m_serverName);
    if (probe.waitForConnected(500))
        return false;
    QLocalServer::removeServer(m_serverName);
    return m_server->listen(m_serverName);
}

bool SingleInstance::isListening() const
{
    return m_server->isListening();
}

void SingleInstance::readConnection()
{
    QLocalSocket* socket = m_server->nextPendingConnection();
    if (!socket)
        return;
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->bytesAvailable() > kMaxMessageBytes) {
            socket->abort();
            return;
        }
        // Peeking leaves the bytes in the socket, so a message that arrives in pieces is tested
        // again as a whole at the next readyRead.
        const QByteArray pending = socket->peek(kMaxMessageBytes);
        if (!pending.endsWith("\n\n") && pending != "\n")
            return;
        socket->readAll();
        QStringList paths;
        for (const QByteArray& line : pending.split('\n'))
            if (!line.isEmpty())
                paths.push_back(QString::fromUtf8(line));
        // The answer goes out before the handler runs, so that a slow handler does not keep the
        // sender waiting until its timeout.
        socket->write(kAnswer);
        socket->flush();
        if (m_handler && !paths.isEmpty())
            m_handler(paths);
    });
}

} // namespace app
