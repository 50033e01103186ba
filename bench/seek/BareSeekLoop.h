#pragma once
// The limit the engine is held to: libavformat and libavcodec alone, the input opened once, each
// seek going to the key frame at or before the target and decoding up to the frame whose span
// holds it.
#include <memory>
#include <string>

namespace seekbench {

class BareSeekLoop {
public:
    explicit BareSeekLoop(const std::string& path);
    ~BareSeekLoop();
    bool ok() const;
    // Seeks to `seconds` and decodes to the frame there; its number (-1 on failure).
    int frameAt(double seconds);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace seekbench
