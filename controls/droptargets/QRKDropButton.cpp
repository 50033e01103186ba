/*
 * Adds file drops to a push button; the signal names the button.
 */
#include "droptargets/QRKDropButton.h"

#include "FileDropReceiver.h"

QRKDropButton::QRKDropButton(QWidget* parent) : QPushButton(parent) {
    new droptargets::FileDropReceiver(
        this, [this](const QStringList& paths) { emit filesDropped(paths, this); });
}
