// The sound path: device fallbacks with a stand-in device, and what the device callback writes.
#include "PlayerTestSupport.h"

#include "../support/Fixtures.h"
#include "AudioDeviceOpen.h"
#include "AudioOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>

using namespace playertest;

namespace {

// A device that records what was asked for and accepts what `accepts` allows.
struct FakeDevice {
    // The device functions are plain static functions with no object to carry state, so what they
    // record is static too and install() resets it between uses.
    static inline std::vector<std::pair<int, int>> attempts; // channels, rate
    static inline std::function<bool(const SDL_AudioSpec&)> accepts;
    // Keeps the callback and its user data, which pull() later calls in place of the sound system.
    static inline SDL_AudioSpec opened = {};
    // Atomic because tests poll it while playback may be changing it on another thread.
    static inline std::atomic<bool> isOpen{false};
    static inline std::atomic<bool> running{false}; // unpaused: the callback may be called

    // Follows SDL's convention of 0 for success and -1 with an error text. The attempt is recorded
    // before the rule is asked, so refused formats appear in the list as well.
    static int open(SDL_AudioSpec* wanted, SDL_AudioSpec* obtained) {
        attempts.emplace_back(wanted->channels, wanted->freq);
        if (!accepts(*wanted)) {
            SDL_SetError("refused by the test device");
            return -1;
        }
        *obtained = *wanted;
        // Buffer size in bytes, at two bytes a sample: 1024 frames in stereo give 4096.
        obtained->size = Uint32(wanted->samples) * wanted->channels * 2;
        opened = *obtained;
        // Set last, so that a test which sees it true also finds the opened format filled in.
        isOpen = true;
        return 0;
    }
    // Unpausing counts only on an open device; otherwise running stays false.
    static void pause(int pauseOn) { running = isOpen && !pauseOn; }
    static void close() {
        running = false;
        isOpen = false;
    }

    // Call this before playback starts, because open() needs a rule to ask. The table of functions
    // is static, so the pointer handed to the player stays valid after the return.
    static void install(std::function<bool(const SDL_AudioSpec&)> rule) {
        attempts.clear();
        accepts = std::move(rule);
        isOpen = false;
        running = false;
        static const qkplayer::AudioDeviceOps ops{open, pause, close};
        qkplayer::setAudioDeviceOps(&ops);
    }
};

class PlayerAudioTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Playback stops while the fake functions are still installed, so a device opened through
        // them isn't closed through other ones.
        FFplay_stop();
        qkplayer::setAudioDeviceOps(nullptr);
        unsetenv("SDL_AUDIO_CHANNELS");
    }
};

