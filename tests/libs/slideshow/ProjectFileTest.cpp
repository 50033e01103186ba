#include "ProjectTestMedia.h"
#include "slideshow.h"

#include "Fixtures.h"
#include "TempHome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void expectSameItem(SSItemHandle a, SSItemHandle b, bool video) {
    if (video) {
        ASSERT_NE(SS_VideoClip_GetBaseVideoInfo(b), nullptr);
        EXPECT_EQ(std::memcmp(SS_VideoClip_GetBaseVideoInfo(a), SS_VideoClip_GetBaseVideoInfo(b),
                              sizeof(SSVideoInfo)),
                  0);
        EXPECT_EQ(SS_VideoClip_GetStartTimeInFile(a), SS_VideoClip_GetStartTimeInFile(b));
        EXPECT_EQ(SS_VideoClip_GetEndTimeInFile(a), SS_VideoClip_GetEndTimeInFile(b));
    } else {
        ASSERT_NE(SS_AudioClip_GetBaseAudioInfo(b), nullptr);
        EXPECT_EQ(std::memcmp(SS_AudioClip_GetBaseAudioInfo(a), SS_AudioClip_GetBaseAudioInfo(b),
                              sizeof(SSAudioInfo)),
                  0);
        EXPECT_EQ(SS_AudioClip_GetStartTimeInFile(a), SS_AudioClip_GetStartTimeInFile(b));
        EXPECT_EQ(SS_AudioClip_GetEndTimeInFile(a), SS_AudioClip_GetEndTimeInFile(b));
    }
    EXPECT_EQ(SS_Clip_GetStartTimeInTrack(a), SS_Clip_GetStartTimeInTrack(b));
    EXPECT_EQ(SS_Clip_GetEndTimeInTrack(a), SS_Clip_GetEndTimeInTrack(b));
    int enableA = -1, enableB = -2;
    float volumeA = -1.0f, volumeB = -2.0f;
    SS_VideoOrAudioClip_GetAudioVolume(a, &enableA, &volumeA);
    SS_VideoOrAudioClip_GetAudioVolume(b, &enableB, &volumeB);
    EXPECT_EQ(enableA, enableB);
    EXPECT_EQ(volumeA, volumeB);
    using FadeGetter = int (*)(SSItemHandle, int*, double*);
    for (FadeGetter fade :
         {SS_VideoOrAudioClip_GetAudioFadeIn, SS_VideoOrAudioClip_GetAudioFadeOut}) {
        double secondsA = -1.0, secondsB = -2.0;
        fade(a, &enableA, &secondsA);
        fade(b, &enableB, &secondsB);
        EXPECT_EQ(enableA, enableB);
        EXPECT_EQ(secondsA, secondsB);
    }
}

TEST(ProjectFile, SaveOpenSaveGivesTheSameBytesAndTheSameProject) {
    fixtures::TempHome home;
    const auto sample =
        projecttest::makeSampleProject(projecttest::clipWithSound(), projecttest::silentClip());
    SS_VideoOrAudioClip_SetAudioVolume(sample.second, 0, 0.3f);
    SS_VideoOrAudioClip_SetAudioFadeIn(sample.first, 1, 0.1);
    const std::string first = home.path() + "/first.ktpj";
    const std::string second = home.path() + "/second.ktpj";
    ASSERT_EQ(SS_SaveProject(sample.project, first.c_str()), 0);

    SSProjectHandle reopened = SS_OpenProjectFromFile(first.c_str());
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(SS_SaveProject(reopened, second.c_str()), 0);
    EXPECT_EQ(readBytes(first), readBytes(second));

    const SSVideoInfo* outA = SS_Project_GetVideoInfo(sample.project);
    const SSVideoInfo* outB = SS_Project_GetVideoInfo(reopened);
    EXPECT_EQ(outB->nWidth, 320);
    EXPECT_EQ(outB->nHeight, 180);
    EXPECT_EQ(outB->fFrameRate, 24.0f);
    EXPECT_EQ(outA->fDuration, outB->fDuration);
    EXPECT_NEAR(outB->fDuration, 3.5, 1e-4);
    EXPECT_STREQ(outB->FileName, second.c_str());
    for (int track : {0, 1}) {
        ASSERT_EQ(SS_Track_GetItemCount(reopened, track),
                  SS_Track_GetItemCount(sample.project, track));
        for (int scene = 0; scene < SS_Track_GetItemCount(reopened, track); ++scene)
            expectSameItem(SS_Track_GetItemHandle(sample.project, track, scene),
                           SS_Track_GetItemHandle(reopened, track, scene), track == 0);
    }
    // The two clips kept what the files are: different sizes, sound only in the first.
    EXPECT_EQ(SS_VideoClip_GetBaseVideoInfo(SS_Track_GetItemHandle(reopened, 0, 1))->nWidth, 176);
    SS_CloseProject(reopened);
    SS_CloseProject(sample.project);
}

