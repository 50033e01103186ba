/*
 * Builds a session from a path: a project or media source is opened first, then a picker that
 * refers to it. The caller's pointer is set only on success.
 */
#include "DecodeSession.h"

#include "FrameDecoder.h"
#include "ProjectFrameSource.h"

namespace qxdec {

int openSession(const char* path, int videoStream, std::shared_ptr<DecodeSession>& out) {
    auto session = std::make_shared<DecodeSession>();
    int result = kKNYOk;
    if (ProjectFrameSource::isProjectPath(path)) {
        // For a project only stream 0 or a negative (automatic) index is accepted.
        if (videoStream > 0)
            return kKNYErrorArgument;
        auto project = std::make_unique<ProjectFrameSource>();
        result = project->open(path);
        session->source = std::move(project);
    } else {
        auto decoder = std::make_unique<FrameDecoder>();
        result = decoder->open(path, videoStream);
        session->source = std::move(decoder);
    }
    if (result != kKNYOk)
        return result;
    session->picker = std::make_unique<FramePicker>(*session->source);
    out = std::move(session);
    return kKNYOk;
}

SessionTable& sessions() {
    static SessionTable table;
    return table;
}

} // namespace qxdec
