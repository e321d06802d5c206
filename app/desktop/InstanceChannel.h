#pragma once
// Files handed from a later start of the program to the copy that runs: the running copy
// listens on a local socket beside its lock; a later start sends the absolute paths of its
// files, one per line, and ends.

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

class CInstanceChannel : public QObject
{
    Q_OBJECT
public:
    explicit CInstanceChannel(QObject *parent = nullptr);

    // The running copy, which holds the lock: listens at `socketPath`, replacing what an
    // ended copy left there.
    bool Listen(const QString &socketPath);
    // A later start: hands the files over; false when no copy listens.
    static bool Send(const QString &socketPath, const QStringList &files);

signals:
    // Every start hands its files over, even none: the window comes forward.
    void FilesReceived(const QStringList &files);

private slots:
    void OnConnection();

private:
    void Deliver(QLocalSocket *socket);

    QLocalServer *m_server;
};
