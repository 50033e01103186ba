#include "VideoFilter.h"

VideoFilter::VideoFilter(std::string name, std::unique_ptr<FilterProfile> filter)
    : name_(std::move(name)) {
    setFilter(std::move(filter));
}

void VideoFilter::setFilter(std::unique_ptr<FilterProfile> filter) {
    filter_ = filter ? std::move(filter) : std::make_unique<FilterProfile>();
}
