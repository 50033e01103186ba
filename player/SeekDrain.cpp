#include "SeekDrain.h"

namespace qkplayer {

void SeekDrain::reset() {
    giveUp();
    m_decidedSerial = -1;
}

void SeekDrain::giveUp() {
    m_phase = Phase::Idle;
    m_skipLastTaken = false;
    m_packets.clear();
    m_bytes = 0;
}

bool SeekDrain::takeQueued(const AVPacket* packet, int serial) {
    m_skipLastTaken = false;
    if (serial != m_decidedSerial) {
        giveUp();
        m_decidedSerial = serial;
        if (const std::optional<PausedSeekTarget> target =
                m_lookup ? m_lookup(serial) : std::nullopt) {
            m_target = *target;
            m_phase = Phase::Recording;
        }
    }
    if (m_phase != Phase::Recording)
        return false;
    // The input's end, or a packet without a time: no packet can be told to hold the target.
    if (!packet->data || packet->pts == AV_NOPTS_VALUE) {
        giveUp();
        return false;
    }
    ff::PacketPtr kept(av_packet_alloc());
    if (!kept || av_packet_ref(kept.get(), packet) < 0 ||
        m_bytes + size_t(packet->size) > kMaxRecordedBytes) {
        giveUp();
        return false;
    }
    const double timeBase = av_q2d(m_target.timeBase);
    const double start = double(packet->pts) * timeBase;
    const double lasts =
        m_target.pictureSeconds > 0 ? m_target.pictureSeconds : double(packet->duration) * timeBase;
    const bool endsBefore = endsBeforeSeekTarget(start, lasts, m_target.seconds);
    const bool holdsTarget = !endsBefore && start <= m_target.seconds + kSeekTargetSlack;
    m_skipLastTaken =
        m_target.skipsUnreferenced && endsBefore && !(packet->flags & AV_PKT_FLAG_KEY);
    m_bytes += size_t(packet->size);
    m_packets.push_back({std::move(kept), m_skipLastTaken});
    if (holdsTarget) {
        // A resume since the seek plays on without the drain.
        if (!m_lookup(serial)) {
            giveUp();
            return false;
        }
        m_targetPts = packet->pts;
        m_phase = Phase::Draining;
        return true;
    }
    // Decoding times only rise and no picture shows before it is decoded: once one lies past
    // the target, no later packet holds it.
    const int64_t decodeTime = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    if (double(decodeTime) * timeBase > m_target.seconds + kSeekTargetSlack)
        giveUp();
    return false;
}

bool SeekDrain::takeReplayed(AVPacket* packet, int queueSerial) {
    m_skipLastTaken = false;
    if (m_phase != Phase::Replaying)
        return false;
    if (queueSerial != m_decidedSerial) {
        giveUp(); // a newer seek: its flush marker is on the way
        return false;
    }
    if (m_packets.empty()) {
        if (!m_droppingUpToTarget)
            m_phase = Phase::Idle;
        return false;
    }
    av_packet_move_ref(packet, m_packets.front().packet.get());
    m_skipLastTaken = m_packets.front().skippable;
    m_packets.pop_front();
    return true;
}

bool SeekDrain::endDrain() {
    if (m_phase != Phase::Draining)
        return false;
    m_phase = Phase::Replaying;
    m_droppingUpToTarget = true;
    return true;
}

bool SeekDrain::keepsFrame(const AVFrame* frame) {
    switch (m_phase) {
    case Phase::Draining:
        // The target was the last packet in: what comes after it comes again from the replay.
        return frame->pts == AV_NOPTS_VALUE || frame->pts <= m_targetPts;
    case Phase::Replaying:
        if (!m_droppingUpToTarget)
            return true;
        if (frame->pts == AV_NOPTS_VALUE || frame->pts <= m_targetPts)
            return false;
        // The first picture after the target: from here on every picture goes on.
        m_droppingUpToTarget = false;
        if (m_packets.empty())
            giveUp();
        return true;
    default:
        return true;
    }
}

} // namespace qkplayer
