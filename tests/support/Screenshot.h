#pragma once
// Window pictures for `make screenshots`: a test shows a window filled with fixture data and
// hands it here. The picture is always grabbed (so the test checks that the window draws); it is
// written to $QK_SCREENSHOT_DIR/<name>.png only when that variable is set.
#include <QImage>
#include <QString>

class QWidget;

namespace fixtures {

// Lets pending layout and paint events run, grabs the window and returns the picture.
QImage screenshot(QWidget& window, const QString& name);

} // namespace fixtures
