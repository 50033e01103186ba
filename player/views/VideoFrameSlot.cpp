/*
 * Passes pictures from the delivering thread to the GUI thread through two buffers. store() fills
 * the pending one and clear() empties it, both under the lock and both marking it as new.
 * takeNewest() swaps it with the shown one, so the lock is held for a swap and never while
 * drawing.
 */
#include "VideoFrameSlot.h"

#include <cstring>
#include <utility>

size_t VideoPicture::bufferSizeFor(int width, int height) {
    if (width < 1 || height < 1) {
        return 0;
    }
    const size_t luma = size_t(width) * size_t(height);
    // Odd sizes round up: 5 x 3 has 15 luma bytes and two chroma planes of 3 x 2, 27 bytes in all.
    const size_t chroma = size_t((width + 1) / 2) * size_t((height + 1) / 2);
    return luma + 2 * chroma;
}

bool VideoFrameSlot::store(const uint8_t* picture, size_t bufferSize, int width, int height) {
    const size_t needed = VideoPicture::bufferSizeFor(width, height);
    if (picture == nullptr || needed == 0 || bufferSize < needed) {
        return false;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_pending.data.resize(needed);
    std::memcpy(m_pending.data.data(), picture, needed);
    m_pending.width = width;
    m_pending.height = height;
    m_hasPending = true;
    m_pixelWidth = width;
    m_pixelHeight = height;
    m_bufferSize = needed;
    return true;
}

void VideoFrameSlot::clear() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_pending.data.clear(); // keeps the capacity for the next picture
    m_pending.width = 0;
    m_pending.height = 0;
    // The emptied picture counts as new, so the next take replaces the shown one with it.
    m_hasPending = true;
}

const VideoPicture& VideoFrameSlot::takeNewest(bool* changed) {
    bool taken = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_hasPending) {
            std::swap(m_pending, m_shown);
            m_hasPending = false;
            taken = true;
        }
    }
    if (changed != nullptr) {
        *changed = taken;
    }
    return m_shown;
}

int VideoFrameSlot::pixelWidth() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_pixelWidth;
}

int VideoFrameSlot::pixelHeight() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_pixelHeight;
}

size_t VideoFrameSlot::bufferSize() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bufferSize;
}
