// C interface: projects and tracks.
#include "Handles.h"
#include "ProjectFile.h"
#include "slideshow.h"

#include <cmath>

using namespace slideshow;

namespace {

SSProjectHandle registerProject(const std::shared_ptr<Project>& project) {
    const uint64_t id = HandleRegistry::instance().add(project);
    for (const ClipList* track : {&project->mainTrack, &project->musicTrack})
        for (const auto& clip : *track) {
            HandleRegistry::instance().add(clip);
            clip->projectId = id;
        }
    return projectHandle(id);
}

} // namespace

extern "C" {

SSProjectHandle SS_CreateNewProject(void) {
    return registerProject(std::make_shared<Project>());
}

SSProjectHandle SS_OpenProjectFromFile(const char* path) {
    if (!path)
        return nullptr;
    const std::shared_ptr<Project> project = ProjectFile::read(path);
    return project ? registerProject(project) : nullptr;
}

int SS_SaveProject(SSProjectHandle handle, const char* path) {
    const std::shared_ptr<Project> project = projectOf(handle);
    if (!project || !path || !*path)
        return -1;
    if (!ProjectFile::write(*project, path))
        return -1;
    project->filePath = path;
    return 0;
}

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
    const std::shared_ptr<Project> project = projectOf(handle);
    const double rate = ProjectFile::shortestFloat(frameRate);
    if (!project || !std::isfinite(rate) || !Project::validOutput(width, height, rate))
        return -1;
    project->width = width;
    project->height = height;
    project->frameRate = rate;
    return 0;
}

const SSVideoInfo* SS_Project_GetVideoInfo(SSProjectHandle handle) {
    const std::shared_ptr<Project> project = projectOf(handle);
    if (!project)
        return nullptr;
    project->outputRecord = project->outputInfo();
    return &project->outputRecord;
}

int SS_SwfTrack_GetTrackIndex(SSProjectHandle handle) {
    return !handle || projectOf(handle) ? Project::kMainTrack : -1;
}

int SS_MusicTrack_GetTrackIndex(SSProjectHandle handle) {
    return !handle || projectOf(handle) ? Project::kMusicTrack : -1;
}

int SS_Track_GetItemCount(SSProjectHandle handle, int track) {
    const std::shared_ptr<Project> project = projectOf(handle);
    const ClipList* list = project ? project->track(track) : nullptr;
    return list ? int(list->size()) : 0;
}

SSItemHandle SS_Track_GetItemHandle(SSProjectHandle handle, int track, int scene) {
    const std::shared_ptr<Project> project = projectOf(handle);
    const ClipList* list = project ? project->track(track) : nullptr;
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
    const std::shared_ptr<Project> project = projectOf(handle);
    const std::shared_ptr<Clip> item = clipOf(clip);
    if (!project || !item || index < 0)
        return -1;
    return project->insert(track, size_t(index), item, startInTrack) ? 0 : -1;
}

int SS_Track_DeleteItem(SSProjectHandle handle, int track, int scene) {
    const std::shared_ptr<Project> project = projectOf(handle);
    if (!project || scene < 0)
        return -1;
    const std::shared_ptr<Clip> removed = project->remove(track, size_t(scene));
    if (!removed)
        return -1;
    HandleRegistry::instance().remove(removed->id);
    return 0;
}

int SS_MainVideoTrack_InsertScene(SSProjectHandle handle, int index, SSClipHandle clip) {
    return SS_Track_InsertClipItem(handle, Project::kMainTrack, index, clip, 0.0);
}

int SS_MainVideoTrack_ReLinkOneByOne(SSProjectHandle handle, int index) {
    const std::shared_ptr<Project> project = projectOf(handle);
    if (!project || index < 0)
        return -1;
    project->relinkMainTrack(size_t(index));
    return 0;
}

} // extern "C"
