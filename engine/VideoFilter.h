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

    const std::string& name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

    bool checked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }

    // Never null: an entry without a definition holds an empty one.
    FilterProfile& filter() { return *m_filter; }
    const FilterProfile& filter() const { return *m_filter; }
    void setFilter(std::unique_ptr<FilterProfile> filter);

    // The controls built for the effect, in building order.
    const std::vector<std::shared_ptr<FilterControl>>& controlsArray() const { return m_controls; }
    void setControlsArray(std::vector<std::shared_ptr<FilterControl>> controls) {
        m_controls = std::move(controls);
    }

private:
    std::string m_name;
    bool m_checked = false;
    std::unique_ptr<FilterProfile> m_filter = std::make_unique<FilterProfile>();
    std::vector<std::shared_ptr<FilterControl>> m_controls;
};
