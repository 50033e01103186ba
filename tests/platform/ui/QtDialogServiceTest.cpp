/*
 * Drives real Qt dialogs without a user. Both dialog calls block in a nested event loop, so each
 * test first arms a polling timer, which fires inside that loop, finds the modal window and
 * presses a button or cancels. The blocked call then returns and its answer is checked.
 */
#include "QtDialogService.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// QApplication keeps references to argc and argv, so they are static like the application itself.
// The first call builds it and later calls return the same one.
QApplication& application() {
    static int argc = 1;
    static char name[] = "platform_ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Acts on the modal dialog once it is up.
void whenModalShows(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer(&application());
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopping first makes the action run once, even if it starts an event loop of its
            // own. deleteLater() puts off the deletion, because this lambda belongs to the timer's
            // connection.
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start(10);
}

TEST(QtDialogService, AlertAnswersTheIndexOfTheButtonPressed) {
    application();
    platform::QtDialogService dialogs;
    for (int pressed : {0, 1, 2}) {
        SCOPED_TRACE(pressed);
        QString shownText;
        // The references to locals stay valid because runAlert() doesn't return before the box has
        // closed.
        whenModalShows([&, pressed](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            shownText = box->text();
            const QStringList titles = {"YES", "NO", "Later"};
            for (QAbstractButton* button : box->buttons()) {
                // Buttons are matched by text, since a message box may list them in another order
                // than they were passed in.
                if (button->text() == titles[pressed])
                    button->click();
            }
        });
        const int answer = dialogs.runAlert({"Tips",
                                             "Apply the changes to all tasks?",
                                             {"YES", "NO", "Later"},
                                             platform::AlertStyle::Warning});
        EXPECT_EQ(answer, pressed);
        EXPECT_EQ(shownText, QStringLiteral("Apply the changes to all tasks?"));
    }
}

TEST(QtDialogService, CancelledOpenPanelAnswersNothing) {
    // The file dialog keeps its own state in the user's settings folder.
    const fixtures::TempHome home;
    application();
    platform::QtDialogService dialogs;
    whenModalShows([](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    platform::FilePanelRequest request;
    request.title = "Open";
    request.extensions = {"mp4", "mkv"};
    request.allowsMultipleSelection = true;
    EXPECT_TRUE(dialogs.runOpenPanel(request).isEmpty());
}

} // namespace
