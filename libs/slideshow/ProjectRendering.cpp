/*
 * Forwards the module-facing rendering calls to the project file reader and the graph renderer, so
 * callers can work with Project as an opaque type. Results and error texts pass through unchanged.
 */
#include "ProjectRendering.h"

#include "ProjectFile.h"
#include "ProjectRenderer.h"

namespace slideshow::rendering {

std::shared_ptr<const Project> readProject(const std::string& path, std::string* error) {
    return ProjectFile::read(path, error);
}

// Reads the fields straight from the project, without building a graph; an empty time line shows
// as length 0.
ProjectFacts facts(const Project& project) {
    return {project.width, project.height, project.frameRate, project.lengthSeconds()};
}

bool render(const Project& project, TimeWindow window, ProjectGraph& out, std::string* error) {
    return ProjectRenderer::render(project, window, out, error);
}

bool renderFile(const std::string& projectPath, TimeWindow window, ProjectGraph& out,
                std::string* error) {
    return ProjectRenderer::renderFile(projectPath, window, out, error);
}

} // namespace slideshow::rendering
