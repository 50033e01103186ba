#pragma once
// What a task's row and the option windows show about the file a conversion will write: codecs,
// picture size, bit rate, extension, format name and the size estimate. One rule for every
// window, from the record the task will be converted with, whether its source has pictures and
// its duration:
// - the output has video only when the record keeps video and the source has a picture stream;
//   without video the picture texts read "--" and the bit-rate text names the audio rate;
// - the rates counted are those the output gets: the record's custom rate when it sets one,
//   else its default video rate and its source's audio rate (the task's own record carries the
//   rate of the task's own file); nothing for a disabled or absent stream.
#include <QString>

class EncodingTask;
struct ConversionOption;

namespace outputtexts {

struct OutputTexts {
    QString videoCodec;
    QString audioCodec;
    QString videoBitrate; // "%d kbps" of the video rate; without video the audio's or "Original"
    QString width;        // "--" without video
    QString height;
    QString resolution; // "WxH", "--" without video
    QString size;       // sizeEstimateText of estimatedBytes
    QString extension;  // the record's TargetType
    QString formatName;
    double videoBitsPerSecond = 0.0;
    double audioBitsPerSecond = 0.0;
    double estimatedBytes = 0.0; // duration x (video + audio) x 1.1 / 8
};

OutputTexts forRecord(const ConversionOption& record, bool sourceHasPictures,
                      double durationSeconds);

// 1000-based: "%.2fMB" above 1000000 bytes, "%.2fKB" above 1000, else "%.0fBytes".
QString sizeEstimateText(double bytes);

// Sets the task's output texts (sOut*, formatName) from its own record, media and duration.
void refresh(EncodingTask& task);

} // namespace outputtexts
