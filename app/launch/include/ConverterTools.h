#pragma once
// The converter's two launch entries (video 101, audio 102) over the hub's converter services.
// A click shows the converter in its mode; a drop empties the task list, adds the dropped files
// the converter supports and opens the converter when at least one was taken. While a run is
// going on, neither a click nor a drop touches the list: the converter only comes forward.
#include "ToolDispatch.h"

struct ConverterServices {
    std::function<bool()> isRunning;
    // The click's show: showVideoConvertWindow / showAudioConvertWindow (sender may be null).
    std::function<void(QWidget* sender)> showVideo;
    std::function<void(QWidget* sender)> showAudio;
    // Empties the task list (stopping the preview and refreshing the buttons).
    std::function<void()> clearTasks;
    // Hands the files the converter supports in video or audio mode (its own format test) to
    // its intake and returns how many it took; the rows arrive as they are probed.
    std::function<int(const QStringList& paths, bool audio)> addFiles;
    // Shows the converter after a drop in video or audio mode without touching the list.
    std::function<void(QWidget* sender, bool audio)> presentAfterDrop;
    // Brings the converter window forward as it is.
    std::function<void()> bringForward;
    std::function<bool()> isVisible;
};

// Registers 101 and 102 in table; false when a service is missing (the tiles stay disabled).
bool registerConverterTools(ToolDispatch& table, ConverterServices services);
