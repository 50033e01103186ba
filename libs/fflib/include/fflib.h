/* The conversion library: runs one ffmpeg-style job, probes media files, and offers the
 * command-line option helpers the player engine uses. Plain C interface; nothing here throws
 * or ends the process. */
#ifndef QK_FFLIB_H
#define QK_FFLIB_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Probe result for one file. Fixed layout (1592 bytes, 64-bit natural alignment). The caller
 * sets `filename`; FFMpeg_AVInfo writes every other named field. */
typedef struct MediaInfo {
    char filename[1024];
    char video_codec[100];
    char audio_codec[100];
    int32_t reserved0;
    int32_t reserved1;
    double video_framerate;
    double aspectratio;   /* display aspect ratio, width / height */
    double video_bitrate; /* bit/s, <= 0 when unknown */
    int32_t width;        /* as displayed, after rotation */
    int32_t height;
    double audio_bitrate; /* bit/s, <= 0 when unknown or no audio */
    double audio_samplerate;
    int32_t audio_channels;
    int64_t filesize; /* bytes; 0 means not usable media */
    int64_t duration; /* whole seconds */
    int64_t reserved2;
    int32_t stream_count;
    int32_t audio_stream_count;
    int32_t video_stream_index; /* < 0 when there is no video */
    char reserved3[256];
    int32_t reserved4;
    int32_t subtitle_stream_count;
} MediaInfo;

/* Stream kinds follow FFmpeg's media types; an attached cover picture is not a video stream. */
enum {
    kStreamTypeUnknown = -1,
    kStreamTypeVideo = 0,
    kStreamTypeAudio = 1,
    kStreamTypeData = 2,
    kStreamTypeSubtitle = 3,
    kStreamTypeAttachment = 4,
    kStreamTypeAttachedPicture = 5,
};

typedef struct StreamAudioDetails {
    int32_t reserved[3];
    char audio_language[10];
} StreamAudioDetails;

typedef struct StreamVideoDetails {
    int32_t video_height;
    int32_t video_width;
    float video_framerate;
    int32_t reserved[3];
} StreamVideoDetails;

typedef struct StreamSubtitleDetails {
    int32_t reserved0;
    char subtitle_language[10];
    char reserved1[20];
    int32_t reserved2;
} StreamSubtitleDetails;

/* One stream of the probed file, in file order (656 bytes). */
typedef struct StreamInfo {
    int32_t stream_type; /* kStreamType* */
    char explain[512];   /* "Video: ...", "Audio: ...", "Subtitle: ..." */
    char reserved[100];
    union {
        StreamAudioDetails audio;
        StreamVideoDetails video;
        StreamSubtitleDetails subtitle;
        char raw[40];
    } details;
} StreamInfo;

/* Progress and error report of a running job, called on the job's thread. `secondsDone` is the
 * output time reached. A non-zero `errorFlag` means `message` is an error text for the user;
 * the job then ends. Return 0 to go on; any other value stops the job as a stop request does.
 * While a progress call runs, the encoder is held still, so a caller pauses a job by blocking. */
typedef int (*ConvertProgressCallback)(int unused0, int unused1, int errorFlag, const char* message,
                                       void* callerObj, double secondsDone);

/* Runs one job on the calling thread and returns when it has ended (finished, failed or
 * stopped): 0 finished, 1 stopped, -1 failed. argv[0] is a dummy program name. */
int FFMpeg_StartConvert(int argc, char** argv, ConvertProgressCallback callback, void* callerObj);

/* Writing 1 stops every job running at that moment. Writing 0 never stops anything, and a job
 * started after a stop runs normally. */
extern volatile int nBreakConverting;

/* Probes io->filename, fills io and returns a new stream array through *streams (free it with
 * FFMpeg_FreeStreamInfo). Returns 0 on success, -1 on failure. */
int FFMpeg_AVInfo(MediaInfo* io, StreamInfo** streams);
void FFMpeg_FreeStreamInfo(StreamInfo* streams);

#ifdef __cplusplus
}
#endif

#endif /* QK_FFLIB_H */
