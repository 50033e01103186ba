/*
 * Builds the launch entries of tiles 101 and 102 from a set of callbacks, one entry for video and
 * one for audio. Both share one copy of the callbacks and differ in the audio flag alone. While
 * isRunning reports true, opening or dropping just brings the window forward, so the task list
 * isn't touched.
 */
#include "ConverterTools.h"

#include "LaunchDropFilter.h"

#include <memory>

namespace {

// The entries call these without a check, so one missing callback rejects the whole set.
bool complete(const ConverterServices& s) {
    return s.isRunning && s.showVideo && s.showAudio && s.clearTasks && s.addFiles &&
           s.presentAfterDrop && s.bringForward && s.isVisible;
}

ToolEntry converterEntry(const std::shared_ptr<const ConverterServices>& s, bool audio) {
    ToolEntry entry;
    entry.show = [s, audio](QWidget* sender) {
        if (s->isRunning()) {
            s->bringForward();
            return;
        }
        audio ? s->showAudio(sender) : s->showVideo(sender);
    };
    entry.drop = [s, audio](const QStringList& paths, QWidget* sender) {
        if (s->isRunning()) {
            s->bringForward();
            return;
        }
        // Cleared before the files are looked at, so a drop replaces the list and a drop of
        // folders alone empties it.
        s->clearTasks();
        const QStringList files = launchdrop::withoutFolders(paths);
        if (files.isEmpty() || s->addFiles(files, audio) == 0)
            return; // nothing taken: the list stays empty and the window stays closed
        s->presentAfterDrop(sender, audio);
    };
    entry.isVisible = [s] { return s->isVisible(); };
    entry.restore = [s] { s->bringForward(); };
    return entry;
}

} // namespace

bool registerConverterTools(ToolDispatch& table, ConverterServices services) {
    if (!complete(services)) {
        table.markUnavailable(101, QStringLiteral("converter services incomplete"));
        table.markUnavailable(102, QStringLiteral("converter services incomplete"));
        return false;
    }
    auto shared = std::make_shared<const ConverterServices>(std::move(services));
    table.registerTool(101, converterEntry(shared, false));
    table.registerTool(102, converterEntry(shared, true));
    return true;
}
