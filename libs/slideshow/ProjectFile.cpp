/*
 * Turns a project into JSON text and back. Saving builds the document from the nested trackJson,
 * clipJson and mediaJson; opening passes the parsed document through a Reader, whose checks are
 * chained with && so that the first bad field stops the reading and names itself in the error. The
 * version must be read before the tracks, because the clips' orientation depends on it. Main-track
 * starts are not stored, so read works them out again by relinking. The writing and reading halves
 * must change together, since storable judges a clip by sending the writer's output through the
 * reader.
 */
#include "ProjectFile.h"

#include "ClipPath.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <charconv>
#include <climits>
#include <cmath>

#include <sys/stat.h>

namespace slideshow {
namespace {

// The value is written even when the switch is off, so turning it on again after reopening finds
// the old setting. The key differs by use: "value" for volume, "seconds" for fades.
QJsonObject switchJson(const AudioSwitch& value, const char* valueKey) {
    return QJsonObject{{"enabled", value.enabled}, {valueKey, value.value}};
}

// The fields differ by kind, and videoMedia and audioMedia read back the same keys. Float fields
// go through shortestFloat, while audioStartSeconds is written directly. Quarter turns are stored
// as degrees, so 3 turns become 270 and the reader divides by 90 again.
QJsonObject mediaJson(const Clip& clip) {
    if (clip.kind == ClipKind::Video) {
        const SSVideoInfo& v = clip.video;
        return QJsonObject{{"width", v.nWidth},
                           {"height", v.nHeight},
                           {"duration", ProjectFile::shortestFloat(v.fDuration)},
                           {"startTime", ProjectFile::shortestFloat(v.fStartTime)},
                           {"aspectRatio", ProjectFile::shortestFloat(v.fAspectRatio)},
                           {"pixelFormat", v.nPixelFormt},
                           {"frameRate", ProjectFile::shortestFloat(v.fFrameRate)},
                           {"hasAudio", clip.hasAudio},
                           {"rotation", clip.orientation.clockwiseQuarterTurns * 90},
                           {"mirrored", clip.orientation.mirrored}};
    }
    const SSAudioInfo& a = clip.audio;
    return QJsonObject{{"stream", a.nAudioTrackNum},
                       {"sampleRate", a.nSampleRate},
                       {"channels", a.nChannel},
                       {"bitsPerSample", a.nBitsPerSample},
                       {"duration", ProjectFile::shortestFloat(a.fDuration)},
                       {"startTime", clip.audioStartSeconds}};
}

QJsonObject clipJson(const Clip& clip) {
    QJsonObject json{{"file", QString::fromStdString(clip.path)},
                     {"kind", clip.kind == ClipKind::Video ? "video" : "audio"},
                     {"media", mediaJson(clip)},
                     {"trim", QJsonObject{{"start", clip.trimStart}, {"end", clip.trimEnd}}},
                     {"volume", switchJson(clip.volume, "value")},
                     {"fadeIn", switchJson(clip.fadeIn, "seconds")},
                     {"fadeOut", switchJson(clip.fadeOut, "seconds")},
                     {"transition", QJsonObject{{"effect", clip.transitionEffect},
                                                {"seconds", clip.transitionSeconds}}}};
    // Only audio clips have a start of their own to save; a video clip's start follows from the
    // clips before it.
    if (clip.kind == ClipKind::Audio)
        json["trackStart"] = clip.trackStart;
    return json;
}

QJsonArray trackJson(const ClipList& clips) {
    QJsonArray array;
    for (const auto& clip : clips)
        array.append(clipJson(*clip));
    return array;
}

// Strict reading: every field must be present with the right type and within range.
class Reader {
public:
    std::string error;
    // Starts at the current version, so a Reader used without a file, as in storable, also checks
    // the orientation fields.
    int version = ProjectFile::kVersion;

    // A missing key or a value of another type turns into NaN and fails. The limits are inclusive,
    // and out is written only when the value passes, so a default stays in place on failure.
    bool number(const QJsonObject& object, const char* key, double min, double max, double& out) {
        const QJsonValue value = object.value(key);
        const double number = value.toDouble(std::nan(""));
        if (!value.isDouble() || !std::isfinite(number) || number < min || number > max)
            return fail(key);
        out = number;
        return true;
    }

    // The range is checked on the double before narrowing. Since the file holds the shortest
    // decimal of a float, narrowing gives back the same float.
    bool number(const QJsonObject& object, const char* key, double min, double max, float& out) {
        double wide = 0.0;
        if (!number(object, key, min, max, wide))
            return false;
        out = float(wide);
        return true;
    }

    bool integer(const QJsonObject& object, const char* key, int min, int max, int& out) {
        double number = 0.0;
        // A value with a fraction, such as 2.5, is refused instead of being cut to 2. If the range
        // check has already failed, the second call to fail keeps the first message. The "this->"
        // is needed because the local variable hides the method's name.
        if (!this->number(object, key, min, max, number) || std::floor(number) != number)
            return fail(key);
        out = int(number);
        return true;
    }

