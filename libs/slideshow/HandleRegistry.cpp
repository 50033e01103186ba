/*
 * Hands out ids and finds live objects by them. Projects and clips share one map and one counter,
 * so an id names one or the other, and asking for the wrong kind gives null. Removing an id drops
 * only the registry's own reference.
 */
#include "HandleRegistry.h"

namespace slideshow {

HandleRegistry& HandleRegistry::instance() {
    static HandleRegistry registry;
    return registry;
}

uint64_t HandleRegistry::add(std::shared_ptr<Project> project) {
    std::lock_guard guard(m_lock);
    // Counted up before use, so the first id is 1 and 0 stays free.
    const uint64_t id = ++m_lastId;
    project->id = id;
    m_entries[id] = Entry{std::move(project), nullptr};
    return id;
}

uint64_t HandleRegistry::add(std::shared_ptr<Clip> clip) {
    std::lock_guard guard(m_lock);
    const uint64_t id = ++m_lastId;
    clip->id = id;
    m_entries[id] = Entry{nullptr, std::move(clip)};
    return id;
}

std::shared_ptr<Project> HandleRegistry::project(uint64_t id) const {
    std::lock_guard guard(m_lock);
    const auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : it->second.project;
}

std::shared_ptr<Clip> HandleRegistry::clip(uint64_t id) const {
    std::lock_guard guard(m_lock);
    const auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : it->second.clip;
}

void HandleRegistry::remove(uint64_t id) {
    std::lock_guard guard(m_lock);
    m_entries.erase(id);
}

} // namespace slideshow
