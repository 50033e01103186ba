/*
 * Reports dropped files unless m_isBusy is set and answers true at the drop.
 */
#include "droptargets/MyImageView.h"

#include "FileDropReceiver.h"

MyImageView::MyImageView(QWidget* parent) : QLabel(parent) {
    new droptargets::FileDropReceiver(
        this, [this](const QStringList& paths) { emit filesDropped(paths); },
        [this] { return m_isBusy && m_isBusy(); });
}
