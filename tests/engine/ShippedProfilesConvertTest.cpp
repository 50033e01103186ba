// Every shipped profile and quality converts a short clip through the engine facade and the
// runner, and the output has the profile's container and codecs. This keeps the shipped data
// honest: a profile naming a missing encoder or a wrong option fails here.
#include "ConversionOption.h"
#include "EncodingTask.h"
#include "FfmpegThreadDelegate.h"
#include "Fixtures.h"
#include "MainController.h"
#include "Profile.h"
#include "ScriptedDialogService.h"
#include "TempHome.h"
#include "libini.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <cstring>
#include <filesystem>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

// One test parameter: the path of a profile's ini file and the name of one section in it, which is
// one quality of that profile.
struct ProfileQuality {
    std::string iniPath;
    std::string quality;
};

// Evaluated while gtest registers its tests, before a test body runs, so nothing can be asserted
// here. An unset QK_RESOURCES_DIR simply gives an empty list and therefore no tests.
std::vector<ProfileQuality> shippedProfileQualities() {
    std::vector<ProfileQuality> all;
    const char* resources = std::getenv("QK_RESOURCES_DIR");
    if (!resources)
        return all;
    const std::filesystem::path folder = std::filesystem::path(resources) / "profile" / "ini";
    std::vector<std::filesystem::path> files;
    // With an error code, opening a folder that does not exist yields an end iterator instead of
    // an exception, so the loop below has no rounds.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".ini")
            files.push_back(entry.path());
    // Directory order is unspecified. Sorting keeps the order of the tests the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        char names[kIniMaxSections][kIniSectionNameSize] = {};
        const int count = GetAllSetions(file.c_str(), names);
        for (int i = 0; i < count; ++i)
            all.push_back({file.string(), names[i]});
    }
    return all;
}

// gtest finds this by argument lookup and shows the path and quality in failure messages instead
// of raw bytes.
void PrintTo(const ProfileQuality& pq, std::ostream* out) {
    *out << pq.iniPath << " [" << pq.quality << "]";
}

// gtest accepts only letters, digits and underscores in a test name, and the names must be unique.
// "web.ini" with the section "High 720p" becomes "web_High_720p", so two sections of one file may
// not differ in punctuation alone.
std::string testName(const ::testing::TestParamInfo<ProfileQuality>& info) {
    std::string name =
        std::filesystem::path(info.param.iniPath).stem().string() + "_" + info.param.quality;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// The codec ffprobe names for what an encoder writes ("libx264" -> "h264").
std::string codecWrittenBy(const char* encoder) {
    // An encoder that this libavcodec lacks yields a text no codec is called, so the comparison
    // fails and the message shows which encoder was missing.
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
    return codec ? avcodec_get_name(codec->id) : std::string("unknown encoder ") + encoder;
}

// Whether the demuxer that read the output is the one that reads what the extension's muxer
// writes. Some muxers are read back under another name.
bool containerMatches(const std::string& extension, const std::string& demuxers) {
    // Only the extension matters to the lookup; "x." just makes a file name out of it.
    const AVOutputFormat* muxer = av_guess_format(nullptr, ("x." + extension).c_str(), nullptr);
    if (!muxer)
        return false;
    std::string name = muxer->name;
    if (name == "ipod" || name == "3gp" || name == "mp4")
        name = "mov";
    else if (name == "opus" || name == "oga" || name == "ogv")
        name = "ogg";
    else if (name == "adts")
        name = "aac";
    else if (name == "webm")
        name = "matroska";
    else if (name == "vob" || name == "dvd" || name == "svcd" || name == "vcd")
        name = "mpeg";
    // The demuxer may report a list such as "mov,mp4,m4a". Commas on both sides make the search
    // match whole names only; the second test also accepts a list that merely begins with the
    // name.
    const std::string list = "," + demuxers + ",";
    return list.find("," + name + ",") != std::string::npos || demuxers.rfind(name, 0) == 0;
}

class QuietDelegate : public FfmpegThreadDelegate {
public:
    void sendFileToiTunes(const QString&) override {}
    void addFileToDVDMpegList(const QString&) override {}
    void conversionEnd() override {}
};

int ignore(int, int, int, const char*, void*, double) {
    return 0;
}

// The codec of the first stream of a kind (MPEG-TS lists streams under their program too).
std::string firstCodec(const std::string& path, const char* selector) {
    // Without a line break find() gives npos, and substr() then returns the whole text.
    const std::string all = fixtures::probeValue(path, selector, "stream=codec_name");
    return all.substr(0, all.find('\n'));
}

class ShippedProfile : public ::testing::TestWithParam<ProfileQuality> {};

TEST_P(ShippedProfile, ConvertsAndProbesBack) {
    // Declared first, so it is destroyed last, after the dialogs, the facade and the task. Its
    // path is also the output folder.
    fixtures::TempHome home;
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped(dialogs);

    const ProfileQuality& pq = GetParam();
    // Value-initialised, so a field that loading leaves alone is zero rather than indeterminate.
    ConversionOption option{};
    LoadConversionOption(pq.quality.c_str(), &option, pq.iniPath.c_str());
    // A profile without video gets a clip without video; the others get both kinds of stream.
    const bool audioOnly = option.bDisableVideo;
    const std::string input = audioOnly ? fixtures::audioOnly(0.5) : fixtures::videoWithAudio(0.4);

    Profile profile;
    profile.setIniFile(QString::fromStdString(pq.iniPath));
    profile.setQuality(QString::fromStdString(pq.quality));
    profile.setProfileName(QString::fromUtf8(option.FormatName));

    MainController facade;
    auto task = std::make_shared<EncodingTask>();
    ASSERT_EQ(facade.createConvertTask(*task, QString::fromStdString(input), profile, option,
                                       QString::fromStdString(home.path())),
              0);
    QuietDelegate delegate;
    facade.startEncodingTasks({task}, &ignore, &delegate);
    // The limit is 180000 ms, three minutes. Status and output are looked at only after the thread
    // has ended.
    ASSERT_TRUE(facade.runningThread()->wait(180000));

    ASSERT_EQ(task->status(), "Completed") << task->status().toStdString();
    const std::string output = task->outputName().toStdString();
    ASSERT_TRUE(std::filesystem::exists(output)) << output;
    EXPECT_TRUE(
        containerMatches(option.TargetType, fixtures::probeValue(output, "", "format=format_name")))
        << option.TargetType << " read as "
        << fixtures::probeValue(output, "", "format=format_name");
    // "auto" names no encoder, so there is no codec to expect.
    if (!audioOnly && std::strcmp(option.cVideoCodec, "auto") != 0) {
        EXPECT_EQ(firstCodec(output, "v:0"), codecWrittenBy(option.cVideoCodec));
    }
    if (!option.bDisableAudio && std::strcmp(option.cAudioCodec, "auto") != 0) {
        EXPECT_EQ(firstCodec(output, "a:0"), codecWrittenBy(option.cAudioCodec));
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedProfile, ::testing::ValuesIn(shippedProfileQualities()),
                         testName);
// gtest reports a parameterized suite without parameters as a failure. This allows the empty list
// that comes from a missing resources folder.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ShippedProfile);

} // namespace
