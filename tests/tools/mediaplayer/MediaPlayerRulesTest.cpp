// The player's rules without a window: the formats it opens, the window size for a file, the
// top edge kept, and the converter's player buttons.
#include "MediaPlayerFormats.h"
#include "MediaPlayerSizing.h"

#include <gtest/gtest.h>

namespace {

TEST(MediaPlayerFormats, SeventyTwoExtensionsInAnyCase) {
    EXPECT_EQ(playableExtensions().size(), 72);
    EXPECT_TRUE(isSupportFormat("/m/a.MKV"));
    EXPECT_TRUE(isSupportFormat("/m/a.dvr-ms"));
    EXPECT_FALSE(isSupportFormat("/m/a.txt"));
    // Without a dot, a file name that equals an extension does not count.
    EXPECT_FALSE(isSupportFormat("/m/mkv"));
}

struct SizeCase {
    const char* name;
    int width, height, visibleHeight;
    int showWidth, showHeight;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes.
void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr int kBar = 100;
constexpr int kTitle = 28;

// The first three rows fall back to 768 x 432, even the 1280 wide one, which is only 140 high. A
// video that fits gets bar and title added: 720 + 100 + 28 = 848. In the last row 900 - 100 = 800
// remains for the picture, so the width is 1920 * 800 / 1080 = 1422 in whole numbers.
const SizeCase kSizes[] = {
    {"SmallVideo", 640, 360, 1000, 768, 432},
    {"SoundOnly", 0, 0, 1000, 768, 432},
    {"FlatWideVideo", 1280, 140, 1000, 768, 432},
    {"FitsTheScreen", 1280, 720, 1000, 1280, 720 + kBar + kTitle},
    {"TallerThanTheScreen", 1920, 1080, 900, 1920 * (900 - kBar) / 1080, 900},
};

class PlayerWindowSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PlayerWindowSizeTest, SizesTheWindowForTheVideo) {
    const SizeCase& c = GetParam();
    const PlayerWindowSize s = playerWindowSize(c.width, c.height, kBar, kTitle, c.visibleHeight);
    EXPECT_EQ(s.showWidth, c.showWidth);
    EXPECT_EQ(s.showHeight, c.showHeight);
    // The fallback window takes the ratio of the area left under bar and title, 768 / 304;
    // otherwise the video's own ratio counts.
    const float ratio = c.showWidth == 768 && c.showHeight == 432
                            ? 768.0f / float(432 - kBar - kTitle)
                            : float(c.width) / float(c.height);
    EXPECT_FLOAT_EQ(s.ratio, ratio);
}

INSTANTIATE_TEST_SUITE_P(Files, PlayerWindowSizeTest, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerWindowPlacement, KeepsTheTopEdgeButStaysOnTheScreen) {
    const QRect visible(0, 0, 1920, 1000);
    EXPECT_EQ(keepTopEdge(QRect(100, 50, 800, 600), QSize(768, 432), visible),
              QRect(100, 50, 768, 432));
    // 400 + 848 = 1248 would pass the lower edge at 1000, so the top moves up to 152.
    EXPECT_EQ(keepTopEdge(QRect(100, 400, 800, 600), QSize(1280, 848), visible),
              QRect(100, 1000 - 848, 1280, 848));
}

} // namespace
