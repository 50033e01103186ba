#pragma once
// Starting, pausing, resuming and stopping the converter's runs, over the engine's run adapter.
// The run state is kept until the run's end was handled (a stop does not clear it early, so
// Convert cannot start a second run). While running, the task list is locked. A failed job
// shows the "Error Message" alert with ffmpeg's text and the run goes on; alerts come one at a
// time. Stop ends this run only: the job in progress ends with a finalized file. At the end of
// a run the output folder is opened.
#include "ConversionRunAdapter.h"

#include <QObject>
#include <QStringList>

#include <deque>
#include <functional>

class ConvertTaskListModel;
class DestinationFolder;
class MainController;
class QWidget;

class RunControl : public QObject {
    Q_OBJECT
public:
    // Which window's run this is; tools that convert through the hub set their mode.
    enum class Mode { Converter, Trim, Rotation, Compress };

    RunControl(MainController& engine, ConvertTaskListModel& list, DestinationFolder& destination,
               QObject* parent = nullptr);
    ~RunControl() override;

    bool isRunning() const { return m_isRunning; }
    bool isPaused() const { return m_isPaused; }
    Mode mode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }

    // The Convert button: resumes a paused run, asks to stop a running one, else starts the
    // checked tasks (asking for a folder when there is none).
    void StartConvert(QWidget* parent);
    // A row's pause control: pauses or resumes the run.
    void PauseConvert();
    // Asks, then stops this run. False when the user said no (or nothing runs).
    bool StopConvert();
    // Stops without asking and calls done once the run has ended (at once when idle).
    void stopThen(std::function<void()> done);

    // Hooks of the windows around: stop the preview before a run, the rating prompt after one,
    // a tool's own end of run.
    void setStopPlayHook(std::function<void()> hook) { m_stopPlay = std::move(hook); }
    void setPromptForRatingHook(std::function<void()> hook) { m_promptForRating = std::move(hook); }
    void setToolEndHook(std::function<void(Mode)> hook) { m_toolEnd = std::move(hook); }

    ConversionRunAdapter& adapter() { return m_adapter; }

signals:
    void stateChanged();
    // The end of a run was handled (state idle again).
    void runFinished(bool stopped);

private:
    void errormessage(const QString& text);
    void showNextError();
    void conversionEnd(bool stopped);

    MainController& m_engine;
    ConvertTaskListModel& m_list;
    DestinationFolder& m_destination;
    ConversionRunAdapter m_adapter;
    bool m_isRunning = false;
    bool m_isPaused = false;
    Mode m_mode = Mode::Converter;
    std::deque<QString> m_errors;
    bool m_showingError = false;
    std::vector<std::function<void()>> m_afterRun;
    std::function<void()> m_stopPlay;
    std::function<void()> m_promptForRating;
    std::function<void(Mode)> m_toolEnd;
};
