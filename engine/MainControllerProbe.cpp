// The slow stage of task creation: every media access the converter needs for a new task.
// Runs on any thread; shows nothing.
#include "MainController.h"

#include "Conversion.h"
#include "ImageLookup.h"
#include "KNXCommonMethods.h"
#include "Localization.h"
#include "MediaInfoPath.h"
#include "UserDefaults.h"
#include "qxdec.h"

#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace {

// Progress callback for the subtitle extraction, whose progress is not reported anywhere; each
// call returns 0.
int ignoreProgress(int, int, int, const char*, void*, double) {
    return 0;
}

QString fromUtf8(const char* text) {
    return QString::fromUtf8(text);
}

// Free temporary subtitle names are picked and claimed (created empty) under one lock, so
// workers extracting at the same time never write into the same file.
QString claimSubtitlePath() {
    static std::mutex lock;
    const std::lock_guard guard(lock);
    const QString path = KNXCommonMethods::getTemporySubtitleFilePathWithExt("srt");
    if (path.isEmpty())
        return {};
    QFile claim(path);
    // NewOnly makes the open fail when the file already exists, so a name taken in the meantime by
    // another process gives an empty path instead of a shared file.
    if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return {};
    return path;
}

} // namespace

// A path that does not fit the record's field is refused rather than cut.
bool MainController::probe(const QString& path, MediaInfo& info, StreamInfo** streams) {
    *streams = nullptr;
    if (!setMediaInfoPath(info, path.toStdString()))
        return false;
    // A reported file size of 0 is refused like a failed probe. On success the stream array passes
    // to the caller, who has to release it with FFMpeg_FreeStreamInfo; on refusal it is released
    // here and the pointer is null again.
    if (FFMpeg_AVInfo(&info, streams) == -1 || info.filesize == 0) {
        FFMpeg_FreeStreamInfo(*streams);
        *streams = nullptr;
        return false;
    }
    return true;
}

// Builds the result for a path that gives no task. BlockedFormat and NotMedia bring their alert
// texts along for a later display; NoExtension carries none.
TaskProbe MainController::refusal(const QString& path, TaskProbe::Status status) {
    TaskProbe refused;
    refused.path = path;
    refused.status = status;
    if (status == TaskProbe::Status::BlockedFormat) {
        refused.alertTitle = "Alert";
        refused.alertMessage = "Can not convert this type of files. Tech-support: " +
                               platform::UserDefaults::standard().supportEmail();
        refused.alertButtons = {"OK", "Cancel"};
    } else if (status == TaskProbe::Status::NotMedia) {
        refused.alertTitle = platform::localized("alert");
        // The two-argument arg() fills both places in one pass, so a path that itself contains %2
        // stays as it is.
        refused.alertMessage = QString("'%1' %2").arg(path, platform::localized("invalid_video"));
        refused.alertButtons = {platform::localized("ok"), platform::localized("cancel")};
    }
    return refused;
}

// The checks on the name come first because they need no media access: "Clip.MKV" gives "mkv",
// which is looked up among the blocked formats before the file is probed.
TaskProbe MainController::probeTaskFile(const QString& path) {
    const int dot = path.lastIndexOf('.');
    if (dot < 0)
        return refusal(path, TaskProbe::Status::NoExtension);
    const QString extension = path.mid(dot + 1).toLower();
    if (KNXCommonMethods::blockedFormats().contains(extension))
        return refusal(path, TaskProbe::Status::BlockedFormat);

    TaskProbe result;
    StreamInfo* streams = nullptr;
    if (!probe(path, result.info, &streams))
        return refusal(path, TaskProbe::Status::NotMedia);
    result.path = path;
    result.status = TaskProbe::Status::Ok;
    // The entries are copied because the array is released below, once collectTracks has read it;
    // a negative count is taken as 0.
    if (streams)
        result.streams.assign(streams, streams + std::max(result.info.stream_count, 0));
    collectTracks(path, result.info, streams, result);
    FFMpeg_FreeStreamInfo(streams);
    const QImage thumbnail = getThumbnailFromVideo(path);
    result.thumbnail = thumbnail.isNull() ? platform::imageNamed("audio") : thumbnail;
    return result;
}

// Sorts the streams by the mediaType read from their description. subtitlePaths and subtitleLabels
// grow together, so one index names the same subtitle in both.
void MainController::collectTracks(const QString& path, const MediaInfo& info,
                                   const StreamInfo* streams, TaskProbe& out) {
    for (int i = 0; streams && i < info.stream_count; ++i) {
        const StreamInfo& stream = streams[i];
        // Starts at 0 for each stream because the call leaves it untouched for other kinds of
        // stream.
        int mediaType = 0;
        const QString label = getMediaTagFromExplain(fromUtf8(stream.explain), &mediaType);
        if (mediaType == 1) {
            const QString language =
                subtitleLanguage(fromUtf8(stream.details.audio.audio_language));
            out.audioTracks.append(language.isEmpty() ? label : label + ":(" + language + ")");
        } else if (mediaType == 2) {
            const QString language =
                subtitleLanguage(fromUtf8(stream.details.subtitle.subtitle_language));
            // The position among all streams is passed, not the position among the subtitles:
            // stream 3 becomes "0:3" after -map.
            const QString file = createSubtitleFile(path, QString::number(i), language);
            if (!file.isEmpty() && !out.subtitlePaths.contains(file)) {
                out.subtitlePaths.append(file);
                out.subtitleLabels.append(language.isEmpty() ? label
                                                             : label + ":(" + language + ")");
            }
        }
    }
}

QString MainController::createSubtitleFile(const QString& inputPath, const QString& track,
                                           const QString&) {
    const QString outputPath = claimSubtitlePath();
    if (outputPath.isEmpty())
        return {};
    // The -y is needed because claimSubtitlePath has already created the output file, and the
    // conversion has to overwrite it.
    Conversion::Argv argv = {"ffmain",
                             "-i",
                             inputPath.toStdString(),
                             "-map",
                             "0:" + track.toStdString(),
                             "-y",
                             outputPath.toStdString()};
    Conversion::startConvert(argv, &ignoreProgress, nullptr);
    // A stream that cannot become text (a bitmap subtitle) leaves no usable file.
    if (QFileInfo(outputPath).size() <= 0) {
        QFile::remove(outputPath);
        return {};
    }
    return outputPath;
}

QImage MainController::getThumbnailFromVideo(const QString& path) {
    KNYHandle handle = 0;
    // Once this succeeds, each way out has to close the handle with KNYEndDecode.
    if (KNYStartDecode(path.toUtf8().constData(), -1, 0, &handle) != kKNYOk)
        return {};
    KNYMediaInfo* info = nullptr;
    // A source known to have no video stream ends here; when the stream information cannot be had,
    // decoding is still tried.
    if (KNYGetMediaInfoFromHandle(handle, &info) == kKNYOk) {
        const bool hasVideo = info->video_stream_count >= 1;
        KNYFreeMediaInfo(info);
        if (!hasVideo) {
            KNYEndDecode(handle);
            return {};
        }
    }
    QImage image;
    DecodedFrame* frame = nullptr;
    // The image is built from the frame's data, so this has to come before the frame is released.
    if (KNYDecodeVideoNext(handle, kKNYPixelFormatRGBA, &frame) == kKNYOk && frame &&
        frame->data_size > 0)
        image = convertBitmapRGBA8ToNSImage(frame->data, frame->width, frame->height);
    KNYFreeFrame(frame);
    KNYEndDecode(handle);
    return image;
}
