/*
 * Lets a second start of the program hand its files to the one already running, over a local
 * socket. The sender streams a string list and waits for the answer "ok"; the listening side reads
 * the list, answers, and emits filesReceived with cleaned absolute paths. Both sides derive the
 * socket's name from serverName(), so they meet only with the same user and data folder.
 */
#include "SingleInstance.h"

#include "Paths.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUrl>

#include <unistd.h>

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

// The user id and the first 12 hex digits of the data folder's hash keep other users and other
// data folders on separate names, and keep the name short however long the path is.
QString SingleInstance::serverName() {
    const QByteArray folder =
        QCryptographicHash::hash(platform::dataDir().toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("quillomar-kinetta-%1-%2")
        .arg(getuid())
        .arg(QString::fromLatin1(folder.left(12)));
}

// Empty arguments are dropped, file URLs become local paths, and relative paths are resolved
// against the current directory of the process that makes the call.
QStringList SingleInstance::normalizeArguments(const QStringList& arguments) {
    QStringList paths;
    for (const QString& argument : arguments) {
        if (argument.isEmpty())
            continue;
        const QUrl url(argument);
        const QString local = url.isLocalFile() ? url.toLocalFile() : argument;
        paths.append(QDir::cleanPath(QFileInfo(local).absoluteFilePath()));
    }
    return paths;
}

// The timeout applies to each of the three waits separately, so with 1000 ms a call can take up to
// about 3 seconds.
bool SingleInstance::sendToRunning(const QStringList& files, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << files;
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The first instance answers once it has taken the files.
    return socket.waitForReadyRead(timeoutMs) && socket.readAll() == "ok";
}

bool SingleInstance::listen() {
    {
        // Asked first: with an access option, listening replaces a live instance's name
        // instead of failing.
        QLocalSocket probe;
        probe.connectToServer(serverName());
        if (probe.waitForConnected(300))
            return false;
    }
    // Nobody answers on a name left by an instance that died.
    QLocalServer::removeServer(serverName());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(serverName()))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::readConnection);
    return true;
}

void SingleInstance::readConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream in(socket);
            // The list may arrive in pieces. An incomplete read is rolled back, so the next
            // readyRead starts again from the first byte.
            in.startTransaction();
            QStringList files;
            in >> files;
            if (!in.commitTransaction())
                return; // wait for the rest
            socket->write("ok");
            socket->flush();
            emit filesReceived(normalizeArguments(files));
        });
    }
}
