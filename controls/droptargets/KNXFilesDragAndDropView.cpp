/*
 * Leaves drops to a child FileDropReceiver and re-emits its paths as filesDropped.
 */
#include "KNXFilesDragAndDropView.h"

#include "FileDropReceiver.h"

KNXFilesDragAndDropView::KNXFilesDragAndDropView(QWidget* parent) : QWidget(parent) {
    new droptargets::FileDropReceiver(
        this, [this](const QStringList& paths) { emit filesDropped(paths); });
}
