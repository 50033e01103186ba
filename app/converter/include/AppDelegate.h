#pragma once
// The application's side of start-up and shut-down: records the current tool, hands documents
// from the desktop or a second launch to the right tool, and cleans up at the end.
#include <QObject>
#include <QStringList>

#include <functional>

class ConvertController;

class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(ConvertController& hub, QObject* parent = nullptr);

    // Writes the process-wide pointers, runs the hub's start-up and shows the first window.
    void applicationDidFinishLaunching();
    // Files handed over (the command line, a second launch): refused with a message during a
    // converter run; else to the dispatch by the current tool when one is set, or the
    // converter. No files: the current window is brought forward.
    bool openFiles(const QStringList& paths);
    void setOpenFilesDispatch(std::function<void(const QStringList&)> dispatch) {
        m_dispatch = std::move(dispatch);
    }
    // Brings the current window forward (a second launch without files).
    void reopen();
    // Removes the temporary subtitle and project folders; calls the normalizer's clean-up.
    void applicationWillTerminate();

    // The first window to show at start (the launch window, once it exists).
    void setShowFirstWindow(std::function<void()> show) { m_showFirstWindow = std::move(show); }
    // Starts the camera-card watcher once start-up is done (the import tools attach here).
    void setUsbWatcherStart(std::function<void()> start) { m_usbWatcherStart = std::move(start); }
    void setNormalizerCleanup(std::function<void()> cleanup) {
        m_normalizerCleanup = std::move(cleanup);
    }

private:
    ConvertController& m_hub;
    std::function<void()> m_showFirstWindow;
    std::function<void()> m_normalizerCleanup;
    std::function<void()> m_usbWatcherStart;
    std::function<void(const QStringList&)> m_dispatch;
};
