#pragma once
// What the prober reads from one demuxed stream: its kind, its picture as displayed, its rates
// and its description line.
#include "fflib.h"

#include <cstddef>

struct AVStream;
struct AVFormatContext;

namespace fflib {

// kStreamType* of a stream; attached cover pictures are not video.
int probeStreamType(const AVStream* stream);

// Width and height as the picture is shown: swapped when the display matrix turns it by a
// quarter turn. Zero for streams without a picture.
struct DisplaySize {
    int width = 0;
    int height = 0;
};
DisplaySize probeDisplaySize(const AVStream* stream);

// Display aspect ratio (width / height after rotation, sample aspect applied); 0 when unknown.
double probeDisplayAspect(const AVStream* stream, AVFormatContext* format);

// Frames per second: the average rate, else the base rate, 0 when neither is known.
double probeFrameRate(const AVStream* stream);

// Bit rate in bit/s from the stream header, computed for uncompressed audio; 0 when unknown.
double probeBitRate(const AVStream* stream);

// Copies `text` (nothing for null) NUL-terminated into a record field, cut to its capacity.
void copyText(char* destination, size_t capacity, const char* text);

// Fills `out` for `stream`: kind, the description ("Audio: aac (LC), 44100 Hz, stereo, fltp,
// 128 kb/s") and the kind's details. `out` is expected zeroed.
void describeStream(const AVStream* stream, StreamInfo& out);

} // namespace fflib
