/*
 * Keeps the picture as given and a prepared copy at the view's size, so painting only draws the
 * copy. setImage and each resize rebuild it from the original, so repeated resizing does not add
 * up losses. Whether the converter runs is asked at the drop, not during the drag.
 */
#include "MBImageView.h"

#include "RoundCorner.h"
#include "droptargets/DropPaths.h"
#include "shell/GlobalControllers.h"
#include "shell/HubInterface.h"

#include <QDragEnterEvent>
#include <QPainter>

MBImageView::MBImageView(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
}

void MBImageView::setImage(const QImage& image) {
    m_image = image;
    prepare();
    update();
}

void MBImageView::prepare() {
    // Without a picture or an area the copy becomes null, and paintEvent then draws nothing.
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        m_prepared = QImage();
        return;
    }
    QImage filled(size(), QImage::Format_ARGB32_Premultiplied);
    filled.fill(Qt::transparent);
    QPainter painter(&filled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(filled.rect()), m_image,
                      aspectFillSource(m_image.size(), QSizeF(size())));
    // Ended before the image is handed on, so no painter is still active on it.
    painter.end();
    m_prepared = roundCornersImageCornerRadius(filled, kCornerRadius);
}

void MBImageView::paintEvent(QPaintEvent*) {
    if (!m_prepared.isNull())
        QPainter(this).drawImage(rect(), m_prepared);
}

void MBImageView::resizeEvent(QResizeEvent*) {
    prepare();
}

void MBImageView::dragEnterEvent(QDragEnterEvent* event) {
    droptargets::answerFileDrag(event);
}

void MBImageView::dragMoveEvent(QDragMoveEvent* event) {
    droptargets::answerFileDrag(event);
}

void MBImageView::dropEvent(QDropEvent* event) {
    const QStringList files = droptargets::localPaths(event->mimeData());
    // A missing controller counts as not running, so the files are still reported.
    const HubInterface* hub = shell::gConvertController();
    if (!files.isEmpty() && !(hub && hub->isRunning()))
        emit filesDropped(files);
    // The files were handed on; nothing was moved or copied for the drag's source.
    event->ignore();
}
