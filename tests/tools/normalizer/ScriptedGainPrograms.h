#pragma once
// Stand-in gain programs for the adapter's tests: shell scripts in a temporary helpers folder
// that log their arguments (one per line) and print a prepared text on a chosen stream.
// While the object lives, QK_HELPERS_DIR points at that folder.
#include <QStringList>
#include <QTemporaryDir>

#include <string>

class ScriptedGainPrograms {
public:
    enum class Stream { StandardOutput, StandardError };

    ScriptedGainPrograms();
    ~ScriptedGainPrograms();
    ScriptedGainPrograms(const ScriptedGainPrograms&) = delete;
    ScriptedGainPrograms& operator=(const ScriptedGainPrograms&) = delete;

    // Writes wavAndAacGain/<name> printing `output` on `stream` and exiting with `exitCode`.
    void install(const QString& name, const QByteArray& output, Stream stream, int exitCode = 0);
    void remove(const QString& name);

    // Arguments of every call of program `name`, in order.
    QList<QStringList> calls(const QString& name) const;

private:
    QTemporaryDir m_dir;
    std::string m_savedHelpersDir;
    bool m_hadHelpersDir = false;
};
