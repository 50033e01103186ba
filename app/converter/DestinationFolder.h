#pragma once
// The output folder shared by the converter and the tools, and the settings it comes from.
// The settings property list is read at start-up (an unreadable file is kept as ".bad" and
// replaced by an empty one); the first launch creates ~/Videos/Quillomar Kinetta (the user's
// freedesktop Videos folder) and stores it; a stored folder that has vanished is dropped. The
// folder bookmark keys of older settings are kept as read and never written.
#include <QObject>
#include <QString>

class QWidget;

class DestinationFolder : public QObject {
    Q_OBJECT
public:
    explicit DestinationFolder(QObject* parent = nullptr);

    // Loads the settings file (creating it when missing), then installs or upgrades the
    // profile folder and the version defaults.
    void getApplicationConfig();
    // First launch only: creates and stores the default folder. When it cannot be created the
    // user is told, no folder is set and the next start tries again.
    void initDefaultOutputDir();
    // Drops a stored folder that no longer exists.
    void dropVanishedFolder();

    QString folder() const { return m_folder; }
    // Sets and stores the folder (empty clears it for this run only).
    void setFolder(const QString& folder);
    // The folder panel; true when a folder was chosen and stored.
    bool select(QWidget* parent);
    // Opens the folder in the file manager; false when there is none or the desktop refused.
    bool open() const;
    // A folder that exists, asking for one when it has vanished or was never set; false when
    // the user cancelled.
    bool ensureUsable(QWidget* parent);

    bool sendToITunes() const { return m_sendToITunes; }

signals:
    void folderChanged(const QString& folder);

private:
    bool store(const QString& folder);

    QString m_folder;
    bool m_sendToITunes = true;
};
