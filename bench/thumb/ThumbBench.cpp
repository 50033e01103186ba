// Makes a full-size first-frame thumbnail of every file of a folder, through qxdec in this
// process (the calls the engine makes) and with one ffmpegthumbnailer run per file writing raw
// RGB, alternating over a few rounds, and prints how many times faster qxdec is.
//   qk_bench_thumb FOLDER [ROUNDS]
#include "BenchSupport.h"
#include "qxdec.h"

#include <cstdlib>
#include <string>

namespace {

bool thumbnailInProcess(const std::string& path) {
    KNYHandle handle = 0;
    if (KNYStartDecode(path.c_str(), -1, 0, &handle) != kKNYOk)
        return false;
    bool made = false;
    KNYMediaInfo* info = nullptr;
    if (KNYGetMediaInfoFromHandle(handle, &info) == kKNYOk && info->video_stream_count > 0) {
        DecodedFrame* frame = nullptr;
        made = KNYDecodeVideoNext(handle, kKNYPixelFormatRGBA, &frame) == kKNYOk &&
               frame->data_size > 0;
        KNYFreeFrame(frame);
    }
    KNYFreeMediaInfo(info);
    KNYEndDecode(handle);
    return made;
}

// The same picture from ffmpegthumbnailer: first frame, original size, raw RGB, discarded.
bool thumbnailWithTool(const std::string& path) {
    const char* program = std::getenv("QK_FFMPEGTHUMBNAILER");
    if (!program || !*program)
        program = "/usr/bin/ffmpegthumbnailer";
    return bench::runChild({program, "-i" + path, "-o/dev/null", "-s0", "-t0", "-crgb"});
}

} // namespace

int main(int argc, char** argv) {
    return bench::comparePerFile(argc, argv, "thumb", {"qxdec", thumbnailInProcess},
                                 {"ffmpegthumbnailer", thumbnailWithTool});
}
