#pragma once
// Owners for SDL's mutexes and conditions, and a scoped lock.
#include <SDL.h>

#include <memory>

namespace qkplayer {

struct SdlMutexDeleter {
    void operator()(SDL_mutex* m) const { SDL_DestroyMutex(m); }
};
struct SdlCondDeleter {
    void operator()(SDL_cond* c) const { SDL_DestroyCond(c); }
};
using SdlMutexPtr = std::unique_ptr<SDL_mutex, SdlMutexDeleter>;
using SdlCondPtr = std::unique_ptr<SDL_cond, SdlCondDeleter>;

class SdlLock {
public:
    explicit SdlLock(SDL_mutex* mutex) : mutex_(mutex) { SDL_mutexP(mutex_); }
    ~SdlLock() { SDL_mutexV(mutex_); }
    SdlLock(const SdlLock&) = delete;
    SdlLock& operator=(const SdlLock&) = delete;

private:
    SDL_mutex* mutex_ = nullptr;
};

// Seconds of the monotonic clock.
double nowSeconds();

} // namespace qkplayer
