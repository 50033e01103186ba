/*
 * Keeps the two tracks of a timeline in order and answers questions about length and output
 * format. insert and remove are the guarded ways to change a track: they hold the clip's projectId
 * in step with its membership and call relinkMainTrack, so main-track spans join without gaps.
 * Music clips keep the start they were given. The length calculations rely on that joining, so
 * code that edits mainTrack directly must relink afterwards.
 */
#include "Project.h"

#include "ClipPath.h"

#include <algorithm>

namespace slideshow {

// Both ends of each range pass, so 16 and 8192 are accepted. A NaN rate fails because its
// comparisons are false.
bool Project::validOutput(int w, int h, double rate) {
    return w >= kMinSize && w <= kMaxSize && h >= kMinSize && h <= kMaxSize &&
           rate >= kMinFrameRate && rate <= kMaxFrameRate;
}

// The pointer leads to the project's own vector, so edits through it change the project. Any other
// index gives null, which callers test.
ClipList* Project::track(int index) {
    if (index == kMainTrack)
        return &mainTrack;
    if (index == kMusicTrack)
        return &musicTrack;
    return nullptr;
}

const ClipList* Project::track(int index) const {
    return const_cast<Project*>(this)->track(index);
}

// The checks come before the changes, so a refused clip and its track stay as they were.
bool Project::insert(int trackIndex, size_t index, const std::shared_ptr<Clip>& clip,
                     double startInTrack, std::string* error) {
    auto refuse = [error](const char* why) {
        if (error)
            *error = why;
        return false;
    };
    ClipList* list = track(trackIndex);
    if (!list)
        return refuse("there is no such track");
    if (!clip)
        return refuse("there is no such clip");
    if (clip->projectId != 0)
        return refuse("the clip is already in a track");
    // An index equal to the size is allowed and appends.
    if (index > list->size())
        return refuse("the place is past the end of the track");
    // Reader::track refuses longer arrays, so this limit keeps a saved project readable.
    if (list->size() >= kMaxClipsPerTrack)
        return refuse("the track holds as many clips as a project can (1000)");
    const ClipKind wanted = trackIndex == kMainTrack ? ClipKind::Video : ClipKind::Audio;
    if (clip->kind != wanted)
        return refuse(trackIndex == kMainTrack ? "only video clips go into the main track"
                                               : "only audio clips go into the music track");
    if (trackIndex == kMusicTrack) {
        // Written as a negated range so that NaN is refused too.
        if (!(startInTrack >= 0.0 && startInTrack <= kMaxSeconds))
            return refuse("the start in the track is outside 0 to 10000000 seconds");
        clip->trackStart = startInTrack;
    }
    list->insert(list->begin() + std::ptrdiff_t(index), clip);
    clip->projectId = id;
    if (trackIndex == kMainTrack)
        relinkMainTrack(index);
    return true;
}

std::shared_ptr<Clip> Project::remove(int trackIndex, size_t index) {
    ClipList* list = track(trackIndex);
    if (!list || index >= list->size())
        return nullptr;
    // Copied before the erase, so the caller still owns the clip once the track has let go of it.
    std::shared_ptr<Clip> clip = (*list)[index];
    list->erase(list->begin() + std::ptrdiff_t(index));
    clip->projectId = 0;
    if (trackIndex == kMainTrack)
        relinkMainTrack(index);
    return clip;
}

// If the clip before ends at 4 and the next two last 3 and 5 seconds, they start at 4 and 7. Spans
// before fromIndex are taken as already correct.
void Project::relinkMainTrack(size_t fromIndex) {
    // Removing the last clip passes an index equal to the new size; the clamp also makes larger
    // indexes a no-op.
    fromIndex = std::min(fromIndex, mainTrack.size());
    double start = fromIndex == 0 ? 0.0 : mainTrack[fromIndex - 1]->trackEnd();
    for (size_t i = fromIndex; i < mainTrack.size(); ++i) {
        mainTrack[i]->trackStart = start;
        start = mainTrack[i]->trackEnd();
    }
}

double Project::trackDuration(int trackIndex) const {
    const ClipList* list = track(trackIndex);
    if (!list || list->empty())
        return 0.0;
    if (trackIndex == kMainTrack)
        return list->back()->trackEnd();
    // Music clips may overlap or stand out of time order, so the last one in the list need not end
    // last.
    double end = 0.0;
    for (const auto& clip : *list)
        end = std::max(end, clip->trackEnd());
    return end;
}

double Project::lengthSeconds() const {
    if (!mainTrack.empty())
        return trackDuration(kMainTrack);
    return trackDuration(kMusicTrack);
}

SSVideoInfo Project::outputInfo() const {
    SSVideoInfo info{};
    ClipPath::copyTo(filePath, info.FileName);
    info.nWidth = width;
    info.nHeight = height;
    info.fDuration = float(lengthSeconds());
    info.fStartTime = 0.0f;
    // Dividing as doubles gives about 1.78 for 1280 by 720; integer division would give 1.
    info.fAspectRatio = float(double(width) / double(height));
    info.nPixelFormt = 0; // planar YUV 4:2:0, what the renderer delivers
    info.fFrameRate = float(frameRate);
    return info;
}

std::vector<uint64_t> Project::clipIds() const {
    std::vector<uint64_t> ids;
    for (const auto& clip : mainTrack)
        ids.push_back(clip->id);
    for (const auto& clip : musicTrack)
        ids.push_back(clip->id);
    return ids;
}

} // namespace slideshow
