#include "GainProgramRunner.h"

#include <QProcess>
#include <QStringDecoder>

namespace normalizer {

ProgramRun runGainProgram(const QString& program, const QStringList& arguments,
                          OutputStream stream) {
    ProgramRun run;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    if (stream == OutputStream::StandardError)
        process.setStandardOutputFile(QProcess::nullDevice());
    else
        process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        return run;
    run.started = true;
    process.waitForFinished(-1);
    run.exitedOk = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;

    const QByteArray bytes = stream == OutputStream::StandardError
                                 ? process.readAllStandardError()
                                 : process.readAllStandardOutput();
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        run.output = std::move(text);
    return run;
}

} // namespace normalizer
