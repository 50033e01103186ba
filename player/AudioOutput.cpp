/*
 * Feeds the sound device from the ring of decoded samples. SDL calls audioDeviceCallback() on its
 * own thread; it copies or mixes from the current buffer and, when that is used up, has
 * decodeNextAudioBuffer() take the next frame, drop what a seek made stale, and resample it if
 * needed. The buffer, its index and the clock values stay in VideoState between callbacks, since
 * one frame may span several. Each callback ends by working out which moment is being heard and
 * setting the audio clock from it, if the samples are current.
 */
#include "AudioOutput.h"

#include "SdlSync.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace qkplayer {

namespace {

constexpr int kSampleCorrectionPercentMax = 10;
constexpr int kAudioDiffAverageFrames = 20;
constexpr int kSilenceBytes = 512;

// Wanted sample count for a frame of `samples`: stretched or squeezed toward the master
// clock when audio is not the master.
int synchronizedSampleCount(VideoState& vs, int samples) {
    if (masterSyncType(vs) == kSyncAudioMaster)
        return samples;
    const double diff = vs.audioClock.get() - masterClockTime(vs);
    // No usable difference, or one too large to correct by stretching: the history is cleared, so
    // a new average must build up before samples are changed again.
    if (std::isnan(diff) || std::fabs(diff) >= kNoSyncThreshold) {
        vs.audioDiffAverageCount = 0;
        vs.audioDiffSum = 0;
        return samples;
    }
    // A decaying sum in which older differences weigh less. For a steady difference d it
    // approaches d / (1 - coef), so multiplying by (1 - coef) below gives d back.
    vs.audioDiffSum = diff + vs.audioDiffAverageCoef * vs.audioDiffSum;
    // The first 20 differences only feed the sum; correcting on so few would follow jitter.
    if (vs.audioDiffAverageCount < kAudioDiffAverageFrames) {
        ++vs.audioDiffAverageCount;
        return samples;
    }
    const double average = vs.audioDiffSum * (1.0 - vs.audioDiffAverageCoef);
    if (std::fabs(average) < vs.audioDiffThreshold)
        return samples;
    // Audio ahead of the master gives a positive difference and more samples, so the frame plays
    // longer and the master catches up.
    int wanted = samples + int(diff * vs.audioSourceFormat.rate);
    const int minSamples = samples * (100 - kSampleCorrectionPercentMax) / 100;
    const int maxSamples = samples * (100 + kSampleCorrectionPercentMax) / 100;
    // At most 10 percent either way, to keep the change hard to hear. For 1024 samples the range
    // is 921 to 1126, so a lead of 0.05 s at 48000 Hz asks for 2400 more and gets 102; later
    // frames correct the rest.
    wanted = std::clamp(wanted, minSamples, maxSamples);
    av_log(nullptr, AV_LOG_TRACE, "diff=%f adiff=%f sample_diff=%d apts=%0.3f %f\n", diff, average,
           wanted - samples, vs.audioClockTime, vs.audioDiffThreshold);
    return wanted;
}

// Seconds at the start of `slot` that lie before the target of the last seek by time (its whole
// duration or more when it ends before the target). The slot that reaches the target ends the
// skipping.
double secondsBeforeSeekTarget(VideoState& vs, const QueuedFrame& slot) {
    std::lock_guard<std::mutex> lock(vs.seekSkipMutex);
    SeekSkip& skip = vs.sampleSkip;
    if (skip.serial != slot.serial || std::isnan(slot.pts))
        return 0.0;
    // With a target of 10.0, a slot at 9.5 lasting 0.02 s yields 0.5 and is dropped whole by the
    // caller. One at 9.99 yields 0.01, less than its duration, so it ends the skipping and plays
    // from its middle.
    const double before = skip.before - slot.pts;
    if (before < slot.duration)
        skip.serial = -1;
    return std::max(0.0, before);
}

// Decodes the next buffer of device samples into vs.audioBuffer; its size in bytes or -1.
// *startIndex is where playing starts in it (after what lies before a seek's target).
int decodeNextAudioBuffer(VideoState& vs, int* startIndex) {
    *startIndex = 0;
    if (vs.paused.load())
        return -1;
    QueuedFrame* slot = nullptr;
    double skipSeconds = 0.0;
    for (;;) {
        slot = vs.sampleRing.waitReadable();
        if (!slot)
            return -1;
        vs.sampleRing.advance();
        // The queue's serial has moved on since this frame was decoded, so it belongs to the
        // position before a seek.
        if (slot->serial != vs.audioQueue.serial())
            continue;
        skipSeconds = secondsBeforeSeekTarget(vs, *slot);
        if (skipSeconds < slot->duration)
            break;
    }

    AVFrame* frame = slot->frame;
    const int channels = frame->ch_layout.nb_channels;
    const int dataSize = av_samples_get_buffer_size(nullptr, channels, frame->nb_samples,
                                                    AVSampleFormat(frame->format), 1);
    // A frame may give a channel count without an order. The default layout stands in, so that the
    // comparison and the converter have a definite layout to work with.
    AVChannelLayout frameLayout = {};
    if (frame->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_copy(&frameLayout, &frame->ch_layout);
    else
        av_channel_layout_default(&frameLayout, channels);
    const int wantedSamples = synchronizedSampleCount(vs, frame->nb_samples);

    AudioFormatSpec& source = vs.audioSourceFormat;
    const bool formatChanged = frame->format != source.format ||
                               av_channel_layout_compare(&frameLayout, &source.layout) != 0 ||
                               frame->sample_rate != source.rate;
    // A converter is built when the input format changes, or when samples must be stretched and
    // there is none yet. Once built it stays in use for later frames, including those that need no
    // correction.
    if (formatChanged || (wantedSamples != frame->nb_samples && !vs.resampler)) {
        SwrContext* swr = nullptr;
        const AudioFormatSpec& target = vs.audioDeviceFormat;
        const int created = swr_alloc_set_opts2(
            &swr, const_cast<AVChannelLayout*>(&target.layout), target.format, target.rate,
            &frameLayout, AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
        // Ownership passes on before the checks, so the reset in the failure branch frees a
        // half-made converter too.
        vs.resampler.reset(swr);
        if (created < 0 || !swr || swr_init(swr) < 0) {
            av_log(nullptr, AV_LOG_ERROR,
                   "Cannot create sample rate converter for conversion of %d Hz %s %d channels "
                   "to %d Hz %s %d channels!\n",
                   frame->sample_rate, av_get_sample_fmt_name(AVSampleFormat(frame->format)),
                   channels, target.rate, av_get_sample_fmt_name(target.format), target.channels());
            vs.resampler.reset();
            av_channel_layout_uninit(&frameLayout);
            return -1;
        }
        // The source format is recorded only after the converter is ready; after a failure the
        // next frame still differs from it and tries again.
        av_channel_layout_uninit(&source.layout);
        av_channel_layout_copy(&source.layout, &frameLayout);
        source.rate = frame->sample_rate;
        source.format = AVSampleFormat(frame->format);
    }
    av_channel_layout_uninit(&frameLayout);

    int resampledSize = 0;
    if (SwrContext* swr = vs.resampler.get()) {
        const AudioFormatSpec& target = vs.audioDeviceFormat;
        const uint8_t** in = const_cast<const uint8_t**>(frame->extended_data);
        // Output room at the device rate plus 256 spare samples: 1024 samples from 48000 to 44100
        // Hz give 940 + 256 = 1196. The 64-bit product keeps the multiplication from overflowing.
        const int outCount = int(int64_t(wantedSamples) * target.rate / frame->sample_rate) + 256;
        const int outSize =
            av_samples_get_buffer_size(nullptr, target.channels(), outCount, target.format, 0);
        if (outSize < 0) {
            av_log(nullptr, AV_LOG_ERROR, "av_samples_get_buffer_size() failed\n");
            return -1;
        }
        // Both values count output samples: the number to add or drop, and the distance to spread
        // them over. Stretching 1024 to 1126 from 48000 to 44100 Hz adds 93 over 1034.
        if (wantedSamples != frame->nb_samples &&
            swr_set_compensation(
                swr, (wantedSamples - frame->nb_samples) * target.rate / frame->sample_rate,
                wantedSamples * target.rate / frame->sample_rate) < 0) {
            av_log(nullptr, AV_LOG_ERROR, "swr_set_compensation() failed\n");
            return -1;
        }
        av_fast_malloc(&vs.conversionBuffer, &vs.conversionBufferSize, size_t(outSize));
        if (!vs.conversionBuffer)
            return AVERROR(ENOMEM);
        uint8_t* out = vs.conversionBuffer;
        const int converted = swr_convert(swr, &out, outCount, in, frame->nb_samples);
        if (converted < 0) {
            av_log(nullptr, AV_LOG_ERROR, "swr_convert() failed\n");
            return -1;
        }
        // A completely filled output may mean that samples are left inside the converter;
        // initialising it again discards them, so they do not pile up as delay.
        if (converted == outCount) {
            av_log(nullptr, AV_LOG_WARNING, "audio buffer is probably too small\n");
            if (swr_init(swr) < 0)
                vs.resampler.reset();
        }
        vs.audioBuffer = vs.conversionBuffer;
        resampledSize = converted * target.channels() * av_get_bytes_per_sample(target.format);
    } else {
        // No copy is made: the buffer is the frame's own memory, valid only as long as the ring
        // leaves that slot's frame alone.
        vs.audioBuffer = frame->data[0];
        resampledSize = dataSize;
    }
    // The time at the end of this frame, not its start; the callback subtracts what has yet to be
    // heard.
    vs.audioClockTime =
        std::isnan(slot->pts) ? NAN : slot->pts + double(frame->nb_samples) / frame->sample_rate;
    vs.audioClockSerial = slot->serial;
    // The skipped time is cut to whole sample frames so that channels stay in step: 0.02 s at
    // 44100 Hz with 4-byte frames is 882 * 4 = 3528 bytes.
    const AudioFormatSpec& device = vs.audioDeviceFormat;
    *startIndex =
        std::min(resampledSize, int(skipSeconds * device.rate) * std::max(1, device.frameSize));
    return resampledSize;
}

} // namespace

void mixSamplesS16(uint8_t* target, const uint8_t* source, int bytes, int volume) {
    const int samples = bytes / 2;
    for (int i = 0; i < samples; ++i) {
        int16_t in = 0;
        int16_t out = 0;
        // Copying through memcpy allows byte buffers of any alignment.
        std::memcpy(&in, source + 2 * i, 2);
        std::memcpy(&out, target + 2 * i, 2);
        // The sum is made in int and then clipped, since it can leave the 16-bit range: 20000 plus
        // 30000 at volume 64 is 35000, stored as 32767.
        const int mixed = out + in * volume / kMaxVolume;
        const int16_t clipped = int16_t(std::clamp(mixed, -32768, 32767));
        std::memcpy(target + 2 * i, &clipped, 2);
    }
}

void audioDeviceCallback(void* userdata, Uint8* stream, int length) {
    VideoState& vs = *static_cast<VideoState*>(userdata);
    // Taken before any decoding, which may wait for samples, so the clock is tied to the moment
    // the device asked.
    const double callbackTime = nowSeconds();
    while (length > 0) {
        // Samples from before a seek are not played on.
        if (vs.audioBuffer && vs.audioClockSerial != vs.audioQueue.serial())
            vs.audioBufferIndex = int(vs.audioBufferSize);
        if (vs.audioBufferIndex >= int(vs.audioBufferSize)) {
            int startIndex = 0;
            const int size = decodeNextAudioBuffer(vs, &startIndex);
            if (size < 0) {
                vs.audioBuffer = nullptr;
                const int frameSize = std::max(1, vs.audioDeviceFormat.frameSize);
                // Silence is also cut to whole frames: with 12-byte frames, 512 bytes become 42 *
                // 12 = 504. The null buffer makes the code below write zeros.
                vs.audioBufferSize = unsigned(kSilenceBytes / frameSize * frameSize);
            } else {
                vs.audioBufferSize = unsigned(size);
            }
            vs.audioBufferIndex = startIndex;
        }
        const int chunk = std::min(int(vs.audioBufferSize) - vs.audioBufferIndex, length);
        if (chunk <= 0)
            break;
        const int volume = vs.audioVolume.load();
        if (!vs.muted && vs.audioBuffer && volume == kMaxVolume) {
            std::memcpy(stream, vs.audioBuffer + vs.audioBufferIndex, size_t(chunk));
        } else {
            // Mixing adds to what is there, so the stream must be cleared first; when muted or
            // without a buffer, the zeros are the output. The index still advances, so muted sound
            // keeps its pace.
            std::memset(stream, 0, size_t(chunk));
            if (!vs.muted && vs.audioBuffer)
                mixSamplesS16(stream, vs.audioBuffer + vs.audioBufferIndex, chunk, volume);
        }
        length -= chunk;
        stream += chunk;
        vs.audioBufferIndex += chunk;
    }
    vs.audioWriteBufferSize = int(vs.audioBufferSize) - vs.audioBufferIndex;
    // Only samples of the current serial tell the time: after a seek while paused the clock
    // holds the target until the first new samples play.
    if (!std::isnan(vs.audioClockTime) && vs.audioDeviceFormat.bytesPerSecond > 0 &&
        vs.audioClockSerial == vs.audioQueue.serial()) {
        // The end time of the buffer less what is still unheard: two hardware buffers and the
        // undelivered rest. With 8192-byte hardware buffers, 176400 bytes per second and no rest,
        // that is 16384 / 176400, about 0.093 s.
        vs.audioClock.setAt(vs.audioClockTime -
                                double(2 * vs.audioHardwareBufferSize + vs.audioWriteBufferSize) /
                                    vs.audioDeviceFormat.bytesPerSecond,
                            vs.audioClockSerial, callbackTime);
        vs.externalClock.follow(vs.audioClock);
    }
}

} // namespace qkplayer
