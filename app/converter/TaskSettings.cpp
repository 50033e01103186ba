/*
 * Applies a choice to one task's ConversionOption record and brings the task's names and texts in
 * line. The track functions write into the record the task already has. The quality, profile and
 * copy functions prepare a whole new record, put the task's own source values back and recompute
 * the default bit rate before they install it, refresh the texts and pick an output name. A bad
 * index, a failed load or a subtitle path that does not fit is caught before the first change, so
 * the task stays as it was.
 */
#include "TaskSettings.h"

#include "ConversionOption.h"
#include "EncodingTask.h"
#include "ImageLookup.h"
#include "KNXCommonMethods.h"
#include "OutputTexts.h"
#include "Profile.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace converter {

namespace {

// Copies text into a fixed record field; false (field unchanged) when it does not fit.
template <size_t N> bool copyField(char (&field)[N], const QString& text) {
    // The limit counts UTF-8 bytes, not characters, and one byte stays free for the closing zero:
    // a 256-byte field takes at most 255 bytes, and a letter such as é uses two of them.
    const QByteArray bytes = text.toUtf8();
    if (size_t(bytes.size()) >= N)
        return false;
    std::memset(field, 0, N);
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
    return true;
}

// A record loaded from an INI or copied from another task does not describe this task's input, so
// these fields must be carried over. The audio map and subtitle path also hold the track choices
// made earlier.
void keepSourceValues(ConversionOption& target, const ConversionOption& source) {
    target.nSourceHeight = source.nSourceHeight;
    target.nSourceWidth = source.nSourceWidth;
    target.nSourceAudioBitRate = source.nSourceAudioBitRate;
    target.fSourceFrameRate = source.fSourceFrameRate;
    std::memcpy(target.cAudioMap, source.cAudioMap, sizeof target.cAudioMap);
    std::memcpy(target.cSubtitlePath, source.cSubtitlePath, sizeof target.cSubtitlePath);
}

// Callers run keepSourceValues() first, so the output size is worked out on a record that already
// has the task's own source dimensions. The result is stored divided by 1000: 2500000 becomes
// 2500.
void refreshDefaultBitRate(ConversionOption& option) {
    int width = 0;
    int height = 0;
    GetOptionOutputSize(&width, &height, &option);
    option.nVideoDefaultBitRate = KNXCommonMethods::GetDefaultBitrate(
                                      option.nVideoBitRateLevel, width, height,
                                      option.nVideoBitRateLevel2, option.nVideoBitRateLevel3) /
                                  1000;
}

// Must follow setOutputOption(), because the extension comes from the TargetType of the record the
// task holds at that moment.
void giveUniqueName(EncodingTask& task, const QString& folder) {
    const QString path = KNXCommonMethods::uniqueFileAtDirectory(
        folder, task.name(), QString::fromUtf8(task.outputOption()->TargetType));
    task.setOutputName(path);
    task.setOutName(QFileInfo(path).fileName());
}

} // namespace

// A negative index counts as 0: -1 gives "0:a:0", while 2 gives "0:a:2".
QString audioMapForTrack(int index) {
    return QStringLiteral("0:a:%1").arg(qMax(0, index));
}

void changeAudioTrack(EncodingTask& task, int index) {
    const QStringList tracks = task.arrayAudioTracks();
    if (index < 0 || index >= tracks.size())
        return;
    task.setAudioTrackName(tracks.at(index));
    ConversionOption* option = task.outputOption();
    // With three entries, 0 and 1 select tracks and 2 switches the sound off; the audio map then
    // keeps the track it had.
    const bool noAudio = index == tracks.size() - 1;
    option->bDisableAudio = noAudio ? 1 : 0;
    if (!noAudio)
        copyField(option->cAudioMap, audioMapForTrack(index));
    outputtexts::refresh(task); // the estimate follows the sound being on or off
}

SubtitleChoice changeSubtitleTrack(EncodingTask& task, int index) {
    const QStringList paths = task.arraySubtitleTracks();
    const QStringList shown = task.arraySubtitleTracksForShow();
    // Both lists are read with this index, so it must fit the shorter one; entry 1 is a command,
    // not a track.
    if (index < 0 || index >= paths.size() || index >= shown.size() || index == 1)
        return SubtitleChoice::Refused;
    ConversionOption* option = task.outputOption();
    if (index == 0) {
        std::memset(option->cSubtitlePath, 0, sizeof option->cSubtitlePath);
    } else if (!copyField(option->cSubtitlePath, paths.at(index))) {
        return SubtitleChoice::Refused;
    }
    task.setSubtitleTrackName(shown.at(index));
    return SubtitleChoice::Applied;
}

