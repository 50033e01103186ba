/*
 * A frame whose filesDropped signal is fed by a child FileDropReceiver.
 */
#include "droptargets/MyBox.h"

#include "FileDropReceiver.h"

MyBox::MyBox(QWidget* parent) : QFrame(parent) {
    new droptargets::FileDropReceiver(
        this, [this](const QStringList& paths) { emit filesDropped(paths); });
}
