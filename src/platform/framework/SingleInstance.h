#pragma once
// Opening a file in the editor that is running already: the first editor
// listens on a local socket of the user's runtime folder (readable by the
// user only); a second start with a file name hands the file's absolute path
// to it and ends. A socket left behind by an editor that died is taken over.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QSocketNotifier;

namespace app {

class SingleInstance : public QObject {
public:
    // Receives the files another start handed over: absolute paths only,
    // each whole, whatever bytes it holds.
    using FilesHandler = std::function<void(const QStringList& paths)>;

    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket of this user's editor: a file in the runtime folder.
    static QString defaultServerName();
    // Hands the files, made absolute, to a running editor; true when it took
    // them.
    static bool handOver(const QString& serverName, const QStringList& paths, int timeoutMs = 3000);

    bool listen(FilesHandler handler);
    bool isListening() const;

private:
    class Connection;

    void acceptConnections();

    QString m_serverName;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    FilesHandler m_handler;
};

} // namespace app
