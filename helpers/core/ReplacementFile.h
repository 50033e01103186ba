#pragma once
// A temporary file beside a target that replaces the target only when committed. Until then the
// target stays as it was: a failure, or a termination signal, removes the temporary file (a
// SIGKILL can leave it behind, but never touches the target).
#include <string>

namespace gaincore {

class ReplacementFile {
public:
    explicit ReplacementFile(const std::string& targetPath);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Hidden name in the target's folder, ending in the target's own extension.
    const std::string& tempPath() const { return m_tempPath; }

    // Flushes the temporary file to disk, gives it the target's permissions and renames it over
    // the target. Returns false (and leaves the target alone) when any step fails.
    bool commit();

    // From now on SIGTERM, SIGINT and SIGHUP kill the running child, remove the temporary file
    // of the live ReplacementFile and end the process.
    static void installSignalCleanup();

private:
    std::string m_targetPath;
    std::string m_tempPath;
    bool m_committed = false;
};

} // namespace gaincore
