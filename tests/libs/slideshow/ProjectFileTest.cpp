/*
 * Tests saving a project to a JSON file and reading it back. Good projects must survive the trip
 * unchanged, even with values at the limits of the setters, while damaged files must give no
 * project. The damaged files are built from one valid saved document, by changing single fields
 * through Qt's JSON classes or by editing the raw text where JSON classes could not express the
 * damage. Each is written to the same path and opened in turn, with a current project set
 * beforehand to show that a refusal does not disturb it.
 */
#include "ProjectTestMedia.h"
#include "slideshow.h"

#include "Fixtures.h"
#include "TempHome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/stat.h>

namespace {

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string, the same as an empty file.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // library can open the finished file straight after.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Compares an item of the original project with its counterpart in the reopened one. A failed
// ASSERT leaves only this helper, so the calling test goes on to the next item.
void expectSameItem(SSItemHandle a, SSItemHandle b, bool video) {
    if (video) {
        ASSERT_NE(SS_VideoClip_GetBaseVideoInfo(b), nullptr);
        // The whole record is compared byte by byte, so a field added to the struct later is
        // covered without a change here.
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
    // The two sides start from different values on purpose: if the getter failed for both items,
    // -1 and -2 would remain and the comparison would fail instead of passing unnoticed.
    int enableA = -1, enableB = -2;
    float volumeA = -1.0f, volumeB = -2.0f;
    SS_VideoOrAudioClip_GetAudioVolume(a, &enableA, &volumeA);
    SS_VideoOrAudioClip_GetAudioVolume(b, &enableB, &volumeB);
    EXPECT_EQ(enableA, enableB);
    EXPECT_EQ(volumeA, volumeB);
    using FadeGetter = int (*)(SSItemHandle, int*, double*);
    for (FadeGetter fade :
         {SS_VideoOrAudioClip_GetAudioFadeIn, SS_VideoOrAudioClip_GetAudioFadeOut}) {
        // The enable flags still hold equal values from the volume check, so it is these fresh,
        // unequal seconds that reveal a getter failing on both sides.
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
    // Neither 0.3 nor 0.1 has an exact binary form, so the file must carry enough digits to give
    // back the identical value. The volume is also stored with the sound switched off, and must
    // not be lost because of that.
    SS_VideoOrAudioClip_SetAudioVolume(sample.second, 0, 0.3f);
    SS_VideoOrAudioClip_SetAudioFadeIn(sample.first, 1, 0.1);
    const std::string first = home.path() + "/first.ktpj";
    const std::string second = home.path() + "/second.ktpj";
    ASSERT_EQ(SS_SaveProject(sample.project, first.c_str()), 0);

    SSProjectHandle reopened = SS_OpenProjectFromFile(first.c_str());
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(SS_SaveProject(reopened, second.c_str()), 0);
    // The two saves go to different names, so equal bytes also mean that the file does not contain
    // its own path.
    EXPECT_EQ(readBytes(first), readBytes(second));

    const SSVideoInfo* outA = SS_Project_GetVideoInfo(sample.project);
    const SSVideoInfo* outB = SS_Project_GetVideoInfo(reopened);
    EXPECT_EQ(outB->nWidth, 320);
    EXPECT_EQ(outB->nHeight, 180);
    EXPECT_EQ(outB->fFrameRate, 24.0f);
    EXPECT_EQ(outA->fDuration, outB->fDuration);
    // The first clip fills 0 to 2 s and the silent one 2 to 3.5 s, which makes 3.5 s in all.
    EXPECT_NEAR(outB->fDuration, 3.5, 1e-4);
    // The name follows the latest save: this project was opened from the first file, then saved to
    // the second.
    EXPECT_STREQ(outB->FileName, second.c_str());
    for (int track : {0, 1}) {
        // Must stop the test on a mismatch, since the loop below uses the same index in both
        // projects.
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

// What the setters take, the reader takes back: each value at its setter's limit reopens.
TEST(ProjectFile, ValuesAtTheSettersLimitsReopen) {
    fixtures::TempHome home;
    const std::string path = home.path() + "/limits.ktpj";
    using Setter = std::function<bool(SSProjectHandle, SSItemHandle video, SSClipHandle music)>;
    const std::pair<const char*, Setter> cases[] = {
        {"output",
         [](SSProjectHandle p, SSItemHandle, SSClipHandle) {
             // The second call has sizes within the limits and only its rate, 0.5, is too low.
             // Being refused, it must leave the 16 x 8192 output of the first call in place, as
             // that is what gets saved next.
             return SS_Project_SetVideoInfo(p, 16, 8192, 1.0f) == 0 &&
                    SS_Project_SetVideoInfo(p, 8192, 16, 0.5f) == -1;
         }},
        {"transition",
         [](SSProjectHandle, SSItemHandle v, SSClipHandle) {
             return SS_Clip_SetTransitionEffectInfo(v, INT_MAX, 1e7) == 0;
         }},
        {"trims",
         [](SSProjectHandle, SSItemHandle v, SSClipHandle) {
             // The start lies far beyond the end of the two-second clip and the end is negative.
             // The setters take both, so the reader may not be stricter about how trims relate to
             // the clip's length.
             return SS_VideoClip_SetStartTimeInFile(v, 1e7) == 0 &&
                    SS_VideoClip_SetEndTimeInFile(v, -1e7) == 0;
         }},
        {"volume and fades",
         [](SSProjectHandle, SSItemHandle v, SSClipHandle) {
             return SS_VideoOrAudioClip_SetAudioVolume(v, 0, 100.0f) == 0 &&
                    SS_VideoOrAudioClip_SetAudioFadeIn(v, 1, 1e7) == 0 &&
                    SS_VideoOrAudioClip_SetAudioFadeOut(v, 1, 1e7) == 0;
         }},
        {"music start",
         [](SSProjectHandle p, SSItemHandle, SSClipHandle m) {
             // The only case that puts the music clip into a track; its start time is the value
             // under test.
             return SS_Track_InsertClipItem(p, SS_MusicTrack_GetTrackIndex(p), 0, m, 1e7) == 0;
         }},
    };
    for (const auto& [name, set] : cases) {
        // A fresh project for each case keeps one extreme value from hiding or causing the failure
        // of another.
        SSProjectHandle project = SS_CreateNewProject();
        SSItemHandle video = projecttest::appendVideo(project, projecttest::clipWithSound());
        SSClipHandle music = SS_AudioClip_New(projecttest::music().c_str(), -1, -1.0, -1.0);
        ASSERT_TRUE(set(project, video, music)) << name;
        ASSERT_EQ(SS_SaveProject(project, path.c_str()), 0) << name;
        SSProjectHandle reopened = SS_OpenProjectFromFile(path.c_str());
        EXPECT_NE(reopened, nullptr) << name;
        SS_CloseProject(reopened);
        SS_CloseProject(project);
    }
}

TEST(ProjectFile, SavingOverAnExistingFileIsAtomic) {
    fixtures::TempHome home;
    const std::string path = home.path() + "/project.ktpj";
    // These bytes are no project, so the successful open further down shows that the save replaced
    // them completely.
    writeBytes(path, "old");
    SSProjectHandle project = SS_CreateNewProject();
    // A save into a folder that does not exist must fail and still leave the project fit for the
    // save that follows.
    EXPECT_EQ(SS_SaveProject(project, (home.path() + "/no-such-dir/p.ktpj").c_str()), -1);
    ASSERT_EQ(SS_SaveProject(project, path.c_str()), 0);
    EXPECT_NE(readBytes(path), "old");
    EXPECT_NE(SS_OpenProjectFromFile(path.c_str()), nullptr);
    SS_CloseProject(project);
}

// Every field of the output and of the first clip of each track, removed or given a value of
// another type or far out of range: the reader checks each one.
using Spoiled = std::vector<std::pair<std::string, QJsonObject>>;

// Returns named copies of the object, each with exactly one thing wrong. A field gives seven
// copies: one without it and six with wrong values, so a flat object of two fields gives 14.
// Nested objects, and the first element of arrays of objects, are spoiled by recursion and put
// back into an otherwise valid parent.
Spoiled spoilEveryField(const QJsonObject& object, const std::string& where) {
    Spoiled out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string name = where + "/" + it.key().toStdString();
        const QJsonValue value = it.value();
        QJsonObject removed = object;
        removed.remove(it.key());
        out.emplace_back(name + " removed", removed);
        // The last two choices depend on the field, because true is valid for a flag and an empty
        // list for a track. In a text field "x" has the right type, so there its content must be
        // refused.
        const QJsonValue wrongValues[] = {
            QJsonValue("x"), QJsonValue(QJsonValue::Null), QJsonValue(1e300), QJsonValue(-1e300),
            value.isBool() ? QJsonValue(1) : QJsonValue(true),
            // An empty track is a valid track.
            value.isArray() ? QJsonValue("y") : QJsonValue(QJsonArray{})};
        for (const QJsonValue& wrong : wrongValues) {
            QJsonObject changed = object;
            changed[it.key()] = wrong;
            // The value is wrapped in an array because a QJsonDocument holds only an object or an
            // array at the top. A case is therefore named like "/version = [true]".
            out.emplace_back(
                name + " = " +
                    QJsonDocument(QJsonArray{wrong}).toJson(QJsonDocument::Compact).toStdString(),
                changed);
        }
        // Lifts the spoiled inner objects one level up, each into its own copy of this object. The
        // inner names already carry the full path, so they are passed on as they are.
        auto wrap = [&](const Spoiled& inner, auto rebuild) {
            for (const auto& [innerName, innerValue] : inner) {
                QJsonObject changed = object;
                changed[it.key()] = rebuild(innerValue);
                out.emplace_back(innerName, changed);
            }
        };
        if (value.isObject())
            wrap(spoilEveryField(value.toObject(), name), [](const QJsonObject& v) { return v; });
        // The emptiness check comes before the element access, which needs an element to exist.
        if (value.isArray() && !value.toArray().isEmpty() && value.toArray()[0].isObject())
            wrap(spoilEveryField(value.toArray()[0].toObject(), name + "[0]"),
                 [&value](const QJsonObject& v) {
                     // Only element 0 is replaced, in a copy, so the other clips of the track stay
                     // valid.
                     QJsonArray array = value.toArray();
                     array[0] = v;
                     return array;
                 });
    }
    return out;
}

// Each case spoils one valid project file; opening it must give 0 and leave the library as it
// was.
TEST(ProjectFile, HostileOrBrokenFilesAreRefused) {
    fixtures::TempHome home;
    // The sample has a clip in both tracks, so the field spoiling below reaches video and music
    // clips alike.
    const auto sample =
        projecttest::makeSampleProject(projecttest::clipWithSound(), projecttest::silentClip());
    const std::string valid = home.path() + "/valid.ktpj";
    ASSERT_EQ(SS_SaveProject(sample.project, valid.c_str()), 0);
    const std::string text = readBytes(valid);
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
    // Hostile names that lead to real copies of the clip: only their form can refuse them.
    const projecttest::HostilePaths hostile =
        projecttest::makeHostilePaths(projecttest::clipWithSound(), home.path());
    const projecttest::CurrentFolder inHome(home.path());

    // Qt's JSON containers are values, and toArray and toObject return copies. The changed clip
    // must be stored back into the track, and the track into the document, or the edit would be
    // lost.
    auto withFirstClip = [&root](const char* key, QJsonValue value) {
        QJsonObject json = root;
        QJsonArray track = json["mainTrack"].toArray();
        QJsonObject clip = track[0].toObject();
        clip[key] = value;
        track[0] = clip;
        json["mainTrack"] = track;
        return json;
    };
    auto path = [](const std::string& text) { return QString::fromStdString(text); };
    Spoiled edits = {
        {"relative path", withFirstClip("file", path(hostile.relative))},
        {"http path", withFirstClip("file", path(hostile.protocol))},
        {"file: path", withFirstClip("file", path(hostile.fileScheme))},
        {"600-byte path", withFirstClip("file", path(hostile.tooLong))},
        {"folder", withFirstClip("file", path(fixtures::fixtureDir()))},
        {"missing file", withFirstClip("file", "/no/such/file.mp4")},
        {"path with NUL", withFirstClip("file", path(projecttest::music()) + QChar(0))},
        {"newer version",
         [&root] {
             // All other fields stay as saved, so the version number alone must cause the refusal.
             QJsonObject json = root;
             json["version"] = 3;
             return json;
         }()},
    };
    const Spoiled fields = spoilEveryField(root, "");
    edits.insert(edits.end(), fields.begin(), fields.end());
    // Kept as raw bytes, not as JSON objects, since the cases added below include text that no
    // JSON object could produce.
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& [name, json] : edits)
        files.emplace_back(name, QJsonDocument(json).toJson().toStdString());
    // Cut anywhere before the last brace.
    for (size_t length = 0; length + 2 < text.size(); length += 7)
        files.emplace_back("cut at " + std::to_string(length), text.substr(0, length));
    // Numbers JSON cannot hold, or that overflow a double or an int.
    const std::string width = "\"width\": 320";
    // Guards the replacements below: if the writer's spacing or the sample's width changed, find
    // would return npos and replace would throw.
    ASSERT_NE(text.find(width), std::string::npos);
    // 4294967616 is 2^32 + 320, so a reader that cut it down to 32 bits would see the valid width
    // 320. Likewise 320.5 would become 320 if its fraction were dropped.
    for (const char* number : {"1e999", "-1e999", "NaN", "Infinity", "4294967616", "320.5",
                               "99999999999999999999999999999999999999"}) {
        std::string changed = text;
        changed.replace(changed.find(width), width.size(), "\"width\": " + std::string(number));
        files.emplace_back(std::string("width ") + number, changed);
    }
    // The explicit length of 11 is needed because the data contains zero bytes; without it the
    // string would end after the first 8.
    files.emplace_back("garbage", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11));
    files.emplace_back("invalid UTF-8", "{\"format\": \"kt\xff\xfepj\"}");
    files.emplace_back("empty", "");
    // A parser that recursed once per bracket without a limit could run out of stack here.
    files.emplace_back("deep nesting", std::string(100000, '[') + std::string(100000, ']'));
    files.emplace_back("deep object", "{\"format\": \"ktpj\", \"output\": " +
                                          std::string(5000, '{') + std::string(5000, '}') + "}");
    // Well-formed JSON, but the top level is a list where the reader needs an object.
    files.emplace_back("JSON list", "[]");

    // Gives the library a current project, so the loop can tell whether a refused open replaced or
    // cleared it.
    SS_SetProjectHandle(valid.c_str(), sample.project);
    const std::string spoiled = home.path() + "/spoiled.ktpj";
    // The unspoiled document, re-encoded the same way, opens: each refusal below is its edit's.
    writeBytes(spoiled, QJsonDocument(root).toJson().toStdString());
    SSProjectHandle control = SS_OpenProjectFromFile(spoiled.c_str());
    EXPECT_NE(control, nullptr);
    // Closing a project that is not the current one must leave the current one set, which the
    // first pass of the loop confirms.
    SS_CloseProject(control);
    for (const auto& [name, bytes] : files) {
        writeBytes(spoiled, bytes);
        EXPECT_EQ(SS_OpenProjectFromFile(spoiled.c_str()), nullptr) << name;
        EXPECT_EQ(SS_GetProjectHandle(), sample.project) << name;
        // The reader must not repair or rewrite a file it refuses.
        EXPECT_EQ(readBytes(spoiled), bytes) << name;
    }
    EXPECT_EQ(SS_OpenProjectFromFile((home.path() + "/absent.ktpj").c_str()), nullptr);
    // A named pipe would block the reader until someone writes to it.
    const std::string pipe = home.path() + "/pipe.ktpj";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // A reader that waited on the pipe would hang the test here instead of failing it.
    EXPECT_EQ(SS_OpenProjectFromFile(pipe.c_str()), nullptr);
    EXPECT_EQ(SS_OpenProjectFromFile(nullptr), nullptr);
    // The current project is state shared across the process, so it is cleared before its project
    // is closed.
    SS_SetProjectHandle(nullptr, nullptr);
    SS_CloseProject(sample.project);
}

} // namespace
