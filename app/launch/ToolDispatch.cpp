/*
 * Keeps the table that maps a tool's tag to the functions that show it, give it files or restore
 * it. Tools enter through registerTool(), which fills gaps from the fixed kTools rows, and leave
 * through markUnavailable() or clear(); registrationChanged tells listeners to look again. Clicks,
 * drops and opened files all end in show() or drop(), which report false when no registered tool
 * can take them.
 */
#include "ToolDispatch.h"

#include "Log.h"

#include <algorithm>

namespace {

constexpr ToolInfo kTools[] = {
    {101, 1, "Video conversion", "Batch convert videos between all video formats"},
    {102, 2, "audio conversion", "batch convert audios between all audio formats"},
    {103, 3, "video trimming", "trim video files of any format"},
    {104, 4, "Video Compression", "Batch Compress Video Files to Save Space"},
    {105, 5, "audio compression", "batch compress audio files to save space"},
    {106, 6, "audio trimming", "trim any audio format to the favorite music clip"},
    {107, 7, "Video Rotation", "Rotate Any Video to the Right Angle"},
    {108, 8, "audio normalizer", "batch adjust any audio to the same volume level"},
    {109, 9, "video merging", "merge multiple video files of any format"},
    {110, 10, "audio extraction", "extract lossless audios from video files"},
    {111, 11, "audio removal", "extract soundless videos from video files"},
    {112, 12, "video multiplexer", "change the background music of a video"},
    {113, 0, "Video Player", "Play video&audio Files of Any Format"},
    {114, 13, "Screen Recorder", "Record Your Computer Screen to Create a Lossless Video"},
};

// The re-open order, by the tag whose window it is (the pairs share one window).
constexpr int kReopenOrder[] = {109, 110, 111, 112, 101, 102, 103,
                                106, 107, 104, 105, 108, 113, 114};

} // namespace

ToolDispatch& ToolDispatch::instance() {
    static ToolDispatch table;
    return table;
}

// The result points into the constant table, so it stays valid for the whole run; an unknown tag
// gives null.
const ToolInfo* ToolDispatch::info(int tag) {
    const auto* it = std::find_if(std::begin(kTools), std::end(kTools),
                                  [tag](const ToolInfo& row) { return row.tag == tag; });
    return it == std::end(kTools) ? nullptr : it;
}

// Registering a tag again replaces its entry, which lets a placeholder give way to the real tool.
// An unknown tag or a missing show function is refused and leaves the table as it was.
bool ToolDispatch::registerTool(int tag, ToolEntry entry) {
    const ToolInfo* row = info(tag);
    if (!row || !entry.show) {
        platform::logWarning("tool registration refused for tag " + std::to_string(tag));
        return false;
    }
    // A negative function type or an empty key means "not given" and is taken from the tool's
    // fixed row.
    if (entry.functionType < 0)
        entry.functionType = row->functionType;
    if (entry.titleKey.isEmpty())
        entry.titleKey = QString::fromUtf8(row->titleKey);
    if (entry.hoverKey.isEmpty())
        entry.hoverKey = QString::fromUtf8(row->hoverKey);
    // The screen recorder's tile takes no drops, whatever was registered.
    if (tag == 114)
        entry.drop = nullptr;
    m_entries[tag] = std::move(entry);
    emit registrationChanged(tag);
    return true;
}

void ToolDispatch::markUnavailable(int tag, const QString& reason) {
    platform::logWarning("tool " + std::to_string(tag) + " unavailable: " + reason.toStdString());
    // The signal is sent only when an entry was really removed, so repeated calls for the same tag
    // stay quiet apart from the log.
    if (m_entries.erase(tag) > 0)
        emit registrationChanged(tag);
}

void ToolDispatch::clear() {
    // The table is emptied before the first signal, so a listener that asks about any tag already
    // sees it unregistered.
    m_entries.clear();
    for (int tag : kTags)
        emit registrationChanged(tag);
}

bool ToolDispatch::isRegistered(int tag) const {
    return m_entries.count(tag) > 0;
}

bool ToolDispatch::acceptsDrops(int tag) const {
    const ToolEntry* found = entry(tag);
    return found && found->drop;
}

// The pointer is borrowed from the table and must not be kept across a call that may remove or
// replace the entry.
const ToolEntry* ToolDispatch::entry(int tag) const {
    const auto it = m_entries.find(tag);
    return it == m_entries.end() ? nullptr : &it->second;
}

bool ToolDispatch::show(int tag, QWidget* sender) {
    const ToolEntry* found = entry(tag);
    if (!found)
        return false;
    // Copied: a show may register or replace tools.
    const auto showTool = found->show;
    showTool(sender);
    return true;
}

bool ToolDispatch::drop(int tag, const QStringList& paths, QWidget* sender) {
    // This check also guarantees that the entry looked up below exists and has a drop function.
    // The function is then copied for the same reason as in show().
    if (!acceptsDrops(tag) || paths.isEmpty())
        return false;
    const auto dropOnTool = entry(tag)->drop;
    dropOnTool(paths, sender);
    return true;
}

// Types 1 to 12 map to tags 101 to 112, so 7 gives 107. Type 13, the screen recorder, takes no
// files and gives 0; anything else, including 0, goes to the player at 113.
int ToolDispatch::tagForOpenedFiles(int functionType) {
    if (functionType == 13)
        return 0;
    if (functionType >= 1 && functionType <= 12)
        return 100 + functionType;
    return 113;
}

bool ToolDispatch::openFiles(int functionType, const QStringList& paths) {
    const int tag = tagForOpenedFiles(functionType);
    return tag != 0 && drop(tag, paths, nullptr);
}

// Brings back the first tool in kReopenOrder that reports itself visible and returns true. Tools
// without an isVisible function are passed over, and a tool without restore is shown again with no
// sender.
bool ToolDispatch::reopen() {
    for (int tag : kReopenOrder) {
        const ToolEntry* found = entry(tag);
        if (!found || !found->isVisible || !found->isVisible())
            continue;
        if (found->restore)
            found->restore();
        else
            found->show(nullptr);
        return true;
    }
    return false;
}
