#pragma once
// One row of the converter's task list and one job of a conversion run: the input with its
// probe result, the chosen profile and quality with the task's own option record, trim points,
// effects, the display texts of the list and the run state.
//
// Threads: the runner thread writes the run state (isRunning, outcome with its reason, status,
// progression) and output texts while the GUI reads them. Flags and numbers are atomics; texts,
// lists, images and the outcome are guarded by m_lock and handed out as copies. After each such
// change the task calls its change hook on the writing thread, outside the lock; the hook belongs
// to the model layer, which brings the update to the GUI thread (platform::runOnMain). The records
// (outputOption, mediaInfo, startTime, endTime) and the tool flags are set before a run and
// are not guarded.
#include "ConversionOption.h"
#include "TaskOutcome.h"
#include "TrimPoint.h"
#include "fflib.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class VideoFilter;

class EncodingTask {
public:
    using ChangeHook = std::function<void(const EncodingTask&)>;

    EncodingTask();
    EncodingTask(const EncodingTask&) = delete;
    EncodingTask& operator=(const EncodingTask&) = delete;

    // Called after every guarded or atomic property changes; pass nullptr to stop.
    void setChangeHook(ChangeHook hook);

    bool bForConvert() const { return m_bForConvert.load(); }
    void setBForConvert(bool value) { storeFlag(m_bForConvert, value); }

    QString name() const { return read(m_name); }
    void setName(QString value) { store(m_name, std::move(value)); }
    QString fullName() const { return read(m_fullName); }
    void setFullName(QString value) { store(m_fullName, std::move(value)); }
    QString size() const { return read(m_size); }
    void setSize(QString value) { store(m_size, std::move(value)); }
    int64_t totalSize() const { return m_totalSize.load(); }
    void setTotalSize(int64_t bytes) { storeFlag(m_totalSize, bytes); }
    QString duration() const { return read(m_duration); }
    void setDuration(QString value) { store(m_duration, std::move(value)); }
    double dbDuration() const { return m_dbDuration.load(); }
    void setDbDuration(double seconds) { storeFlag(m_dbDuration, seconds); }

    // The task's own probe record; callers read and write its fields in place.
    MediaInfo* mediaInfo() { return &m_mediaInfo; }
    const MediaInfo* mediaInfo() const { return &m_mediaInfo; }
    // Replaces the copy with a copy of *info; null is ignored.
    void setMediaInfo(const MediaInfo* info);

    QImage thumbnail() const { return read(m_thumbnail); }
    void setThumbnail(QImage value) { store(m_thumbnail, std::move(value)); }

    QString sInVideoCodec() const { return read(m_sInVideoCodec); }
    void setSInVideoCodec(QString value) { store(m_sInVideoCodec, std::move(value)); }
    QString sInAudioCodec() const { return read(m_sInAudioCodec); }
    void setSInAudioCodec(QString value) { store(m_sInAudioCodec, std::move(value)); }
    QString sInWidth() const { return read(m_sInWidth); }
    void setSInWidth(QString value) { store(m_sInWidth, std::move(value)); }
    QString sInHeight() const { return read(m_sInHeight); }
    void setSInHeight(QString value) { store(m_sInHeight, std::move(value)); }
    QString sInResolution() const { return read(m_sInResolution); }
    void setSInResolution(QString value) { store(m_sInResolution, std::move(value)); }
    QString sInVideoBitrate() const { return read(m_sInVideoBitrate); }
    void setSInVideoBitrate(QString value) { store(m_sInVideoBitrate, std::move(value)); }
    QString sInExtension() const { return read(m_sInExtension); }
    void setSInExtension(QString value) { store(m_sInExtension, std::move(value)); }
    double dbInVideoAspectRatio() const { return m_dbInVideoAspectRatio.load(); }
    void setDbInVideoAspectRatio(double ratio) { storeFlag(m_dbInVideoAspectRatio, ratio); }
    bool hasAudioTrack() const { return m_hasAudioTrack.load(); }
    void setHasAudioTrack(bool value) { storeFlag(m_hasAudioTrack, value); }
    bool isMusic() const { return m_isMusic.load(); }
    void setIsMusic(bool value) { storeFlag(m_isMusic, value); }