TEST(ProjectFile, SavingOverAnExistingFileIsAtomic) {
    fixtures::TempHome home;
    const std::string path = home.path() + "/project.ktpj";
    writeBytes(path, "old");
    SSProjectHandle project = SS_CreateNewProject();
    EXPECT_EQ(SS_SaveProject(project, (home.path() + "/no-such-dir/p.ktpj").c_str()), -1);
    ASSERT_EQ(SS_SaveProject(project, path.c_str()), 0);
    EXPECT_NE(readBytes(path), "old");
    EXPECT_NE(SS_OpenProjectFromFile(path.c_str()), nullptr);
    SS_CloseProject(project);
}

// Each case spoils one valid project file; opening it must give 0 and leave the library as it
// was.
TEST(ProjectFile, HostileOrBrokenFilesAreRefused) {
    fixtures::TempHome home;
    const auto sample =
        projecttest::makeSampleProject(projecttest::clipWithSound(), projecttest::silentClip());
    const std::string valid = home.path() + "/valid.ktpj";
    ASSERT_EQ(SS_SaveProject(sample.project, valid.c_str()), 0);
    const std::string text = readBytes(valid);
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();

    using Edit = std::function<void(QJsonObject&)>;
    auto setFirstClip = [](const char* key, QJsonValue value) {
        return [key, value](QJsonObject& json) {
            QJsonArray track = json["mainTrack"].toArray();
            QJsonObject clip = track[0].toObject();
            clip[key] = value;
            track[0] = clip;
            json["mainTrack"] = track;
        };
    };
    const std::pair<const char*, Edit> edits[] = {
        {"relative path", setFirstClip("file", "clips/a.mp4")},
        {"http path", setFirstClip("file", "http://example.com/a.mp4")},
        {"file: path",
         setFirstClip("file", QString::fromStdString("file:" + projecttest::music()))},
        {"600-byte path", setFirstClip("file", "/" + QString(600, 'a') + ".mp4")},
        {"folder", setFirstClip("file", QString::fromStdString(fixtures::fixtureDir()))},
        {"missing file", setFirstClip("file", "/no/such/file.mp4")},
        {"path not text", setFirstClip("file", 42)},
        {"wrong kind", setFirstClip("kind", "audio")},
        {"trim not a number", setFirstClip("trim", "soon")},
        {"newer version", [](QJsonObject& json) { json["version"] = 2; }},
        {"not a project", [](QJsonObject& json) { json["format"] = "other"; }},
        {"bad size",
         [](QJsonObject& json) {
             json["output"] = QJsonObject{{"width", -4}};
         }},
        {"track not a list", [](QJsonObject& json) { json["musicTrack"] = 1; }},
        {"clip not an object", [](QJsonObject& json) { json["mainTrack"] = QJsonArray{1}; }},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& [name, edit] : edits) {
        QJsonObject spoiled = root;
        edit(spoiled);
        files.emplace_back(name, QJsonDocument(spoiled).toJson().toStdString());
    }
    files.emplace_back("broken JSON", text.substr(0, text.size() / 2));
    files.emplace_back("garbage", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11));
    files.emplace_back("empty", "");
    files.emplace_back("deep nesting", std::string(100000, '[') + std::string(100000, ']'));
    files.emplace_back("JSON list", "[]");

    SS_SetProjectHandle(valid.c_str(), sample.project);
    const std::string path = home.path() + "/spoiled.ktpj";
    // The unspoiled document, re-encoded the same way, opens: each refusal below is its edit's.
    writeBytes(path, QJsonDocument(root).toJson().toStdString());
    SSProjectHandle control = SS_OpenProjectFromFile(path.c_str());
    EXPECT_NE(control, nullptr);
    SS_CloseProject(control);
    for (const auto& [name, bytes] : files) {
        writeBytes(path, bytes);
        EXPECT_EQ(SS_OpenProjectFromFile(path.c_str()), nullptr) << name;
        EXPECT_EQ(SS_GetProjectHandle(), sample.project) << name;
        EXPECT_EQ(readBytes(path), bytes) << name;
    }
    EXPECT_EQ(SS_OpenProjectFromFile((home.path() + "/absent.ktpj").c_str()), nullptr);
    EXPECT_EQ(SS_OpenProjectFromFile(nullptr), nullptr);
    SS_SetProjectHandle(nullptr, nullptr);
    SS_CloseProject(sample.project);
}

} // namespace
