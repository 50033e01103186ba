// The shared reading of the wizard files: records kept per path while the file stays the same.
#include "WizardFiles.h"

#include <QFile>

#include <sys/stat.h>

#include <chrono>
#include <map>
#include <mutex>

namespace wizard {

namespace {

// What tells one version of a file from the next without reading it: a save through a
// temporary file or a copy gives a new inode, an edit in place new times (the change time even
// when the modification time is set back).
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
};

bool operator==(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified == b.modified && a.changed == b.changed;
}

std::optional<FileStamp> stampOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

// Modification times advance in steps of the file system's clock (a kernel tick; a whole
// second on some file systems), so a file written twice within one step can keep its stamp.
// Records read while the file was that young are read again on the next request.
constexpr std::chrono::seconds kSettleTime{2};

bool settled(const FileStamp& stamp, std::chrono::system_clock::time_point now) {
    const auto modified = std::chrono::seconds(stamp.modified.tv_sec) +
                          std::chrono::nanoseconds(stamp.modified.tv_nsec);
    return std::chrono::system_clock::time_point(
               std::chrono::duration_cast<std::chrono::system_clock::duration>(modified)) +
               kSettleTime <
           now;
}

template <class Record> struct Entry {
    FileStamp stamp;
    bool settled = false; // false: read again next time, whatever the stamp
    std::optional<Record> record;
};

} // namespace

struct WizardFiles::Cache {
    explicit Cache(Loader load) : loader(std::move(load)) {}

    // Records of the file at path: kept ones while the file's stamp is unchanged, else parsed
    // from a new reading.
    template <class Record, class Parse>
    std::optional<Record> lookup(std::map<QString, Entry<Record>>& entries, const QString& path,
                                 const Parse& parse) {
        const std::optional<FileStamp> stamp = stampOf(path);
        {
            const std::lock_guard lock(mutex);
            const auto found = entries.find(path);
            if (stamp && found != entries.end() && found->second.settled &&
                found->second.stamp == *stamp)
                return found->second.record;
            if (found != entries.end())
                entries.erase(found);
        }
        if (!stamp)
            return std::nullopt;
        // Judged before reading: a write during the reading is younger than this moment.
        const bool settledFile = settled(*stamp, std::chrono::system_clock::now());
        const std::optional<ini::IniFile> file = loader(QFile::encodeName(path).toStdString());
        if (!file)
            return std::nullopt;
        std::optional<Record> record = parse(*file);
        const std::lock_guard lock(mutex);
        entries.insert_or_assign(path, Entry<Record>{*stamp, settledFile, record});
        return record;
    }

    const Loader loader;
    std::mutex mutex; // guards groups and buttons; never held while reading a file
    std::map<QString, Entry<Groups>> groups;
    std::map<QString, Entry<Buttons>> buttons;
};

WizardFiles::WizardFiles(Loader loader) : m_cache(std::make_unique<Cache>(std::move(loader))) {}

WizardFiles::~WizardFiles() = default;

WizardFiles& WizardFiles::shared() {
    static WizardFiles files;
    return files;
}

std::optional<Groups> WizardFiles::groups(const QString& profileFolder) {
    return m_cache->lookup(m_cache->groups, groupsFile(profileFolder), &groupsOf);
}

std::optional<Buttons> WizardFiles::buttons(const QString& profileFolder, int group) {
    return m_cache->lookup(
        m_cache->buttons, groupFile(profileFolder, group),
        [](const ini::IniFile& file) { return std::optional<Buttons>(buttonsOf(file)); });
}

} // namespace wizard
