#pragma once
// Shared pieces of the player tests: the event thread, a frame recorder, bounded waits and the
// generated media the tests play.
#include "player.h"

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace playertest {

// Starts FFplay_init on a thread of its own, once per test process.
void ensureEventThread();

// Polls `condition` until it holds or `seconds` pass; returns whether it held.
bool waitUntil(const std::function<bool()>& condition, double seconds);

struct RecordedFrame {
    int width = 0;
    int height = 0;
    int bufferSize = 0;
    std::vector<uint8_t> luma; // the Y plane
    uint8_t lumaAt(int x, int y) const { return luma[size_t(y) * size_t(width) + size_t(x)]; }
    uint8_t centerLuma() const { return lumaAt(width / 2, height / 2); }
};

// Records every picture the engine delivers to it.
class FrameRecorder {
public:
    static int callback(int width, int height, uint8_t* buffer, int bufferSize, int displayWidth,
                        int displayHeight, void* context);
    // Waits until at least `count` frames were recorded; false after `seconds`.
    bool waitForFrames(size_t count, double seconds);
    std::vector<RecordedFrame> frames() const;
    size_t count() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<RecordedFrame> frames_;
};

// A stand-in audio device that pulls samples through the engine's callback at the pace of a
// real one while it is unpaused: whole device buffers, two queued ahead. Constructing it plugs
// it in for the next playbacks; the destructor gives SDL's device back.
class RealtimeAudioDevice {
public:
    RealtimeAudioDevice();
    ~RealtimeAudioDevice();
    RealtimeAudioDevice(const RealtimeAudioDevice&) = delete;
    RealtimeAudioDevice& operator=(const RealtimeAudioDevice&) = delete;
    // Bytes handed out since the device opened.
    int64_t bytesPulled() const;
    // Seconds one device buffer plays.
    double bufferSeconds() const;

private:
    static int open(SDL_AudioSpec* wanted, SDL_AudioSpec* obtained);
    static void pause(int pauseOn);
    static void close();
    static void lock();
    static void unlock();
    void pump();

    static RealtimeAudioDevice* s_current;
    std::mutex m_callbackMutex; // SDL's audio lock: held around every callback
    mutable std::mutex m_stateMutex;
    std::condition_variable m_wake;
    SDL_AudioSpec m_spec = {};
    bool m_open = false;
    bool m_running = false;
    bool m_quit = false;
    int64_t m_bytesPulled = 0;
    std::thread m_thread;
};

// Starts `path` with `args` into `recorder`; returns FFplay_start's result.
int startPlayback(const std::string& path, const std::vector<std::string>& args,
                  FrameRecorder* recorder);
// Waits until the input is open (the duration is known).
bool waitForOpen(double seconds = 5.0);

// Media: frame n has luma 2n, 25 fps, 64x48, 4 s.
std::string lumaMkv();             // FFV1 in Matroska
std::string lumaTransportStream(); // lossless H.264 in MPEG-TS starting at 10 s and more
std::string lumaMp4WithBFrames();  // H.264 in MP4, one key frame, 3 unreferenced B per P
// H.264 in MP4 as cameras write it: a key frame every 2 s, 3 B-frames per P of which the middle
// one is referred to (pictures come out two packets late); optionally with AAC sound.
std::string lumaMp4WithReferencedBFrames();
std::string lumaMp4WithReferencedBFramesAndSound();
std::string lumaMkvWithSound();             // lumaMkv with a 48 kHz stereo tone (PCM)
std::string lumaTransportStreamWithSound(); // lumaTransportStream with a 48 kHz tone (MP2)
std::string oddSizedVideo();                // 65x49
std::string rotatedVideo(int degrees);      // MP4, white 16x12 marker in the top-left corner
std::string sizeChangingVideo();            // 64x48 for 0.6 s, then 80x60
std::string mp3WithCover();
std::string surroundAudio();     // 5.1 at 48 kHz
std::string audioFormatChange(); // 0.5 s stereo 44.1 kHz, then 0.5 s mono 48 kHz

} // namespace playertest
