/*
 * Turns a program path and its arguments into a child process run, then reduces the result to a
 * start flag, an exit flag and decoded text. Failures are reported through these fields, so
 * callers check started before they trust the rest.
 */
#include "GainProgramRunner.h"

#include "process/RunCommand.h"

#include <QFile>
#include <QStringDecoder>

namespace normalizer {

ProgramRun runGainProgram(const QString& program, const QStringList& arguments,
                          OutputStream stream) {
    // Arguments hold paths: they take the file-name encoding, as QFile would give them.
    childproc::Command command;
    command.argv.push_back(QFile::encodeName(program).toStdString());
    for (const QString& argument : arguments)
        command.argv.push_back(QFile::encodeName(argument).toStdString());
    // One stream is piped and the other discarded, so figures and unrelated messages cannot mix.
    const bool fromStandardError = stream == OutputStream::StandardError;
    command.standardOutput =
        fromStandardError ? childproc::Output::Discard : childproc::Output::Pipe;
    command.standardError =
        fromStandardError ? childproc::Output::Pipe : childproc::Output::Discard;
    const childproc::RunResult result = childproc::runCommand(command);

    ProgramRun run;
    run.started = result.started;
    run.exitedOk = result.succeeded();
    const std::string& bytes = fromStandardError ? result.standardError : result.standardOutput;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    // A single invalid byte leaves the whole output empty; the label searches then find nothing
    // and the file counts as not measured.
    if (!decoder.hasError())
        run.output = std::move(text);
    return run;
}

} // namespace normalizer
