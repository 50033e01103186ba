/*
 * Opens the sound device through a replaceable table of functions and describes the format it
 * really got. openAudioDevice() settles on a channel layout, retries the open with other channel
 * counts and lower rates, then checks the device's answer before filling the caller's format. The
 * table lives in one static object, so a replacement applies to later calls through
 * audioDeviceOps(). The sample format is fixed at signed 16-bit; a device that answers with
 * another one is closed again.
 */
#include "AudioDeviceOpen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace qkplayer {

namespace {

constexpr int kMinBufferSamples = 512;
constexpr int kMaxCallbacksPerSecond = 30;

int sdlOpen(SDL_AudioSpec* wanted, SDL_AudioSpec* obtained) {
    return SDL_OpenAudio(wanted, obtained);
}
void sdlPause(int pauseOn) {
    SDL_PauseAudio(pauseOn);
}
void sdlClose() {
    SDL_CloseAudio();
}
void sdlLock() {
    SDL_LockAudio();
}
void sdlUnlock() {
    SDL_UnlockAudio();
}
void noLock() {}

const AudioDeviceOps kSdlOps{sdlOpen, sdlPause, sdlClose, sdlLock, sdlUnlock};

AudioDeviceOps& currentOps() {
    static AudioDeviceOps ops = kSdlOps;
    return ops;
}

} // namespace

const AudioDeviceOps& audioDeviceOps() {
    return currentOps();
}

void setAudioDeviceOps(const AudioDeviceOps* ops) {
    currentOps() = ops ? *ops : kSdlOps;
    // Lock and unlock are replaced as a pair: if either is missing, neither is kept, so a lock
    // cannot be left without its unlock. Callers can therefore use both without testing for null.
    if (!currentOps().lock || !currentOps().unlock) {
        currentOps().lock = noLock;
        currentOps().unlock = noLock;
    }
}

int openAudioDevice(const AVChannelLayout& wantedLayoutIn, int rate,
                    void (*callback)(void*, Uint8*, int), void* userdata,
                    AudioFormatSpec& deviceFormat) {
    // Indexed by the refused channel count, giving the next one to try: 6 leads to 4, 2, 1 and
    // then 0, which means that this rate is exhausted. Counts of 7 or more share the last entry
    // and go to 6.
    static const int nextChannelCount[] = {0, 0, 1, 6, 2, 6, 4, 6};
    static const int fallbackRates[] = {0, 44100, 48000, 96000, 192000};
    int rateIndex = int(std::size(fallbackRates)) - 1;

    AVChannelLayout layout = {};
    av_channel_layout_copy(&layout, &wantedLayoutIn);
    int channels = layout.nb_channels;
    if (const char* env = std::getenv("SDL_AUDIO_CHANNELS")) {
        channels = std::atoi(env);
        av_channel_layout_uninit(&layout);
        av_channel_layout_default(&layout, channels);
    }
    // Only native-order layouts go further; others are replaced by the default layout for the same
    // number of channels.
    if (layout.order != AV_CHANNEL_ORDER_NATIVE || layout.nb_channels != channels) {
        av_channel_layout_uninit(&layout);
        av_channel_layout_default(&layout, channels);
    }
    channels = layout.nb_channels;
    if (rate <= 0 || channels <= 0) {
        av_log(nullptr, AV_LOG_ERROR, "Invalid sample rate or channel count!\n");
        av_channel_layout_uninit(&layout);
        return -1;
    }
    // Finds the highest fallback below the requested rate. For 48000 it stops at 44100; for 44100
    // it stops at the 0 entry, so no other rate is tried.
    while (rateIndex > 0 && fallbackRates[rateIndex] >= rate)
        --rateIndex;

    SDL_AudioSpec wanted = {};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = Uint8(channels);
    wanted.silence = 0;
    // A power of two that keeps callbacks below about 30 a second: 44100 / 30 is 1470, whose log2
    // is 10, so 2 << 10 gives 2048 samples, or some 21 callbacks a second.
    wanted.samples = Uint16(
        std::max(kMinBufferSamples, 2 << av_log2(unsigned(wanted.freq / kMaxCallbacksPerSecond))));
    wanted.callback = callback;
    wanted.userdata = userdata;
    const int firstChannelCount = wanted.channels;

    SDL_AudioSpec obtained = {};
    while (audioDeviceOps().open(&wanted, &obtained) < 0) {
        av_log(nullptr, AV_LOG_WARNING, "SDL_OpenAudio (%d channels, %d Hz): %s\n", wanted.channels,
               wanted.freq, SDL_GetError());
        wanted.channels = Uint8(nextChannelCount[std::min(7, int(wanted.channels))]);
        // All counts failed at this rate, so the next lower rate starts again from the first
        // count. Six channels at 48000 Hz try 6, 4, 2, 1, then the same at 44100, then give up at
        // rate 0.
        if (!wanted.channels) {
            wanted.freq = fallbackRates[rateIndex--];
            wanted.channels = Uint8(firstChannelCount);
            if (!wanted.freq) {
                av_log(nullptr, AV_LOG_ERROR, "No more combinations to try, audio open failed\n");
                av_channel_layout_uninit(&layout);
                return -1;
            }
        }
    }
    av_channel_layout_uninit(&layout);
    if (obtained.format != AUDIO_S16SYS) {
        av_log(nullptr, AV_LOG_ERROR, "SDL advised audio format %d is not supported!\n",
               obtained.format);
        audioDeviceOps().close();
        return -1;
    }
    AVChannelLayout deviceLayout = {};
    av_channel_layout_default(&deviceLayout, obtained.channels);
    if (deviceLayout.order != AV_CHANNEL_ORDER_NATIVE || obtained.channels == 0) {
        av_log(nullptr, AV_LOG_ERROR, "SDL advised channel count %d is not supported!\n",
               obtained.channels);
        av_channel_layout_uninit(&deviceLayout);
        audioDeviceOps().close();
        return -1;
    }
    deviceFormat.format = AV_SAMPLE_FMT_S16;
    deviceFormat.rate = obtained.freq;
    av_channel_layout_uninit(&deviceFormat.layout);
    // The structure copy hands the layout over to deviceFormat, so deviceLayout must not be
    // released here; the old layout was released just before.
    deviceFormat.layout = deviceLayout;
    // Bytes of one sample across all channels, 4 for stereo. At 44100 Hz that makes 176400 bytes
    // per second, the figure that turns buffered bytes into time.
    deviceFormat.frameSize =
        av_samples_get_buffer_size(nullptr, obtained.channels, 1, deviceFormat.format, 1);
    deviceFormat.bytesPerSecond = av_samples_get_buffer_size(
        nullptr, obtained.channels, deviceFormat.rate, deviceFormat.format, 1);
    if (deviceFormat.bytesPerSecond <= 0 || deviceFormat.frameSize <= 0) {
        av_log(nullptr, AV_LOG_ERROR, "av_samples_get_buffer_size failed\n");
        audioDeviceOps().close();
        return -1;
    }
    return int(obtained.size);
}

} // namespace qkplayer
