/*
 * Reports dropped files and mouse presses together with the sender, so one slot can serve several
 * views; a disabled view refuses drops.
 */
#include "droptargets/QRJDragImageView.h"

#include "FileDropReceiver.h"

#include <QMouseEvent>

QRJDragImageView::QRJDragImageView(QWidget* parent) : QLabel(parent) {
    new droptargets::FileDropReceiver(
        this, [this](const QStringList& paths) { emit filesDropped(paths, this); },
        [this] { return !isEnabled(); });
}

void QRJDragImageView::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    emit clicked(this);
}
