/* The frame-decoding library: video frames of media files and of timeline projects (.ktpj) as
 * 8-bit RGBA pictures, through a decoder handle: one after the other, by frame number or by
 * time. Plain C interface; nothing here throws or ends the process. Calls on one handle must not
 * overlap; different handles may be used from different threads.
 *
 * Frame numbers count from the start of the stream at the stream's frame rate: frame n is the
 * one shown at start + n / rate (half a frame of slack for rounded time stamps), as
 * DecodedFrame.frame_number reports it. A project's frames are its rendered picture at the
 * project's size and frame rate, frame n at n / rate. */
#ifndef QK_QXDEC_H
#define QK_QXDEC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A decoder handle; 0 is never a valid handle. */
typedef uint64_t KNYHandle;

/* Pixel formats of decoded pictures. */
enum {
    kKNYPixelFormatRGBA = 28, /* bytes R, G, B, A per pixel, rows of 4 x width bytes */
};

/* Results. Every call that can fail returns 0 on success and one of these otherwise. */
enum {
    kKNYOk = 0,
    kKNYErrorArgument = -1,    /* null pointer, unknown handle, unsupported pixel format */
    kKNYErrorOpen = -2,        /* the file is missing or is not media */
    kKNYErrorNoVideo = -3,     /* the file has no video stream (cover pictures do not count) */
    kKNYErrorDecode = -4,      /* the video stream cannot be decoded */
    kKNYErrorEndOfStream = -5, /* no further frame */
    kKNYErrorMemory = -6,
};

/* What the decoder found in its file (280 bytes). Times are of the whole file; picture sizes are
 * as displayed (sample aspect and rotation applied), as the decoded pictures are. */
typedef struct KNYMediaInfo {
    char format_name[64];       /* 0: container, e.g. "mov,mp4,m4a,3gp,3g2,mj2" */
    char video_codec[64];       /* 64: codec name of the decoded video stream, e.g. "h264" */
    char audio_codec[64];       /* 128: codec name of the first audio stream */
    int64_t duration_ms;        /* 192: 0 when unknown */
    int64_t file_size;          /* 200: bytes */
    int64_t bit_rate;           /* 208: bit/s of the whole file, 0 when unknown */
    int64_t frame_count;        /* 216: video frames, from the header or estimated */
    double frame_rate;          /* 224: frames per second, 0 when unknown */
    int32_t width;              /* 232 */
    int32_t height;             /* 236 */
    int32_t rotation_degrees;   /* 240: clockwise turn applied to the pictures: 0, 90, 180, 270 */
    int32_t audio_sample_rate;  /* 244 */
    int32_t audio_channels;     /* 248 */
    int32_t stream_count;       /* 252 */
    int32_t audio_stream_count; /* 256 */
    int32_t video_stream_index; /* 260: the decoded stream, -1 without video */
    int32_t reserved[2];        /* 264 */
    int32_t video_stream_count; /* 272: video streams that are not cover pictures */
    int32_t reserved2;          /* 276 */
} KNYMediaInfo;

/* One decoded picture (48 bytes), owned by the caller until KNYFreeFrame. */
typedef struct DecodedFrame {
    uint8_t* data;        /* 0: height rows of 4 x width bytes */
    int32_t data_size;    /* 8: bytes at data; greater than 0 when the frame holds a picture */
    int32_t pixel_format; /* 12: kKNYPixelFormat* */
    int64_t pts_ms;       /* 16: presentation time from the start of the stream */
    int64_t frame_number; /* 24: position in frames from the start of the stream */
    int32_t key_frame;    /* 32: non-zero for a key frame */
    int32_t width;        /* 36 */
    int32_t height;       /* 40 */
    int32_t reserved;     /* 44 */
} DecodedFrame;

/* Opens `path` (UTF-8). `videoStream` -1 picks the file's first video stream that is not a cover
 * picture; `flags` is reserved and must be 0. A file without video opens too (its info shows no
 * video stream). A path ending in ".ktpj" opens the project's rendered picture (videoStream -1
 * or 0); a project that cannot be read or names a clip file that is gone gives kKNYErrorOpen,
 * an empty one opens without video. On success *handle is the new decoder; close it with
 * KNYEndDecode. */
