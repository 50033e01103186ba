/*
 * Gives the player tests what they need to run the engine without a window or sound card: one
 * event thread per process, bounded waits, captured pictures, a paced audio device and generated
 * media. A test usually picks a media function, passes its path to startPlayback(), and then reads
 * pictures from a FrameRecorder that the engine fills through a callback. RealtimeAudioDevice
 * replaces the engine's audio operations while it exists, and its own thread asks for samples
 * against the steady clock. The media functions build on one numbered-luma source where they can,
 * so a picture's brightness tells which frame it is.
 */
#include "PlayerTestSupport.h"

#include "../support/Fixtures.h"
#include "AudioDevice.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace playertest {

// The once_flag makes repeated and concurrent calls start a single thread. It is detached, so
// nothing joins it and it can run until the process ends.
void ensureEventThread() {
    static std::once_flag once;
    std::call_once(once, [] { std::thread(FFplay_init).detach(); });
}

// The condition is tested before the clock, so one that already holds succeeds even with zero
// seconds, and it is tested once more after the last sleep. The condition runs on the calling
// thread, and a slow one can stretch the wait past the deadline.
bool waitUntil(const std::function<bool()>& condition, double seconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::microseconds(int64_t(seconds * 1e6));
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The context must be the FrameRecorder given to startPlayback(), and it has to outlive the
// playback. Only the first width * height bytes are copied, which takes the luma rows as packed
// without padding: a 64x48 picture gives 3072 bytes. The copy is needed because the recorded frame
// outlives this call.
int FrameRecorder::callback(int width, int height, uint8_t* buffer, int bufferSize,
                            int /*displayWidth*/, int /*displayHeight*/, void* context) {
    auto* self = static_cast<FrameRecorder*>(context);
    RecordedFrame frame;
    frame.width = width;
    frame.height = height;
    frame.bufferSize = bufferSize;
    frame.luma.assign(buffer, buffer + size_t(width) * size_t(height));
    {
        // The pixels were copied before taking the lock, so readers wait only for the move into
        // the list.
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->frames_.push_back(std::move(frame));
    }
    self->arrived_.notify_all();
    return 0;
}

// The count covers frames since the last clear(), not new ones since this call. If enough are
// already recorded, it returns true at once.
bool FrameRecorder::waitForFrames(size_t count, double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::microseconds(int64_t(seconds * 1e6)),
                             [&] { return frames_.size() >= count; });
}

// Returns a copy, so a test can walk through it while the callback keeps appending.
std::vector<RecordedFrame> FrameRecorder::frames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}

size_t FrameRecorder::count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_.size();
}

void FrameRecorder::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    frames_.clear();
}

// The device operations are plain functions without a context argument, so they find their object
// here. This allows only one device at a time.
RealtimeAudioDevice* RealtimeAudioDevice::s_current = nullptr;

// The order matters: s_current is set before the operations are installed, because open() and the
// others dereference it. The operations table is static, so the pointer handed to the engine stays
// valid after the constructor returns.
RealtimeAudioDevice::RealtimeAudioDevice() {
    s_current = this;
    static const qkplayer::AudioDeviceOps ops{open, pause, close, lock, unlock};
    qkplayer::setAudioDeviceOps(&ops);
    m_thread = std::thread([this] { pump(); });
}

// Playback stops while s_current and the operations are still in place, since closing goes through
// them. The pump thread is then joined before the members it uses are destroyed.
RealtimeAudioDevice::~RealtimeAudioDevice() {
    FFplay_stop(); // closes the device before it goes
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
    qkplayer::setAudioDeviceOps(nullptr);
    s_current = nullptr;
}

int64_t RealtimeAudioDevice::bytesPulled() const {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_bytesPulled;
}

// Zero until a device has been opened. For example, 1024 samples at 48000 Hz last about 0.0213 s.
double RealtimeAudioDevice::bufferSeconds() const {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_spec.freq > 0 ? double(m_spec.samples) / m_spec.freq : 0.0;
}

