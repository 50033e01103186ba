/*
 * Keeps the refusal reason per thread; the pointer text() returns lasts only until that thread's
 * next clear or record.
 */
#include "Refusal.h"

namespace slideshow::refusal {
namespace {

thread_local std::string lastReason;

} // namespace

void clear() {
    lastReason.clear();
}

void record(std::string why) {
    lastReason = std::move(why);
}

const char* text() {
    return lastReason.c_str();
}

} // namespace slideshow::refusal
