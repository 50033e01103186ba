/* The player engine: plays one media file at a time, sound through the SDL audio device and
 * pictures through a frame callback. It opens no window and reads no input device. Plain C
 * interface; every operation may be called from any thread (the application uses its main
 * thread); nothing here throws or ends the process. */
#ifndef QK_PLAYER_H
#define QK_PLAYER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One picture in planar YUV 4:2:0: the Y plane (width x height bytes), then U and V
 * ((width+1)/2 x (height+1)/2 bytes each), rows packed. Called on the event thread while the
 * engine's lock is held: copy what you keep, do not call FFplay_* and do not wait for the GUI
 * thread. The buffer is reused for later pictures. The result is ignored. */
typedef int (*FFplayFrameCallback)(int width, int height, uint8_t* buffer, int bufferSize,
                                   int displayWidth, int displayHeight, void* context);

/* Summary of a media file (FFplay_probeFile). The caller sets `filename` (UTF-8). */
typedef struct PlayerAVInfo {
    char filename[1024];
    char video_codec[100];
    char audio_codec[100];
    double video_framerate; /* whole frames per second; 0 when the stream gives no rate */
    double aspectratio;     /* width / height */
    int width;
    int height;
    double audio_bitrate;    /* bit/s */
    double audio_samplerate; /* Hz */
    int audio_channels;
    int64_t filesize; /* bytes */
    int64_t duration; /* whole seconds */
} PlayerAVInfo;

/* Player states of FFplay_getState. */
enum {
    kPlayerStateNone = 1, /* no playback */
    kPlayerStatePaused = 2,
    kPlayerStateStopping = 3,
    kPlayerStatePlaying = 4,  /* also while the input is still being opened */
    kPlayerStateFinished = 5, /* input read to its end and the packet queues drained */
};

/* Starts playing `path`, stopping any playback first. `args` are extra options, each option
 * and each value its own element: "-ss" time, "-t" time, "-loop" count (0 forever), "-vf"
 * graph. Returns 0 when the playback was set up (a file that cannot be opened is reported
 * later: the state goes back to 1), negative on an argument or set-up error. */
int FFplay_start(const char* path, const char* const* args, int argCount, void* context,
                 FFplayFrameCallback callback);
int FFplay_stop(void);
int FFplay_togglePause(void);
void FFplay_stepFrame(void);
/* Seeks to `seconds` from the start of the input; always returns -1. */
int FFplay_seekTo(double seconds);
void FFplay_seekBy(double seconds);
/* Seconds from the start of the input; -1 without playback or before the input is open; NaN
 * while no audio or video time is known yet. */
double FFplay_getPosition(void);
double FFplay_getDuration(void);
int FFplay_getState(void);
/* Volume in percent 0..100; -1 without playback. */
int FFplay_getVolume(void);
int FFplay_setVolume(int percent);
/* Fills `info` for info->filename; 0 when an audio or video stream was read, else -1. */
int FFplay_probeFile(PlayerAVInfo* info);
/* Starts SDL (dummy video driver, audio, event queue) on the calling thread, once; later calls
 * answer the first one's result. 0: started; 1: started without an audio device; -1: SDL could
 * not start. For 1 and -1 SDL's reason is copied NUL-terminated into errorText (may be null). */
int FFplay_startSdl(char* errorText, int errorTextSize);
/* Body of the engine's event thread: start it once, on a thread of its own. Never returns. */
void FFplay_init(void);

#ifdef __cplusplus
}
#endif

#endif /* QK_PLAYER_H */
