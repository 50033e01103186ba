// C interface: projects and tracks.
#include "Handles.h"
#include "ProjectFile.h"
#include "Refusal.h"
#include "slideshow.h"

#include <cmath>

using namespace slideshow;

namespace {

// Gives a project and its clips their registry entries. The project goes first because its new id
// is what marks each clip as belonging to it; clips just read from a file do not carry that mark
// yet, and insert depends on it to refuse a clip that is already placed.
SSProjectHandle registerProject(const std::shared_ptr<Project>& project) {
    const uint64_t id = HandleRegistry::instance().add(project);
    for (const ClipList* track : {&project->mainTrack, &project->musicTrack})
        for (const auto& clip : *track) {
            HandleRegistry::instance().add(clip);
            clip->projectId = id;
        }
    return projectHandle(id);
}

constexpr const char* kNoProject = "there is no such project";

} // namespace

extern "C" {

SSProjectHandle SS_CreateNewProject(void) {
    return registerProject(std::make_shared<Project>());
}

// The reader's own message is passed on when the file is refused, and nothing is registered in
// that case.
SSProjectHandle SS_OpenProjectFromFile(const char* path) {
    refusal::clear();
    if (!path || !*path)
        return refusal::refuse<SSProjectHandle>(nullptr, "no project file was named");
    std::string error;
    const std::shared_ptr<Project> project = ProjectFile::read(path, &error);
    if (!project)
        return refusal::refuse<SSProjectHandle>(nullptr, error);
    return registerProject(project);
}

int SS_SaveProject(SSProjectHandle handle, const char* path) {
    refusal::clear();
    const std::shared_ptr<Project> project = projectOf(handle);
    if (!project)
        return refusal::refuse(-1, kNoProject);
    if (!path || !*path)
        return refusal::refuse(-1, "no project file was named");
    std::string error;
    if (!ProjectFile::write(*project, path, &error))
        return refusal::refuse(-1, "cannot write \"" + std::string(path) + "\": " + error);
    // Set only after the write succeeded, so a failed save keeps the former path.
    project->filePath = path;
    return 0;
}

// Clips are unregistered along with their project, and an unknown handle is ignored. The local
// shared pointer keeps the project alive while its ids are being removed.
void SS_CloseProject(SSProjectHandle handle) {
    const std::shared_ptr<Project> project = projectOf(handle);
    if (!project)
        return;
    HandleRegistry& registry = HandleRegistry::instance();
    for (const uint64_t clipId : project->clipIds())
        registry.remove(clipId);
    registry.remove(project->id);
}

int SS_Project_SetVideoInfo(SSProjectHandle handle, int width, int height, float frameRate) {
    refusal::clear();
    const std::shared_ptr<Project> project = projectOf(handle);
    // A float of 29.97 becomes the double 29.97 instead of the float's longer binary value, so the
    // project file and the filter text show the rate as the caller meant it.
    const double rate = ProjectFile::shortestFloat(frameRate);
    if (!project)
        return refusal::refuse(-1, kNoProject);
    // All three values are checked before the first is stored, so a refused call leaves the old
    // format whole.
    if (!std::isfinite(rate) || !Project::validOutput(width, height, rate))
        return refusal::refuse(-1, "the output must be 16 to 8192 pixels wide and high at 1 to "
                                   "240 frames per second");
    project->width = width;
    project->height = height;
    project->frameRate = rate;
    return 0;
}

// The pointer leads into the project itself: the next call for the same project overwrites the
// record, and it must not be used after the project is gone. Later edits do not show until this is
// called again.
const SSVideoInfo* SS_Project_GetVideoInfo(SSProjectHandle handle) {
    const std::shared_ptr<Project> project = projectOf(handle);
    if (!project)
        return nullptr;
    project->outputRecord = project->outputInfo();
    return &project->outputRecord;
}

// A null handle still gets the index, since it is the same for all projects; only a non-null
// handle that matches no project gives -1.
int SS_SwfTrack_GetTrackIndex(SSProjectHandle handle) {
    return !handle || projectOf(handle) ? Project::kMainTrack : -1;
}

int SS_MusicTrack_GetTrackIndex(SSProjectHandle handle) {
    return !handle || projectOf(handle) ? Project::kMusicTrack : -1;
}

// An unknown project or track counts as empty, so 0 does not tell the two cases apart.
int SS_Track_GetItemCount(SSProjectHandle handle, int track) {
    const std::shared_ptr<Project> project = projectOf(handle);
    const ClipList* list = project ? project->track(track) : nullptr;
    return list ? int(list->size()) : 0;
}

SSItemHandle SS_Track_GetItemHandle(SSProjectHandle handle, int track, int scene) {
    const std::shared_ptr<Project> project = projectOf(handle);
    const ClipList* list = project ? project->track(track) : nullptr;
    // The sign is tested before the conversion, because -1 as size_t would be a huge number.
    if (!list || scene < 0 || size_t(scene) >= list->size())
        return nullptr;
    return clipHandle((*list)[size_t(scene)]->id);
}

double SS_Track_GetDuration(SSProjectHandle handle, int track) {
    const std::shared_ptr<Project> project = projectOf(handle);
    return project ? project->trackDuration(track) : 0.0;
}

int SS_Track_InsertClipItem(SSProjectHandle handle, int track, int index, SSClipHandle clip,
                            double startInTrack) {
    refusal::clear();
    const std::shared_ptr<Project> project = projectOf(handle);
    if (!project)
        return refusal::refuse(-1, kNoProject);
    const std::shared_ptr<Clip> item = clipOf(clip);
    if (!item)
        return refusal::refuse(-1, "there is no such clip");
    // Project::insert takes an unsigned index, so a negative one has to be refused here to get its
    // own message.
    if (index < 0)
        return refusal::refuse(-1, "the place in the track is negative");
    std::string error;
    if (!project->insert(track, size_t(index), item, startInTrack, &error))
        return refusal::refuse(-1, error);
    return 0;
}

int SS_Track_DeleteItem(SSProjectHandle handle, int track, int scene) {
    refusal::clear();
    const std::shared_ptr<Project> project = projectOf(handle);
    if (!project)
        return refusal::refuse(-1, kNoProject);
    // A negative place yields null without calling remove, and so shares the refusal for a place
    // past the end.
    const std::shared_ptr<Clip> removed =
        scene < 0 ? nullptr : project->remove(track, size_t(scene));
    if (!removed)
        return refusal::refuse(-1, "the track has no item at that place");
    // Deleting ends the clip's registration as well as its place in the track; the local pointer
    // keeps the clip alive until its id has been read.
    HandleRegistry::instance().remove(removed->id);
    return 0;
}

int SS_MainVideoTrack_InsertScene(SSProjectHandle handle, int index, SSClipHandle clip) {
    // The start of 0.0 is only a filler: insert ignores it for the main track and derives the
    // start from the clip before.
    return SS_Track_InsertClipItem(handle, Project::kMainTrack, index, clip, 0.0);
}

// An index past the end succeeds and changes nothing, because relinkMainTrack clamps it.
int SS_MainVideoTrack_ReLinkOneByOne(SSProjectHandle handle, int index) {
    refusal::clear();
    const std::shared_ptr<Project> project = projectOf(handle);
    if (!project)
        return refusal::refuse(-1, kNoProject);
    if (index < 0)
        return refusal::refuse(-1, "the place in the track is negative");
    project->relinkMainTrack(size_t(index));
    return 0;
}

} // extern "C"
