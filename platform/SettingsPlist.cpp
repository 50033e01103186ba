/*
 * Loads a property list into a libplist dictionary, changes keys there and saves the dictionary as
 * XML. The named accessors at the end pass through string(), setString(), data() and setData(),
 * which work on the one tree held in m_dict. That tree has a single owner: nodes fetched from it
 * are borrowed and nodes given to it become its own, while the buffers libplist hands out are
 * copies to free here. Changes stay in memory until write() runs.
 */
#include "SettingsPlist.h"

#include "Paths.h"
#include "SettingsKeys.h"

#include <QFile>
#include <QSaveFile>

#include <plist/plist.h>

#include <cstdlib>
#include <limits>

namespace platform {

namespace keys = settings_keys;

namespace {

// Strings handed out by libplist are malloc'ed.
struct MallocFree {
    void operator()(char* text) const { std::free(text); }
};
using PlistText = std::unique_ptr<char, MallocFree>;

} // namespace

// Freeing the root frees every node below it, so no item of the dictionary is freed separately.
void SettingsPlist::PlistFree::operator()(void* node) const {
    plist_free(static_cast<plist_t>(node));
}

// Starts as an empty dictionary rather than null, so setters work at once and write() has a root
// to save.
SettingsPlist::SettingsPlist() : m_dict(plist_new_dict()) {}
SettingsPlist::~SettingsPlist() = default;
SettingsPlist::SettingsPlist(SettingsPlist&&) noexcept = default;
SettingsPlist& SettingsPlist::operator=(SettingsPlist&&) noexcept = default;

// An empty folder must give an empty path, which read() rejects, and not a file name in the root
// directory.
QString SettingsPlist::standardPath() {
    const QString folder = dataDir();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/Quillomar Kinetta.plist");
}

std::optional<SettingsPlist> SettingsPlist::read(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The parser takes a 32-bit length, so a larger file is refused before the cast below could
    // shorten it; an empty file also counts as unreadable.
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    plist_t node = nullptr;
    plist_from_memory(bytes.constData(), static_cast<uint32_t>(bytes.size()), &node);
    // Ownership is taken before the type check, so a root that is, say, an array is freed on the
    // early return.
    std::unique_ptr<void, PlistFree> owned(node);
    if (!node || plist_get_node_type(node) != PLIST_DICT)
        return std::nullopt;
    SettingsPlist settings;
    settings.m_dict = std::move(owned);
    return settings;
}

bool SettingsPlist::update(const QString& path, const std::function<void(SettingsPlist&)>& change) {
    std::optional<SettingsPlist> settings = read(path);
    if (!settings)
        return false;
    change(*settings);
    return settings->write(path);
}

bool SettingsPlist::writeEmpty(const QString& path) {
    return SettingsPlist().write(path);
}

bool SettingsPlist::write(const QString& path) const {
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(static_cast<plist_t>(m_dict.get()), &xml, &length);
    const PlistText owned(xml);
    if (!xml)
        return false;
    // QSaveFile writes to a temporary file and puts it in place on commit(), so an earlier failure
    // leaves the old settings untouched. The folder must already exist.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(xml, length) != static_cast<qint64>(length)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<QString> SettingsPlist::string(const char* key) const {
    plist_t item = plist_dict_get_item(static_cast<plist_t>(m_dict.get()), key);
    // An absent key and one of another type both give nothing; a stored empty string gives an
    // empty QString, so callers can tell them apart.
    if (!item || plist_get_node_type(item) != PLIST_STRING)
        return std::nullopt;
    char* text = nullptr;
    plist_get_string_val(item, &text);
    const PlistText owned(text);
    return QString::fromUtf8(text ? text : "");
}

void SettingsPlist::setString(const char* key, const QString& value) {
    // The dictionary takes over the new node and frees a value it replaces. The temporary UTF-8
    // bytes live until the statement ends, long enough for libplist to copy them.
    plist_dict_set_item(static_cast<plist_t>(m_dict.get()), key,
                        plist_new_string(value.toUtf8().constData()));
}

std::optional<QByteArray> SettingsPlist::data(const char* key) const {
    plist_t item = plist_dict_get_item(static_cast<plist_t>(m_dict.get()), key);
    if (!item || plist_get_node_type(item) != PLIST_DATA)
        return std::nullopt;
    char* bytes = nullptr;
    uint64_t length = 0;
    plist_get_data_val(item, &bytes, &length);
    const PlistText owned(bytes);
    // The explicit length keeps zero bytes inside the data; a null buffer gives an empty array
    // instead of nothing.
    return QByteArray(bytes ? bytes : "", bytes ? static_cast<qsizetype>(length) : 0);
}

void SettingsPlist::setData(const char* key, const QByteArray& value) {
    plist_dict_set_item(static_cast<plist_t>(m_dict.get()), key,
                        plist_new_data(value.constData(), static_cast<uint64_t>(value.size())));
}

void SettingsPlist::remove(const char* key) {
    plist_dict_remove_item(static_cast<plist_t>(m_dict.get()), key);
}

// Gives nothing when the key is absent, so a default is up to the caller; the getters below follow
// the same rule.
std::optional<QString> SettingsPlist::destination() const {
    return string(keys::kDestination);
}
void SettingsPlist::setDestination(const QString& value) {
    setString(keys::kDestination, value);
}
std::optional<QByteArray> SettingsPlist::securityScopedBookmark() const {
    return data(keys::kSecurityScopedBookmark);
}
void SettingsPlist::setSecurityScopedBookmark(const QByteArray& value) {
    setData(keys::kSecurityScopedBookmark, value);
}
std::optional<QString> SettingsPlist::sendToITunes() const {
    return string(keys::kSendToITunes);
}
void SettingsPlist::setSendToITunes(const QString& value) {
    setString(keys::kSendToITunes, value);
}
std::optional<QString> SettingsPlist::categoryIndex() const {
    return string(keys::kCategoryIndex);
}
void SettingsPlist::setCategoryIndex(const QString& value) {
    setString(keys::kCategoryIndex, value);
}
std::optional<QString> SettingsPlist::formatIndex() const {
    return string(keys::kFormatIndex);
}
void SettingsPlist::setFormatIndex(const QString& value) {
    setString(keys::kFormatIndex, value);
}
std::optional<QString> SettingsPlist::lastSelectedQuality() const {
    return string(keys::kLastSelectedQuality);
}
void SettingsPlist::setLastSelectedQuality(const QString& value) {
    setString(keys::kLastSelectedQuality, value);
}
std::optional<QString> SettingsPlist::defaultProfile() const {
    return string(keys::kDefaultProfile);
}
void SettingsPlist::setDefaultProfile(const QString& value) {
    setString(keys::kDefaultProfile, value);
}
std::optional<QString> SettingsPlist::defaultProfileString() const {
    return string(keys::kDefaultProfileString);
}
void SettingsPlist::setDefaultProfileString(const QString& value) {
    setString(keys::kDefaultProfileString, value);
}
std::optional<QString> SettingsPlist::defaultIcon() const {
    return string(keys::kDefaultIcon);
}
void SettingsPlist::setDefaultIcon(const QString& value) {
    setString(keys::kDefaultIcon, value);
}

} // namespace platform
