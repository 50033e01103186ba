#pragma once
// A start or end time of a task. The flag is 1 when no explicit point is set (from the start,
// or to the end) and 0 when `time` holds seconds.
struct TrimPoint {
    int automatic = 1;
    double time = 0.0;
};
