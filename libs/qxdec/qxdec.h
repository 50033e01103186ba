/* The frame-decoding library: first video frames of media files as 8-bit RGBA pictures, through
 * a decoder handle. Plain C interface; nothing here throws or ends the process. Calls on one
 * handle must not overlap; different handles may be used from different threads. */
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
 * video stream). On success *handle is the new decoder; close it with KNYEndDecode. */
int KNYStartDecode(const char* path, int videoStream, int flags, KNYHandle* handle);

/* A new info record in *info; free it with KNYFreeMediaInfo. */
int KNYGetMediaInfoFromHandle(KNYHandle handle, KNYMediaInfo** info);
void KNYFreeMediaInfo(KNYMediaInfo* info);

/* Decodes the next video frame (the first one after opening) into a new frame in *frame;
 * free it with KNYFreeFrame. */
int KNYDecodeVideoNext(KNYHandle handle, int pixelFormat, DecodedFrame** frame);
void KNYFreeFrame(DecodedFrame* frame);

/* Closes the decoder. Unknown handles, 0 included, are ignored. */
void KNYEndDecode(KNYHandle handle);

#ifdef __cplusplus
}
#endif

#endif /* QK_QXDEC_H */
