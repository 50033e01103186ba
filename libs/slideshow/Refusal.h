#pragma once
// Why the last project call of this thread refused, for SS_GetLastError. Each call of the C
// interface that can refuse clears it first and records its reason when it refuses.
#include <string>

namespace slideshow::refusal {

void clear();
void record(std::string why);
const char* text();

// Records `why` and gives back `result`: `return refusal::refuse(-1, "...")`.
template <typename Result> Result refuse(Result result, std::string why) {
    record(std::move(why));
    return result;
}

} // namespace slideshow::refusal
