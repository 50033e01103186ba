#pragma once
// A picker's world for one test: a temporary home with the shipped profile folder installed,
// scripted dialogs, and a delegate that records what it was told.
#include "KNXFormatViewController.h"
#include "ScriptedDialogService.h"
#include "TempHome.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

class QApplication;

QApplication& pickerApplication();

struct RecordingDelegate : KNXFormatViewControllerDelegate {
    struct Call {
        QStringList qualities;
        QImage image;
    };
    void refreshOutputQualities(const QStringList& qualities, const QImage& image) override {
        calls.push_back({qualities, image});
    }
    std::vector<Call> calls;
};

class PickerHome {
public:
    PickerHome(); // installs the profile folder
    ~PickerHome();

    QString profileDir() const;
    QString settingsFile() const;
    QString readText(const QString& relativePath) const; // below the profile folder
    void writeText(const QString& relativePath, const QByteArray& text) const;
    void remove(const QString& relativePath) const;
    // A string key of the settings property list; nothing when missing or unreadable.
    std::optional<QString> setting(const char* key) const;
    void setSetting(const char* key, const QString& value) const;
    // Adds group 0 (the favourites, GroupNum 8) with one format, as saving a profile of one's
    // own does.
    void addFavouriteGroup() const;

    platform::ScriptedDialogService dialogs;

private:
    fixtures::TempHome m_home;
    platform::ScopedDialogService m_installed{dialogs};
};

// The Name values of a group file's buttons in order, read line by line (not through the
// picker's reader).
QStringList buttonNamesIn(const QString& text);
