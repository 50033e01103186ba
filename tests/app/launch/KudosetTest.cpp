// The rating prompt with an injected clock and a temporary defaults store: who is asked when,
// and what each answer keeps.
#include "LaunchTestSupport.h"

#include "Kudoset.h"

#include "DesktopOpener.h"
#include "TempHome.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// GoogleTest builds a new fixture for each test, so each test starts with an empty history. Within
// a test the runs share one defaults.ini, and the lambdas read now and windowUp when they are
// called, so a test can move the clock or take the window away at any point.
class KudosetTest : public ::testing::Test {
protected:
    // One run of the application: a new object over the same history.
    std::unique_ptr<Kudoset> run(const QString& version = "1.0.0") {
        Kudoset::Environment environment;
        environment.now = [this] { return now; };
        environment.defaultsFile = QString::fromStdString(home.path()) + "/defaults.ini";
        environment.mainWindow = [this] { return windowUp ? &window : nullptr; };
        auto kudoset = std::make_unique<Kudoset>(environment);
        // The version and the page are set after the constructor has returned. That works because
        // the check is queued: it first runs in the wait below, when both values are in place.
        kudoset->applicationVersion = version;
        kudoset->ratingsURL = QUrl("https://ratings.example/app");
        QTest::qWait(1); // the queued check
        return kudoset;
    }

    // ASSERT and FAIL return without a value, so this helper has to be void. A label that no
    // button carries fails the test instead of passing unnoticed.
    static void answer(Kudoset& kudoset, const QString& button) {
        ASSERT_NE(kudoset.visibleAlert(), nullptr);
        for (QAbstractButton* b : kudoset.visibleAlert()->buttons()) {
            if (b->text() == button) {
                b->click();
                return;
            }
        }
        FAIL() << "no button " << button.toStdString();
    }

    // Members are built in this order: the application must exist before the window, and the
    // opener before the scope that installs it.
    launchtest::Application app;
    fixtures::TempHome home;
    QWidget window;
    bool windowUp = true;
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    platform::ScriptedDesktopOpener opener;
    platform::ScopedDesktopOpener scoped{opener};
};

TEST_F(KudosetTest, FirstBatchAsksWithTheThreeAnswersAndTheApplicationsName) {
    auto kudoset = run();
    QMessageBox* box = kudoset->visibleAlert();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->parentWidget(), &window);
    EXPECT_EQ(box->text(), "Rate " + kudoset->applicationName);
    EXPECT_TRUE(box->informativeText().contains("If you enjoy using " + kudoset->applicationName));
    QStringList labels;
    for (QAbstractButton* b : box->buttons())
        labels << b->text();
    labels.sort();
    // Sorted first, so the order in which the box lists its buttons does not matter.
    EXPECT_EQ(labels, (QStringList{"No, Thanks", "Rate It Now", "Remind Me Later"}));
    EXPECT_EQ(kudoset->usesCount(), 1);
    // A second batch of the same run never asks again.
    answer(*kudoset, "Remind Me Later");
    kudoset->applicationLaunched();
    EXPECT_EQ(kudoset->visibleAlert(), nullptr);
}

TEST_F(KudosetTest, NoThanksHoldsForThisVersionAndANewVersionAsksAgain) {
    auto first = run();
    answer(*first, "No, Thanks");
    EXPECT_TRUE(first->declinedThisVersion());
    EXPECT_EQ(run()->visibleAlert(), nullptr);
    // Thirty days is far beyond the one-day reminder, so the refusal is shown to depend on the
    // version and not on time.
    now = now.addDays(30);
    EXPECT_EQ(run()->visibleAlert(), nullptr);
    EXPECT_NE(run("1.1.0")->visibleAlert(), nullptr);
    EXPECT_TRUE(opener.requests().isEmpty());
}

TEST_F(KudosetTest, RemindMeLaterWaitsADay) {
    auto first = run();
    answer(*first, "Remind Me Later");
    // The clock moves on in steps: 23 hours after the answer there is no prompt, and one more hour
    // makes exactly 24, so the limit itself already counts as a day later.
    now = now.addSecs(23 * 3600);
    EXPECT_EQ(run()->visibleAlert(), nullptr) << "within a day";
    now = now.addSecs(3600);
    EXPECT_NE(run()->visibleAlert(), nullptr) << "a day later";
}

TEST_F(KudosetTest, RateOpensTheSetPageOnceAndANewVersionAsksAgain) {
    auto first = run();
    answer(*first, "Rate It Now");
    ASSERT_EQ(opener.requests().size(), 1);
    EXPECT_EQ(opener.requests().at(0), QUrl("https://ratings.example/app"));
    EXPECT_TRUE(first->ratedThisVersion());
    EXPECT_EQ(run()->visibleAlert(), nullptr);
    auto next = run("2.0.0");
    EXPECT_NE(next->visibleAlert(), nullptr);
    // Cleared while the prompt is already up, so the click has to use the page as it stands at
    // that moment. The count stays at the 1 left by the first answer.
    next->ratingsURL = QUrl();
    answer(*next, "Rate It Now");
    EXPECT_EQ(opener.requests().size(), 1) << "an empty ratings page opens nothing";
}

TEST_F(KudosetTest, WaitsForAMainWindowInHalfSecondSteps) {
    windowUp = false;
    auto kudoset = run();
    EXPECT_EQ(kudoset->visibleAlert(), nullptr);
    // Longer than one retry interval, so at least one retry should have come and found no window.
    QTest::qWait(Kudoset::kRetryMs + 100);
    EXPECT_EQ(kudoset->visibleAlert(), nullptr);
    windowUp = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return kudoset->visibleAlert() != nullptr; }, 5000));
}

TEST_F(KudosetTest, DelegateCanKeepThePromptAndTheStoreClosed) {
    struct Quiet : KudosetDelegate {
        bool KudosetShouldPromptForRating() override { return false; }
        int updates = 0;
        void KudosetDidDetectAppUpdate() override { ++updates; }
    } quiet;
    // Built by hand because run() waits for the check before it returns, which would be too late
    // to set the delegate.
    Kudoset::Environment environment;
    environment.now = [this] { return now; };
    environment.defaultsFile = QString::fromStdString(home.path()) + "/defaults.ini";
    environment.mainWindow = [this] { return &window; };
    Kudoset kudoset(environment);
    kudoset.delegate = &quiet;
    QTest::qWait(1);
    // With an empty history the version counts as new, so the update is reported once although the
    // prompt is refused.
    EXPECT_EQ(quiet.updates, 1);
    EXPECT_EQ(kudoset.visibleAlert(), nullptr);
}

} // namespace
