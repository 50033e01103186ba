/*
 * Shows and raises a window, runs its events and grabs it; a null grab or a failed save is a
 * non-fatal test failure.
 */
#include "Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace fixtures {

QImage screenshot(QWidget& window, const QString& name) {
    window.show();
    window.raise();
    // Handling one event can post others, hence several rounds.
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
    const QImage picture = window.grab().toImage();
    EXPECT_FALSE(picture.isNull()) << name.toStdString();
    const QString folder = qEnvironmentVariable("QK_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(picture.save(folder + "/" + name + ".png")) << name.toStdString();
    }
    return picture;
}

} // namespace fixtures