// Grants exactly the format asked for, so the engine sees no substitution. The device starts
// paused, and no samples are pulled until pause(0).
int RealtimeAudioDevice::open(SDL_AudioSpec* wanted, SDL_AudioSpec* obtained) {
    *obtained = *wanted;
    // Two bytes per sample, as for 16-bit audio: 1024 samples in 2 channels make 4096 bytes.
    obtained->size = Uint32(wanted->samples) * wanted->channels * 2;
    std::lock_guard<std::mutex> lock(s_current->m_stateMutex);
    s_current->m_spec = *obtained;
    s_current->m_open = true;
    s_current->m_running = false;
    s_current->m_bytesPulled = 0;
    return 0;
}

// Zero starts the pulling and any other value stops it; a closed device stays stopped either way.
void RealtimeAudioDevice::pause(int pauseOn) {
    {
        std::lock_guard<std::mutex> lock(s_current->m_stateMutex);
        s_current->m_running = s_current->m_open && !pauseOn;
    }
    s_current->m_wake.notify_all();
}

// Like SDL's: returns only once no callback runs any more.
void RealtimeAudioDevice::close() {
    // Waiting for this mutex lets a callback in progress finish. The calling thread must not
    // already hold it through lock(), because the mutex is not recursive.
    std::lock_guard<std::mutex> callbackLock(s_current->m_callbackMutex);
    std::lock_guard<std::mutex> lock(s_current->m_stateMutex);
    s_current->m_open = false;
    s_current->m_running = false;
}

// While the engine holds this, pump() cannot enter the callback. Each lock() needs an unlock()
// from the same thread.
void RealtimeAudioDevice::lock() {
    s_current->m_callbackMutex.lock();
}

void RealtimeAudioDevice::unlock() {
    s_current->m_callbackMutex.unlock();
}

// Like SDL's device thread: two device buffers are asked for as soon as it runs, then one each
// time the device has played one.
void RealtimeAudioDevice::pump() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point started;
    int64_t buffersPulled = 0;
    bool wasRunning = false;
    bool behind = false;
    std::vector<uint8_t> buffer;
    std::unique_lock<std::mutex> state(m_stateMutex);
    for (;;) {
        if (!behind)
            m_wake.wait_for(state, std::chrono::milliseconds(5));
        if (m_quit)
            return;
        if (!m_running) {
            wasRunning = false;
            continue;
        }
        const auto now = Clock::now();
        // A new run gets a new time origin and count, so time spent paused does not turn into a
        // burst of owed buffers.
        if (!wasRunning) {
            wasRunning = true;
            started = now;
            buffersPulled = 0;
        }
        const int bytes = int(m_spec.size);
        const double bufferSeconds = double(m_spec.samples) / m_spec.freq;
        // Total buffers owed since the run began, including the two queued ahead. With 1024
        // samples at 48000 Hz, 50 ms cover 2.34 buffers, so 2 + 2 = 4 are due.
        const int64_t due =
            2 + int64_t(std::chrono::duration<double>(now - started).count() / bufferSeconds);
        // True when yet another buffer is owed after this one, in which case the next pass skips
        // the wait. At the start due is 2, so the first two pulls follow each other directly.
        behind = bytes > 0 && buffersPulled + 1 < due;
        if (bytes <= 0 || buffersPulled >= due)
            continue;
        ++buffersPulled;
        buffer.resize(size_t(bytes));
        // The state lock is released before the callback lock is taken. Holding it here would
        // reverse the order used by close() and could deadlock.
        state.unlock();
        {
            // Lock order: the callback lock, then the state (as close() takes them).
            std::lock_guard<std::mutex> callbackLock(m_callbackMutex);
            SDL_AudioSpec spec;
            bool open = false;
            {
                // close() may have run between releasing the state and getting the callback lock,
                // so the open flag is read again. It cannot change during the callback, because
                // close() needs the callback lock first.
                std::lock_guard<std::mutex> check(m_stateMutex);
                spec = m_spec;
                open = m_open;
            }
            if (open)
                spec.callback(spec.userdata, buffer.data(), bytes);
        }
        state.lock();
        m_bytesPulled += bytes;
    }
}

// The argv pointers borrow from args, which stays alive for the whole call to FFplay_start. With a
// null recorder no callback is registered, and the playback runs without recording.
int startPlayback(const std::string& path, const std::vector<std::string>& args,
                  FrameRecorder* recorder) {
    ensureEventThread();
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    return FFplay_start(path.c_str(), argv.data(), int(argv.size()), recorder,
                        recorder ? FrameRecorder::callback : nullptr);
}

