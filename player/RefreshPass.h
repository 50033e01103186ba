#pragma once
// The event thread's work for the running playback, all under gPlayerMutex: the refresh pass
// that decides which picture is due, the display step that hands it to the frame callback, and
// the picture-buffer allocation the video decoder asks for.
#include "VideoState.h"

namespace qkplayer {

// One refresh pass; may lower *remainingTime, the seconds until the next pass is due.
void refreshPass(VideoState& vs, double* remainingTime);
// Hands the current picture to the frame callback; the first one also takes over the saved
// volume.
void displayCurrentFrame(VideoState& vs);
// Picture-buffer allocation for the slot at the picture ring's write index.
void allocatePicture(VideoState& vs);

// Delay before showing the next picture, corrected toward the master clock.
double computeTargetDelay(double delay, VideoState& vs);

} // namespace qkplayer
