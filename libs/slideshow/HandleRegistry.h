#pragma once
// Live projects and clips by id. A handle given out by the C interface is an id, never an
// address, so a closed, deleted or made-up handle is simply not found. Ids are not reused.
#include "Clip.h"
#include "Project.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace slideshow {

class HandleRegistry {
public:
    static HandleRegistry& instance();

    uint64_t add(std::shared_ptr<Project> project);
    uint64_t add(std::shared_ptr<Clip> clip);
    std::shared_ptr<Project> project(uint64_t id) const;
    std::shared_ptr<Clip> clip(uint64_t id) const;
    void remove(uint64_t id);

private:
    struct Entry {
        std::shared_ptr<Project> project;
        std::shared_ptr<Clip> clip;
    };
    // The lock guards the map and the counter only; objects are used on the main thread.
    mutable std::mutex m_lock;
    std::map<uint64_t, Entry> m_entries;
    uint64_t m_lastId = 0;
};

} // namespace slideshow
