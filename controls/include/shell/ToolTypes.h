#pragma once
// The shell's two tool identifiers: the tool window that is current, and the launch tile or
// button that was used. Shared by the launch window, the converter and every tool window.

// The current tool; 0 also while only the launch window is up.
enum FunctionType : int {
    FunctionTypeMediaPlayer = 0,
    FunctionTypeVideoConverter = 1,
    FunctionTypeAudioConverter = 2,
    FunctionTypeVideoTrim = 3,
    FunctionTypeVideoCompress = 4,
    FunctionTypeAudioCompress = 5,
    FunctionTypeAudioTrim = 6,
    FunctionTypeVideoRotation = 7,
    FunctionTypeAudioNormalizer = 8,
    FunctionTypeVideoMerging = 9,
    FunctionTypeAudioExtraction = 10,
    FunctionTypeVideoExtraction = 11,
    FunctionTypeVideoMultiplexer = 12,
    FunctionTypeScreenRecorder = 13,
};

// A launch tile's `customTag` and its launch button's `tag`.
enum LaunchToolTag : int {
    LaunchToolTagVideoConverter = 101,
    LaunchToolTagAudioConverter = 102,
    LaunchToolTagVideoTrim = 103,
    LaunchToolTagVideoCompress = 104,
    LaunchToolTagAudioCompress = 105,
    LaunchToolTagAudioTrim = 106,
    LaunchToolTagVideoRotation = 107,
    LaunchToolTagAudioNormalizer = 108,
    LaunchToolTagVideoMerging = 109,
    LaunchToolTagAudioExtraction = 110,
    LaunchToolTagVideoExtraction = 111,
    LaunchToolTagVideoMultiplexer = 112,
    LaunchToolTagMediaPlayer = 113,
    LaunchToolTagScreenRecorder = 114,
};

constexpr int kFirstLaunchToolTag = LaunchToolTagVideoConverter;
constexpr int kLastLaunchToolTag = LaunchToolTagScreenRecorder;
