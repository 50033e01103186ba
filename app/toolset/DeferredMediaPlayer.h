#pragma once
// The media player window, made once it is first needed: its video view sets up OpenGL, which
// costs more than the rest of the start-up. The dispatch table's entry makes nothing before a
// tile or a file asks for the player.
#include "MediaPlayerLaunchEntry.h"
#include "ToolDispatch.h"

#include <memory>

class MediaPlayerConcern;

class DeferredMediaPlayer {
public:
    DeferredMediaPlayer();
    ~DeferredMediaPlayer();

    const MediaPlayerLaunchEntry& entry();
    MediaPlayerConcern& concern();
    ToolEntry toolEntry();

private:
    bool isMade() const { return m_player != nullptr; }

    std::unique_ptr<MediaPlayerConcern> m_player;
    MediaPlayerLaunchEntry m_entry;
};
