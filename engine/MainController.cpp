#include "MainController.h"

#include "Conversion.h"
#include "DialogService.h"
#include "EncodingTask.h"
#include "ImageLookup.h"
#include "KNXCommonMethods.h"
#include "Localization.h"
#include "MediaInfoPath.h"
#include "Profile.h"
#include "UserDefaults.h"
#include "qxdec.h"

#include <QFileInfo>

namespace {

int ignoreProgress(int, int, int, const char*, void*, double) {
    return 0;
}

QString fromUtf8(const char* text) {
    return QString::fromUtf8(text);
}

void tellNotConvertible(const QString& path) {
    platform::dialogService().runAlert(
        {platform::localized("alert"),
         QString("'%1' %2").arg(path, platform::localized("invalid_video")),
         {platform::localized("ok"), platform::localized("cancel")}});
}

} // namespace

MainController::MainController() {
    m_subtitleLanguageDic = {{"eng", "English"}, {"chi", "Chinese"},    {"fre", "French"},
                             {"ger", "German"},  {"ita", "Italian"},    {"jpn", "Japanese"},
                             {"kor", "Korean"},  {"por", "Portuguese"}, {"rus", "Russian"},
                             {"spa", "Spanish"}};
}

MainController::~MainController() = default;

QString MainController::durationText(int64_t seconds) {
    return QString("%1:%2:%3").arg(seconds / 3600).arg(seconds % 3600 / 60).arg(seconds % 60);
}

QString MainController::sizeText(int64_t bytes) {
    if (bytes <= 1024)
        return QString("%1Bytes").arg(bytes);
    if (bytes <= 1048576)
        return QString::asprintf("%.2fKB", double(bytes) / 1024);
    return QString::asprintf("%.2fMB", double(bytes / 1024) / 1024);
}

QString MainController::estimateText(double bytes) {
    if (bytes > 1000000)
        return QString::asprintf("%.2fMB", bytes / 1000000);
    if (bytes > 1000)
        return QString::asprintf("%.2fKB", bytes / 1000);
    return QString::asprintf("%.0fBytes", bytes);
}

// A path that does not fit the record's field is refused rather than cut.
bool MainController::probe(const QString& path, MediaInfo& info, StreamInfo** streams) const {
    *streams = nullptr;
    if (!setMediaInfoPath(info, path.toStdString()))
        return false;
    if (FFMpeg_AVInfo(&info, streams) == -1 || info.filesize == 0) {
        FFMpeg_FreeStreamInfo(*streams);
        *streams = nullptr;
        return false;
    }
    return true;
}

