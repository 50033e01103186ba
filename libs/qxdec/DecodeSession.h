#pragma once
// Decoder handles: each names a session of a frame source, its picker and its converter.
// Shared by the thumbnail calls (KNY*) and the seek-preview calls (KNX_*).
#include "FramePicker.h"
#include "FrameSource.h"
#include "RgbaConverter.h"
#include "qxdec.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace qxdec {

struct DecodeSession {
    std::unique_ptr<FrameSource> source;
    std::unique_ptr<FramePicker> picker;
    RgbaConverter converter;
    // Seek-preview decoding (KNX_*): pictures at a fixed size, numbered at a fixed rate, in a
    // buffer of the session's own.
    int previewWidth = 0;
    int previewHeight = 0;
    double previewRate = 0.0;
    std::vector<uint8_t> previewPicture;
};

// Open sessions by handle. A call holds its session for its whole length, so a handle closed
// meanwhile from another thread never frees a decoder in use.
class SessionTable {
public:
    KNYHandle add(std::shared_ptr<DecodeSession> session) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const KNYHandle handle = m_nextHandle++;
        m_sessions.emplace(handle, std::move(session));
        return handle;
    }
    std::shared_ptr<DecodeSession> find(KNYHandle handle) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_sessions.find(handle);
        return found == m_sessions.end() ? nullptr : found->second;
    }
    void remove(KNYHandle handle) {
        std::shared_ptr<DecodeSession> closing;
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_sessions.find(handle);
        if (found == m_sessions.end())
            return;
        closing = std::move(found->second);
        m_sessions.erase(found);
    }

private:
    std::mutex m_mutex; // guards both fields
    std::unordered_map<KNYHandle, std::shared_ptr<DecodeSession>> m_sessions;
    KNYHandle m_nextHandle = 1;
};

SessionTable& sessions();

// Opens a media file's video stream or a project's picture (by the path's extension).
int openSession(const char* path, int videoStream, std::shared_ptr<DecodeSession>& out);

} // namespace qxdec
