/*
 * Translates text keys through a JSON table read on first use and kept for the process. One lock
 * covers the table, so lookups and reloads may come from different threads. A key without an entry
 * is returned as its own text.
 */
#include "Localization.h"

#include "Log.h"
#include "Paths.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>

namespace platform {

namespace {

struct Table {
    std::mutex lock; // guards loaded and texts
    bool loaded = false;
    QHash<QString, QString> texts;
};

Table& table() {
    static Table instance;
    return instance;
}

QHash<QString, QString> readTable() {
    QHash<QString, QString> texts;
    QFile file(resourcesDir() + QStringLiteral("/localization/en.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        logWarning("Localization table not found: " + file.fileName().toStdString());
        return texts;
    }
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        texts.insert(it.key(), it.value().toString(it.key()));
    return texts;
}

} // namespace

QString localized(const QString& key) {
    Table& t = table();
    const std::lock_guard guard(t.lock);
    if (!t.loaded) {
        t.texts = readTable();
        // Set even when the file could not be read, so a missing table is logged once and not at
        // each lookup.
        t.loaded = true;
    }
    const auto it = t.texts.constFind(key);
    return it == t.texts.constEnd() ? key : it.value();
}

void reloadLocalization() {
    Table& t = table();
    // Read before taking the lock, so lookups go on with the old texts during the file access.
    QHash<QString, QString> texts = readTable();
    const std::lock_guard guard(t.lock);
    t.texts = std::move(texts);
    t.loaded = true;
}

} // namespace platform
