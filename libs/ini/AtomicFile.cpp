/*
 * Reads whole files and replaces a file's contents by way of a temporary file in the same folder.
 * The replacement must run in order: write, flush, close, rename, then flush the folder. Until the
 * rename, the old file is untouched, so a failure just removes the temporary file. UniqueFd closes
 * the descriptors on the early returns.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ini {
namespace {

// Owns a file descriptor; closes it when it goes out of scope.
class UniqueFd {
public:
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now and reports whether the close succeeded (a late write error shows here).
    bool close() {
        // The member is cleared before closing, so the destructor cannot close the same number
        // again after it may have been reused.
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    void reset() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = -1;
    }
    int m_fd = -1;
};

// One write may take just part of the data, so the loop continues from the count reached; an
// interrupted call is repeated.
bool writeAll(int fd, std::string_view data) {
    size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// "/etc/a.ini" gives "/etc", "/a.ini" gives "/", and "a.ini" gives ".".
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable.
void syncFolder(const std::string& folder) {
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) {
        ::fsync(dir.get());
    }
}

} // namespace

std::optional<std::string> readWholeFile(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        return std::nullopt;
    }
    std::string contents;
    char buffer[16384] = {};
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            return contents;
        }
        contents.append(buffer, static_cast<size_t>(n));
    }
}

bool replaceFileContents(const std::string& path, std::string_view contents) {
    // Resolving links first makes the rename replace the file a link points to, not the link
    // itself. It also fails for a file that does not exist.
    char resolved[PATH_MAX] = {};
    if (::realpath(path.c_str(), resolved) == nullptr) {
        return false;
    }
    const std::string target = resolved;
    struct stat info = {};
    if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    const std::string folder = folderOf(target);
    // A name beside the target keeps both on one file system, which rename needs.
    std::string temporary = target + ".XXXXXX";
    UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.valid()) {
        return false;
    }
    // mkostemp creates the file with owner-only access, so the old permission bits are copied
    // over.
    const bool written = ::fchmod(fd.get(), info.st_mode & 07777) == 0 &&
                         writeAll(fd.get(), contents) && ::fsync(fd.get()) == 0;
    // The close comes first in the condition so that it also runs after a failed write.
    if (!fd.close() || !written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

} // namespace ini
