/*
 * Looks up web addresses in a JSON resource and hands them to the desktop. Each lookup reads and
 * parses the file again, so no state is kept between calls. A missing file, key or region and an
 * unsuitable address all end as an empty QUrl, which open() logs and declines.
 */
#include "LinkTable.h"

#include "DesktopOpener.h"
#include "Log.h"
#include "Paths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace links {

namespace {

QJsonObject table() {
    QFile file(platform::resourcesDir() + QStringLiteral("/links/links.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        platform::logWarning("link table missing: " + file.fileName().toStdString());
        return {};
    }
    // Malformed JSON, or a top level that is not an object, yields an empty object without a log
    // entry, so each key then looks absent.
    return QJsonDocument::fromJson(file.readAll()).object();
}

QUrl checked(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == "https" || url.scheme() == "http") ? url : QUrl();
}

} // namespace

QUrl address(const char* key) {
    return checked(table().value(QLatin1String(key)).toString());
}

QUrl editorStorePage(const QString& region) {
    if (region.isEmpty())
        return {};
    return checked(table().value("editorStorePages").toObject().value(region).toString());
}

// QLocale fills in the likely script and territory, so a locale made from "en_US" gives
// "en-Latn_US".
QString localeIdentifier(const QLocale& locale) {
    QString identifier = QLocale::languageToCode(locale.language());
    if (locale.script() != QLocale::AnyScript)
        identifier += '-' + QLocale::scriptToCode(locale.script());
    if (locale.territory() != QLocale::AnyTerritory)
        identifier += '_' + QLocale::territoryToCode(locale.territory());
    return identifier;
}

// Matching is case-sensitive, which keeps capital territory codes from counting as languages:
// "nl-Latn_DE" does not contain "de" and gives an empty region.
QString storeRegion(const QString& identifier) {
    if (identifier.contains("zh"))
        return identifier.contains("Hans") ? QStringLiteral("zh-Hans") : QStringLiteral("zh-Hant");
    const std::pair<const char*, const char*> order[] = {{"en", "us"}, {"fr", "fr"}, {"de", "us"},
                                                         {"ja", "ja"}, {"es", "es"}, {"it", "it"},
                                                         {"ko", "ko"}, {"pt", "pt"}, {"ru", "ru"}};
    for (const auto& [needle, region] : order) {
        if (identifier.contains(QLatin1String(needle)))
            return QString::fromLatin1(region);
    }
    return {};
}

bool open(const QUrl& url, const char* what) {
    if (url.isEmpty()) {
        platform::logWarning(std::string("no address for ") + what);
        return false;
    }
    if (!platform::desktopOpener().openUrl(url)) {
        platform::logWarning(std::string("could not open ") + what + ": " +
                             url.toString().toStdString());
        return false;
    }
    return true;
}

} // namespace links
