// Phone clips carry their turn (and at times a mirror) as a display matrix. A project shows them
// as the converter does: the same size and the same corner on top, also after the project is
// saved and opened again.
#include "ProjectRenderer.h"
#include "ProjectTestMedia.h"
#include "slideshow.h"

#include "FfmpegHandles.h"
#include "Fixtures.h"
#include "TempHome.h"

extern "C" {
#include <libavutil/display.h>
}

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

// Grey with a red square in the top left corner.
std::string uprightClip() {
    return fixtures::generate(
        "slideshow-marked-corner.mp4",
        {"-f", "lavfi", "-i",
         "color=gray:s=320x180:r=25:d=1,drawbox=x=0:y=0:w=60:h=60:color=red:t=fill,format=yuv420p",
         "-c:v", "libx264", "-preset", "ultrafast", "-qp", "10"});
}

// The same stream with a display matrix that turns it `degrees` clockwise.
std::string rotatedClip(int degrees) {
    return fixtures::generate("slideshow-rotated-" + std::to_string(degrees) + ".mp4",
                              {"-i", uprightClip(), "-c", "copy", "-metadata:s:v:0",
                               "rotate=" + std::to_string(degrees)});
}

// The same stream turned `degrees` clockwise and mirrored left to right by its display matrix,
// written at `path` (no ffmpeg option writes a mirror).
bool writeMirroredClip(int degrees, const std::string& path) {
    ff::FormatContextPtr input = ff::openLocalInput(uprightClip());
    if (!input || avformat_find_stream_info(input.get(), nullptr) < 0)
        return false;
    AVFormatContext* rawOutput = nullptr;
    if (avformat_alloc_output_context2(&rawOutput, nullptr, "mp4", path.c_str()) < 0)
        return false;
    const std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> output(
        rawOutput, [](AVFormatContext* context) {
            avio_closep(&context->pb);
            avformat_free_context(context);
        });
    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    if (!stream || avcodec_parameters_copy(stream->codecpar, input->streams[0]->codecpar) < 0)
        return false;
    stream->codecpar->codec_tag = 0;
    stream->time_base = input->streams[0]->time_base;
    auto* matrix = reinterpret_cast<int32_t*>(
        av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
    if (!matrix)
        return false;
    av_display_rotation_set(matrix, -degrees); // the matrix holds the counter-clockwise turn
    av_display_matrix_flip(matrix, 1, 0);
    if (avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(output.get(), nullptr) < 0)
        return false;
    const ff::PacketPtr packet(av_packet_alloc());
    while (packet && av_read_frame(input.get(), packet.get()) >= 0) {
        av_packet_rescale_ts(packet.get(), input->streams[0]->time_base, stream->time_base);
        packet->stream_index = 0;
        packet->pos = -1;
        if (av_interleaved_write_frame(output.get(), packet.get()) < 0)
            return false;
    }
    return av_write_trailer(output.get()) == 0;
}

struct Picture {
    int width = 0;
    int height = 0;
    std::string rgb; // rows of 3 x width bytes

    bool redAt(int x, int y) const {
        const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 3;
        const auto channel = [&](size_t i) { return int(static_cast<unsigned char>(rgb[at + i])); };
        return channel(0) > 180 && channel(1) < 80 && channel(2) < 80;
    }
    // Which corners (inset a little) are red: top left, top right, bottom left, bottom right.
    std::string redCorners() const {
        std::string corners;
        for (const auto& [x, y] : {std::pair{10, 10}, std::pair{width - 11, 10},
                                   std::pair{10, height - 11}, std::pair{width - 11, height - 11}})
            corners += redAt(x, y) ? 'R' : '-';
        return corners;
    }
};

// The first picture as RGB; `expectedWidth` x `expectedHeight` must match its byte count.
Picture firstPicture(const std::vector<std::string>& inputArgs, int expectedWidth,
                     int expectedHeight) {
    std::vector<std::string> argv = {QK_FFMPEG_PROGRAM, "-nostdin", "-loglevel", "error"};
    argv.insert(argv.end(), inputArgs.begin(), inputArgs.end());
    argv.insert(argv.end(),
                {"-map", "0:v", "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    Picture picture;
    EXPECT_EQ(fixtures::runProgram(argv, &picture.rgb), 0);
    EXPECT_EQ(picture.rgb.size(), size_t(expectedWidth) * size_t(expectedHeight) * 3)
        << "not a " << expectedWidth << "x" << expectedHeight << " picture";
    if (picture.rgb.size() == size_t(expectedWidth) * size_t(expectedHeight) * 3) {
        picture.width = expectedWidth;
        picture.height = expectedHeight;
    }
    return picture;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Turn {
    int degrees;
    bool mirrored;
};

void PrintTo(const Turn& turn, std::ostream* out) {
    *out << turn.degrees << (turn.mirrored ? " mirrored" : "");
}

class ProjectRotation : public testing::TestWithParam<Turn> {};

TEST_P(ProjectRotation, ClipIsUprightAsInAPlainConversion) {
    const int degrees = GetParam().degrees;
    const bool onItsSide = degrees % 180 != 0;
    const int width = onItsSide ? kHeight : kWidth;
    const int height = onItsSide ? kWidth : kHeight;
    fixtures::TempHome home;
    std::string clip = home.path() + "/mirrored.mp4";
    if (GetParam().mirrored) {
        ASSERT_TRUE(writeMirroredClip(degrees, clip));
    } else {
        clip = rotatedClip(degrees);
    }
    ASSERT_FALSE(clip.empty());

    // The converter turns the picture itself.
    const Picture converted = firstPicture({"-i", "file:" + clip}, width, height);
    ASSERT_EQ(converted.width, width);
    const std::string corners = converted.redCorners();
    ASSERT_EQ(std::count(corners.begin(), corners.end(), 'R'), 1) << corners;
    if (!GetParam().mirrored) { // a turn moves the corner (a mirrored quarter turn may not)
        ASSERT_NE(corners, "R---") << "the fixture is not turned";
    }

    SSProjectHandle project = SS_CreateNewProject();
    ASSERT_EQ(SS_Project_SetVideoInfo(project, width, height, 25.0f), 0);
    SSItemHandle item = projecttest::appendVideo(project, clip);
    ASSERT_NE(item, nullptr);
    const SSVideoInfo* info = SS_VideoClip_GetBaseVideoInfo(item);
    EXPECT_EQ(info->nWidth, width);
    EXPECT_EQ(info->nHeight, height);
    EXPECT_NEAR(info->fAspectRatio, double(width) / height, 1e-3);

    // Saved and opened again, the clip keeps its turn.
    const std::string path = home.path() + "/rotated.ktpj";
    ASSERT_EQ(SS_SaveProject(project, path.c_str()), 0);
    SS_CloseProject(project);
    SSProjectHandle reopened = SS_OpenProjectFromFile(path.c_str());
    ASSERT_NE(reopened, nullptr);
    SS_CloseProject(reopened);

    slideshow::ProjectGraph graph;
    std::string error;
    ASSERT_TRUE(slideshow::ProjectRenderer::renderFile(path, {}, graph, &error)) << error;
    const Picture rendered = firstPicture({"-f", "lavfi", "-i", graph.graph}, width, height);
    ASSERT_EQ(rendered.width, width);
    EXPECT_EQ(rendered.redCorners(), corners);
    // The whole picture matches, not only the corners: no part of it is letterboxed.
    double difference = 0.0;
    for (size_t i = 0; i < rendered.rgb.size(); ++i)
        difference += std::abs(int(static_cast<unsigned char>(rendered.rgb[i])) -
                               int(static_cast<unsigned char>(converted.rgb[i])));
    EXPECT_LT(difference / double(rendered.rgb.size()), 6.0);
}

INSTANTIATE_TEST_SUITE_P(Turns, ProjectRotation,
                         testing::Values(Turn{90, false}, Turn{180, false}, Turn{270, false},
                                         Turn{0, true}, Turn{90, true}, Turn{180, true},
                                         Turn{270, true}),
                         [](const auto& info) {
                             return "Turned" + std::to_string(info.param.degrees) +
                                    (info.param.mirrored ? "Mirrored" : "");
                         });

// Files of the first version name no turn: they open, and their clips play upright.
TEST(ProjectRotation, FirstVersionFilesOpenWithUprightClips) {
    fixtures::TempHome home;
    SSProjectHandle project = SS_CreateNewProject();
    ASSERT_NE(projecttest::appendVideo(project, uprightClip()), nullptr);
    const std::string path = home.path() + "/old.ktpj";
    ASSERT_EQ(SS_SaveProject(project, path.c_str()), 0);
    SS_CloseProject(project);

    QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(readText(path))).object();
    root["version"] = 1;
    QJsonArray track = root["mainTrack"].toArray();
    QJsonObject clip = track[0].toObject();
    QJsonObject media = clip["media"].toObject();
    ASSERT_TRUE(media.contains("rotation"));
    media.remove("rotation");
    media.remove("mirrored");
    clip["media"] = media;
    track[0] = clip;
    root["mainTrack"] = track;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << QJsonDocument(root).toJson().toStdString();

    SSProjectHandle old = SS_OpenProjectFromFile(path.c_str());
    ASSERT_NE(old, nullptr) << SS_GetLastError();
    const SSVideoInfo* info = SS_VideoClip_GetBaseVideoInfo(SS_Track_GetItemHandle(old, 0, 0));
    EXPECT_EQ(info->nWidth, kWidth);
    EXPECT_EQ(info->nHeight, kHeight);
    // Saving writes the current version with the turn.
    ASSERT_EQ(SS_SaveProject(old, path.c_str()), 0);
    SS_CloseProject(old);
    const QJsonObject saved =
        QJsonDocument::fromJson(QByteArray::fromStdString(readText(path))).object();
    EXPECT_EQ(saved["version"].toInt(), 2);
    const QJsonObject savedMedia = saved["mainTrack"].toArray()[0].toObject()["media"].toObject();
    EXPECT_EQ(savedMedia["rotation"].toInt(-1), 0);
    EXPECT_EQ(savedMedia["mirrored"].toBool(true), false);
}

} // namespace
