/*
 * Passes file lists between copies of the program over a local socket. Send writes absolute paths
 * as UTF-8, one per line, and disconnects. The listening side reads everything once the sender has
 * gone and emits the paths.
 */
#include "app/desktop/InstanceChannel.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

const int s_waitMs = 5000;

} // namespace

CInstanceChannel::CInstanceChannel(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    // Only the same user may connect to the socket.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CInstanceChannel::OnConnection);
}

bool CInstanceChannel::Listen(const QString &socketPath)
{
    // Removes a leftover socket, which would make listen fail.
    QLocalServer::removeServer(socketPath);
    return m_server->listen(socketPath);
}

bool CInstanceChannel::Send(const QString &socketPath, const QStringList &files)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(s_waitMs))
        return false;
    QByteArray message;
    for (const QString &file : files)
        message += QFileInfo(file).absoluteFilePath().toUtf8() + '\n';
    socket.write(message);
    socket.disconnectFromServer();
    // If the disconnect already finished, the socket is unconnected; otherwise it waits up to five
    // seconds for the close.
    return socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(s_waitMs);
}

// The message is complete when the sender has disconnected.
void CInstanceChannel::OnConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // A sender that has already gone is read at once; otherwise reading waits for its
        // disconnect.
        if (socket->state() == QLocalSocket::UnconnectedState)
            Deliver(socket);
        else
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Deliver(socket); });
    }
}

void CInstanceChannel::Deliver(QLocalSocket *socket)
{
    QStringList files;
    // Empty lines are dropped, including the one after the final newline.
    for (const QByteArray &line : socket->readAll().split('\n')) {
        if (!line.isEmpty())
            files << QString::fromUtf8(line);
    }
    socket->deleteLater();
    emit FilesReceived(files);
}
