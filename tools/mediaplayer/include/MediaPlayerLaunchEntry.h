#pragma once
// The media player's launch tile (tag 113): what its show and drop do, in the shape of the
// dispatch table's entry (app/launch/ToolDispatch.h), which start-up copies into the table:
//   const MediaPlayerLaunchEntry e = mediaPlayerLaunchEntry(player);
//   table.registerTool(LaunchToolTagMediaPlayer, {-1, {}, {}, e.show, e.drop, e.isVisible,
//                                                 e.restore});
#include <QStringList>

#include <functional>

class QRKMediaPlayerWindowController;
class QWidget;

struct MediaPlayerLaunchEntry {
    // showMainPlayerWindow: function type 0, the player window (animated from sender when
    // given), the player menu items shown.
    std::function<void(QWidget* sender)> show;
    // The first playable path that is not a folder is played, then the window is shown; without
    // one nothing happens.
    std::function<void(const QStringList& paths, QWidget* sender)> drop;
    std::function<bool()> isVisible;
    std::function<void()> restore;
};

// player must outlive the entry's use (it lives for the whole run).
MediaPlayerLaunchEntry mediaPlayerLaunchEntry(QRKMediaPlayerWindowController& player);
