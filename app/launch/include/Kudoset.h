#pragma once
// The rating prompt. After the first finished batch of a run, the application may ask once to
// be rated: a window-modal box on the main window with "Rate It Now", "No, Thanks" and "Remind
// Me Later". The history (version seen, first use, use count, last reminder, declined and rated
// versions) lives in the user defaults. A new version asks again; "Remind Me Later" waits a day.
// GUI thread only. The clock, the defaults store and the main window are injectable.
#include <QDateTime>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QWidget;

// Told about the prompt's course; every method has a body, override what you need.
class KudosetDelegate {
public:
    virtual ~KudosetDelegate() = default;
    virtual void KudosetDidDetectAppUpdate() {}
    // False keeps the prompt from showing.
    virtual bool KudosetShouldPromptForRating() { return true; }
    virtual void KudosetUserDidAttemptToRateApp() {}
    // False keeps the ratings page closed.
    virtual bool KudosetShouldOpenAppStore() { return true; }
    virtual void KudosetUserDidDeclineToRateApp() {}
    virtual void KudosetUserDidRequestReminderToRateApp() {}
};

class Kudoset : public QObject {
    Q_OBJECT
public:
    // Answers of the box.
    enum Answer { Decline = 0, Rate = 1, Remind = 2 };
    static constexpr int kRetryMs = 500;

    struct Environment {
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
        QString defaultsFile; // empty: the user's store
        // The window the box belongs to; null while there is none.
        std::function<QWidget*()> mainWindow;
    };

    // The shared object, made on first use; its check runs once, after the current GUI work.
    static Kudoset& sharedInstance();
    // A separate object (tests): the check is queued as for the shared one.
    explicit Kudoset(Environment environment, QObject* parent = nullptr);

    // Properties.
    quint64 appStoreID = 0;
    QString applicationName;
    QString applicationVersion;
    QString applicationBundleID;
    double remindPeriod = 1.0; // days
    bool promptAgainForEachNewVersion = true;
    bool onlyPromptIfMainWindowIsAvailable = true;
    bool promptAtLaunch = true;
    QString messageTitle, message, cancelButtonLabel, remindButtonLabel, rateButtonLabel;
    // The page "Rate It Now" opens; from the link table, empty: nothing opens.
    QUrl ratingsURL;
    KudosetDelegate* delegate = nullptr; // not owned; null: the default bodies

    QMessageBox* visibleAlert() const { return m_visibleAlert; }
    // The window the box belongs to (the converter's), replacing the environment's.
    void setMainWindow(std::function<QWidget*()> mainWindow) {
        m_environment.mainWindow = std::move(mainWindow);
    }

    void applicationLaunched();
    bool shouldPromptForRating() const;
    void promptForRating();
    void alertDidEnd(int answer);

    // History.
    QDateTime firstUsed() const;
    QDateTime lastReminded() const;
    int usesCount() const;
    bool declinedThisVersion() const;
    bool ratedThisVersion() const;
    bool ratedAnyVersion() const;

    // A text of the table with every %@ replaced by the application's name.
    QString localizedText(const char* key, const char* fallback) const;

private:
    QVariant stored(const char* key) const;
    void store(const char* key, const QVariant& value);
    void forget(const char* key);
    QDateTime storedDate(const char* key) const;
    KudosetDelegate& effectiveDelegate() const;

    Environment m_environment;
    QPointer<QMessageBox> m_visibleAlert;
    bool m_checked = false;
};
