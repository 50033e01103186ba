#include "LaunchTileInput.h"

#include "LaunchDropFilter.h"
#include "LaunchWindowController.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

constexpr char kTagProperty[] = "launchInputTag";
constexpr char kIsTileProperty[] = "launchInputTile";

} // namespace

LaunchTileInput::LaunchTileInput(LaunchWindowController& controller)
    : QObject(&controller), m_controller(controller) {}

void LaunchTileInput::watchTile(QWidget* tile, int tag) {
    tile->setProperty(kTagProperty, tag);
    tile->setProperty(kIsTileProperty, true);
    tile->setAttribute(Qt::WA_Hover);
    tile->setAcceptDrops(true);
    tile->setCursor(Qt::PointingHandCursor);
    tile->installEventFilter(this);
}

void LaunchTileInput::watchButton(QWidget* button, int tag) {
    button->setProperty(kTagProperty, tag);
    button->setAcceptDrops(true);
    button->installEventFilter(this);
}

bool LaunchTileInput::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    const int tag = widget->property(kTagProperty).toInt();
    const bool isTile = widget->property(kIsTileProperty).toBool();
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        const bool takes = widget->isEnabled() && m_controller.takesDrops(tag) &&
                           !launchdrop::localFiles(drag->mimeData()).isEmpty();
        if (takes)
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = launchdrop::localFiles(drop->mimeData());
        if (!widget->isEnabled() || files.isEmpty() || !m_controller.takesDrops(tag)) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        m_controller.dropFiles(tag, files, widget);
        return true;
    }
    default:
        break;
    }
    if (!isTile)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        m_controller.mouseEnteredEvent(tag);
        return false;
    case QEvent::Leave:
        m_controller.mouseExitedEvent();
        return false;
    case QEvent::MouseButtonPress:
        // Taken here, so a press on a tile never starts a window drag.
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            widget->rect().contains(mouse->position().toPoint()))
            m_controller.clickEvent(tag, widget);
        return true;
    }
    default:
        return false;
    }
}
