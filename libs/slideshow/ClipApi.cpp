// C interface: clips and items.
#include "ClipPath.h"
#include "Handles.h"
#include "MediaFileProbe.h"
#include "ProjectFile.h"
#include "Refusal.h"
#include "slideshow.h"

#include <algorithm>
#include <cmath>

using namespace slideshow;

namespace {

// Negative times pass, down to -10000000, because they mean untrimmed; untrimmedOr settles them
// later.
bool validTime(double seconds) {
    return std::isfinite(seconds) && std::fabs(seconds) <= kMaxSeconds;
}

// Folds each negative time into the one untrimmed mark, so -3.5 is stored as -1.0.
double untrimmedOr(double seconds) {
    return seconds < 0 ? -1.0 : seconds;
}

constexpr const char* kNoItem = "there is no such item in a project";
constexpr const char* kBadTime = "the time is not a number of seconds within 10000000";

// Builds a clip completely before registering it: path, times, probe, then the storable test. A
// refusal on the way drops the only reference, so a half-filled clip gets no id. Its projectId is
// still 0, so itemOf does not find the clip until it belongs to a project.
SSClipHandle newClip(const char* path, ClipKind kind, int audioStream, double start, double end) {
    refusal::clear();
    // The null test has to come first, since building the std::string that acceptable takes from a
    // null pointer is undefined.
    if (!path || !ClipPath::acceptable(path))
        return refusal::refuse<SSClipHandle>(
            nullptr, "the clip file must be named by an absolute path of a regular file, at most "
                     "511 bytes long");
    if (!validTime(start) || !validTime(end))
        return refusal::refuse<SSClipHandle>(nullptr, kBadTime);
    auto clip = std::make_shared<Clip>();
    clip->kind = kind;
    clip->path = path;
    // Fills the clip in place. The path must have passed acceptable by now, and audioStream counts
    // for sound only.
    const bool probed = kind == ClipKind::Video
                            ? MediaFileProbe::probeVideo(clip->path, *clip)
                            : MediaFileProbe::probeAudio(clip->path, audioStream, *clip);
    if (!probed)
        return refusal::refuse<SSClipHandle>(
            nullptr, "\"" + clip->path +
                         (kind == ClipKind::Video ? "\" has no picture that can be read"
                                                  : "\" has no such sound that can be read"));
    // Trims are stored as given, even past the end of the file; playStart and playEnd limit them
    // on each reading.
    clip->trimStart = untrimmedOr(start);
    clip->trimEnd = untrimmedOr(end);
    // What a project file would refuse is refused here, so every project saved reopens.
    if (!ProjectFile::storable(*clip))
        return refusal::refuse<SSClipHandle>(nullptr, "\"" + clip->path +
                                                          "\" has values a project cannot hold");
    // The registry writes the new id into the clip and keeps a shared reference, so the clip
    // outlives this call.
    return clipHandle(HandleRegistry::instance().add(clip));
}

// An item of the other kind counts as not found, so an audio call on a video item fails as it
// would on an unknown handle.
std::shared_ptr<Clip> itemOfKind(SSItemHandle handle, ClipKind kind) {
    std::shared_ptr<Clip> clip = itemOf(handle);
    return clip && clip->kind == kind ? clip : nullptr;
}

// Trims change a main-track clip's length: the clips behind it move with it.
void relinkBehind(const Clip& clip) {
    const std::shared_ptr<Project> project = HandleRegistry::instance().project(clip.projectId);
    if (!project || clip.kind != ClipKind::Video)
        return;
    // Compares addresses rather than paths, as two clips of the track may name the same file.
    const auto it = std::find_if(project->mainTrack.begin(), project->mainTrack.end(),
                                 [&clip](const auto& entry) { return entry.get() == &clip; });
    project->relinkMainTrack(size_t(it - project->mainTrack.begin()));
}

// Stores one trim point after both checks, so a refusal leaves the clip as it was. The two points
// are not compared here: start 6 with end 4 in a 10 second sound is accepted, and playEnd then
// ignores the end, so 6 to 10 plays.
int setTrim(SSItemHandle handle, ClipKind kind, bool start, double seconds) {
    refusal::clear();
    const std::shared_ptr<Clip> clip = itemOfKind(handle, kind);
    if (!clip)
        return refusal::refuse(-1, kNoItem);
    if (!validTime(seconds))
        return refusal::refuse(-1, kBadTime);
    (start ? clip->trimStart : clip->trimEnd) = untrimmedOr(seconds);
    // Must follow the store, since a clip's length is worked out from its trims.
    relinkBehind(*clip);
    return 0;
}

// Gives the stored trim, not the limited one that plays. A result of -1.0 can mean untrimmed as
// well as no such item, and the last refusal text is left alone.
double getTrim(SSItemHandle handle, ClipKind kind, bool start) {
    const std::shared_ptr<Clip> clip = itemOfKind(handle, kind);
    if (!clip)
        return -1.0;
    return start ? clip->trimStart : clip->trimEnd;
}

// The member pointer picks volume, fadeIn or fadeOut, so one body serves them all. Either output
// pointer may be null, and without an item neither is written.
int getSwitch(SSItemHandle handle, AudioSwitch Clip::*member, int* enable, double* value) {
    const std::shared_ptr<Clip> clip = itemOf(handle);
    if (!clip)
        return -1;
    const AudioSwitch& setting = (*clip).*member;
    if (enable)
        *enable = setting.enabled ? 1 : 0;
    if (value)
        *value = setting.value;
    return 0;
}

// Replaces the switch and its value together. The value is checked and kept even when enable is 0,
// so a switched-off setting still has to be in range.
int setSwitch(SSItemHandle handle, AudioSwitch Clip::*member, int enable, double value,
              double max) {
    refusal::clear();
    const std::shared_ptr<Clip> clip = itemOf(handle);
    if (!clip)
        return refusal::refuse(-1, kNoItem);
    // NaN compares false with both bounds, so only isfinite stops it.
    if (!std::isfinite(value) || value < 0.0 || value > max)
        return refusal::refuse(-1, member == &Clip::volume ? "the volume must be 0 to 100"
                                                           : "the fade must be 0 to 10000000 "
                                                             "seconds");
    (*clip).*member = AudioSwitch{enable != 0, value};
    return 0;
}

} // namespace

