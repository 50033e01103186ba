#pragma once
// The engine's front door for the converter and the tools that convert through it: turns a file
// plus the chosen Profile and option record into a filled EncodingTask, re-applies a profile,
// refreshes a task after its file changed, and starts and cancels conversion runs.
// Everything here runs on the GUI thread; only the started FfmpegThread runs apart.
#include "ConversionOption.h"
#include "FfmpegThread.h"
#include "fflib.h"

#include <QImage>
#include <QMap>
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

    // Fills task from the file at path; 0 when filled, -1 when refused (the user was told,
    // except for a path without an extension).
    int createConvertTask(EncodingTask& task, const QString& path, const Profile& profile,
                          const ConversionOption& option, const QString& outPath);
    // Applies a profile and preset to a task.
    void setProfile(const Profile& profile, const ConversionOption& option, EncodingTask& task);

    // Starts a run over a snapshot of tasks and returns at once. The caller is the run's
    // delegate and its callback's caller pointer.
    void startEncodingTasks(const FfmpegThread::TaskList& tasks, ConvertProgressCallback callback,
                            FfmpegThreadDelegate* caller);
    // Stops the job in progress and lets no further task of the run start.
    void cancelEncoding();
    // The thread of the latest run; null before the first.
    FfmpegThread* runningThread() const { return m_runningThread.get(); }

    // Probes the task's file again and refreshes the task; the task is left as it was (and the
    // user told) when the file no longer probes.
    void updateFileInfo(EncodingTask& task);

    // A track label cut from a stream description, or empty; mediaType becomes 1 for audio and
    // 2 for subtitles (untouched otherwise).
    static QString getMediaTagFromExplain(const QString& explain, int* mediaType);
    // Display name of a three-letter language code, or empty.
    QString subtitleLanguage(const QString& code) const;
    // Extracts subtitle stream `track` of the input into a new temporary .srt file; the path, or
    // empty when nothing usable came out.
    QString createSubtitleFile(const QString& inputPath, const QString& track,
                               const QString& language);
    // Fills the task's audio and subtitle track lists from the probe.
    void audioTrackNumberWithMediaInfo(const MediaInfo& info, const StreamInfo* streams,
                                       EncodingTask& task);

    // The first video frame, or a null image.
    static QImage getThumbnailFromVideo(const QString& path);
    // An image over 8-bit RGBA rows of 4 x width bytes; null for bad sizes.
    static QImage convertBitmapRGBA8ToNSImage(const unsigned char* rgba, int width, int height);

    // Display texts shared with the windows.
    static QString durationText(int64_t seconds); // "%lld:%lld:%lld", not padded
    static QString sizeText(int64_t bytes);       // 1024-based "Bytes", "KB", "MB"
    static QString estimateText(double bytes);    // 1000-based "Bytes", "KB", "MB"

private:
    bool probe(const QString& path, MediaInfo& info, StreamInfo** streams) const;

    QMap<QString, QString> m_subtitleLanguageDic;
    std::unique_ptr<FfmpegThread> m_runningThread;
};
