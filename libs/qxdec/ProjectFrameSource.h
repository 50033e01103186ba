#pragma once
// The picture of a timeline project (.ktpj): the project library's renderer builds the filter
// graph the converter and the player use, and its frames are pulled here one at a time. Frames
// lie on the project's frame grid (frame n at n / frame rate); a seek renders the project again
// from the grid frame it asks for, a window of some seconds at a time (a graph opens every clip
// of its window). The graph's sound is read and dropped as it comes.
#include "FrameSource.h"
#include "ProjectRendering.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qxdec {

class ProjectFrameSource : public FrameSource {
public:
    // Whether `path` names a project file (by its extension, in any case).
    static bool isProjectPath(const std::string& path);

    // Reads the project; kKNYErrorOpen when it cannot be read or a clip file is gone. A project
    // with nothing on its time line opens without video.
    int open(const std::string& path);

    int nextFrame(const AVFrame*& frame) override;
    int seek(double seconds) override;
    bool hasVideo() const override;
    double frameRate() const override;
    double durationSeconds() const override;
    double frameSeconds(const AVFrame& frame) const override;
    PictureGeometry geometry(const AVFrame& frame) const override;
    void describe(KNYMediaInfo& info) const override;

private:
    int buildGraph();
    void dropSound();

    std::shared_ptr<const slideshow::Project> m_project;
    slideshow::ProjectFacts m_facts;
    int64_t m_fileSize = 0;
    ff::FilterGraphPtr m_graph; // null until the next frame is asked for
    AVFilterContext* m_pictureSink = nullptr;
    AVFilterContext* m_soundSink = nullptr;
    ff::FramePtr m_frame;
    ff::FramePtr m_sound;
    int64_t m_firstFrame = 0; // grid number of the graph's first frame
    int64_t m_nextFrame = 0;  // grid number of the frame after the last one given
    bool m_ended = false;     // the graph gave its last frame
};

} // namespace qxdec