    QStringList arrayAudioTracks() const { return read(m_arrayAudioTracks); }
    void setArrayAudioTracks(QStringList value) { store(m_arrayAudioTracks, std::move(value)); }
    QString audioTrackName() const { return read(m_audioTrackName); }
    void setAudioTrackName(QString value) { store(m_audioTrackName, std::move(value)); }
    QStringList arraySubtitleTracks() const { return read(m_arraySubtitleTracks); }
    void setArraySubtitleTracks(QStringList value) {
        store(m_arraySubtitleTracks, std::move(value));
    }
    QStringList arraySubtitleTracksForShow() const { return read(m_arraySubtitleTracksForShow); }
    void setArraySubtitleTracksForShow(QStringList value) {
        store(m_arraySubtitleTracksForShow, std::move(value));
    }
    QString subtitleTrackName() const { return read(m_subtitleTrackName); }
    void setSubtitleTrackName(QString value) { store(m_subtitleTrackName, std::move(value)); }

    QString profile() const { return read(m_profile); }
    void setProfile(QString value) { store(m_profile, std::move(value)); }
    QString quality() const { return read(m_quality); }
    void setQuality(QString value) { store(m_quality, std::move(value)); }
    QStringList arrayQuality() const { return read(m_arrayQuality); }
    void setArrayQuality(QStringList value) { store(m_arrayQuality, std::move(value)); }
    QString iniFileName() const { return read(m_iniFileName); }
    // A null value is stored as given after telling the user ("Ini file is Null").
    void setIniFileName(QString value);
    QImage profileImage() const { return read(m_profileImage); }
    void setProfileImage(QImage value) { store(m_profileImage, std::move(value)); }
    QString formatName() const { return read(m_formatName); }
    void setFormatName(QString value) { store(m_formatName, std::move(value)); }

    // The task's own option record; callers read and write its fields in place.
    ConversionOption* outputOption() { return &m_outputOption; }
    const ConversionOption* outputOption() const { return &m_outputOption; }
    // The held record itself does nothing; otherwise the record is cleared and, unless option
    // is null (logged as an error), filled with a copy of *option.
    void setOutputOption(const ConversionOption* option);

    TrimPoint* startTime() { return &m_startTime; }
    const TrimPoint* startTime() const { return &m_startTime; }
    void setStartTime(const TrimPoint* point);
    TrimPoint* endTime() { return &m_endTime; }
    const TrimPoint* endTime() const { return &m_endTime; }
    void setEndTime(const TrimPoint* point);

    // The catalogue's own effect entries (shared, not copies).
    std::vector<std::shared_ptr<VideoFilter>> filters() const { return read(m_filters); }
    void setFiltersArray(std::vector<std::shared_ptr<VideoFilter>> value) {
        store(m_filters, std::move(value));
    }
    QString filtersParameter() const { return read(m_filtersParameter); }
    void setFiltersParameter(QString value) { store(m_filtersParameter, std::move(value)); }

    QString outputName() const { return read(m_outputName); }
    void setOutputName(QString value) { store(m_outputName, std::move(value)); }
    QString outName() const { return read(m_outName); }
    void setOutName(QString value) { store(m_outName, std::move(value)); }
    QString outDuration() const { return read(m_outDuration); }
    void setOutDuration(QString value) { store(m_outDuration, std::move(value)); }
    QString sOutExtension() const { return read(m_sOutExtension); }
    void setSOutExtension(QString value) { store(m_sOutExtension, std::move(value)); }
    QString sOutVideoCodec() const { return read(m_sOutVideoCodec); }
    void setSOutVideoCodec(QString value) { store(m_sOutVideoCodec, std::move(value)); }
    QString sOutAudioCodec() const { return read(m_sOutAudioCodec); }
    void setSOutAudioCodec(QString value) { store(m_sOutAudioCodec, std::move(value)); }
    QString sOutWidth() const { return read(m_sOutWidth); }
    void setSOutWidth(QString value) { store(m_sOutWidth, std::move(value)); }
    QString sOutHeight() const { return read(m_sOutHeight); }
    void setSOutHeight(QString value) { store(m_sOutHeight, std::move(value)); }
    QString sOutResolution() const { return read(m_sOutResolution); }
    void setSOutResolution(QString value) { store(m_sOutResolution, std::move(value)); }
    QString sOutVideoBitrate() const { return read(m_sOutVideoBitrate); }
    void setSOutVideoBitrate(QString value) { store(m_sOutVideoBitrate, std::move(value)); }
    QString sOutSize() const { return read(m_sOutSize); }
    void setSOutSize(QString value) { store(m_sOutSize, std::move(value)); }

