/*
 * A tile that takes file drops and acts as a button. One image holds its current look: the
 * highlight on enter, the clicked image on press, none after a leave or release, when nothing is
 * painted.
 */
#include "droptargets/QRKDropCustomView.h"

#include "FileDropReceiver.h"

#include "ImageLookup.h"

#include <QMouseEvent>
#include <QPainter>

QRKDropCustomView::QRKDropCustomView(QWidget* parent) : QWidget(parent) {
    new droptargets::FileDropReceiver(
        this, [this](const QStringList& paths) { emit filesDropped(paths, this); });
    setAttribute(Qt::WA_Hover);
}

void QRKDropCustomView::enterEvent(QEnterEvent*) {
    m_isInside = true;
    // Without a name set by then, the first enter stores this default, which later enters reuse.
    if (m_hightlightImageStr.isEmpty())
        m_hightlightImageStr = QStringLiteral("hightlightImageStr");
    m_currentBGImage = platform::imageNamed(m_hightlightImageStr);
    update();
    emit mouseEntered(this);
}

void QRKDropCustomView::leaveEvent(QEvent*) {
    m_isInside = false;
    m_currentBGImage = QImage();
    emit mouseExited(this);
    update();
}

// The base handler is not called, so the press stays accepted and does not travel on to the
// parent.
void QRKDropCustomView::mousePressEvent(QMouseEvent*) {
    m_currentBGImage = platform::imageNamed(m_hightlightWithClickedImageStr);
    update();
}

void QRKDropCustomView::mouseReleaseEvent(QMouseEvent* event) {
    m_currentBGImage = QImage();
    update();
    // Released outside after a press: no click (the pointer left the tile).
    if (rect().contains(event->position().toPoint()) && m_isInside)
        emit clicked(this);
}

void QRKDropCustomView::paintEvent(QPaintEvent*) {
    if (m_currentBGImage.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(rect(), m_currentBGImage);
}
