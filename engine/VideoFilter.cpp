/*
 * Keeps an entry's definition non-null: the constructor goes through setFilter, which replaces
 * null with an empty FilterProfile.
 */
#include "VideoFilter.h"

VideoFilter::VideoFilter(std::string name, std::unique_ptr<FilterProfile> filter)
    : m_name(std::move(name)) {
    setFilter(std::move(filter));
}

void VideoFilter::setFilter(std::unique_ptr<FilterProfile> filter) {
    m_filter = filter ? std::move(filter) : std::make_unique<FilterProfile>();
}