    // Run state, written by the runner thread.
    bool isRunning() const { return m_isRunning.load(); }
    void setIsRunning(bool value) { storeFlag(m_isRunning, value); }
    // The outcome and its reason are published together, then the change hook runs once.
    TaskOutcome outcome() const { return read(m_outcome); }
    QString failureReason() const { return read(m_failureReason); }
    void setOutcome(TaskOutcome outcome, QString reason = {});
    // Views of the outcome: Completed; Failed or Stopped (a stopped job counts as failed).
    bool isCompleted() const { return outcome() == TaskOutcome::Completed; }
    bool hasFailed() const;
    QString status() const { return read(m_status); }
    void setStatus(QString value) { store(m_status, std::move(value)); }
    int progression() const { return m_progression.load(); } // percent, 0 to 100
    void setProgression(int percent) { storeFlag(m_progression, percent); }

    QString logfile() const { return read(m_logfile); }
    void setLogfile(QString value) { store(m_logfile, std::move(value)); }
    QString identifier() const { return read(m_identifier); }
    void setIdentifier(QString value) { store(m_identifier, std::move(value)); }

    // Tool flags: set before a run starts, then only read.
    bool isOnlyForTrim = false;
    bool isOnlyTrimForAudio = false;
    bool isOnlyForRotation = false;
    int rotation_type = 0; // 0 rotate left, 1 rotate right, 2 mirror, 3 flip vertically
    bool isOnlyForCompress = false;
    bool isOnlyCompressForAudio = false;
    float compressRatio = 0.0f; // bit-rate factor of the compress tool

private:
    template <typename T> T read(const T& field) const {
        const std::lock_guard guard(m_lock);
        return field;
    }
    template <typename T> void store(T& field, T value) {
        {
            const std::lock_guard guard(m_lock);
            field = std::move(value);
        }
        notifyChanged();
    }
    template <typename T, typename V> void storeFlag(std::atomic<T>& field, V value) {
        field.store(static_cast<T>(value));
        notifyChanged();
    }
    void notifyChanged() const;

    mutable std::mutex m_lock; // guards every QString, QStringList, QImage, m_filters, m_hook,
                               // m_outcome
    ChangeHook m_hook;

    std::atomic<bool> m_bForConvert{true}; // a new row is checked
    std::atomic<int64_t> m_totalSize{0};
    std::atomic<double> m_dbDuration{0.0};
    std::atomic<double> m_dbInVideoAspectRatio{0.0};
    std::atomic<bool> m_hasAudioTrack{false};
    std::atomic<bool> m_isMusic{false};
    std::atomic<bool> m_isRunning{false};
    std::atomic<int> m_progression{0};

    QString m_name;
    QString m_fullName;
    QString m_size;
    QString m_duration;
    QImage m_thumbnail;
    QString m_sInVideoCodec;
    QString m_sInAudioCodec;
    QString m_sInWidth;
    QString m_sInHeight;
    QString m_sInResolution;
    QString m_sInVideoBitrate;
    QString m_sInExtension;
    QStringList m_arrayAudioTracks;
    QString m_audioTrackName;
    QStringList m_arraySubtitleTracks;
    QStringList m_arraySubtitleTracksForShow;
    QString m_subtitleTrackName;
    QString m_profile;
    QString m_quality;
    QStringList m_arrayQuality;
    QString m_iniFileName;
    QImage m_profileImage;
    QString m_formatName;
    std::vector<std::shared_ptr<VideoFilter>> m_filters;
    QString m_filtersParameter;
    QString m_outputName;
    QString m_outName;
    QString m_outDuration;
    QString m_sOutExtension;
    QString m_sOutVideoCodec;
    QString m_sOutAudioCodec;
    QString m_sOutWidth;
    QString m_sOutHeight;
    QString m_sOutResolution;
    QString m_sOutVideoBitrate;
    QString m_sOutSize;
    QString m_status;
    TaskOutcome m_outcome = TaskOutcome::None;
    QString m_failureReason;
    QString m_logfile;
    QString m_identifier;

    ConversionOption m_outputOption{};
    MediaInfo m_mediaInfo{};
    TrimPoint m_startTime;
    TrimPoint m_endTime;
};
