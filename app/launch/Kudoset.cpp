/*
 * Decides at launch whether to ask the user for a rating, shows the question and stores the
 * answer. The constructor queues applicationLaunched, which brings the per-version records up to
 * date, counts the use and then asks shouldPromptForRating and the delegate before promptForRating
 * opens the alert. alertDidEnd writes one of three records, rated version, declined version or
 * reminder time, and the next launch reads them back through the same settings store. Times are
 * kept as ISO text with milliseconds and read in the same format.
 */
#include "Kudoset.h"

#include "LinkTable.h"

#include "DesktopOpener.h"
#include "Localization.h"
#include "Log.h"
#include "Paths.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace keys = platform::defaults_keys;

namespace {

// Stands in when no delegate is set, so callers can use effectiveDelegate without a null check.
KudosetDelegate& defaultDelegate() {
    static KudosetDelegate bodies;
    return bodies;
}

} // namespace

Kudoset& Kudoset::sharedInstance() {
    // Created at the first call and parented to qApp, so the QApplication must exist by then.
    static Kudoset* shared = [] {
        Environment environment;
        environment.mainWindow = [] { return QApplication::activeWindow(); };
        return new Kudoset(std::move(environment), qApp);
    }();
    return *shared;
}

Kudoset::Kudoset(Environment environment, QObject* parent)
    : QObject(parent), m_environment(std::move(environment)) {
    applicationName = platform::applicationName();
    applicationVersion = platform::applicationVersion();
    applicationBundleID = QStringLiteral("quillomar-kinetta");
    ratingsURL = links::address(links::kRatingsPage);
    // After the current GUI work, so the caller can still set the properties.
    QMetaObject::invokeMethod(this, &Kudoset::applicationLaunched, Qt::QueuedConnection);
}

QVariant Kudoset::stored(const char* key) const {
    // An empty defaultsFile selects the standard store, a path selects that file; store and forget
    // choose the same way, so the three must stay in step.
    const auto store = m_environment.defaultsFile.isEmpty()
                           ? platform::UserDefaults::standard()
                           : platform::UserDefaults(m_environment.defaultsFile);
    return store.value(key);
}

void Kudoset::store(const char* key, const QVariant& value) {
    auto defaults = m_environment.defaultsFile.isEmpty()
                        ? platform::UserDefaults::standard()
                        : platform::UserDefaults(m_environment.defaultsFile);
    defaults.setValue(key, value);
}

void Kudoset::forget(const char* key) {
    auto defaults = m_environment.defaultsFile.isEmpty()
                        ? platform::UserDefaults::standard()
                        : platform::UserDefaults(m_environment.defaultsFile);
    defaults.remove(key);
}

QDateTime Kudoset::storedDate(const char* key) const {
    // A missing or unreadable value gives an invalid QDateTime, which shouldPromptForRating tests
    // for.
    return QDateTime::fromString(stored(key).toString(), Qt::ISODateWithMs);
}

KudosetDelegate& Kudoset::effectiveDelegate() const {
    return delegate ? *delegate : defaultDelegate();
}

QDateTime Kudoset::firstUsed() const {
    return storedDate(keys::kKudosetFirstUsed);
}
QDateTime Kudoset::lastReminded() const {
    return storedDate(keys::kKudosetLastReminded);
}
int Kudoset::usesCount() const {
    return stored(keys::kKudosetUseCount).toInt();
}

// A refusal counts for one version: declined in 2.1, it no longer holds once applicationVersion is
// 2.2.
bool Kudoset::declinedThisVersion() const {
    return stored(keys::kKudosetDeclinedVersion).toString() == applicationVersion;
}

bool Kudoset::ratedThisVersion() const {
    return stored(keys::kKudosetRatedVersionChecked).toString() == applicationVersion;
}

bool Kudoset::ratedAnyVersion() const {
    return !stored(keys::kKudosetRatedVersionChecked).toString().isEmpty();
}

void Kudoset::applicationLaunched() {
    if (m_checked)
        return; // one check per object, so one per run for the shared one
    m_checked = true;
    // A first run takes this branch too, since the missing key reads as empty text and differs
    // from a non-empty version. The rated and declined versions are kept, because later checks
    // still read them.
    if (stored(keys::kKudosetLastVersionUsed).toString() != applicationVersion) {
        store(keys::kKudosetLastVersionUsed, applicationVersion);
        store(keys::kKudosetFirstUsed, m_environment.now().toString(Qt::ISODateWithMs));
        store(keys::kKudosetUseCount, 0);
        store(keys::kKudosetEventCount, 0);
        forget(keys::kKudosetLastReminded);
        effectiveDelegate().KudosetDidDetectAppUpdate();
    }
    // Counted after the reset, so the first launch of a version stores 1.
    store(keys::kKudosetUseCount, usesCount() + 1);
    // The delegate is asked last, only when the stored records already allow a prompt.
    if (promptAtLaunch && shouldPromptForRating() &&
        effectiveDelegate().KudosetShouldPromptForRating())
        promptForRating();
}

