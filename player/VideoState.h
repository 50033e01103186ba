#pragma once
// The record of one playback (`VideoState`) and the decoder record its streams use. Which
// thread touches which field is noted beside it; player/README.md has the lock order.
#include "FfmpegHandles.h"
#include "FrameRing.h"
#include "PacketFifo.h"
#include "PlayerSettings.h"
#include "SdlSync.h"
#include "SeekDrain.h"
#include "SyncClock.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <atomic>
#include <mutex>
#include <string>

namespace qkplayer {

enum ShowMode { kShowModeNone = -1, kShowModeVideo = 0, kShowModeWaves = 1, kShowModeRdft = 2 };

// User events of the SDL event queue: picture-buffer allocation and the engine's quit. The
// event's `code` carries the playback serial, so a stale event never reaches a later playback.
enum { kAllocEvent = SDL_USEREVENT, kQuitEvent = SDL_USEREVENT + 2 };

// States of VideoState::seekRequest.
enum { kSeekNone = 0, kSeekRecording = 1, kSeekPending = 2 };

struct StreamDecoder {
    ff::PacketPtr packet;
    bool packetPending = false;
    PacketFifo* queue = nullptr;
    ff::CodecContextPtr codec;
    int packetSerial = -1;
    std::atomic<int> finished{0}; // the serial whose end was reached; read by the read thread
    SDL_cond* emptyQueueCond = nullptr;
    int64_t startPts = AV_NOPTS_VALUE;
    AVRational startPtsTimeBase = {0, 1};
    int64_t nextPts = AV_NOPTS_VALUE;
    AVRational nextPtsTimeBase = {0, 1};
    int reorderPts = -1;
    SDL_Thread* thread = nullptr;
    // Paused seeks by time (video): the decoder thread sets its target lookup.
    SeekDrain seekDrain;
    bool drainAfterPacket = false;           // the packet being sent holds the target
    AVDiscard skipFrame = AVDISCARD_DEFAULT; // the codec's own setting
};

struct SeekSkip {
    int serial = -1;     // the packet serial it applies to; -1 none
    double before = 0.0; // seconds, in the input's own time
};

struct AudioFormatSpec {
    int rate = 0;
    AVChannelLayout layout = {};
    AVSampleFormat format = AV_SAMPLE_FMT_NONE;
    int frameSize = 0;
    int bytesPerSecond = 0;
    int channels() const { return layout.nb_channels; }
};

struct VideoState {
    VideoState() = default;
    ~VideoState();
    VideoState(const VideoState&) = delete;
    VideoState& operator=(const VideoState&) = delete;

    int playbackSerial = 0; // set once by the start; matches this playback's events
    PlayerOptions opts;     // this playback's settings; the read thread decides bytes/infbuf

    SDL_Thread* readThread = nullptr;
    std::atomic<int> abortRequest{0};
    std::atomic<int> forceRefresh{0};
    std::atomic<int> paused{0}; // written under gPlayerMutex
    int lastPaused = 0;         // read thread
    std::atomic<int> queueAttachmentsRequest{0};
    // Seek request (kSeekNone, kSeekRecording, kSeekPending): the control calls and the read
    // thread's loop both request seeks; the one that moves the flag from none to recording
    // writes the fields, then raises it to pending. The read thread reads the fields once it
    // sees pending and sets none after the seek.
    std::atomic<int> seekRequest{0};
    int seekFlags = 0;
    int64_t seekTarget = 0;
    int64_t seekDistance = 0;
    std::atomic<int64_t> lastSeekTarget{0}; // the last seek by time: where it goes
    std::atomic<bool> lastSeekByBytes{false};
    std::atomic<int> readPauseReturn{0};          // read thread; looked at by togglePausedState
    ff::FormatContextPtr inputOwner;              // read thread and teardown
    std::atomic<AVFormatContext*> input{nullptr}; // published once the streams are known
    int realtime = 0;

    SyncClock audioClock;
    SyncClock videoClock;
    SyncClock externalClock;

    FrameRing pictureRing;
    FrameRing subtitleRing;
    FrameRing sampleRing;

