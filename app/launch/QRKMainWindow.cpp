/*
 * A fixed-size window that the user can drag by its surface when it has no system frame. A left
 * press either starts a move by the window system or, when platformPlacesWindows() is true or no
 * native window exists yet, records the press point for the move events to follow until release.
 */
#include "QRKMainWindow.h"

#include "UserDefaults.h"
#include "UserDefaultsKeys.h"
#include "window/QRKNExtensionWindow.h"

#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

QRKMainWindow::QRKMainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_ownFrame(usesOwnFrame()) {
    if (m_ownFrame)
        setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(kSize);
}

bool QRKMainWindow::usesOwnFrame() {
    return !platform::UserDefaults::standard()
                .value(platform::defaults_keys::kLaunchWindowSystemFrame, false)
                .toBool();
}

// Only the top edge is limited: with the available area starting at y 25, a proposed y of 10
// becomes 25. An invalid rectangle changes nothing.
QPoint QRKMainWindow::clampedOrigin(QPoint proposed, const QRect& available) {
    if (available.isValid() && proposed.y() < available.top())
        proposed.setY(available.top());
    return proposed;
}

void QRKMainWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_ownFrame)
        return QWidget::mousePressEvent(event);
    if (!QRKNExtensionWindow::platformPlacesWindows() && windowHandle()) {
        windowHandle()->startSystemMove();
        return;
    }
    m_initialLocation = event->position().toPoint();
    m_dragging = true;
}

void QRKMainWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    // Both points are relative to the window: pressed at (40, 12) and now at (55, 10), it moves by
    // (15, -2). That brings the pointer back over the press point, so the offsets do not add up.
    const QPoint proposed = pos() + (event->position().toPoint() - m_initialLocation);
    move(clampedOrigin(proposed, screen() ? screen()->availableGeometry() : QRect()));
}

void QRKMainWindow::mouseReleaseEvent(QMouseEvent* event) {
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
