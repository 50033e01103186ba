#pragma once
// What a conversion run reports to its owner. The optional questions have default answers
// that say "not answered", which the runner tests before it uses them. Every call but
// conversionEnd comes on the runner thread.
#include <QString>

#include <memory>
#include <optional>

class EncodingTask;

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

    // Before a task's job starts, after it has become the runner's current task.
    virtual void taskStarting(const std::shared_ptr<EncodingTask>& /*task*/) {}
    // Once per checked task, after its outcome is set and its media-library and duration calls
    // were made; also for a checked task that was skipped because the run was stopped.
    virtual void taskFinished(const std::shared_ptr<EncodingTask>& /*task*/) {}
};
