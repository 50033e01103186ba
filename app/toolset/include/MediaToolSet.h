#pragma once
// What the tools library makes when the shell loads it: sound and events started on the GUI
// thread, FFmpeg's messages in the log, the hub with the application delegate attached to the
// shell, and the media player (its window made on first use or ahead of it). Tests make one
// directly over their own shell.
#include "ToolSet.h"

#include <memory>

class AppDelegate;
class ConvertController;
class DeferredMediaPlayer;
class LaunchShell;

class MediaToolSet : public ToolSet {
public:
    // Null, with the reason in error, when the sound and event library does not start.
    static std::unique_ptr<MediaToolSet> create(LaunchShell& shell, QString* error);
    ~MediaToolSet() override;

    void openFiles(const QStringList& paths) override;
    void prepareWindows() override;

    ConvertController& hub() { return *m_hub; }

private:
    explicit MediaToolSet(LaunchShell& shell);

    // Declared in this order so that the player and the delegate, which act on the hub, go first.
    std::unique_ptr<ConvertController> m_hub;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<DeferredMediaPlayer> m_player;
};
