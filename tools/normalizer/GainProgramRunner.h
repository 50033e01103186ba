#pragma once
// Runs one gain program as a child process with an argument list and collects one output stream.
#include <QString>
#include <QStringList>

namespace normalizer {

enum class OutputStream { None = 0, StandardOutput, StandardError };

struct ProgramRun {
    bool started = false;  // false: the program is missing or could not be executed
    bool exitedOk = false; // it ran to the end and returned 0
    QString output;        // the chosen stream as UTF-8 text; empty when it was not valid UTF-8
};

// Blocks until the program has exited and its stream has been read to the end.
ProgramRun runGainProgram(const QString& program, const QStringList& arguments,
                          OutputStream stream);

} // namespace normalizer
