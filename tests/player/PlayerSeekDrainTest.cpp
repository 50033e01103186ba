// The video decoder after a paused seek, without the other threads: every packet of the input is
// queued as the read thread would after landing on the first key frame, and the pictures that
// come out are checked by their luma. The target's picture comes out, then exactly the pictures
// after it, in order and each once, none of them spoiled by the drained codec; the stream ends
// only at its real end; a second seek made while the decoder gets back to the first target
// lands on its own.
#include "PlayerTestSupport.h"

#include "StreamDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using namespace playertest;
using namespace qkplayer;

namespace {

constexpr double kFrameRate = 25.0;
constexpr int kLastFrame = 99;

struct DecodedPicture {
    int index = -1; // by its time
    int luma = -1;  // by its content: frame n has luma 2n
    int serial = -1;
};

class PlayerSeekDrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = lumaMp4WithReferencedBFrames();
        AVFormatContext* input = nullptr;
        ASSERT_EQ(avformat_open_input(&input, path.c_str(), nullptr, nullptr), 0);
        m_input.reset(input);
        ASSERT_GE(avformat_find_stream_info(input, nullptr), 0);
        m_streamIndex = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        ASSERT_GE(m_streamIndex, 0);
        m_stream = input->streams[m_streamIndex];
        ff::CodecContextPtr codec(avcodec_alloc_context3(nullptr));
        ASSERT_GE(avcodec_parameters_to_context(codec.get(), m_stream->codecpar), 0);
        codec->pkt_timebase = m_stream->time_base;
#if defined(__SANITIZE_THREAD__)
        codec->thread_count = 1; // as the engine decodes under ThreadSanitizer
#else
        codec->thread_count = 4; // frame threads: each picture comes out packets late
#endif
        ASSERT_GE(avcodec_open2(codec.get(), avcodec_find_decoder(codec->codec_id), nullptr), 0);
        ASSERT_EQ(m_queue.init(), 0);
        streamDecoderInit(m_decoder, std::move(codec), &m_queue, nullptr, -1);
        m_queue.start();
        m_decoder.seekDrain.setTargetLookup([this](int serial) -> std::optional<PausedSeekTarget> {
            if (serial != m_seekSerial)
                return std::nullopt;
            PausedSeekTarget target;
            target.seconds = m_targetSeconds;
            target.pictureSeconds = 1.0 / kFrameRate;
            target.timeBase = m_stream->time_base;
            target.skipsUnreferenced = m_skipsUnreferenced;
            return target;
        });
        ASSERT_NE(m_frame, nullptr);
    }

    void TearDown() override {
        m_queue.abort();
        m_queue.flush();
        streamDecoderDestroy(m_decoder);
    }

    // A paused seek to frame `index`: the queue is flushed and filled with the packets from the
    // key frame at or before it to the end, as the read thread does.
    void seekTo(int index, bool skipsUnreferenced = true) {
        m_queue.flush();
        m_queue.putFlush();
        m_seekSerial = m_queue.serial();
        m_targetSeconds = (index + 0.5) / kFrameRate;
        m_skipsUnreferenced = skipsUnreferenced;
        const int64_t timestamp = av_rescale_q(int64_t(m_targetSeconds * AV_TIME_BASE),
                                               AV_TIME_BASE_Q, m_stream->time_base);
        ASSERT_GE(av_seek_frame(m_input.get(), m_streamIndex, timestamp, AVSEEK_FLAG_BACKWARD), 0);
        ff::PacketPtr packet(av_packet_alloc());
        m_packetsAfterTarget = -1;
        while (av_read_frame(m_input.get(), packet.get()) >= 0) {
            if (packet->stream_index == m_streamIndex) {
                if (m_packetsAfterTarget >= 0)
                    ++m_packetsAfterTarget;
                else if (indexOf(packet->pts) == index)
                    m_packetsAfterTarget = 0;
                ASSERT_EQ(m_queue.put(packet.get()), 0);
            }
            av_packet_unref(packet.get());
        }
        ASSERT_EQ(m_queue.putEndMarker(m_streamIndex), 0);
    }

    int indexOf(int64_t pts) const {
        return int(std::lround(double(pts) * av_q2d(m_stream->time_base) * kFrameRate));
    }

    // The next picture of the decoder; nullopt at the end of the stream.
    std::optional<DecodedPicture> next() {
        const int got = streamDecoderNextFrame(m_decoder, m_frame.get(), nullptr);
        if (got <= 0)
            return std::nullopt;
        DecodedPicture picture;
        picture.index = indexOf(m_frame->pts);
        picture.luma =
            m_frame->data[0][(m_frame->height / 2) * m_frame->linesize[0] + m_frame->width / 2];
        picture.serial = m_decoder.packetSerial;
        av_frame_unref(m_frame.get());
        return picture;
    }

    // Takes pictures up to and including frame `index`: each is one the seek could show (at or
    // before the target, whole); the stream does not end on the way.
    void expectPicturesUpTo(int index) {
        for (;;) {
            const std::optional<DecodedPicture> picture = next();
            ASSERT_TRUE(picture.has_value()) << "the stream ended before frame " << index;
            ASSERT_EQ(picture->serial, m_seekSerial);
            ASSERT_LE(picture->index, index);
            EXPECT_EQ(picture->luma, 2 * picture->index);
            EXPECT_NE(m_decoder.finished.load(), m_seekSerial);
            if (picture->index == index)
                return;
        }
    }

    // After the target: exactly the following pictures, each once and whole, then the end.
    void expectPicturesAfter(int index) {
        for (int expected = index + 1; expected <= kLastFrame; ++expected) {
            const std::optional<DecodedPicture> picture = next();
            ASSERT_TRUE(picture.has_value()) << "the stream ended before frame " << expected;
            ASSERT_EQ(picture->index, expected);
            EXPECT_EQ(picture->luma, 2 * expected);
            EXPECT_NE(m_decoder.finished.load(), m_seekSerial);
        }
        EXPECT_FALSE(next().has_value());
        EXPECT_EQ(m_decoder.finished.load(), m_seekSerial);
    }

    ff::FormatContextPtr m_input;
    int m_streamIndex = -1;
    AVStream* m_stream = nullptr;
    PacketFifo m_queue;
    StreamDecoder m_decoder;
    ff::FramePtr m_frame{av_frame_alloc()};
    int m_seekSerial = -1;
    int m_packetsAfterTarget = -1; // queued after the packet of the target's picture
    double m_targetSeconds = 0.0;
    bool m_skipsUnreferenced = true;
};

