/*
 * Filters drags before the watched widgets see them: watch() stores the tag on the widget, and
 * each drag event reads it back to ask the controller about that tool.
 */
#include "LaunchTileInput.h"

#include "LaunchWindowController.h"

#include <QDropEvent>
#include <QWidget>

namespace {

constexpr char kTagProperty[] = "launchInputTag";

} // namespace

LaunchTileInput::LaunchTileInput(LaunchWindowController& controller)
    : QObject(&controller), m_controller(controller) {}

void LaunchTileInput::watch(QWidget* target, int tag) {
    target->setProperty(kTagProperty, tag);
    target->installEventFilter(this);
}

bool LaunchTileInput::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    const int tag = widget ? widget->property(kTagProperty).toInt() : 0;
    if (widget && widget->isEnabled() && m_controller.takesDrops(tag))
        return false; // the tile's own handling takes the files
    // Qt's drag enter and move events derive from QDropEvent, so one cast serves all three types.
    // Returning true stops the widget from accepting the event afterwards.
    static_cast<QDropEvent*>(event)->ignore();
    return true;
}
