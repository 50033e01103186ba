/*
 * Redirects the process to a temporary helpers folder and fills it with small scripts that act as
 * gain programs. install writes a script and its output text, running the script appends its
 * arguments to a log, and calls turns that log back into argument lists. The environment variable
 * is shared by the whole process, so objects should not overlap unless they are destroyed in
 * reverse order.
 */
#include "ScriptedGainPrograms.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

ScriptedGainPrograms::ScriptedGainPrograms() {
    // The value is copied because setenv below may invalidate the pointer. The flag keeps a
    // variable that was set but empty apart from one that was not set.
    if (const char* saved = std::getenv("QK_HELPERS_DIR")) {
        m_hadHelpersDir = true;
        m_savedHelpersDir = saved;
    }
    QDir(m_dir.path()).mkpath("wavAndAacGain");
    setenv("QK_HELPERS_DIR", m_dir.path().toLocal8Bit().constData(), 1);
}

ScriptedGainPrograms::~ScriptedGainPrograms() {
    if (m_hadHelpersDir)
        setenv("QK_HELPERS_DIR", m_savedHelpersDir.c_str(), 1);
    else
        unsetenv("QK_HELPERS_DIR");
}

void ScriptedGainPrograms::install(const QString& name, const QByteArray& output, Stream stream,
                                   int exitCode) {
    const QString base = m_dir.path() + "/wavAndAacGain/" + name;
    QFile text(base + ".out");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // The text goes into its own file, so quotes or invalid UTF-8 in it need no escaping in the
    // script.
    text.write(output);
    text.close();
    // Each argument on its own line, then a blank line between calls.
    const QByteArray script = "#!/bin/sh\n"
                              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" +
                              base.toUtf8() + ".log'\necho >> '" + base.toUtf8() + ".log'\ncat '" +
                              base.toUtf8() + ".out'" +
                              (stream == Stream::StandardError ? " >&2" : "") + "\nexit " +
                              QByteArray::number(exitCode) + "\n";
    QFile program(base);
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write(script);
    program.close();
    // A newly written file is not executable by default, and without this the program could not be
    // started.
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The log and the output text stay, so earlier calls can still be read.
void ScriptedGainPrograms::remove(const QString& name) {
    QFile::remove(m_dir.path() + "/wavAndAacGain/" + name);
}

QList<QStringList> ScriptedGainPrograms::calls(const QString& name) const {
    QFile log(m_dir.path() + "/wavAndAacGain/" + name + ".log");
    QList<QStringList> result;
    // No log means the program was never run, which gives an empty list and not an error.
    if (!log.open(QIODevice::ReadOnly))
        return result;
    QStringList current;
    for (const QByteArray& line : log.readAll().split('\n')) {
        // A blank line closes a call, so arguments must be non-empty and free of line feeds to be
        // read back whole. The check on current skips the extra empty piece that split leaves at
        // the end.
        if (line.isEmpty()) {
            if (!current.isEmpty())
                result.append(current);
            current.clear();
        } else {
            current.append(QString::fromUtf8(line));
        }
    }
    return result;
}
