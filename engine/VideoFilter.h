#pragma once
// One entry of the effect catalogue. The catalogue's entries are the only VideoFilter objects:
// the effects window's list and every task's effect list share them, so a value set while
// editing one task is the value the next task starts from.
#include <memory>
#include <string>
#include <vector>

#include "FilterControl.h"
#include "FilterProfile.h"

class VideoFilter {
public:
    VideoFilter() = default;
    VideoFilter(std::string name, std::unique_ptr<FilterProfile> filter);

    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    bool checked() const { return checked_; }
    void setChecked(bool checked) { checked_ = checked; }

    // Never null: an entry without a definition holds an empty one.
    FilterProfile& filter() { return *filter_; }
    const FilterProfile& filter() const { return *filter_; }
    void setFilter(std::unique_ptr<FilterProfile> filter);

    // The controls built for the effect, in building order.
    const std::vector<std::shared_ptr<FilterControl>>& controlsArray() const { return controls_; }
    void setControlsArray(std::vector<std::shared_ptr<FilterControl>> controls) {
        controls_ = std::move(controls);
    }

private:
    std::string name_;
    bool checked_ = false;
    std::unique_ptr<FilterProfile> filter_ = std::make_unique<FilterProfile>();
    std::vector<std::shared_ptr<FilterControl>> controls_;
};
