// Seeks through the controller on the frame-indexed fixture (25 fps, frame n has luma 2n, 4 s):
// while playing, while paused after pictures were shown, a step after a paused seek, and jumps
// of 10 s near both ends. The picture that comes is the target's frame, and the position read
// right after the request is the target.
#include "ControllerTestSupport.h"
#include "PlayerTestSupport.h"
#include "player.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace controllertest;

namespace {

enum class Seek { To, By };

struct SeekCase {
    const char* name;
    int playUntilFrame; // play until this frame was shown
    bool pauseFirst;
    Seek kind;
    double seconds;
    double expectedPosition;
    int expectedFrame;
    bool stepAfter; // then one step: the next frame, still paused
};

const SeekCase kCases[] = {
    {"PlayingForward", 10, false, Seek::To, 2.0, 2.0, 50, false},
    {"PlayingBackward", 65, false, Seek::To, 0.8, 0.8, 20, false},
    {"PausedAfterFrames", 10, true, Seek::To, 2.4, 2.4, 60, false},
    {"StepAfterPausedSeek", 10, true, Seek::To, 1.2, 1.2, 30, true},
    {"ForwardTenNearTheEnd", 75, false, Seek::By, 10.0, 3.999, 99, false},
    {"BackTenNearTheStart", 12, true, Seek::By, -10.0, 0.0, 0, false},
};

void PrintTo(const SeekCase& c, std::ostream* out) {
    *out << c.name;
}

class ControllerSeekTableTest : public ::testing::TestWithParam<SeekCase> {
protected:
    void SetUp() override { ensureApplication(); }
    void TearDown() override { FFplay_stop(); }
};

TEST_P(ControllerSeekTableTest, ShowsTheTargetFrameAndReadsTheTarget) {
    const SeekCase& c = GetParam();
    KNXPlaybackController controller;
    LumaTap tap;
    tap.attach(controller);
    controller.playFile(QString::fromStdString(playertest::lumaMkv()));
    ASSERT_TRUE(pumpUntil([&] { return tap.last() >= 2 * c.playUntilFrame; }, 6.0));
    if (c.pauseFirst) {
        controller.tooglePlayAndPause();
        ASSERT_TRUE(pumpUntil([&] { return controller.isPaused(); }, 2.0));
        pumpUntil([] { return false; }, 0.1);
    }
    const size_t before = tap.count();
    const int oldLuma = tap.last();
    if (c.kind == Seek::To)
        controller.seekToTime(c.seconds);
    else
        controller.seekBy(c.seconds);
    EXPECT_NEAR(controller.position(), c.expectedPosition, 1e-9);

    const int expected = 2 * c.expectedFrame;
    ASSERT_TRUE(pumpUntil(
        [&] {
            const std::vector<int> lumas = tap.lumas();
            for (size_t i = before; i < lumas.size(); ++i)
                if (lumas[i] == expected)
                    return true;
            return false;
        },
        5.0))
        << "lumas " << ::testing::PrintToString(tap.lumas());
    // After the request: maybe a few more pictures of the old place, then the target's frame
    // comes first (no picture of the way in between).
    const std::vector<int> lumas = tap.lumas();
    int previous = oldLuma;
    for (size_t i = before; i < lumas.size(); ++i) {
        if (std::abs(lumas[i] - previous) > 6) {
            EXPECT_EQ(lumas[i], expected) << "first picture of the new place";
            break;
        }
        previous = lumas[i];
    }
    if (c.pauseFirst) {
        EXPECT_TRUE(controller.isPaused());
        EXPECT_EQ(tap.last(), expected);
        EXPECT_NEAR(controller.position(), c.expectedPosition, 0.05);
    }
    if (c.stepAfter) {
        controller.nextFrame();
        EXPECT_TRUE(pumpUntil([&] { return tap.last() == expected + 2; }, 3.0)) << tap.last();
        EXPECT_TRUE(pumpUntil([&] { return controller.isPaused(); }, 2.0));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeks, ControllerSeekTableTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
