#pragma once
// The hand-over point between the thread that delivers pictures and the GUI thread that draws
// them. The newest picture wins: a picture the GUI has not taken yet is replaced by the next.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// One planar YUV 4:2:0 picture: the Y plane (width x height), then U, then V (each
// (width + 1) / 2 x (height + 1) / 2), rows packed without padding.
struct VideoPicture {
    std::vector<uint8_t> data; // empty when there is no picture
    int width = 0;
    int height = 0;

    bool empty() const { return data.empty(); }
    int chromaWidth() const { return (width + 1) / 2; }
    int chromaHeight() const { return (height + 1) / 2; }
    const uint8_t* planeY() const { return data.data(); }
    const uint8_t* planeU() const { return planeY() + size_t(width) * size_t(height); }
    const uint8_t* planeV() const {
        return planeU() + size_t(chromaWidth()) * size_t(chromaHeight());
    }

    // Bytes of a width x height picture of this layout; 0 for sizes below 1.
    static size_t bufferSizeFor(int width, int height);
};

class VideoFrameSlot {
public:
    // Any thread. Copies a width x height picture together with its sizes. Refuses (false,
    // nothing changes) sizes below 1 and a buffer smaller than the picture.
    bool store(const uint8_t* picture, size_t bufferSize, int width, int height);
    // Any thread. The next take gives no picture; the sizes keep their last values.
    void clear();

    // GUI thread only. Takes the newest picture handed over since the last take, or keeps the one
    // taken before when none came; *changed tells which. The reference stays valid until the
    // next call.
    const VideoPicture& takeNewest(bool* changed = nullptr);

    // Sizes of the last picture stored (any thread).
    int pixelWidth() const;
    int pixelHeight() const;
    size_t bufferSize() const;

private:
    mutable std::mutex m_lock;
    // Guarded by m_lock: the picture waiting for the GUI and the sizes of the last one stored.
    VideoPicture m_pending;
    bool m_hasPending = false;
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    size_t m_bufferSize = 0;
    // GUI thread only: the picture being drawn. Its buffer goes back to m_pending on the next
    // take, so buffers are reused while the picture size stays the same.
    VideoPicture m_shown;
};
