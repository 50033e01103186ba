#pragma once
// The engine's front door for the converter and the tools that convert through it: turns a file
// plus the chosen Profile and option record into a filled EncodingTask, re-applies a profile,
// refreshes a task after its file changed, and starts and cancels conversion runs.
//
// Task creation has two stages. probeTaskFile does all media access (probe, thumbnail, track
// lists, subtitle extraction) and is meant for a worker thread; createConvertTask with its
// result runs on the GUI thread and only fills the task. Everything else runs on the GUI
// thread; only the started FfmpegThread (and the probe stage) runs apart.
#include "ConversionOption.h"
#include "FfmpegThread.h"
#include "TaskProbe.h"
#include "fflib.h"

#include <QImage>
#include <QString>

#include <memory>

class EncodingTask;
class FfmpegThreadDelegate;
class Profile;

class MainController {
public:
    MainController();
    ~MainController();
    MainController(const MainController&) = delete;
    MainController& operator=(const MainController&) = delete;

    // The slow stage: everything task creation needs to know about the file at path. Safe on
    // any thread and on several at once; touches no widget and shows nothing (a refusal comes
    // back as the probe's status and alert texts).
    static TaskProbe probeTaskFile(const QString& path);
    // The cheap stage, on the GUI thread: no media access. A refused probe shows its alert
    // through the dialog service (none for a path without an extension) and gives -1; else the
    // task is filled from probe, profile and option, gets a unique output name in the folder
    // outPath, and 0 comes back.
    int createConvertTask(EncodingTask& task, const TaskProbe& probe, const Profile& profile,
                          const ConversionOption& option, const QString& outPath);
    // Both stages on the calling thread, for callers that need no worker.
    int createConvertTask(EncodingTask& task, const QString& path, const Profile& profile,
                          const ConversionOption& option, const QString& outPath);
    // Applies a profile and preset to a task, with its output texts (OutputTexts.h).
    void setProfile(const Profile& profile, const ConversionOption& option, EncodingTask& task);

    // Starts a run over a snapshot of tasks and returns true at once. The caller is the run's
    // delegate and its callback's caller pointer. While this controller's previous run has not
    // ended, nothing starts: the refusal is logged and false comes back.
    bool startEncodingTasks(const FfmpegThread::TaskList& tasks, ConvertProgressCallback callback,
                            FfmpegThreadDelegate* caller);
    // True until the latest run's work is over (its conversionEnd is queued by then).
    bool isEncoding() const;
    // Stops this controller's run only: the job in progress is stopped at its next report and
    // no further task starts. Jobs of other runs and windows go on.
    void cancelEncoding();
    // Stops every conversion job of the process (the library-wide stop); for quitting.
    static void stopAllConversions();
    // The thread of the latest run; null before the first. The shared handle lets an owner
    // wait for its own run even after this controller has started another.
    FfmpegThread* runningThread() const { return m_runningThread.get(); }
    std::shared_ptr<FfmpegThread> runningThreadHandle() const { return m_runningThread; }

    // The cheap stage of reading a listed task's file again, on the GUI thread: the task takes
    // the new information of an accepted probe (duration, picture size, thumbnail) and its
    // output texts follow.
    static void updateFileInfo(EncodingTask& task, const TaskProbe& probe);

    // A track label cut from a stream description, or empty; mediaType becomes 1 for audio and
    // 2 for subtitles (untouched otherwise).
    static QString getMediaTagFromExplain(const QString& explain, int* mediaType);
    // Display name of a three-letter language code, or empty.
    static QString subtitleLanguage(const QString& code);
    // Extracts subtitle stream `track` of the input into a new temporary .srt file; the path, or
    // empty when nothing usable came out. Safe on any thread.
    static QString createSubtitleFile(const QString& inputPath, const QString& track,
                                      const QString& language);
    // Appends the probe's audio labels and extracted subtitle tracks to the task's lists.
    void audioTrackNumberWithMediaInfo(const MediaInfo& info, const StreamInfo* streams,
                                       EncodingTask& task);

    // The first video frame, or a null image.
    static QImage getThumbnailFromVideo(const QString& path);
    // An image over 8-bit RGBA rows of 4 x width bytes; null for bad sizes.
    static QImage convertBitmapRGBA8ToNSImage(const unsigned char* rgba, int width, int height);

    // Display texts shared with the windows.
    static QString durationText(int64_t seconds); // "%lld:%lld:%lld", not padded
    static QString sizeText(int64_t bytes);       // 1024-based "Bytes", "KB", "MB"

private:
    static bool probe(const QString& path, MediaInfo& info, StreamInfo** streams);
    // A refused probe with the alert its status calls for.
    static TaskProbe refusal(const QString& path, TaskProbe::Status status);
    // Audio labels, extracted subtitle paths and their labels of one probed file.
    static void collectTracks(const QString& path, const MediaInfo& info, const StreamInfo* streams,
                              TaskProbe& out);

    std::shared_ptr<FfmpegThread> m_runningThread;
};