    StreamDecoder audioDecoder;
    StreamDecoder videoDecoder;
    StreamDecoder subtitleDecoder;
    std::atomic<int> decodedWidth{0};
    std::atomic<int> decodedHeight{0};

    // Audio; the device callback owns the fields from audioClockTime to audioSourceFormat.
    std::atomic<int> audioStreamIndex{-1};
    int syncType = kSyncAudioMaster;
    double audioClockTime = 0.0;
    int audioClockSerial = -1;
    double audioDiffSum = 0.0;
    double audioDiffAverageCoef = 0.0;
    double audioDiffThreshold = 0.0;
    int audioDiffAverageCount = 0;
    AVStream* audioStream = nullptr;
    PacketFifo audioQueue;
    int audioHardwareBufferSize = 0;
    uint8_t* audioBuffer = nullptr;      // points into a frame or conversionBuffer
    uint8_t* conversionBuffer = nullptr; // av_fast_malloc'ed
    unsigned audioBufferSize = 0;
    unsigned conversionBufferSize = 0;
    int audioBufferIndex = 0;
    int audioWriteBufferSize = 0;
    std::atomic<int> audioVolume{128}; // written under gPlayerMutex
    int muted = 0;
    AudioFormatSpec audioSourceFormat;
    AudioFormatSpec audioFilterSourceFormat; // audio decode thread
    AudioFormatSpec audioDeviceFormat;
    ff::ResamplerPtr resampler;
    bool audioDeviceOpen = false;

    int frameDropsEarly = 0;
    std::atomic<int> frameDropsLate{0};
    std::atomic<int> showMode{kShowModeNone};

    std::atomic<int> subtitleStreamIndex{-1};
    AVStream* subtitleStream = nullptr;
    PacketFifo subtitleQueue;

    double frameTimer = 0.0; // event thread
    double frameLastReturnedTime = 0.0;
    double frameLastFilterDelay = 0.0;
    std::atomic<int> videoStreamIndex{-1};
    AVStream* videoStream = nullptr;
    PacketFifo videoQueue;
    double maxFrameDuration = 3600.0;
    std::atomic<int> eof{0};
    std::string filename;
    std::atomic<int> step{0};                     // written under gPlayerMutex
    AVFilterContext* videoFilterSource = nullptr; // video decode thread
    AVFilterContext* videoFilterSink = nullptr;
    AVFilterContext* audioFilterSource = nullptr; // audio decode thread
    AVFilterContext* audioFilterSink = nullptr;
    ff::FilterGraphPtr audioFilterGraph;
    SdlCondPtr continueReadThread;

    // After a seek by time, what lies before the target is neither shown nor played: the video
    // decoder drops the pictures of pictureSkip's serial that end before it, the audio callback
    // the samples. Set by the read thread; each reader ends its skip at the target.
    std::mutex seekSkipMutex;
    SeekSkip pictureSkip;
    SeekSkip sampleSkip;

    // The video serial of a seek made while paused, -1 none: the event thread shows the first
    // picture of that serial without resuming. Set by the read thread, cleared by that
    // picture and by a resume.
    std::atomic<int> seekPictureSerial{-1};
    double lastAudioDisplayTime = 0.0; // event thread
};

// The clock the others follow (by `PlayerOptions::sync` and the open streams), and its time.
int masterSyncType(const VideoState& vs);
double masterClockTime(const VideoState& vs);
// Pauses or resumes; callers hold gPlayerMutex.
void togglePausedState(VideoState& vs);
// Records a seek when none is pending and wakes the read thread; any thread.
void requestSeek(VideoState& vs, int64_t target, int64_t distance, bool byBytes);
// Start of the input in microseconds, 0 when it has none.
int64_t inputStartTime(const AVFormatContext* input);

// Builds a playback ready for its read thread; null on failure (logged).
VideoState* createVideoState(const PlayerOptions& opts, int playbackSerial);
// Starts the read thread; 0 or -1.
int startReadThread(VideoState* vs);
// Stops every thread of the playback and frees it.
void destroyVideoState(VideoState* vs);

} // namespace qkplayer
