/* The project library: timeline projects (a main video track and a music track of clips with
 * trims, volumes and fades), their ".ktpj" files, and the library-wide state the timeline
 * window uses (current project, skin, language file, progress callback).
 *
 * Plain C interface, called from the main thread. Handles are opaque; 0 means none. A handle
 * that was closed, deleted or never issued, or a handle of the wrong kind, is refused: calls
 * return 0, -1 or a null record and change nothing. Times are seconds.
 *
 * Every call that can refuse (those returning a status, a new handle or a new clip) says why
 * through SS_GetLastError: the reason of its refusal, or "" when it succeeded. */
#ifndef QK_SLIDESHOW_H
#define QK_SLIDESHOW_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A clip file's picture, or a project's output (540 bytes). */
typedef struct SSVideoInfo {
    char FileName[512]; /* NUL-terminated path */
    int32_t nWidth;
    int32_t nHeight;
    float fDuration;    /* seconds */
    float fStartTime;   /* start of the file's own time line, seconds */
    float fAspectRatio; /* display aspect ratio */
    int32_t nPixelFormt;
    float fFrameRate;
} SSVideoInfo;

/* A clip file's sound (532 bytes). */
typedef struct SSAudioInfo {
    char FileName[512];
    int32_t nAudioTrackNum; /* stream index in the file */
    int32_t nSampleRate;
    int32_t nChannel;
    int32_t nBitsPerSample;
    float fDuration;
} SSAudioInfo;

/* One item of the timeline: (track, scene); a negative scene means no item. */
typedef struct TimelineItemRef {
    int32_t track;
    int32_t scene;
    int32_t extra; /* passed back unchanged */
} TimelineItemRef;

typedef struct TimelineMessage {
    int32_t code;
    TimelineItemRef item;
} TimelineMessage;

typedef struct SSProjectRef* SSProjectHandle;
/* A clip is made by SS_VideoClip_New / SS_AudioClip_New; once inserted into a track the same
 * handle names the item. Deleting the item or closing its project ends the handle. */
typedef struct SSClipRef* SSClipHandle;
typedef SSClipHandle SSItemHandle;

typedef int (*SSProgressCallback)(int done, int total);

/* Projects. A new project's output is 1280x720 at 24 frames per second. */
SSProjectHandle SS_CreateNewProject(void);
/* 0 when the file cannot be read or is not a valid project (nothing else happens then). */
SSProjectHandle SS_OpenProjectFromFile(const char* path);
/* Writes the project atomically; 0 on success, -1 on failure (the old file stays). */
int SS_SaveProject(SSProjectHandle project, const char* path);
void SS_CloseProject(SSProjectHandle project);
/* Output size (16..8192) and frame rate (1..240); 0 on success, -1 refused. */
int SS_Project_SetVideoInfo(SSProjectHandle project, int width, int height, float frameRate);
/* The output: FileName is the project's file (last opened or saved), fDuration its length.
 * Valid until the next call with this project. */
const SSVideoInfo* SS_Project_GetVideoInfo(SSProjectHandle project);

/* Tracks: the main video track is 0, the music track 1 (also for a null project). */
int SS_SwfTrack_GetTrackIndex(SSProjectHandle project);
int SS_MusicTrack_GetTrackIndex(SSProjectHandle project);
int SS_Track_GetItemCount(SSProjectHandle project, int track);
SSItemHandle SS_Track_GetItemHandle(SSProjectHandle project, int track, int scene);
/* Main track: the sum of its clips; music track: the end of its last span. */
double SS_Track_GetDuration(SSProjectHandle project, int track);
/* Inserts a clip not yet in any track: video clips into the main track (placed after the
 * clip before it; startInTrack is not used), audio clips into the music track at
 * startInTrack. 0 on success, -1 refused. */
int SS_Track_InsertClipItem(SSProjectHandle project, int track, int index, SSClipHandle clip,
                            double startInTrack);
/* Removes one item (the timeline window's delete); the main track closes the gap. */
int SS_Track_DeleteItem(SSProjectHandle project, int track, int scene);

/* Clips. The path must be an absolute path of a regular file that fits FileName. Trim points
 * below 0 mean untrimmed. 0 when the file is refused or has no picture / no sound. */
SSClipHandle SS_VideoClip_New(const char* path, int reserved0, int reserved1, double startInFile,
                              double endInFile);
SSClipHandle SS_AudioClip_New(const char* path, int audioStream, double startInFile,
                              double endInFile);
int SS_Clip_SetTransitionEffectInfo(SSClipHandle clip, int effect, double seconds);
int SS_MainVideoTrack_InsertScene(SSProjectHandle project, int index, SSClipHandle clip);
/* Re-joins the main track behind `index` so the spans follow one another without gaps. */
int SS_MainVideoTrack_ReLinkOneByOne(SSProjectHandle project, int index);

