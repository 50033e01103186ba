/*
 * The first call that needs the player builds it together with its launch entry, and later calls
 * return the same pair. concern() goes through entry() for that reason, while the visibility
 * callback tests isMade() first and so builds nothing.
 */
#include "DeferredMediaPlayer.h"

#include "MediaPlayerConcern.h"

DeferredMediaPlayer::DeferredMediaPlayer() = default;
DeferredMediaPlayer::~DeferredMediaPlayer() = default;

const MediaPlayerLaunchEntry& DeferredMediaPlayer::entry() {
    if (!m_player) {
        m_player = std::make_unique<MediaPlayerConcern>();
        m_entry = mediaPlayerLaunchEntry(*m_player->mediaPlayerWindowController());
    }
    return m_entry;
}

MediaPlayerConcern& DeferredMediaPlayer::concern() {
    entry();
    return *m_player;
}

// The callbacks hold this, so the object must outlive the table they are registered in.
ToolEntry DeferredMediaPlayer::toolEntry() {
    return {-1,
            {},
            {},
            [this](QWidget* sender) { entry().show(sender); },
            [this](const QStringList& paths, QWidget* sender) { entry().drop(paths, sender); },
            [this] { return isMade() && entry().isVisible(); },
            [this] { entry().restore(); }};
}
