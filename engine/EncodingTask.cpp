/*
 * Implements the task setters that do more than store a value: the outcome with its reason, record
 * copies from pointers that may be null, and an INI name whose absence is shown to the user.
 * Outcome and reason change together under the lock, and the change hook hears of it afterwards.
 */
#include "EncodingTask.h"

#include "DialogService.h"
#include "Localization.h"
#include "Log.h"
#include "MainThread.h"

#include <cstring>

EncodingTask::EncodingTask() = default;

void EncodingTask::setChangeHook(ChangeHook hook) {
    const std::lock_guard guard(m_lock);
    m_hook = std::move(hook);
}

void EncodingTask::notifyChanged() const {
    // The hook is copied under the lock but called without it, so it may itself call methods that
    // take the lock, such as setChangeHook.
    ChangeHook hook;
    {
        const std::lock_guard guard(m_lock);
        hook = m_hook;
    }
    if (hook)
        hook(*this);
}

void EncodingTask::setOutcome(TaskOutcome outcome, QString reason) {
    {
        const std::lock_guard guard(m_lock);
        m_outcome = outcome;
        m_failureReason = std::move(reason);
    }
    notifyChanged();
}

bool EncodingTask::hasFailed() const {
    // Read once, so both comparisons judge the same outcome even if another thread changes it
    // meanwhile.
    const TaskOutcome now = outcome();
    return now == TaskOutcome::Failed || now == TaskOutcome::Stopped;
}

void EncodingTask::setMediaInfo(const MediaInfo* info) {
    if (!info || info == &m_mediaInfo)
        return;
    m_mediaInfo = *info;
}

void EncodingTask::setOutputOption(const ConversionOption* option) {
    // This test must precede the memset, which would otherwise wipe the record being copied from.
    // A null option leaves the record zeroed, whereas setMediaInfo keeps the old one on null.
    if (option == &m_outputOption)
        return;
    std::memset(&m_outputOption, 0, sizeof m_outputOption);
    if (!option) {
        platform::logError("Error : Input parameter is null");
        return;
    }
    m_outputOption = *option;
}

void EncodingTask::setStartTime(const TrimPoint* point) {
    if (point && point != &m_startTime)
        m_startTime = *point;
}

void EncodingTask::setEndTime(const TrimPoint* point) {
    if (point && point != &m_endTime)
        m_endTime = *point;
}

void EncodingTask::setIniFileName(QString value) {
    if (value.isNull()) {
        // Queued: a worker setting the value must not wait for the user.
        platform::runOnMain([] {
            platform::dialogService().runAlert(
                {platform::localized(QStringLiteral("Alert")),
                 platform::localized(QStringLiteral("Ini file is Null")),
                 {platform::localized(QStringLiteral("OK")),
                  platform::localized(QStringLiteral("Cancel"))},
                 platform::AlertStyle::Warning});
        });
    }
    // A null name is stored all the same; the alert only informs. An empty but non-null string
    // raises no alert.
    store(m_iniFileName, std::move(value));
}