/* Items. The base records describe the clip's whole file; valid while the item lives. */
const SSVideoInfo* SS_VideoClip_GetBaseVideoInfo(SSItemHandle item);
const SSAudioInfo* SS_AudioClip_GetBaseAudioInfo(SSItemHandle item);
/* Trim points in the file: video on the file's own time line (from fStartTime), audio from
 * the beginning of the sound. A negative start means untrimmed. */
double SS_VideoClip_GetStartTimeInFile(SSItemHandle item);
double SS_VideoClip_GetEndTimeInFile(SSItemHandle item);
double SS_AudioClip_GetStartTimeInFile(SSItemHandle item);
double SS_AudioClip_GetEndTimeInFile(SSItemHandle item);
int SS_VideoClip_SetStartTimeInFile(SSItemHandle item, double seconds);
int SS_VideoClip_SetEndTimeInFile(SSItemHandle item, double seconds);
int SS_AudioClip_SetStartTimeInFile(SSItemHandle item, double seconds);
int SS_AudioClip_SetEndTimeInFile(SSItemHandle item, double seconds);
/* The item's span on the project's time line; -1 for a handle that is not an item. */
double SS_Clip_GetStartTimeInTrack(SSItemHandle item);
double SS_Clip_GetEndTimeInTrack(SSItemHandle item);
/* Volume is the clip dialogs' level, 0..100: the player previews it at 20 x level percent, so
 * 5.0 leaves the sound as recorded (a new clip's level) and the rendered gain is level / 5.
 * enable 0 turns the clip's sound off. Fades are seconds at the start and end of the clip's
 * span, applied when enabled. */
int SS_VideoOrAudioClip_GetAudioVolume(SSItemHandle item, int* enable, float* volume);
int SS_VideoOrAudioClip_SetAudioVolume(SSItemHandle item, int enable, float volume);
int SS_VideoOrAudioClip_GetAudioFadeIn(SSItemHandle item, int* enable, double* seconds);
int SS_VideoOrAudioClip_GetAudioFadeOut(SSItemHandle item, int* enable, double* seconds);
int SS_VideoOrAudioClip_SetAudioFadeIn(SSItemHandle item, int enable, double seconds);
int SS_VideoOrAudioClip_SetAudioFadeOut(SSItemHandle item, int enable, double seconds);

/* Why the last call of this thread that can refuse did refuse, as a short English clause for
 * a message ("the project file has an invalid or missing \"width\""); "" when that call
 * succeeded or none was made. Never NULL; valid until the next library call on this thread. */
const char* SS_GetLastError(void);

/* Library state used by the timeline window. */
void SS_SetSkin(const char* resourceFolder);
void SS_SetLanguage(const char* languageFile);
void SS_SetProgressCallback(SSProgressCallback callback);
/* Makes `project` current (path: its file or NULL); NULL, NULL: none. */
void SS_SetProjectHandle(const char* path, SSProjectHandle project);
/* The current project, 0 when none or when it has been closed. */
SSProjectHandle SS_GetProjectHandle(void);

#ifdef __cplusplus
}

static_assert(sizeof(SSVideoInfo) == 540, "SSVideoInfo layout");
static_assert(__builtin_offsetof(SSVideoInfo, nWidth) == 512, "SSVideoInfo layout");
static_assert(__builtin_offsetof(SSVideoInfo, fDuration) == 520, "SSVideoInfo layout");
static_assert(__builtin_offsetof(SSVideoInfo, fStartTime) == 524, "SSVideoInfo layout");
static_assert(__builtin_offsetof(SSVideoInfo, fAspectRatio) == 528, "SSVideoInfo layout");
static_assert(__builtin_offsetof(SSVideoInfo, nPixelFormt) == 532, "SSVideoInfo layout");
static_assert(__builtin_offsetof(SSVideoInfo, fFrameRate) == 536, "SSVideoInfo layout");
static_assert(sizeof(SSAudioInfo) == 532, "SSAudioInfo layout");
static_assert(__builtin_offsetof(SSAudioInfo, nAudioTrackNum) == 512, "SSAudioInfo layout");
static_assert(__builtin_offsetof(SSAudioInfo, nSampleRate) == 516, "SSAudioInfo layout");
static_assert(__builtin_offsetof(SSAudioInfo, nChannel) == 520, "SSAudioInfo layout");
static_assert(__builtin_offsetof(SSAudioInfo, nBitsPerSample) == 524, "SSAudioInfo layout");
static_assert(__builtin_offsetof(SSAudioInfo, fDuration) == 528, "SSAudioInfo layout");
static_assert(sizeof(TimelineItemRef) == 12, "TimelineItemRef layout");
static_assert(__builtin_offsetof(TimelineItemRef, scene) == 4, "TimelineItemRef layout");
static_assert(__builtin_offsetof(TimelineItemRef, extra) == 8, "TimelineItemRef layout");
static_assert(sizeof(TimelineMessage) == 16, "TimelineMessage layout");
static_assert(__builtin_offsetof(TimelineMessage, item) == 4, "TimelineMessage layout");
#endif

#endif /* QK_SLIDESHOW_H */
