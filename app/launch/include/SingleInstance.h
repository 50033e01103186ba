#pragma once
// One running instance per user (and data folder). The first instance listens on a local
// socket; a later launch hands it its files (absolute paths, file:// names decoded) and ends,
// or, without files, asks it to bring its window forward. A name left behind by an instance that
// died is removed before listening.
#include <QObject>
#include <QStringList>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket name of this user and data folder.
    static QString serverName();
    // Command-line arguments as absolute local paths.
    static QStringList normalizeArguments(const QStringList& arguments);

    // True when a running instance took the files (an empty list asks it to raise its window).
    bool sendToRunning(const QStringList& files, int timeoutMs = 1000);
    // Starts listening; false when another instance holds the name.
    bool listen();

signals:
    // From a later launch: its files, or empty to bring the window forward.
    void filesReceived(const QStringList& files);

private:
    void readConnection();

    QLocalServer* m_server = nullptr;
};