// Each case lists the exact order of attempts. Channels go down first, 6, 4, 2, 1, and only then
// does the rate drop, with the channels starting again from the number asked for. So 96000 Hz
// stereo tries 2 and 1 channels before 48000 Hz with 2.
TEST_F(PlayerAudioTest, RefusedDevicesAreRetriedWithFewerChannelsThenLowerRates) {
    using Attempts = std::vector<std::pair<int, int>>;
    struct Case {
        const char* name;
        int channels;
        int rate;
        std::function<bool(const SDL_AudioSpec&)> accepts;
        const char* envChannels;
        Attempts expected;
        int result; // channels of the opened device, -1 failure
    };
    const Case cases[] = {
        {"nothing works",
         6,
         48000,
         [](const SDL_AudioSpec&) { return false; },
         nullptr,
         {{6, 48000},
          {4, 48000},
          {2, 48000},
          {1, 48000},
          {6, 44100},
          {4, 44100},
          {2, 44100},
          {1, 44100}},
         -1},
        {"stereo only",
         6,
         48000,
         [](const SDL_AudioSpec& s) { return s.channels <= 2; },
         nullptr,
         {{6, 48000}, {4, 48000}, {2, 48000}},
         2},
        {"48 kHz only",
         2,
         96000,
         [](const SDL_AudioSpec& s) { return s.freq == 48000; },
         nullptr,
         {{2, 96000}, {1, 96000}, {2, 48000}},
         2},
        {"channels from the environment",
         6,
         48000,
         [](const SDL_AudioSpec&) { return true; },
         "2",
         {{2, 48000}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevice::install(c.accepts);
        // Unsetting matters as much as setting: a value left in the environment would replace the
        // channel count of the other cases.
        if (c.envChannels)
            setenv("SDL_AUDIO_CHANNELS", c.envChannels, 1);
        else
            unsetenv("SDL_AUDIO_CHANNELS");
        AVChannelLayout layout = {};
        av_channel_layout_default(&layout, c.channels);
        qkplayer::AudioFormatSpec format;
        const int size = qkplayer::openAudioDevice(
            layout, c.rate, [](void*, Uint8*, int) {}, nullptr, format);
        EXPECT_EQ(FakeDevice::attempts, c.expected);
        if (c.result < 0) {
            EXPECT_EQ(size, -1);
        } else {
            EXPECT_GT(size, 0);
            EXPECT_EQ(format.channels(), c.result);
            EXPECT_EQ(format.format, AV_SAMPLE_FMT_S16);
            // Bytes for one sample in every channel, so 4 for stereo.
            EXPECT_EQ(format.frameSize, 2 * c.result);
        }
        av_channel_layout_uninit(&format.layout);
    }
}

TEST_F(PlayerAudioTest, SurroundSourceFallsBackToWhatTheDeviceTakes) {
    FakeDevice::install([](const SDL_AudioSpec& s) { return s.channels <= 2; });
    ASSERT_EQ(startPlayback(surroundAudio(), {}, nullptr), 0);
    ASSERT_TRUE(waitUntil([] { return FakeDevice::isOpen.load(); }, 5.0));
    // The first attempt uses the source's own format; the fallback begins only after that is
    // refused.
    EXPECT_EQ(FakeDevice::attempts.front(), std::make_pair(6, 48000));
    EXPECT_EQ(FakeDevice::opened.channels, 2);
}

TEST(AudioMixTest, VolumeScalesSamples) {
    struct Case {
        int16_t sample;
        int16_t already;
        int volume;
        int16_t result;
    };
    // A volume of 128 is full scale, so 1000 at 64 gives 1000 * 64 / 128 = 500. The result is
    // added to what the target already holds and clipped to 16 bits: 30000 + 30000 stops at 32767.
    const Case cases[] = {
        {1000, 0, 128, 1000}, {1000, 0, 64, 500},         {-1000, 0, 64, -500},
        {1000, 0, 0, 0},      {30000, 30000, 128, 32767}, {-30000, -30000, 128, -32768},
    };
    for (const Case& c : cases) {
        int16_t target = c.already;
        qkplayer::mixSamplesS16(reinterpret_cast<uint8_t*>(&target),
                                reinterpret_cast<const uint8_t*>(&c.sample), 2, c.volume);
        EXPECT_EQ(target, c.result) << c.sample << " at " << c.volume;
    }
}

// The PCM bytes of a WAV file's data chunk.
std::vector<uint8_t> wavData(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // Skips the RIFF tag, the file size and the WAVE tag, four bytes each, to reach the first
    // chunk.
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        uint32_t size = 0;
        std::memcpy(&size, &bytes[pos + 4], 4);
        // A data size reaching past the end of the file is cut to the bytes that are there.
        if (std::memcmp(&bytes[pos], "data", 4) == 0)
            return std::vector<uint8_t>(bytes.begin() + long(pos + 8),
                                        bytes.begin() +
                                            long(std::min(bytes.size(), pos + 8 + size)));
        // Chunks are padded to an even length, so a size of 5 moves on by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    return {};
}

// Plays the part of the sound device by asking the player's callback for this many bytes, on the
// calling thread. The device must have been opened first. The filler 0xAA makes bytes the callback
// never wrote differ from silence.
std::vector<uint8_t> pull(int bytes) {
    std::vector<uint8_t> out(size_t(bytes), 0xAA);
    FakeDevice::opened.callback(FakeDevice::opened.userdata, out.data(), bytes);
    return out;
}

TEST_F(PlayerAudioTest, FullVolumeHandsOverTheSamplesUnchangedAndPauseGivesSilence) {
    FakeDevice::install([](const SDL_AudioSpec&) { return true; });
    const std::string path = fixtures::audioOnly(2.0);
    ASSERT_EQ(startPlayback(path, {}, nullptr), 0);
    ASSERT_EQ(FFplay_setVolume(100), 100);
    // A real device calls back only once it is unpaused, so the test waits for the same state.
    ASSERT_TRUE(waitUntil([] { return FakeDevice::running.load(); }, 5.0));
    // The byte comparison below depends on this format, with four bytes to a frame.
    ASSERT_EQ(FakeDevice::opened.freq, 44100);
    ASSERT_EQ(FakeDevice::opened.channels, 2);

    const std::vector<uint8_t> expected = wavData(path);
    const int length = 44100 * 4 / 2; // half a second
    ASSERT_GE(expected.size(), size_t(length));
    const std::vector<uint8_t> played = pull(length);
    EXPECT_TRUE(std::equal(played.begin(), played.end(), expected.begin()));

    ASSERT_EQ(FFplay_togglePause(), 0);
    // What was left of the buffer in hand may still come; after that only silence.
    const std::vector<uint8_t> paused = pull(64 * 1024);
    // The first 32 KiB may still hold sound; the last 32 KiB must be zeros that the callback wrote
    // itself, as the filler isn't zero.
    EXPECT_TRUE(
        std::all_of(paused.end() - 32 * 1024, paused.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(PlayerAudioTest, AFormatChangeMidStreamKeepsTheDeviceFormat) {
    FakeDevice::install([](const SDL_AudioSpec&) { return true; });
    ASSERT_EQ(startPlayback(audioFormatChange(), {}, nullptr), 0);
    ASSERT_EQ(FFplay_setVolume(100), 100);
    ASSERT_TRUE(waitUntil([] { return FakeDevice::running.load(); }, 5.0));
    // Pull 0.9 s on a thread of its own: a broken graph would leave the callback waiting, and
    // the stop below ends that wait.
    const int bytesPerSecond = FakeDevice::opened.freq * FakeDevice::opened.channels * 2;
    auto pulled = std::async(std::launch::async, [&] { return pull(bytesPerSecond * 9 / 10); });
    const bool done = pulled.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // Leaving the test destroys the future, which waits for its thread. Stopping playback first
    // lets that thread finish, so the failed assertion below can return instead of hanging.
    if (!done)
        FFplay_stop();
    ASSERT_TRUE(done);
    const std::vector<uint8_t> played = pulled.get();
    // Both parts sound, the second converted to the format the device was opened with.
    const auto sounds = [](auto begin, auto end) {
        return std::any_of(begin, end, [](uint8_t b) { return b != 0; });
    };
    // Checks the first 0.4 s and then 0.6 to 0.9 s, leaving out the stretch between.
    EXPECT_TRUE(sounds(played.begin(), played.begin() + bytesPerSecond * 4 / 10));
    EXPECT_TRUE(sounds(played.begin() + bytesPerSecond * 6 / 10, played.end()));
    EXPECT_EQ(FakeDevice::attempts.size(), 1u); // opened once, never again
}

TEST_F(PlayerAudioTest, HalfVolumeHalvesTheSamples) {
    FakeDevice::install([](const SDL_AudioSpec&) { return true; });
    const std::string path = fixtures::audioOnly(2.0);
    ASSERT_EQ(startPlayback(path, {}, nullptr), 0);
    ASSERT_EQ(FFplay_setVolume(50), 50);
    ASSERT_TRUE(waitUntil([] { return FakeDevice::running.load(); }, 5.0));
    const std::vector<uint8_t> expected = wavData(path);
    const std::vector<uint8_t> played = pull(8192);
    // Steps through 16-bit samples by byte offset, so 8192 bytes are 4096 samples.
    for (size_t i = 0; i + 1 < played.size(); i += 2) {
        int16_t in = 0;
        int16_t out = 0;
        std::memcpy(&in, &expected[i], 2);
        std::memcpy(&out, &played[i], 2);
        // Volume 50 of 100 becomes 64 of 128. The division rounds toward zero, so an input of -3
        // must give -1, where a right shift would give -2.
        ASSERT_EQ(out, int16_t(in * 64 / 128)) << i;
    }
}

} // namespace