int MainController::createConvertTask(EncodingTask& task, const QString& path,
                                      const Profile& profile, const ConversionOption& option,
                                      const QString& outPath) {
    const int dot = path.lastIndexOf('.');
    if (dot < 0)
        return -1;
    const QString extension = path.mid(dot + 1).toLower();
    if (KNXCommonMethods::blockedFormats().contains(extension)) {
        const QString message = "Can not convert this type of files. Tech-support: " +
                                platform::UserDefaults::standard().supportEmail();
        platform::dialogService().runAlert({"Alert", message, {"OK", "Cancel"}});
        return -1;
    }

    MediaInfo info{};
    StreamInfo* streams = nullptr;
    if (!probe(path, info, &streams)) {
        tellNotConvertible(path);
        return -1;
    }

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

    task.setArrayAudioTracks({});
    task.setArraySubtitleTracks({"No Subtitle", "Load Subtitle..."});
    task.setArraySubtitleTracksForShow({"No Subtitle", "Load Subtitle..."});
    audioTrackNumberWithMediaInfo(info, streams, task);
    QStringList audioTracks = task.arrayAudioTracks();
    task.setHasAudioTrack(!audioTracks.isEmpty());
    audioTracks.append("No Audio");
    task.setArrayAudioTracks(audioTracks);
    task.setAudioTrackName(audioTracks.first());
    task.setSubtitleTrackName(task.arraySubtitleTracksForShow().first());

    task.setStatus(QString());
    const QImage thumbnail = getThumbnailFromVideo(path);
    task.setThumbnail(thumbnail.isNull() ? platform::imageNamed("audio") : thumbnail);
    FFMpeg_FreeStreamInfo(streams);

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

    const MediaInfo& info = *task.mediaInfo();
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
    GetOptionOutputSize(&width, &height, &copy);
    copy.nVideoDefaultBitRate =
        KNXCommonMethods::GetDefaultBitrate(copy.nVideoBitRateLevel, width, height,
                                            copy.nVideoBitRateLevel2, copy.nVideoBitRateLevel3) /
        1000;
    task.setOutputOption(&copy);
    const ConversionOption& o = *task.outputOption();

    const bool hasVideo = info.video_stream_index >= 0;
    task.setSInVideoCodec(fromUtf8(info.video_codec));
    task.setSInAudioCodec(fromUtf8(info.audio_codec));
    task.setSInWidth(QString::number(info.width));
    task.setSInHeight(QString::number(info.height));
    if (hasVideo) {
        task.setSInVideoBitrate(QString::asprintf("%.0f kbps", info.video_bitrate / 1000));
        task.setSInResolution(QString("%1x%2").arg(info.width).arg(info.height));
    } else {
        task.setSInVideoBitrate(QString::asprintf("%.0f kbps", info.audio_bitrate / 1000));
        task.setSInResolution("--");
    }
    task.setDbInVideoAspectRatio(info.aspectratio);
    task.setSOutVideoCodec(fromUtf8(o.cVideoCodec));
    task.setSOutAudioCodec(fromUtf8(o.cAudioCodec));

    const int videoKbps = o.bVideoCustomBitRate ? o.nVideoCustomBitRate : o.nVideoDefaultBitRate;
    if (o.bDisableVideo) {
        task.setSOutVideoBitrate(o.bAudioCustomBitRate
                                     ? QString("%1 kbps").arg(o.nAudioCustomBitRate)
                                     : QString("Original"));
        task.setSOutWidth("--");
        task.setSOutHeight("--");
        task.setSOutResolution("--");
    } else {
        task.setSOutVideoBitrate(QString("%1 kbps").arg(videoKbps));
        task.setSOutWidth(QString::number(width));
        task.setSOutHeight(QString::number(height));
        task.setSOutResolution(QString("%1x%2").arg(width).arg(height));
    }

    const double videoRate = o.bDisableVideo ? 0.0 : videoKbps * 1000.0;
    double audioRate = o.bAudioCustomBitRate ? o.nAudioCustomBitRate * 1000.0 : info.audio_bitrate;
    if (o.bDisableAudio)
        audioRate = 0.0;
    task.setSOutSize(estimateText(task.dbDuration() * (videoRate + audioRate) * 1.1 * 0.125));

    task.setSInExtension(QFileInfo(task.fullName()).suffix());
    task.setSOutExtension(fromUtf8(o.TargetType));
    task.setFormatName(fromUtf8(o.FormatName));
}

void MainController::startEncodingTasks(const FfmpegThread::TaskList& tasks,
                                        ConvertProgressCallback callback,
                                        FfmpegThreadDelegate* caller) {
    // A finished thread of an earlier run is released; its destructor waits for it to end.
    m_runningThread = std::make_unique<FfmpegThread>(tasks, callback, caller);
    m_runningThread->setDelegate(caller);
    m_runningThread->start();
}

void MainController::cancelEncoding() {
    // The run's flag first: a job that starts after it is stopped at its first report.
    if (m_runningThread)
        m_runningThread->setCancel(true);
    nBreakConverting = 1;
}

void MainController::updateFileInfo(EncodingTask& task) {
    MediaInfo info{};
    StreamInfo* streams = nullptr;
    const QString path = task.fullName();
    if (!probe(path, info, &streams)) {
        tellNotConvertible(path);
        return;
    }
    task.setMediaInfo(&info);
    task.setDbDuration(double(info.duration));
    task.setDuration(durationText(info.duration));
    task.setOutDuration(durationText(info.duration));
    const QImage thumbnail = getThumbnailFromVideo(path);
    task.setThumbnail(thumbnail.isNull() ? platform::imageNamed("audio") : thumbnail);
    task.setSInResolution(QString("%1x%2").arg(info.width).arg(info.height));
    task.setSInWidth(QString::number(info.width));
    task.setSInHeight(QString::number(info.height));
    task.setDbInVideoAspectRatio(info.aspectratio);
    FFMpeg_FreeStreamInfo(streams);
}

