/*
 * Filters the view's events, so the view needs no drag handlers: enter and move are answered at
 * once, while a drop must pass the refusal test before its paths reach the callback.
 */
#include "FileDropReceiver.h"

#include "droptargets/DropPaths.h"

#include <QDropEvent>
#include <QWidget>

namespace droptargets {

FileDropReceiver::FileDropReceiver(QWidget* view, Receive receive, Refuse refuse)
    : QObject(view), m_receive(std::move(receive)), m_refuse(std::move(refuse)) {
    view->setAcceptDrops(true);
    view->installEventFilter(this);
}

bool FileDropReceiver::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both; returning true
        // keeps the event from the view.
        answerFileDrag(static_cast<QDragMoveEvent*>(event));
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (m_refuse && m_refuse()) {
            drop->ignore();
            return true;
        }
        const QStringList paths = takeFileDrop(drop);
        if (!paths.isEmpty())
            m_receive(paths);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace droptargets
