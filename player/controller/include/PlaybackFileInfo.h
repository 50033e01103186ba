#pragma once
// The time window the playback controller plays: a clip of a timeline track, the span from the
// timeline cursor to the end of the main track, or a start and duration given by a dialog.
struct PlaybackFileInfo {
    int type = 0; // 4: a window of a timeline project is set; 0: none
    int wnd = 0;  // not used
    char szFileName[256] = {};
    char szTitle[1024] = {};
    float fDuration = 0.0f;  // seconds
    float fStartTime = 0.0f; // seconds
    float fFrameRate = 0.0f; // not used
    int track = 0;
    int scene = 0;
    int clip = -1;
};