QString MainController::getMediaTagFromExplain(const QString& explain, int* mediaType) {
    if (explain.left(5).compare("Audio", Qt::CaseInsensitive) == 0) {
        *mediaType = 1;
        const QString details = explain.mid(7);
        const QString codecPart = details.left(details.indexOf(','));
        return codecPart.left(codecPart.indexOf(' '));
    }
    if (explain.left(5).compare("Subti", Qt::CaseInsensitive) == 0) {
        *mediaType = 2;
        const int colon = explain.indexOf(": ");
        return colon < 0 ? QString() : explain.mid(colon + 2).left(99);
    }
    return {};
}

QString MainController::subtitleLanguage(const QString& code) const {
    return m_subtitleLanguageDic.value(code);
}

QString MainController::createSubtitleFile(const QString& inputPath, const QString& track,
                                           const QString&) {
    const QString outputPath = KNXCommonMethods::getTemporySubtitleFilePathWithExt("srt");
    if (outputPath.isEmpty())
        return {};
    Conversion::Argv argv = {"ffmain",
                             "-i",
                             inputPath.toStdString(),
                             "-map",
                             "0:" + track.toStdString(),
                             "-y",
                             outputPath.toStdString()};
    Conversion::startConvert(argv, &ignoreProgress, this);
    // A stream that cannot become text (a bitmap subtitle) leaves no usable file.
    if (QFileInfo(outputPath).size() <= 0) {
        QFile::remove(outputPath);
        return {};
    }
    return outputPath;
}

void MainController::audioTrackNumberWithMediaInfo(const MediaInfo& info, const StreamInfo* streams,
                                                   EncodingTask& task) {
    QStringList audioTracks = task.arrayAudioTracks();
    QStringList subtitlePaths = task.arraySubtitleTracks();
    QStringList subtitleLabels = task.arraySubtitleTracksForShow();
    for (int i = 0; streams && i < info.stream_count; ++i) {
        const StreamInfo& stream = streams[i];
        int mediaType = 0;
        const QString label = getMediaTagFromExplain(fromUtf8(stream.explain), &mediaType);
        if (mediaType == 1) {
            const QString language =
                subtitleLanguage(fromUtf8(stream.details.audio.audio_language));
            audioTracks.append(language.isEmpty() ? label : label + ":(" + language + ")");
        } else if (mediaType == 2) {
            const QString language =
                subtitleLanguage(fromUtf8(stream.details.subtitle.subtitle_language));
            const QString path = createSubtitleFile(task.fullName(), QString::number(i), language);
            if (!path.isEmpty() && !subtitlePaths.contains(path)) {
                subtitlePaths.append(path);
                subtitleLabels.append(language.isEmpty() ? label : label + ":(" + language + ")");
            }
        }
    }
    task.setArrayAudioTracks(audioTracks);
    task.setArraySubtitleTracks(subtitlePaths);
    task.setArraySubtitleTracksForShow(subtitleLabels);
}

QImage MainController::convertBitmapRGBA8ToNSImage(const unsigned char* rgba, int width,
                                                   int height) {
    if (!rgba || width <= 0 || height <= 0)
        return {};
    const QImage view(rgba, width, height, width * 4, QImage::Format_RGBA8888);
    return view.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

QImage MainController::getThumbnailFromVideo(const QString& path) {
    KNYHandle handle = 0;
    if (KNYStartDecode(path.toUtf8().constData(), -1, 0, &handle) != kKNYOk)
        return {};
    KNYMediaInfo* info = nullptr;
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
    if (KNYDecodeVideoNext(handle, kKNYPixelFormatRGBA, &frame) == kKNYOk && frame &&
        frame->data_size > 0)
        image = convertBitmapRGBA8ToNSImage(frame->data, frame->width, frame->height);
    KNYFreeFrame(frame);
    KNYEndDecode(handle);
    return image;
}