extern "C" {

// The two unnamed numbers are ignored, and the stream -1 is a filler that the video probe does not
// receive.
SSClipHandle SS_VideoClip_New(const char* path, int, int, double startInFile, double endInFile) {
    return newClip(path, ClipKind::Video, -1, startInFile, endInFile);
}

// audioStream counts all streams of the file, not just the sound ones: with a picture at 0 and
// sound at 1, the sound is 1.
SSClipHandle SS_AudioClip_New(const char* path, int audioStream, double startInFile,
                              double endInFile) {
    return newClip(path, ClipKind::Audio, audioStream, startInFile, endInFile);
}

int SS_Clip_SetTransitionEffectInfo(SSClipHandle handle, int effect, double seconds) {
    refusal::clear();
    // Uses clipOf, not itemOf, so a transition can be set before the clip is in a track.
    const std::shared_ptr<Clip> clip = clipOf(handle);
    if (!clip)
        return refusal::refuse(-1, "there is no such clip");
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > kMaxSeconds)
        return refusal::refuse(-1, "the transition must be 0 to 10000000 seconds");
    clip->transitionEffect = effect;
    clip->transitionSeconds = seconds;
    return 0;
}

// The pointer leads into the clip itself and holds no reference, so it must not be used once the
// clip is gone.
const SSVideoInfo* SS_VideoClip_GetBaseVideoInfo(SSItemHandle item) {
    const std::shared_ptr<Clip> clip = itemOfKind(item, ClipKind::Video);
    return clip ? &clip->video : nullptr;
}

const SSAudioInfo* SS_AudioClip_GetBaseAudioInfo(SSItemHandle item) {
    const std::shared_ptr<Clip> clip = itemOfKind(item, ClipKind::Audio);
    return clip ? &clip->audio : nullptr;
}

double SS_VideoClip_GetStartTimeInFile(SSItemHandle item) {
    return getTrim(item, ClipKind::Video, true);
}
double SS_VideoClip_GetEndTimeInFile(SSItemHandle item) {
    return getTrim(item, ClipKind::Video, false);
}
double SS_AudioClip_GetStartTimeInFile(SSItemHandle item) {
    return getTrim(item, ClipKind::Audio, true);
}
double SS_AudioClip_GetEndTimeInFile(SSItemHandle item) {
    return getTrim(item, ClipKind::Audio, false);
}
int SS_VideoClip_SetStartTimeInFile(SSItemHandle item, double seconds) {
    return setTrim(item, ClipKind::Video, true, seconds);
}
int SS_VideoClip_SetEndTimeInFile(SSItemHandle item, double seconds) {
    return setTrim(item, ClipKind::Video, false, seconds);
}
// Audio trims go through relinkBehind too, but it returns early for them, so no other clip moves.
int SS_AudioClip_SetStartTimeInFile(SSItemHandle item, double seconds) {
    return setTrim(item, ClipKind::Audio, true, seconds);
}
int SS_AudioClip_SetEndTimeInFile(SSItemHandle item, double seconds) {
    return setTrim(item, ClipKind::Audio, false, seconds);
}

double SS_Clip_GetStartTimeInTrack(SSItemHandle item) {
    const std::shared_ptr<Clip> clip = itemOf(item);
    return clip ? clip->trackStart : -1.0;
}

// Follows the current trims: a sound at 5 on the track, trimmed from 2 to 6, ends at 9.
double SS_Clip_GetEndTimeInTrack(SSItemHandle item) {
    const std::shared_ptr<Clip> clip = itemOf(item);
    return clip ? clip->trackEnd() : -1.0;
}

int SS_VideoOrAudioClip_GetAudioVolume(SSItemHandle item, int* enable, float* volume) {
    // getSwitch writes a double while this interface hands out a float, hence the local in
    // between.
    double value = 0.0;
    const int result = getSwitch(item, &Clip::volume, enable, &value);
    if (result == 0 && volume)
        *volume = float(value);
    return result;
}

// The range test sees the converted value. The top level of 100 is a gain of 20, as level 5 is a
// gain of 1.
int SS_VideoOrAudioClip_SetAudioVolume(SSItemHandle item, int enable, float volume) {
    return setSwitch(item, &Clip::volume, enable, ProjectFile::shortestFloat(volume),
                     Clip::kMaxVolume);
}

int SS_VideoOrAudioClip_GetAudioFadeIn(SSItemHandle item, int* enable, double* seconds) {
    return getSwitch(item, &Clip::fadeIn, enable, seconds);
}

int SS_VideoOrAudioClip_GetAudioFadeOut(SSItemHandle item, int* enable, double* seconds) {
    return getSwitch(item, &Clip::fadeOut, enable, seconds);
}

// The fade is limited by kMaxSeconds alone; it may be longer than the clip.
int SS_VideoOrAudioClip_SetAudioFadeIn(SSItemHandle item, int enable, double seconds) {
    return setSwitch(item, &Clip::fadeIn, enable, seconds, kMaxSeconds);
}

int SS_VideoOrAudioClip_SetAudioFadeOut(SSItemHandle item, int enable, double seconds) {
    return setSwitch(item, &Clip::fadeOut, enable, seconds, kMaxSeconds);
}

} // extern "C"