    bool boolean(const QJsonObject& object, const char* key, bool& out) {
        const QJsonValue value = object.value(key);
        if (!value.isBool())
            return fail(key);
        out = value.toBool();
        return true;
    }

    bool object(const QJsonObject& parent, const char* key, QJsonObject& out) {
        const QJsonValue value = parent.value(key);
        if (!value.isObject())
            return fail(key);
        out = value.toObject();
        return true;
    }

    // The value must be valid even when the switch is off. Only its upper limit varies; the lower
    // one is always 0.
    bool audioSwitch(const QJsonObject& parent, const char* key, const char* valueKey, double max,
                     AudioSwitch& out) {
        QJsonObject json;
        return object(parent, key, json) && boolean(json, "enabled", out.enabled) &&
               number(json, valueKey, 0.0, max, out.value);
    }

    // Version 1 files predate the turn: their clips are upright.
    bool orientation(const QJsonObject& json, Orientation& out) {
        if (version < 2)
            return true;
        int degrees = 0;
        // Only 0, 90, 180 and 270 pass. A value like 45 is a whole number in range, so the
        // remainder test is what refuses it.
        if (!integer(json, "rotation", 0, 270, degrees) || degrees % 90 != 0)
            return fail("rotation");
        out.clockwiseQuarterTurns = degrees / 90;
        return boolean(json, "mirrored", out.mirrored);
    }

    // Orientation is read from the same object as the sizes, and on version 1 files it passes
    // without touching the clip's default.
    bool videoMedia(const QJsonObject& json, Clip& clip) {
        SSVideoInfo& v = clip.video;
        return orientation(json, clip.orientation) && integer(json, "width", 1, 65535, v.nWidth) &&
               integer(json, "height", 1, 65535, v.nHeight) &&
               number(json, "duration", 1e-6, kMaxSeconds, v.fDuration) &&
               number(json, "startTime", -kMaxSeconds, kMaxSeconds, v.fStartTime) &&
               number(json, "aspectRatio", 0.0, 1000.0, v.fAspectRatio) &&
               integer(json, "pixelFormat", -1, 100000, v.nPixelFormt) &&
               number(json, "frameRate", 0.0, 100000.0, v.fFrameRate) &&
               boolean(json, "hasAudio", clip.hasAudio);
    }

    bool audioMedia(const QJsonObject& json, Clip& clip) {
        SSAudioInfo& a = clip.audio;
        return integer(json, "stream", 0, 100000, a.nAudioTrackNum) &&
               integer(json, "sampleRate", 0, 10000000, a.nSampleRate) &&
               integer(json, "channels", 0, 1024, a.nChannel) &&
               integer(json, "bitsPerSample", 0, 1024, a.nBitsPerSample) &&
               number(json, "duration", 1e-6, kMaxSeconds, a.fDuration) &&
               number(json, "startTime", -kMaxSeconds, kMaxSeconds, clip.audioStartSeconds);
    }

    // Returns a clip that belongs to no project yet, or null with the error set. The path is
    // checked before the media fields, so a missing clip file is reported by its name and not as a
    // faulty key.
    std::shared_ptr<Clip> clip(const QJsonValue& value, ClipKind kind) {
        if (!value.isObject()) {
            fail("clip");
            return nullptr;
        }
        const QJsonObject json = value.toObject();
        auto clip = std::make_shared<Clip>();
        clip->kind = kind;
        const QJsonValue file = json.value("file");
        clip->path = file.toString().toStdString();
        if (!file.isString()) {
            fail("file");
            return nullptr;
        }
        if (!ClipPath::acceptable(clip->path)) {
            if (error.empty())
                error = "the clip file \"" + clip->path +
                        "\" is missing or is not an absolute path of a regular file";
            return nullptr;
        }
        const char* kindName = kind == ClipKind::Video ? "video" : "audio";
        // The track decides which kind is expected, so an audio clip listed under "mainTrack" is
        // refused here. A missing or non-text kind becomes an empty string and fails too.
        if (json.value("kind").toString() != kindName) {
            fail("kind");
            return nullptr;
        }
        QJsonObject media, trim, transition;
        // The order matters: media, trim and transition must each be fetched before their fields
        // are read. A failure anywhere drops the half-filled clip.
        const bool ok =
            object(json, "media", media) &&
            (kind == ClipKind::Video ? videoMedia(media, *clip) : audioMedia(media, *clip)) &&
            object(json, "trim", trim) &&
            number(trim, "start", -kMaxSeconds, kMaxSeconds, clip->trimStart) &&
            number(trim, "end", -kMaxSeconds, kMaxSeconds, clip->trimEnd) &&
            audioSwitch(json, "volume", "value", Clip::kMaxVolume, clip->volume) &&
            audioSwitch(json, "fadeIn", "seconds", kMaxSeconds, clip->fadeIn) &&
            audioSwitch(json, "fadeOut", "seconds", kMaxSeconds, clip->fadeOut) &&
            object(json, "transition", transition) &&
            integer(transition, "effect", INT_MIN, INT_MAX, clip->transitionEffect) &&
            number(transition, "seconds", 0.0, kMaxSeconds, clip->transitionSeconds) &&
            (kind == ClipKind::Video ||
             number(json, "trackStart", 0.0, kMaxSeconds, clip->trackStart));
        if (!ok)
            return nullptr;
        // The file name inside the media record is not part of the stored media fields, so it is
        // filled again from the clip's path.
        ClipPath::copyTo(clip->path,
                         kind == ClipKind::Video ? clip->video.FileName : clip->audio.FileName);
        return clip;
    }