TEST_F(PlayerSeekDrainTest, TheTargetThenExactlyThePicturesAfterIt) {
    struct Case {
        int target;
        bool skipsUnreferenced;
    };
    // An unreferenced B, a referenced B, a P, a key frame, a B near the end, the last picture;
    // with and without leaving unreferenced pictures undecoded on the way.
    const Case cases[] = {{41, true}, {42, true}, {86, true},  {50, true},
                          {97, true}, {99, true}, {41, false}, {86, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ASSERT_NO_FATAL_FAILURE(seekTo(c.target, c.skipsUnreferenced));
        ASSERT_NO_FATAL_FAILURE(expectPicturesUpTo(c.target));
        // The target came out before the decoder took any packet after its own (and the end).
        EXPECT_EQ(m_queue.packetCount(), m_packetsAfterTarget + 1);
        ASSERT_NO_FATAL_FAILURE(expectPicturesAfter(c.target));
    }
}

TEST_F(PlayerSeekDrainTest, ASeekWhileGettingBackToTheLastTargetLandsOnItsOwn) {
    struct Case {
        int first;
        int second;
    };
    // Back into the group before, forward inside the same group, the same target again.
    const Case cases[] = {{92, 47}, {47, 48}, {42, 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        ASSERT_NO_FATAL_FAILURE(seekTo(c.first));
        ASSERT_NO_FATAL_FAILURE(expectPicturesUpTo(c.first));
        // The codec is being drained; the packets up to the first target are to go in again.
        ASSERT_NO_FATAL_FAILURE(seekTo(c.second));
        ASSERT_NO_FATAL_FAILURE(expectPicturesUpTo(c.second));
        ASSERT_NO_FATAL_FAILURE(expectPicturesAfter(c.second));
    }
}

TEST_F(PlayerSeekDrainTest, ATargetPastTheLastPictureEndsTheStreamAsBefore) {
    // (The engine leaves every picture to the codec when the target lies past the end.)
    ASSERT_NO_FATAL_FAILURE(seekTo(kLastFrame + 1, false));
    // Nothing holds the target: every picture from the key frame comes out, then the end.
    ASSERT_NO_FATAL_FAILURE(expectPicturesUpTo(kLastFrame));
    EXPECT_FALSE(next().has_value());
    EXPECT_EQ(m_decoder.finished.load(), m_seekSerial);
}

} // namespace
