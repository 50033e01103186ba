#include "droptargets/QRKDropCustomView.h"

#include "droptargets/DropPaths.h"

#include "ImageLookup.h"

#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>

QRKDropCustomView::QRKDropCustomView(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
    setAttribute(Qt::WA_Hover);
}

void QRKDropCustomView::enterEvent(QEnterEvent*) {
    m_isInside = true;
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

void QRKDropCustomView::dragEnterEvent(QDragEnterEvent* event) {
    droptargets::answerFileDrag(event);
}

void QRKDropCustomView::dragMoveEvent(QDragMoveEvent* event) {
    droptargets::answerFileDrag(event);
}

void QRKDropCustomView::dropEvent(QDropEvent* event) {
    const QStringList paths = droptargets::takeFileDrop(event);
    if (!paths.isEmpty())
        emit filesDropped(paths, this);
}