bool waitForOpen(double seconds) {
    return waitUntil([] { return FFplay_getDuration() > 0; }, seconds);
}

namespace {
// N is the frame number, so the 100 frames run from luma 0 to 198 and fit in 8 bits. At 25 fps the
// luma at t seconds is 50 * t: 2 s is frame 50 with luma 100. Chroma stays neutral.
const std::string kLumaSource =
    "color=black:s=64x48:r=25:d=4,format=yuv420p,geq=lum='2*N':cb=128:cr=128";
}

// FFV1 is lossless, so tests can compare luma for equality.
std::string lumaMkv() {
    return fixtures::generate("player-luma.mkv",
                              {"-f", "lavfi", "-i", kLumaSource, "-c:v", "ffv1"});
}

// A group size of 1 makes every picture a key frame, and the output offset moves the timestamps
// away from zero, so code that confuses stream time with position shows up.
std::string lumaTransportStream() {
    return fixtures::generate("player-luma.ts",
                              {"-f", "lavfi", "-i", kLumaSource, "-c:v", "libx264", "-qp", "0",
                               "-g", "1", "-bf", "0", "-output_ts_offset", "10", "-f", "mpegts"});
}

std::string lumaMp4WithBFrames() {
    // Nearly lossless: the flat pictures keep their exact luma. Three of every four pictures
    // are B-frames no other picture refers to, so a seek target is often one of them.
    return fixtures::generate("player-luma-bframes.mp4",
                              {"-f", "lavfi", "-i", kLumaSource, "-c:v", "libx264", "-qp", "1",
                               "-g", "100", "-bf", "3", "-x264-params",
                               "b-adapt=0:b-pyramid=none"});
}

namespace {

// A key-frame interval of 50 with scene-cut detection off puts key frames at frames 0 and 50. Both
// MP4 variants share these options, so their video is encoded alike.
std::vector<std::string> referencedBFramesVideo() {
    return {
        "-c:v", "libx264",       "-qp", "1",   "-g", "50",           "-keyint_min",
        "50",   "-sc_threshold", "0",   "-bf", "3",  "-x264-params", "b-adapt=0:b-pyramid=normal"};
}

} // namespace

std::string lumaMp4WithReferencedBFrames() {
    std::vector<std::string> args = {"-f", "lavfi", "-i", kLumaSource};
    const std::vector<std::string> video = referencedBFramesVideo();
    args.insert(args.end(), video.begin(), video.end());
    return fixtures::generate("player-luma-bpyramid.mp4", args);
}

// The video options follow both inputs because ffmpeg applies them to the output file named next.
std::string lumaMp4WithReferencedBFramesAndSound() {
    std::vector<std::string> args = {
        "-f",  "lavfi", "-i",   kLumaSource,
        "-f",  "lavfi", "-i",   "sine=frequency=440:sample_rate=48000:duration=4",
        "-ac", "2",     "-c:a", "aac"};
    const std::vector<std::string> video = referencedBFramesVideo();
    args.insert(args.end(), video.begin(), video.end());
    return fixtures::generate("player-luma-bpyramid-sound.mp4", args);
}

std::string lumaMkvWithSound() {
    return fixtures::generate("player-luma-sound.mkv",
                              {"-f", "lavfi", "-i", kLumaSource, "-f", "lavfi", "-i",
                               "sine=frequency=440:sample_rate=48000:duration=4", "-ac", "2",
                               "-c:v", "ffv1", "-c:a", "pcm_s16le"});
}

std::string lumaTransportStreamWithSound() {
    return fixtures::generate("player-luma-sound.ts",
                              {"-f",
                               "lavfi",
                               "-i",
                               kLumaSource,
                               "-f",
                               "lavfi",
                               "-i",
                               "sine=frequency=440:sample_rate=48000:duration=4",
                               "-ac",
                               "2",
                               "-c:v",
                               "libx264",
                               "-qp",
                               "0",
                               "-g",
                               "1",
                               "-bf",
                               "0",
                               "-c:a",
                               "mp2",
                               "-output_ts_offset",
                               "10",
                               "-f",
                               "mpegts"});
}

