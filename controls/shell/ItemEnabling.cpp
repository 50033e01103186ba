/*
 * Decides whether an item is enabled by finding its tag in a fixed table of ranges and testing
 * that range's rule against the run state. isItemEnabled does the search and applies evaluates the
 * rule; no state is kept between calls.
 */
#include "shell/ItemEnabling.h"

namespace {

enum class Rule {
    Never,
    Idle,              // not running
    IdleWithSelection, // not running and a selection
    IdleWithTasks,     // not running and tasks
    TasksIdleOrPaused, // tasks, and not running or paused
    RunningNotPaused,
    Running,
};

// Both ends are inclusive, and a single tag has first equal to last. The ranges in kRules do not
// overlap, so their order does not affect the answer.
struct TagRange {
    int first;
    int last;
    Rule rule;
};

// Toolbar tags 1-12, then the menu tags.
constexpr TagRange kRules[] = {
    {1, 1, Rule::Idle},
    {2, 2, Rule::IdleWithSelection},
    {3, 3, Rule::TasksIdleOrPaused},
    {4, 4, Rule::RunningNotPaused},
    {5, 5, Rule::Running},
    {6, 7, Rule::Idle},
    {8, 8, Rule::IdleWithSelection},
    {10, 10, Rule::Idle},
    {11, 12, Rule::IdleWithSelection},
    {100, 100, Rule::IdleWithSelection},
    {101, 103, Rule::IdleWithTasks},
    {104, 105, Rule::IdleWithSelection},
    {106, 107, Rule::IdleWithTasks},
    {108, 111, Rule::Never},
    {200, 200, Rule::Idle},
    {201, 201, Rule::IdleWithSelection},
    {202, 202, Rule::IdleWithTasks},
    {203, 203, Rule::TasksIdleOrPaused},
    {204, 204, Rule::RunningNotPaused},
    {205, 205, Rule::Running},
    {206, 209, Rule::IdleWithSelection},
    {212, 213, Rule::IdleWithSelection},
    {240, 242, Rule::Idle},
    {811, 815, Rule::IdleWithSelection},
};

bool applies(Rule rule, const ItemState& s) {
    const bool tasks = s.taskCount > 0;
    const bool selection = s.selectionCount > 0;
    switch (rule) {
    case Rule::Never:
        return false;
    case Rule::Idle:
        return !s.running;
    case Rule::IdleWithSelection:
        return !s.running && selection;
    case Rule::IdleWithTasks:
        return !s.running && tasks;
    case Rule::TasksIdleOrPaused:
        // With 3 tasks this is true when idle or paused and false while running unpaused; with no
        // tasks it is false throughout.
        return tasks && (!s.running || s.paused);
    case Rule::RunningNotPaused:
        return s.running && !s.paused;
    case Rule::Running:
        return s.running;
    }
    // The switch has no default, so a compiler can warn when a new rule lacks its case.
    return true;
}

} // namespace

bool isItemEnabled(int tag, const ItemState& state) {
    for (const TagRange& range : kRules) {
        if (tag >= range.first && tag <= range.last)
            return applies(range.rule, state);
    }
    // Tags in the gaps, such as 9, 210 and 211, end here and stay enabled during a run.
    return true;
}
