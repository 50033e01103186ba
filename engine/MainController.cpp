/*
 * Prepares conversion tasks from probed media files and starts or stops the run that converts
 * them. createConvertTask copies the probe's facts into a task, calls setProfile for the output
 * option and the source texts, and finally picks a free output name. startEncodingTasks hands the
 * tasks to an FfmpegThread kept in m_runningThread, which isEncoding asks for its state and
 * cancelEncoding asks to stop. The other functions refresh a task from a newer probe, read stream
 * descriptions and track lists, and turn raw pixels into an image.
 */
#include "MainController.h"

#include "DialogService.h"
#include "EncodingTask.h"
#include "KNXCommonMethods.h"
#include "Log.h"
#include "OutputTexts.h"
#include "Profile.h"

#include <QFileInfo>
#include <QHash>

namespace {

QString fromUtf8(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

MainController::MainController() = default;

// A run still going when the controller goes (the application quits) is stopped; its runner is
// waited for here unless a run adapter still holds it.
MainController::~MainController() {
    cancelEncoding();
}

QString MainController::durationText(int64_t seconds) {
    // The parts are not padded: 3725 seconds give "1:2:5".
    return QString("%1:%2:%3").arg(seconds / 3600).arg(seconds % 3600 / 60).arg(seconds % 60);
}

QString MainController::sizeText(int64_t bytes) {
    // Both limits are inclusive: 1024 still shows as "1024Bytes" and 1048576 as "1024.00KB". Above
    // that 1572864 shows as "1.50MB".
    if (bytes <= 1024)
        return QString("%1Bytes").arg(bytes);
    if (bytes <= 1048576)
        return QString::asprintf("%.2fKB", double(bytes) / 1024);
    return QString::asprintf("%.2fMB", double(bytes / 1024) / 1024);
}

int MainController::createConvertTask(EncodingTask& task, const QString& path,
                                      const Profile& profile, const ConversionOption& option,
                                      const QString& outPath) {
    return createConvertTask(task, probeTaskFile(path), profile, option, outPath);
}

int MainController::createConvertTask(EncodingTask& task, const TaskProbe& probe,
                                      const Profile& profile, const ConversionOption& option,
                                      const QString& outPath) {
    // A failed probe returns -1 before the task is touched. The alert is shown only if the probe
    // supplied a message.
    if (!probe.ok()) {
        if (!probe.alertMessage.isEmpty())
            platform::dialogService().runAlert(
                {probe.alertTitle, probe.alertMessage, probe.alertButtons});
        return -1;
    }
    const MediaInfo& info = probe.info;
    const QString& path = probe.path;
    // setProfile reads this back through task.mediaInfo() and dereferences it, so it must be set
    // before that call.
    task.setMediaInfo(&info);
    task.setName(path.mid(path.lastIndexOf('/') + 1));
    task.setFullName(path);
    task.setBForConvert(true);
    task.setTotalSize(info.filesize);
    task.setDbDuration(double(info.duration));
    task.setDuration(durationText(info.duration));
    task.setOutDuration(durationText(info.duration));
    task.setSize(sizeText(info.filesize));
    const TrimPoint whole;
    task.setStartTime(&whole);
    task.setEndTime(&whole);

    QStringList audioTracks = probe.audioTracks;
    // Asked before "No Audio" is appended, since afterwards the list is never empty. The appended
    // entry also guarantees a first element: the first real track, or "No Audio" for a silent
    // file.
    task.setHasAudioTrack(!audioTracks.isEmpty());
    audioTracks.append("No Audio");
    task.setArrayAudioTracks(audioTracks);
    task.setAudioTrackName(audioTracks.first());
    // The path list and the label list begin with the same two entries, so one index fits both;
    // the probe's first subtitle is at index 2 in each.
    task.setArraySubtitleTracks(QStringList{"No Subtitle", "Load Subtitle..."} +
                                probe.subtitlePaths);
    const QStringList subtitleLabels =
        QStringList{"No Subtitle", "Load Subtitle..."} + probe.subtitleLabels;
    task.setArraySubtitleTracksForShow(subtitleLabels);
    task.setSubtitleTrackName(subtitleLabels.first());

    task.setStatus(QString());
    task.setOutcome(TaskOutcome::None);
    task.setThumbnail(probe.thumbnail);

    // Must come before the output name is chosen, because the extension is the TargetType of the
    // option stored here.
    setProfile(profile, option, task);
    const QString output = KNXCommonMethods::uniqueFileAtDirectory(
        outPath, task.name(), fromUtf8(task.outputOption()->TargetType));
    task.setOutputName(output);
    task.setOutName(output.mid(output.lastIndexOf('/') + 1));
    return 0;
}

void MainController::setProfile(const Profile& profile, const ConversionOption& option,
                                EncodingTask& task) {
    task.setIniFileName(profile.iniFile());
    task.setProfile(profile.profileName());
    task.setProfileImage(profile.profileIcon());
    task.setArrayQuality(profile.qualityArray());
    task.setQuality(profile.quality());

    // The task must already have its media info and full name; both are read here without a test.
    const MediaInfo& info = *task.mediaInfo();
    // The source values differ for each file, so they go into a copy and the caller's option can
    // serve the next task unchanged.
    ConversionOption copy = option;
    copy.nSourceWidth = info.width;
    copy.nSourceHeight = info.height;
    copy.nSourceAudioBitRate = int32_t(info.audio_bitrate);
    if (info.video_stream_index < 0) {
        copy.bDisableVideo = 1;
        task.setIsMusic(true);
    }
    int width = 0;
    int height = 0;
    // Works from the copy, so the source size and the disabled video flag are filled in
    // beforehand.
    GetOptionOutputSize(&width, &height, &copy);
    // GetDefaultBitrate's result is divided by 1000 in whole numbers, so 907000 is stored as 907.
    // An output size below 1 in either direction gives 0.
    copy.nVideoDefaultBitRate =
        KNXCommonMethods::GetDefaultBitrate(copy.nVideoBitRateLevel, width, height,
                                            copy.nVideoBitRateLevel2, copy.nVideoBitRateLevel3) /
        1000;
    task.setOutputOption(&copy);

    const bool hasVideo = info.video_stream_index >= 0;
    task.setSInVideoCodec(fromUtf8(info.video_codec));
    task.setSInAudioCodec(fromUtf8(info.audio_codec));
    task.setSInWidth(QString::number(info.width));
    task.setSInHeight(QString::number(info.height));
    if (hasVideo) {
        task.setSInVideoBitrate(QString::asprintf("%.0f kbps", info.video_bitrate / 1000));
        task.setSInResolution(QString("%1x%2").arg(info.width).arg(info.height));
    } else {
        // Without a video stream this field shows the audio bit rate, and the resolution shows as
        // dashes.
        task.setSInVideoBitrate(QString::asprintf("%.0f kbps", info.audio_bitrate / 1000));
        task.setSInResolution("--");
    }
    task.setDbInVideoAspectRatio(info.aspectratio);
    task.setSInExtension(QFileInfo(task.fullName()).suffix());
    outputtexts::refresh(task);
}

bool MainController::startEncodingTasks(const FfmpegThread::TaskList& tasks,
                                        ConvertProgressCallback callback,
                                        FfmpegThreadDelegate* caller) {
    // Replacing a runner whose run is not over would wait for it here, and it may be waiting
    // for this very thread; so a second run is refused, and only a runner whose run has ended
    // (it then only returns) is released.
    if (isEncoding()) {
        platform::logWarning("A conversion run is still in progress; the new run was not started");
        return false;
    }
    // The caller goes in twice, here as a void pointer. Code that casts callerObj() back must cast
    // to FfmpegThreadDelegate*, the type it had before the conversion; another class could give a
    // wrong address.
    m_runningThread = std::make_shared<FfmpegThread>(tasks, callback, caller);
    // Set before start() because the delegate is a plain pointer, neither atomic nor guarded by
    // the runner's lock.
    m_runningThread->setDelegate(caller);
    m_runningThread->start();
    return true;
}

bool MainController::isEncoding() const {
    // The pointer stays set after a run, so it alone says nothing about progress; the runner is
    // asked. Before the first run the answer is false.
    return m_runningThread && !m_runningThread->hasEnded();
}

// Sets a flag and returns at once, so isEncoding can stay true for a while afterwards.
void MainController::cancelEncoding() {
    // The runner answers its job's next report with "stop" and starts no further task.
    if (m_runningThread)
        m_runningThread->setCancel(true);
}

void MainController::stopAllConversions() {
    // An atomic store, because converting threads may read the flag at the same moment; the cast
    // drops its qualifiers for the builtin. The runner's own cancel flag is not changed here.
    __atomic_store_n(const_cast<int*>(&nBreakConverting), 1, __ATOMIC_SEQ_CST);
}

// Expects a successful probe and does not test it. The task's names, track lists, profile and
// output name stay as they were.
void MainController::updateFileInfo(EncodingTask& task, const TaskProbe& probe) {
    const MediaInfo& info = probe.info;
    task.setMediaInfo(&info);
    task.setDbDuration(double(info.duration));
    task.setDuration(durationText(info.duration));
    task.setOutDuration(durationText(info.duration));
    task.setThumbnail(probe.thumbnail);
    task.setSInResolution(QString("%1x%2").arg(info.width).arg(info.height));
    task.setSInWidth(QString::number(info.width));
    task.setSInHeight(QString::number(info.height));
    task.setDbInVideoAspectRatio(info.aspectratio);
    outputtexts::refresh(task); // the size estimate follows the duration
}

QString MainController::getMediaTagFromExplain(const QString& explain, int* mediaType) {
    if (explain.left(5).compare("Audio", Qt::CaseInsensitive) == 0) {
        *mediaType = 1;
        // Skips "Audio" and the two characters after it. "Audio: aac (LC), 48000 Hz" is cut to
        // "aac (LC)" at the comma and to "aac" at the blank. If either is absent, left(-1) keeps
        // the whole text.
        const QString details = explain.mid(7);
        const QString codecPart = details.left(details.indexOf(','));
        return codecPart.left(codecPart.indexOf(' '));
    }
    if (explain.left(5).compare("Subti", Qt::CaseInsensitive) == 0) {
        *mediaType = 2;
        // "Subtitle: subrip" gives "subrip", limited to 99 characters. Without ": " the tag is
        // empty although the media type is already set to 2.
        const int colon = explain.indexOf(": ");
        return colon < 0 ? QString() : explain.mid(colon + 2).left(99);
    }
    return {};
}

QString MainController::subtitleLanguage(const QString& code) {
    static const QHash<QString, QString> names = {
        {"eng", "English"}, {"chi", "Chinese"},  {"fre", "French"}, {"ger", "German"},
        {"ita", "Italian"}, {"jpn", "Japanese"}, {"kor", "Korean"}, {"por", "Portuguese"},
        {"rus", "Russian"}, {"spa", "Spanish"}};
    // An unknown code gives an empty string, and the lookup is case-sensitive, so "ENG" is
    // unknown.
    return names.value(code);
}

void MainController::audioTrackNumberWithMediaInfo(const MediaInfo& info, const StreamInfo* streams,
                                                   EncodingTask& task) {
    // Serves only as a container for the lists collectTracks fills.
    TaskProbe tracks;
    collectTracks(task.fullName(), info, streams, tracks);
    task.setArrayAudioTracks(task.arrayAudioTracks() + tracks.audioTracks);
    QStringList paths = task.arraySubtitleTracks();
    QStringList labels = task.arraySubtitleTracksForShow();
    for (qsizetype i = 0; i < tracks.subtitlePaths.size(); ++i) {
        // The path identifies a subtitle, not its label. Skipping both entries together keeps the
        // two lists aligned, and because paths grows in the loop, repeats within the new tracks
        // are caught too.
        if (paths.contains(tracks.subtitlePaths[i]))
            continue;
        paths.append(tracks.subtitlePaths[i]);
        labels.append(tracks.subtitleLabels[i]);
    }
    task.setArraySubtitleTracks(paths);
    task.setArraySubtitleTracksForShow(labels);
}

QImage MainController::convertBitmapRGBA8ToNSImage(const unsigned char* rgba, int width,
                                                   int height) {
    // The buffer must hold width * height * 4 bytes with no gap between rows.
    if (!rgba || width <= 0 || height <= 0)
        return {};
    // Premultiplied here rather than by QImage's conversion, which fans large images out to
    // Qt's thread pool: a thumbnail is made on the thread that asks for it.
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    // QImage is null when its memory could not be allocated.
    if (image.isNull())
        return {};
    for (int y = 0; y < height; ++y) {
        // Input rows follow each other directly, while scanLine applies the image's own row
        // length. Computing in size_t keeps the offset from overflowing int on large pictures.
        const unsigned char* in = rgba + size_t(y) * size_t(width) * 4;
        unsigned char* out = image.scanLine(y);
        // x counts bytes, four to a pixel. Adding 127 rounds to the nearest value: 200 at alpha
        // 128 gives 25727 / 255 = 100, and at alpha 255 it stays 200.
        for (int x = 0; x < width * 4; x += 4) {
            const unsigned alpha = in[x + 3];
            for (int c = 0; c < 3; ++c)
                out[x + c] = static_cast<unsigned char>((in[x + c] * alpha + 127) / 255);
            out[x + 3] = static_cast<unsigned char>(alpha);
        }
    }
    return image;
}