// Both dimensions are odd, and 4:4:4 keeps chroma at full size, so a conversion to subsampled
// chroma has to deal with the half sample at the edge.
std::string oddSizedVideo() {
    return fixtures::generate("player-odd.mkv",
                              {"-f", "lavfi", "-i",
                               "color=gray:s=64x48:r=25:d=1,scale=65:49,format=yuv444p", "-c:v",
                               "ffv1"});
}

// Copying the stream leaves the coded pixels alone, so the marker is top-left before rotation is
// applied. The angle is part of the file name, which keeps the variants apart.
std::string rotatedVideo(int degrees) {
    const std::string upright = fixtures::generate(
        "player-upright.mp4",
        {"-f", "lavfi", "-i",
         "color=black:s=64x48:r=25:d=1,drawbox=x=0:y=0:w=16:h=12:color=white:t=fill,"
         "format=yuv420p",
         "-c:v", "libx264", "-qp", "0"});
    // The rotation is a display matrix written when the stream is copied.
    return fixtures::generate(
        "player-rotated-" + std::to_string(degrees) + ".mp4",
        {"-i", upright, "-c", "copy", "-metadata:s:v:0", "rotate=" + std::to_string(degrees)});
}

// Each part has 15 frames, and the second is offset by 0.6 s so its timestamps continue the first.
// Joining and copying without re-encoding keeps both sizes within one video stream.
std::string sizeChangingVideo() {
    const std::string first = fixtures::generate(
        "player-size-a.ts", {"-f", "lavfi", "-i", "color=gray:s=64x48:r=25:d=0.6", "-c:v",
                             "libx264", "-g", "5", "-bf", "0", "-f", "mpegts"});
    const std::string second = fixtures::generate(
        "player-size-b.ts",
        {"-f", "lavfi", "-i", "color=white:s=80x60:r=25:d=0.6", "-c:v", "libx264", "-g", "5", "-bf",
         "0", "-output_ts_offset", "0.6", "-f", "mpegts"});
    return fixtures::generate("player-size-change.ts", {"-i", "concat:" + first + "|" + second,
                                                        "-c", "copy", "-f", "mpegts"});
}

// Both inputs are mapped explicitly, and the picture is limited to one frame marked as attached,
// so it is stored as cover art rather than as playable video.
std::string mp3WithCover() {
    return fixtures::generate("player-cover.mp3", {"-f",
                                                   "lavfi",
                                                   "-i",
                                                   "sine=frequency=440:duration=1",
                                                   "-f",
                                                   "lavfi",
                                                   "-i",
                                                   "color=red:s=32x32:d=0.04",
                                                   "-map",
                                                   "0",
                                                   "-map",
                                                   "1",
                                                   "-frames:v",
                                                   "1",
                                                   "-c:a",
                                                   "libmp3lame",
                                                   "-c:v",
                                                   "mjpeg",
                                                   "-disposition:v",
                                                   "attached_pic",
                                                   "-id3v2_version",
                                                   "3"});
}

// The pan filter copies the mono tone into all six channels, so none of them is silent.
std::string surroundAudio() {
    return fixtures::generate("player-surround.wav",
                              {"-f", "lavfi", "-i",
                               "sine=frequency=440:sample_rate=48000:duration=1", "-af",
                               "pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0", "-c:a", "pcm_s16le"});
}

// Built like sizeChangingVideo(): the 0.5 s offset continues the timestamps, and the copy keeps
// both the rate and the channel change inside one stream. The tone also rises from 440 to 880 Hz,
// which tells the halves apart.
std::string audioFormatChange() {
    const std::string first = fixtures::generate(
        "player-audio-a.ts",
        {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=0.5", "-ac", "2",
         "-c:a", "mp2", "-f", "mpegts"});
    const std::string second = fixtures::generate(
        "player-audio-b.ts",
        {"-f", "lavfi", "-i", "sine=frequency=880:sample_rate=48000:duration=0.5", "-ac", "1",
         "-c:a", "mp2", "-output_ts_offset", "0.5", "-f", "mpegts"});
    return fixtures::generate("player-audio-change.ts", {"-i", "concat:" + first + "|" + second,
                                                         "-c", "copy", "-f", "mpegts"});
}

} // namespace playertest
