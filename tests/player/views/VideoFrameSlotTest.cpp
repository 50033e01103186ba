/*
 * Checks the slot that passes pictures from a deliverer to a drawer: store() copies one in after
 * checking its size, and takeNewest() returns the latest and tells whether it is new. A picture
 * that was taken stays available for redraws until another replaces it or clear() empties the
 * slot.
 */
#include "VideoFrameSlot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<uint8_t> pictureOf(int width, int height, uint8_t fill) {
    return std::vector<uint8_t>(VideoPicture::bufferSizeFor(width, height), fill);
}

TEST(VideoFrameSlot, PlaneLayout) {
    struct Case {
        int width;
        int height;
        size_t bufferSize;
        size_t offsetU;
        size_t offsetV;
    };
    // Chroma planes have half the size in each direction, rounded up: 33x17 has 561 luma bytes and
    // two planes of 17 x 9 = 153, so U starts at 561, V at 714 and the total is 867.
    const Case cases[] = {
        {720, 480, 518400, 345600, 345600 + 86400},
        {33, 17, 33 * 17 + 2 * 17 * 9, 33 * 17, 33 * 17 + 17 * 9}, // odd sizes round up
        {1, 1, 3, 1, 2},
    };
    // One slot serves all the cases, from large to small, so the size check at the end also shows
    // that no bytes of an earlier, larger picture remain.
    VideoFrameSlot slot;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(VideoPicture::bufferSizeFor(c.width, c.height), c.bufferSize);
        const std::vector<uint8_t> data = pictureOf(c.width, c.height, 7);
        ASSERT_TRUE(slot.store(data.data(), data.size(), c.width, c.height));
        const VideoPicture& picture = slot.takeNewest();
        EXPECT_EQ(size_t(picture.planeU() - picture.planeY()), c.offsetU);
        EXPECT_EQ(size_t(picture.planeV() - picture.planeY()), c.offsetV);
        EXPECT_EQ(picture.data.size(), c.bufferSize);
    }
}

TEST(VideoFrameSlot, NewestPictureWinsAndStaysForRedraws) {
    VideoFrameSlot slot;
    const std::vector<uint8_t> first = pictureOf(4, 4, 1);
    const std::vector<uint8_t> second = pictureOf(8, 6, 2);
    ASSERT_TRUE(slot.store(first.data(), first.size(), 4, 4));
    // Stored before the first was taken, so the first is dropped and never drawn.
    ASSERT_TRUE(slot.store(second.data(), second.size(), 8, 6));
    bool changed = false;
    const VideoPicture& taken = slot.takeNewest(&changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(taken.width, 8);
    EXPECT_EQ(taken.height, 6);
    EXPECT_EQ(taken.data, second);
    // A redraw without a new picture draws the kept copy again.
    const VideoPicture& again = slot.takeNewest(&changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(again.data, second);
}

TEST(VideoFrameSlot, RefusesBuffersSmallerThanThePicture) {
    VideoFrameSlot slot;
    const std::vector<uint8_t> shown = pictureOf(4, 4, 1);
    ASSERT_TRUE(slot.store(shown.data(), shown.size(), 4, 4));
    const std::vector<uint8_t> large = pictureOf(16, 16, 9);
    // 16x16 needs 256 + 2 * 64 = 384 bytes, and 383 are offered.
    EXPECT_FALSE(slot.store(large.data(), large.size() - 1, 16, 16));
    EXPECT_FALSE(slot.store(large.data(), large.size(), 0, 16));
    EXPECT_FALSE(slot.store(large.data(), large.size(), 16, -2));
    EXPECT_FALSE(slot.store(nullptr, large.size(), 16, 16));
    // A refused call leaves both the sizes and the stored picture as they were.
    EXPECT_EQ(slot.pixelWidth(), 4);
    EXPECT_EQ(slot.bufferSize(), shown.size());
    EXPECT_EQ(slot.takeNewest().data, shown);
}

TEST(VideoFrameSlot, ClearShowsNothingAndKeepsTheSizes) {
    VideoFrameSlot slot;
    const std::vector<uint8_t> data = pictureOf(6, 4, 3);
    ASSERT_TRUE(slot.store(data.data(), data.size(), 6, 4));
    // Taking the picture first means that clear() has to remove the drawer's kept copy, not just
    // one still waiting.
    slot.takeNewest();
    slot.clear();
    bool changed = false;
    EXPECT_TRUE(slot.takeNewest(&changed).empty());
    // Clearing counts as a change, which tells the drawer to replace what it last showed.
    EXPECT_TRUE(changed);
    EXPECT_EQ(slot.pixelWidth(), 6);
    EXPECT_EQ(slot.pixelHeight(), 4);
    EXPECT_EQ(slot.bufferSize(), data.size());
    // The next picture shows again.
    ASSERT_TRUE(slot.store(data.data(), data.size(), 6, 4));
    EXPECT_EQ(slot.takeNewest().data, data);
}

} // namespace
