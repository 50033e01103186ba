#include "ProjectInput.h"

namespace fflib {

bool isProjectPath(std::string_view path) {
    return path.size() > 5 && path.substr(path.size() - 5) == ".ktpj";
}

bool translateProjectInput(const std::string&, double, double, ProjectInput& out) {
    out.error = "Project files cannot be converted in this build.";
    return false;
}

int probeProject(MediaInfo*, StreamInfo**) { return -1; }

}  // namespace fflib
