/*
 * Sends on, as its own signal, the paths a child FileDropReceiver takes.
 */
#include "QRKDragOrDropImageView.h"

#include "FileDropReceiver.h"

QRKDragOrDropImageView::QRKDragOrDropImageView(QWidget* parent) : QLabel(parent) {
    new droptargets::FileDropReceiver(
        this, [this](const QStringList& paths) { emit filesDropped(paths); });
}