bool Kudoset::shouldPromptForRating() const {
    if (ratedThisVersion())
        return false;
    if (!promptAgainForEachNewVersion && ratedAnyVersion())
        return false;
    if (declinedThisVersion())
        return false;
    const QDateTime reminded = lastReminded();
    // With no reminder stored the prompt is due at once; the waiting time applies only after a
    // reminder request.
    if (!firstUsed().isValid() || !reminded.isValid())
        return true;
    // remindPeriod is in days: 0.5 gives 43200 seconds, and exactly that much elapsed time is
    // enough.
    return reminded.secsTo(m_environment.now()) >= qint64(remindPeriod * 86400.0);
}

QString Kudoset::localizedText(const char* key, const char* fallback) const {
    const QString table = platform::localized(QString::fromLatin1(key));
    // A lookup that returns the key itself counts as untranslated and takes the fallback. With the
    // name Demo, "Rate %@" becomes "Rate Demo".
    QString text = table == QLatin1String(key) ? QString::fromUtf8(fallback) : table;
    return text.replace(QLatin1String("%@"), applicationName);
}

void Kudoset::promptForRating() {
    if (m_visibleAlert)
        return;
    QWidget* window = m_environment.mainWindow ? m_environment.mainWindow() : nullptr;
    if (onlyPromptIfMainWindowIsAvailable && !window) {
        // Tries again after kRetryMs until mainWindow returns a window; nothing is stored
        // meanwhile.
        QTimer::singleShot(kRetryMs, this, &Kudoset::promptForRating);
        return;
    }
    auto* box = new QMessageBox(window);
    // The box deletes itself on closing, so nothing here frees it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Question);
    box->setWindowTitle(applicationName);
    box->setText(messageTitle.isEmpty() ? localizedText("KudosetMessageTitle", "Rate %@")
                                        : messageTitle);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(
        message.isEmpty()
            ? localizedText("KudosetAppMessage",
                            "If you enjoy using %@, would you mind taking a moment to rate it? It "
                            "won’t take more than a minute. Thanks for your support!")
            : message);
    QPushButton* rate =
        box->addButton(rateButtonLabel.isEmpty() ? localizedText("KudosetRateButton", "Rate It Now")
                                                 : rateButtonLabel,
                       QMessageBox::AcceptRole);
    QPushButton* decline = box->addButton(cancelButtonLabel.isEmpty()
                                              ? localizedText("KudosetCancelButton", "No, Thanks")
                                              : cancelButtonLabel,
                                          QMessageBox::RejectRole);
    const QString remindText = remindButtonLabel.isEmpty()
                                   ? localizedText("KudosetRemindButton", "Remind Me Later")
                                   : remindButtonLabel;
    if (!remindText.isEmpty())
        box->addButton(remindText, QMessageBox::ActionRole);
    box->setDefaultButton(rate);
    // Any button other than rate and decline counts as a reminder request.
    connect(box, &QMessageBox::buttonClicked, this, [this, rate, decline](QAbstractButton* b) {
        alertDidEnd(b == rate ? Rate : b == decline ? Decline : Remind);
    });
    m_visibleAlert = box;
    box->open();
}

void Kudoset::alertDidEnd(int answer) {
    if (answer == Rate) {
        // Recorded before the page is opened, so a delegate that keeps the page closed or a failed
        // opening still counts as rated.
        store(keys::kKudosetRatedVersionChecked, applicationVersion);
        effectiveDelegate().KudosetUserDidAttemptToRateApp();
        if (effectiveDelegate().KudosetShouldOpenAppStore() && !ratingsURL.isEmpty()) {
            if (!platform::desktopOpener().openUrl(ratingsURL))
                platform::logWarning("could not open the ratings page");
        }
    } else if (answer == Decline) {
        store(keys::kKudosetDeclinedVersion, applicationVersion);
        effectiveDelegate().KudosetUserDidDeclineToRateApp();
    } else {
        store(keys::kKudosetLastReminded, m_environment.now().toString(Qt::ISODateWithMs));
        effectiveDelegate().KudosetUserDidRequestReminderToRateApp();
    }
    m_visibleAlert = nullptr;
}
