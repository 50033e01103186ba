/*
 * Watches the window through an event filter, so the window needs no subclass: a close event runs
 * the stop callback if there is one, then hides the window, and other events take their normal
 * way.
 */
#include "QRKPlayerWindowController.h"

#include <QEvent>
#include <QWidget>

QRKPlayerWindowController::QRKPlayerWindowController(QWidget* window,
                                                     std::function<void()> stopPlay,
                                                     QObject* parent)
    : QObject(parent), m_window(window), m_stopPlay(std::move(stopPlay)) {
    m_window->installEventFilter(this);
}

bool QRKPlayerWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Close) {
        if (m_stopPlay)
            m_stopPlay();
        m_window->hide();
        // Returning true keeps the event from the window itself, and ignoring it makes
        // QWidget::close() give up, so the window stays alive to be shown again.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