SubtitleChoice loadSubtitle(EncodingTask& task, const QString& path) {
    QStringList paths = task.arraySubtitleTracks();
    const int listed = paths.indexOf(path);
    if (listed >= 0)
        return changeSubtitleTrack(task, listed);
    // Tried before the lists grow, so a path that is too long leaves no entry behind. Afterwards
    // both lists gain one entry together, which keeps an index valid for path and shown name
    // alike.
    if (!copyField(task.outputOption()->cSubtitlePath, path))
        return SubtitleChoice::Refused;
    paths.append(path);
    QStringList shown = task.arraySubtitleTracksForShow();
    shown.append(QFileInfo(path).fileName());
    task.setArraySubtitleTracks(paths);
    task.setArraySubtitleTracksForShow(shown);
    task.setSubtitleTrackName(shown.last());
    return SubtitleChoice::Applied;
}

bool editButtonEnabled(const QStringList& selectedPaths, bool current) {
    if (selectedPaths.size() != 1)
        return current;
    return QFileInfo(selectedPaths.first())
               .suffix()
               .compare(QLatin1String("ktpj"), Qt::CaseInsensitive) == 0;
}

void changeQuality(EncodingTask& task, const QString& quality, const QString& folder) {
    ConversionOption fresh{};
    const QByteArray ini = task.iniFileName().toUtf8();
    if (!LoadConversionOption(quality.toUtf8().constData(), &fresh, ini.constData()))
        return;
    const ConversionOption& current = *task.outputOption();
    std::memcpy(fresh.ProfileIcon, current.ProfileIcon, sizeof fresh.ProfileIcon);
    keepSourceValues(fresh, current);
    // A source without a video stream keeps video off even when the loaded quality would turn it
    // on.
    fresh.bDisableVideo = fresh.bDisableVideo || task.mediaInfo()->video_stream_index < 0;
    refreshDefaultBitRate(fresh);
    task.setQuality(quality);
    task.setOutputOption(&fresh);
    outputtexts::refresh(task);
    giveUniqueName(task, folder);
}

void changeProfile(EncodingTask& task, const QString& iniFile, const QString& name,
                   const QString& iconName, const QStringList& qualities, const QString& folder) {
    const QByteArray ini = QFile::encodeName(iniFile);
    QString quality = qualities.value(0);
    ConversionOption fresh{};
    // An empty TargetType counts as a missing section even when the load reports success. An empty
    // qualities list gives an empty name and goes straight to the fallback.
    if (quality.isEmpty() ||
        !LoadConversionOption(quality.toUtf8().constData(), &fresh, ini.constData()) ||
        fresh.TargetType[0] == '\0') {
        // The profile has no section of that name: its own first quality.
        const QStringList own = profileQualities(iniFile);
        if (own.isEmpty())
            return;
        quality = own.first();
        // Cleared again so that nothing written by the first attempt mixes into the second.
        fresh = ConversionOption{};
        if (!LoadConversionOption(quality.toUtf8().constData(), &fresh, ini.constData()))
            return;
    }
    keepSourceValues(fresh, *task.outputOption());
    copyField(fresh.ProfileIcon, iconName);
    fresh.bDisableVideo = fresh.bDisableVideo || task.mediaInfo()->video_stream_index < 0;
    refreshDefaultBitRate(fresh);
    task.setIniFileName(iniFile);
    task.setProfile(name);
    task.setProfileImage(platform::imageNamed(iconName));
    task.setArrayQuality(qualities.isEmpty() ? QStringList{quality} : qualities);
    task.setQuality(quality);
    task.setOutputOption(&fresh);
    outputtexts::refresh(task);
    giveUniqueName(task, folder);
}

void refreshATask(EncodingTask& task, const EncodingTask& reference, const QString& folder) {
    task.setIniFileName(reference.iniFileName());
    task.setProfile(reference.profile());
    task.setProfileImage(reference.profileImage());
    task.setQuality(reference.quality());
    task.setFormatName(reference.formatName());
    task.setArrayQuality(reference.arrayQuality());
    task.setSOutVideoCodec(reference.sOutVideoCodec());
    task.setSOutAudioCodec(reference.sOutAudioCodec());
    // Changes are made on a copy, so the reference keeps its own source values and bit rate.
    ConversionOption copy = *reference.outputOption();
    keepSourceValues(copy, *task.outputOption());
    if (task.mediaInfo()->video_stream_index < 0)
        copy.bDisableVideo = 1;
    refreshDefaultBitRate(copy);
    task.setOutputOption(&copy);
    outputtexts::refresh(task);
    giveUniqueName(task, folder);
}

} // namespace converter
