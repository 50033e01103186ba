/*
 * Drives a conversion run from the start button to its end. StartConvert prepares the tasks, locks
 * the list and hands them to the adapter; the adapter's signals then bring errors to errormessage
 * and the end to conversionEnd. Stopping is only a request: m_isRunning stays true and the list
 * stays locked until conversionEnd arrives, which is also where callbacks left by stopThen are
 * called.
 */
#include "RunControl.h"

#include "ConvertTaskListModel.h"
#include "DestinationFolder.h"
#include "DialogService.h"
#include "EncodingTask.h"
#include "Localization.h"
#include "Log.h"
#include "OutputNaming.h"

using platform::localized;

RunControl::RunControl(MainController& engine, ConvertTaskListModel& list,
                       DestinationFolder& destination, QObject* parent)
    : QObject(parent), m_engine(engine), m_list(list), m_destination(destination),
      m_adapter(engine) {
    connect(&m_adapter, &ConversionRunAdapter::errorMessage, this, &RunControl::errormessage);
    connect(&m_adapter, &ConversionRunAdapter::runEnded, this, &RunControl::conversionEnd);
}

RunControl::~RunControl() = default;

// One action serves three states: it starts when idle, resumes when paused and asks to stop when
// running. The folder is checked only when idle, so a running job can still be resumed or stopped
// if its folder has vanished.
void RunControl::StartConvert(QWidget* parent) {
    if (!m_isRunning && !m_destination.ensureUsable(parent))
        return;
    if (m_stopPlay)
        m_stopPlay();
    // Has to come before the plain running test, because a paused run is still running and would
    // otherwise get the stop question.
    if (m_isRunning && m_isPaused) {
        m_adapter.resume();
        m_isPaused = false;
        emit stateChanged();
        return;
    }
    if (m_isRunning) {
        StopConvert();
        return;
    }
    if (!m_list.isItemChecked()) {
        platform::dialogService().runAlert({localized(QStringLiteral("alert")),
                                            localized(QStringLiteral("checkitem")),
                                            {localized(QStringLiteral("ok"))}});
        return;
    }
    // Names are worked out again right before the start, since files may have appeared in the
    // folder or the folder may have changed.
    converter::updateOutputFileNames(m_list.tasks(), m_destination.folder());
    for (const auto& task : m_list.tasks()) {
        // Unchecked tasks keep the outcome and progress of their earlier run.
        if (task->bForConvert()) {
            task->setOutcome(TaskOutcome::None);
            task->setProgression(0);
            task->setStatus(QString());
        }
    }
    // Locked before the adapter receives the tasks and unlocked again if it refuses them.
    m_list.setLocked(true);
    if (!m_adapter.start(m_list.tasks())) {
        m_list.setLocked(false);
        platform::logWarning("A conversion run could not start: another run is still active");
        return;
    }
    m_isRunning = true;
    m_isPaused = false;
    emit stateChanged();
}

void RunControl::PauseConvert() {
    if (!m_isRunning)
        return;
    if (m_isPaused) {
        m_adapter.resume();
        m_isPaused = false;
    } else {
        m_adapter.pause();
        m_isPaused = true;
    }
    emit stateChanged();
}

bool RunControl::StopConvert() {
    if (!m_isRunning)
        return false;
    const int answer = platform::dialogService().runAlert(
        {localized(QStringLiteral("warning")),
         localized(QStringLiteral("sureofstop")),
         {localized(QStringLiteral("ok")), localized(QStringLiteral("cancel"))}});
    // The answer is the index of the button: 0 is OK, and anything else lets the run go on.
    if (answer != 0)
        return false;
    // The adapter unpauses a paused run before stopping it.
    m_adapter.stop();
    m_isPaused = false;
    emit stateChanged();
    return true;
}

// Stops without asking. When idle the callback runs at once, otherwise it waits for the end of the
// run.
void RunControl::stopThen(std::function<void()> done) {
    if (!m_isRunning) {
        done();
        return;
    }
    m_afterRun.push_back(std::move(done));
    m_adapter.stop();
    m_isPaused = false;
}

void RunControl::errormessage(const QString& text) {
    m_errors.push_back(text);
    showNextError();
}

// An alert can process events while it is open, so errormessage may be entered again from inside
// the loop. The nested call only queues its text, and the outer loop shows it next.
void RunControl::showNextError() {
    // One alert at a time: errors of later jobs wait until the one shown is answered.
    if (m_showingError)
        return;
    m_showingError = true;
    while (!m_errors.empty()) {
        const QString text = m_errors.front();
        m_errors.pop_front();
        platform::dialogService().runAlert(
            {localized(QStringLiteral("Error Message")),
             text,
             {localized(QStringLiteral("OK")), localized(QStringLiteral("Cancel"))},
             platform::AlertStyle::Critical});
        emit stateChanged();
    }
    m_showingError = false;
}

void RunControl::conversionEnd(bool stopped) {
    m_isRunning = false;
    m_isPaused = false;
    m_list.setLocked(false);
    // The finished files now occupy their names, so the tasks get free ones for a next run.
    converter::updateOutputFileNames(m_list.tasks(), m_destination.folder());
    // The mode is still needed here to tell which tool has ended; it is reset only afterwards.
    if (m_mode != Mode::Converter && m_toolEnd)
        m_toolEnd(m_mode);
    m_mode = Mode::Converter;
    emit stateChanged();
    m_destination.open();
    if (m_promptForRating)
        m_promptForRating();
    std::vector<std::function<void()>> after;
    // The callbacks are moved out before they run, so one that calls stopThen again adds to a
    // fresh list, not the one being walked. The run state is already idle by then.
    after.swap(m_afterRun);
    emit runFinished(stopped);
    for (const auto& fn : after)
        fn();
}