int KNYStartDecode(const char* path, int videoStream, int flags, KNYHandle* handle);

/* A new info record in *info; free it with KNYFreeMediaInfo. */
int KNYGetMediaInfoFromHandle(KNYHandle handle, KNYMediaInfo** info);
void KNYFreeMediaInfo(KNYMediaInfo* info);

/* Decodes the next video frame (the first one after opening; after the two calls below, the one
 * after the frame they gave) into a new frame in *frame; free it with KNYFreeFrame. */
int KNYDecodeVideoNext(KNYHandle handle, int pixelFormat, DecodedFrame** frame);

/* Decodes frame `frameNumber` (0 is the first). A frame behind the last one given, or more than
 * 2 s ahead of it, is reached by a seek to the key frame before it and decoding forward; a nearer
 * one by decoding on; asking for the last frame again decodes nothing. kKNYErrorArgument for a
 * negative number or a stream without a known rate, kKNYErrorEndOfStream past the last frame. */
int KNYDecodeVideoFrame(KNYHandle handle, int pixelFormat, int64_t frameNumber,
                        DecodedFrame** frame);

/* Decodes the frame on screen `seconds` after the start of the stream: the last one shown at or
 * before that time (the first frame for earlier times). kKNYErrorEndOfStream once the last
 * frame's span has passed. */
int KNYDecodeVideoAtTime(KNYHandle handle, int pixelFormat, double seconds, DecodedFrame** frame);
void KNYFreeFrame(DecodedFrame* frame);

/* Closes the decoder. Unknown handles, 0 included, are ignored. */
void KNYEndDecode(KNYHandle handle);

/* Seek preview: frames of a clip's file or of a saved project at a fixed size, by number, in a
 * buffer the library keeps. */
struct SSVideoInfo; /* slideshow.h */

/* What the seek preview asks for (56 bytes). */
typedef struct FrameDecodeParams {
    int32_t kind;              /* 0: reserved (the seek preview passes 15) */
    int32_t width;             /* 4: picture size; 0 or less: the source's own, as displayed */
    int32_t height;            /* 8 */
    int32_t pixel_format;      /* 12: kKNYPixelFormatRGBA */
    double frame_rate;         /* 16: frames are numbered at this rate; 0 or less: the source's */
    int32_t audio_sample_rate; /* 24: reserved: no sound is delivered */
    int32_t audio_channels;    /* 28: reserved */
    int32_t audio_bits;        /* 32: reserved */
    int32_t reserved;          /* 36 */
    double start_seconds;      /* 40: reserved (-1.0) */
    double end_seconds;        /* 48: reserved (-1.0) */
} FrameDecodeParams;

/* KNX_GetFrame's results besides kKNYOk and the kKNYError* codes other than -1. */
enum {
    kKNXNoFrame = -1,       /* no frame at that number (before 0 or past the end) */
    kKNXErrorArgument = -7, /* unknown handle or null pointer */
};

/* Opens info->FileName (a media file, or a project file as SS_Project_GetVideoInfo names it after
 * a save) like KNYStartDecode (`videoStream`, `flags` as there). Results are the kKNY* codes. */
int KNX_StartFrameDecode(const struct SSVideoInfo* info, int videoStream, int flags,
                         KNYHandle* handle, const FrameDecodeParams* params);
/* The number of frames at the numbering rate (the length times the rate, rounded); a negative
 * kKNY* code for an unknown handle. */
int KNX_GetTotalFrames(KNYHandle handle);
/* Frame `frame` at the numbering rate: the first frame shown at or after frame / rate less half
 * a frame. On kKNYOk *rgba points to width x height x 4 bytes that the library owns, valid until
 * the next call on this handle. No sound is delivered: *audioLength is set to 0, `audio` (may
 * be NULL) is left alone. */
int KNX_GetFrame(KNYHandle handle, int frame, uint8_t** rgba, uint8_t* audio, int* audioLength);
/* Closes the decoder (as KNYEndDecode). */
void KNX_EndFrameDecode(KNYHandle handle);

#ifdef __cplusplus
}
#endif

#endif /* QK_QXDEC_H */
