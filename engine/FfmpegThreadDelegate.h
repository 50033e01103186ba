#pragma once
// What a conversion run reports to its owner. The optional questions have default answers
// that say "not answered", which the runner tests before it uses them.
#include <QString>

#include <optional>

class FfmpegThreadDelegate {
public:
    virtual ~FfmpegThreadDelegate() = default;

    // After each task whose option record hands the output to the media library.
    virtual void sendFileToiTunes(const QString& outputPath) = 0;
    // After each task whose option record makes the output a DVD candidate.
    virtual void addFileToDVDMpegList(const QString& outputPath) = 0;
    // Once, on the GUI thread, when the run is over (also after a cancel).
    virtual void conversionEnd() = 0;

    // Asked before each task; nullopt = not answered.
    virtual std::optional<bool> getIsNormalizer() { return std::nullopt; }
    // The path to convert instead of inputPath; asked only after getIsNormalizer said yes.
    virtual std::optional<QString> volumeNormalizer(const QString& /*inputPath*/) {
        return std::nullopt;
    }
    // After each task with its duration in seconds; false = not answered.
    virtual bool addConvertedDuration(double /*seconds*/) { return false; }
};
