/*
 * Manages a temporary file that stands in for a target until it is renamed or removed. The
 * constructor picks the path and registers it in process-wide state, other code writes the file,
 * and commit renames it; without a commit the destructor deletes it. The signal handler reads the
 * same state, so the flag is set only after the stored path is complete.
 */
#include "ReplacementFile.h"

#include "ChildProcess.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace gaincore {
namespace {

// The temporary file a signal handler has to remove; one at a time per process.
char g_pendingTemp[4096] = {};
volatile std::sig_atomic_t g_hasPendingTemp = 0;

void cleanUpAndExit(int signalNumber) {
    killRunningChild();
    if (g_hasPendingTemp)
        unlink(g_pendingTemp);
    // _exit skips destructors and stream flushing, which are not signal-safe; SIGTERM gives status
    // 143.
    _exit(128 + signalNumber);
}

bool syncPath(const std::string& path, int flags) {
    const int fd = open(path.c_str(), flags);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

} // namespace

ReplacementFile::ReplacementFile(const std::string& targetPath) : m_targetPath(targetPath) {
    const fs::path target(targetPath);
    // For "song.mp3" and process 123 this gives ".song.gain-123.mp3"; staying in the same folder
    // keeps the later rename within one file system.
    const std::string name = "." + target.stem().string() + ".gain-" + std::to_string(getpid()) +
                             target.extension().string();
    m_tempPath = (target.parent_path() / name).string();
    if (m_tempPath.size() < sizeof g_pendingTemp) {
        g_hasPendingTemp = 0;
        std::memcpy(g_pendingTemp, m_tempPath.c_str(), m_tempPath.size() + 1);
        g_hasPendingTemp = 1;
    }
}

ReplacementFile::~ReplacementFile() {
    g_hasPendingTemp = 0;
    if (!m_committed)
        unlink(m_tempPath.c_str());
}

bool ReplacementFile::commit() {
    struct stat original = {};
    if (stat(m_targetPath.c_str(), &original) != 0 || !syncPath(m_tempPath, O_RDONLY))
        return false;
    // Done before the rename, so the permissions are settled when the target's name switches over.
    chmod(m_tempPath.c_str(), original.st_mode & 07777);
    if (rename(m_tempPath.c_str(), m_targetPath.c_str()) != 0)
        return false;
    m_committed = true;
    g_hasPendingTemp = 0;
    const std::string folder = fs::path(m_targetPath).parent_path().string();
    // Makes the rename itself durable; the result is ignored because the target has already been
    // replaced.
    syncPath(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
    return true;
}

void ReplacementFile::installSignalCleanup() {
    struct sigaction action = {};
    action.sa_handler = cleanUpAndExit;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signalNumber, &action, nullptr);
}

} // namespace gaincore