    bool track(const QJsonObject& root, const char* key, ClipKind kind, ClipList& out) {
        const QJsonValue value = root.value(key);
        if (!value.isArray())
            return fail(key);
        const QJsonArray array = value.toArray();
        // Checked before parsing, so an overlong list is refused without building its clips.
        if (size_t(array.size()) > Project::kMaxClipsPerTrack)
            return fail(key);
        for (const QJsonValue& item : array) {
            std::shared_ptr<Clip> parsed = clip(item, kind);
            if (!parsed)
                return false;
            out.push_back(std::move(parsed));
        }
        return true;
    }

    // Keeps only the first error, which is the one nearest the cause; outer checks may call it
    // again on the way out. Returning false lets callers write "return fail(key)".
    bool fail(const char* what) {
        if (error.empty())
            error = std::string("the project file has an invalid or missing \"") + what + "\"";
        return false;
    }
};

} // namespace

// A clip whose file has since gone missing is not storable, because the reader checks the path as
// well as the numbers.
bool ProjectFile::storable(const Clip& clip) {
    Reader reader;
    return reader.clip(clipJson(clip), clip.kind) != nullptr;
}

// The float nearest 0.1 prints as "0.1", which then parses to the double 0.1; a plain cast would
// give about 0.100000001. The result does not depend on the locale. Infinity and NaN are not
// filtered out here, so callers that need a finite value must test for it.
double ProjectFile::shortestFloat(float value) {
    char text[32] = {};
    const auto written = std::to_chars(text, text + sizeof text, value);
    double result = 0.0;
    std::from_chars(text, written.ptr, result);
    return result;
}

std::string ProjectFile::serialize(const Project& project) {
    const QJsonObject root{{"format", "ktpj"},
                           {"version", kVersion},
                           {"output", QJsonObject{{"width", project.width},
                                                  {"height", project.height},
                                                  {"frameRate", project.frameRate}}},
                           {"mainTrack", trackJson(project.mainTrack)},
                           {"musicTrack", trackJson(project.musicTrack)}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

// The target is replaced only by commit, so a failed open or a short write returns before the old
// file is touched. The project's own filePath is left to the caller.
bool ProjectFile::write(const Project& project, const std::string& path, std::string* error) {
    const std::string text = serialize(project);
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit()) {
        if (error)
            *error = file.errorString().toStdString();
        return false;
    }
    return true;
}

std::shared_ptr<Project> ProjectFile::read(const std::string& path, std::string* error) {
    auto refuse = [error](const std::string& why) -> std::shared_ptr<Project> {
        if (error)
            *error = why;
        return nullptr;
    };
    // Only a regular file: opening a named pipe would wait for a writer for ever.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return refuse("the project file is not a regular file");
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return refuse("cannot open the project file");
    if (file.size() > kMaxFileBytes)
        return refuse("the project file is too large");
    // Asks for one byte more than the limit, so a file that grew after the size check is still
    // noticed.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes)
        return refuse("the project file is too large");

    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return refuse("the project file is not a JSON object");
    const QJsonObject root = document.object();
    if (root.value("format").toString() != "ktpj")
        return refuse("not a project file");

    // Tested before the strict version check so that a newer file gets its own message. A missing
    // version counts as 0 here and is refused by the reader below.
    if (root.value("version").toDouble() > kVersion)
        return refuse("the project file was written by a newer version of the program");

    Reader reader;
    auto project = std::make_shared<Project>();
    QJsonObject output;
    // Version comes first because the clips' orientation reads it from the reader. The frame rate
    // is first accepted from 0 and then narrowed by validOutput, so 0.5 passes the number check
    // but is refused under the name "frameRate".
    const bool ok =
        reader.integer(root, "version", 1, kVersion, reader.version) &&
        reader.object(root, "output", output) &&
        reader.integer(output, "width", Project::kMinSize, Project::kMaxSize, project->width) &&
        reader.integer(output, "height", Project::kMinSize, Project::kMaxSize, project->height) &&
        reader.number(output, "frameRate", 0.0, Project::kMaxFrameRate, project->frameRate) &&
        (Project::validOutput(project->width, project->height, project->frameRate) ||
         reader.fail("frameRate")) &&
        reader.track(root, "mainTrack", ClipKind::Video, project->mainTrack) &&
        reader.track(root, "musicTrack", ClipKind::Audio, project->musicTrack);
    if (!ok)
        return refuse(reader.error);
    // The clips were appended directly to the track with no start, so their spans must be joined
    // before the project's length or positions are used.
    project->relinkMainTrack();
    project->filePath = path;
    return project;
}

} // namespace slideshow
