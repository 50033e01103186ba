/*
 * Changes a file's gain either by stepping MP3 gain with mp3gain or by re-encoding one audio
 * stream with ffmpeg. Both paths share one order: skip a change too small to matter, create a
 * ReplacementFile, let a child process work on its temporary path, then commit. A return between
 * creation and commit leaves the partial output to the ReplacementFile's destructor. Re-encoding
 * relies on the codec, format name, bit rate and audio position stored in the measurement.
 */
#include "GainRewriter.h"

#include "ChildProcess.h"
#include "ReplacementFile.h"
#include "WavChunks.h"
#include "process/ProgramPaths.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace gaincore {
namespace {

// Below this a re-encode would cost quality for no audible change.
constexpr double kNegligibleGainDb = 0.01;

std::string mp3gainProgram() {
    return programPath("QK_MP3GAIN", QK_MP3GAIN_PROGRAM);
}

// The muxer that writes the same kind of file as the one read.
std::string outputFormatFor(const std::string& path, const std::string& demuxerNames) {
    // The file's extension decides first; the demuxer is consulted only when the extension is
    // unknown. Then the first of its names is tried, so "mov,mp4,m4a" is looked up as "mov".
    if (const AVOutputFormat* byName = av_guess_format(nullptr, path.c_str(), nullptr))
        return byName->name;
    const std::string first = demuxerNames.substr(0, demuxerNames.find(','));
    if (first == "aac")
        return "adts";
    if (const AVOutputFormat* byDemuxer = av_guess_format(first.c_str(), nullptr, nullptr))
        return byDemuxer->name;
    return "";
}

// A codec without a descriptor counts as lossy, so its bit rate is passed on when known.
bool isLossless(const AVCodecDescriptor* descriptor) {
    return descriptor && (descriptor->props & AV_CODEC_PROP_LOSSLESS);
}

RewriteResult failed(std::string why) {
    RewriteResult result;
    result.error = std::move(why);
    return result;
}

RewriteResult done(RewriteMethod method) {
    RewriteResult result;
    result.ok = true;
    result.method = method;
    return result;
}

} // namespace

bool canChangeLosslessly(const LoudnessMeasurement& measurement) {
    // The format name must be exactly "mp3": the same codec inside another container is left to
    // re-encoding.
    if (measurement.codecId != AV_CODEC_ID_MP3 || measurement.formatName != "mp3")
        return false;
    const std::string program = mp3gainProgram();
    return !program.empty() && fs::exists(program);
}

RewriteResult applyMp3Steps(const std::string& path, int steps) {
    if (steps == 0)
        return done(RewriteMethod::Unchanged);
    ReplacementFile replacement(path);
    std::error_code ec;
    // Overwriting is allowed because a killed run may have left a file under the same name.
    fs::copy_file(path, replacement.tempPath(), fs::copy_options::overwrite_existing, ec);
    if (ec)
        return failed("cannot copy the file: " + ec.message());
    // -T changes our private copy directly; -s s adds no undo tag; -c never stops to ask.
    const int status = runChild({mp3gainProgram(), "-q", "-c", "-T", "-s", "s", "-g",
                                 std::to_string(steps), replacement.tempPath()});
    if (status != 0)
        return failed("mp3gain failed");
    if (!replacement.commit())
        return failed("cannot replace the file");
    return done(RewriteMethod::LosslessMp3);
}

RewriteResult reencodeWithGain(const std::string& path, const LoudnessMeasurement& measurement,
                               double gainDb) {
    if (std::fabs(gainDb) < kNegligibleGainDb)
        return done(RewriteMethod::Unchanged);
    const AVCodecID codecId = AVCodecID(measurement.codecId);
    // Found in the linked library but used by name in the separate ffmpeg program, which therefore
    // needs the same encoder.
    const AVCodec* encoder = avcodec_find_encoder(codecId);
    if (!encoder)
        return failed("no encoder for the file's audio codec");
    const std::string muxer = outputFormatFor(path, measurement.formatName);
    if (muxer.empty())
        return failed("cannot write this kind of file");

    // The WAV writer takes the one audio stream only; its cover picture is carried over after.
    const bool wav = muxer == "wav";
    ReplacementFile replacement(path);
    const std::string audio = std::to_string(measurement.audioOrdinal);
    char volume[64];
    std::snprintf(volume, sizeof volume, "volume=%.4fdB", gainDb);
    // The general copy comes before the codec of the measured stream because ffmpeg lets the last
    // matching option win; reversed, the copy would override the encoder. The "file:" prefix keeps
    // a colon in a name from being read as a protocol. Mapping keeps the audio streams in input
    // order, so the input ordinal also names the output stream.
    std::vector<std::string> argv = {childproc::ffmpegProgram(),
                                     "-nostdin",
                                     "-hide_banner",
                                     "-nostats",
                                     "-loglevel",
                                     "error",
                                     "-y",
                                     "-i",
                                     "file:" + path,
                                     "-map",
                                     wav ? "0:a" : "0",
                                     "-map_metadata",
                                     "0",
                                     "-c",
                                     "copy",
                                     "-c:a:" + audio,
                                     encoder->name,
                                     "-filter:a:" + audio,
                                     volume};
    if (!isLossless(avcodec_descriptor_get(codecId)) && measurement.bitRate > 0)
        argv.insert(argv.end(), {"-b:a:" + audio, std::to_string(measurement.bitRate)});
    argv.insert(argv.end(), {"-f", muxer, "file:" + replacement.tempPath()});
    if (runChild(argv) != 0)
        return failed("ffmpeg could not write the changed file");
    // Has to happen before the commit, while the original with its tag chunks is still in place.
    if (wav && !carryWavTagChunks(path, replacement.tempPath()))
        return failed("cannot carry the WAV tags over");
    if (!replacement.commit())
        return failed("cannot replace the file");
    return done(RewriteMethod::Reencoded);
}

} // namespace gaincore
