/*
 * Gives the controller tests a Qt application with SDL and the engine's event thread started once,
 * an event loop with a time limit, and two recorders for what playback delivers. LumaTap keeps one
 * centre sample per picture and PeakRecordingDevice one peak per pulled buffer; each writes on the
 * delivering thread and is read by the test under a mutex. The device's static callbacks find
 * their object through a single current-instance pointer, so one device can exist at a time, and
 * its destructor stops the engine before that pointer is cleared.
 */
#include "ControllerTestSupport.h"

#include "AudioDevice.h"
#include "Fixtures.h"
#include "PlayerTestSupport.h"
#include "player.h"

#include <QApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cstdlib>

namespace controllertest {

void ensureApplication() {
    // QApplication keeps references to argc and argv, so they are static and live as long as it
    // does.
    static int argc = 1;
    static char name[] = "playback_controller_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    // SDL starts here, on the main thread, as the application starts it: its set-up writes the
    // environment, which must not race with the fixtures' child processes reading it.
    static const int sdl = FFplay_startSdl(nullptr, 0);
    (void)sdl;
    playertest::ensureEventThread();
}

bool pumpUntil(const std::function<bool()>& done, double seconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // The condition gets one last check, so a result that came true during the final sleep
        // still counts.
        if (clock.elapsed() > qint64(seconds * 1000.0))
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void LumaTap::attach(KNXPlaybackController& controller) {
    controller.setFrameTap([this](const uint8_t* luma, int width, int height) {
        const std::lock_guard<std::mutex> hold(m_lock);
        // Reads the plane as rows of exactly `width` bytes: for 64x48 the centre is 24 * 64 + 32 =
        // 1568.
        m_lumas.push_back(luma[size_t(height / 2) * size_t(width) + size_t(width / 2)]);
    });
}

std::vector<int> LumaTap::lumas() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_lumas;
}

size_t LumaTap::count() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_lumas.size();
}

int LumaTap::last() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_lumas.empty() ? -1 : m_lumas.back();
}

PeakRecordingDevice* PeakRecordingDevice::s_current = nullptr;

PeakRecordingDevice::PeakRecordingDevice() {
    // Set before the callbacks are installed, because they dereference it without a check.
    s_current = this;
    static const qkplayer::AudioDeviceOps ops{open, pause, close, lock, unlock};
    qkplayer::setAudioDeviceOps(&ops);
    m_thread = std::thread([this] { pump(); });
}

PeakRecordingDevice::~PeakRecordingDevice() {
    FFplay_stop();
    {
        // Setting the flag under the lock keeps pump() from missing the wake-up between its test
        // and its wait.
        const std::lock_guard<std::mutex> hold(m_stateMutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
    qkplayer::setAudioDeviceOps(nullptr);
    s_current = nullptr;
}

std::vector<int> PeakRecordingDevice::peaks() const {
    const std::lock_guard<std::mutex> hold(m_stateMutex);
    return m_peaks;
}

int PeakRecordingDevice::open(SDL_AudioSpec* wanted, SDL_AudioSpec* obtained) {
    *obtained = *wanted;
    obtained->format = AUDIO_S16SYS;
    obtained->size = Uint32(wanted->samples) * wanted->channels * 2;
    const std::lock_guard<std::mutex> hold(s_current->m_stateMutex);
    s_current->m_spec = *obtained;
    s_current->m_open = true;
    // A newly opened device stays silent until pause(0), as with SDL.
    s_current->m_running = false;
    return 0;
}

void PeakRecordingDevice::pause(int pauseOn) {
    {
        const std::lock_guard<std::mutex> hold(s_current->m_stateMutex);
        s_current->m_running = s_current->m_open && !pauseOn;
    }
    s_current->m_wake.notify_all();
}

void PeakRecordingDevice::close() {
    // Waits for a running callback to finish. pump() rereads m_open under this mutex, so no
    // callback starts after close() returns. The order is callback mutex, then state mutex, there
    // as well.
    const std::lock_guard<std::mutex> callbackLock(s_current->m_callbackMutex);
    const std::lock_guard<std::mutex> hold(s_current->m_stateMutex);
    s_current->m_open = false;
    s_current->m_running = false;
}

void PeakRecordingDevice::lock() {
    s_current->m_callbackMutex.lock();
}

void PeakRecordingDevice::unlock() {
    s_current->m_callbackMutex.unlock();
}

// One buffer per buffer length of time; the samples are 16-bit.
void PeakRecordingDevice::pump() {
    std::vector<uint8_t> buffer;
    std::unique_lock<std::mutex> state(m_stateMutex);
    while (!m_quit) {
        const bool running = m_running && m_spec.freq > 0;
        // 1024 samples at 48000 Hz give a wait of about 21 ms; while idle it looks again every 5
        // ms.
        const double seconds = running ? double(m_spec.samples) / m_spec.freq : 0.005;
        m_wake.wait_for(state, std::chrono::duration<double>(seconds));
        if (m_quit || !m_running)
            continue;
        // Copied so that the state lock can be dropped: the callback mutex must be taken before
        // it, and peaks() and pause() need not wait for the callback.
        const SDL_AudioSpec spec = m_spec;
        buffer.assign(spec.size, 0);
        state.unlock();
        {
            const std::lock_guard<std::mutex> callbackLock(m_callbackMutex);
            bool open = false;
            {
                const std::lock_guard<std::mutex> check(m_stateMutex);
                open = m_open;
            }
            if (open)
                spec.callback(spec.userdata, buffer.data(), int(buffer.size()));
        }
        int peak = 0;
        const auto* samples = reinterpret_cast<const int16_t*>(buffer.data());
        for (size_t i = 0; i < buffer.size() / 2; ++i)
            peak = std::max(peak, std::abs(int(samples[i])));
        state.lock();
        m_peaks.push_back(peak);
    }
}

std::string lumaFileWithSound(int seconds) {
    const std::string d = std::to_string(seconds);
    // FFV1 is lossless, so a decoded luma still tells the time: 100 is frame 50, at 5.0 s. Twelve
    // seconds end at frame 119 with luma 238, which fits 8 bits.
    return fixtures::generate(
        "controller-luma-" + d + "s.mkv",
        {"-f", "lavfi", "-i",
         "color=black:s=64x48:r=10:d=" + d + ",format=yuv420p,geq=lum='2*N':cb=128:cr=128", "-f",
         "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=" + d, "-c:v", "ffv1",
         "-c:a", "pcm_s16le", "-ac", "2", "-shortest"});
}

} // namespace controllertest
