/*
 * Both functions are pure: one paints the image through an antialiased clip path onto a new
 * transparent canvas, the other only computes a crop rectangle.
 */
#include "RoundCorner.h"

#include <QPainter>
#include <QPainterPath>

QImage roundCornersImageCornerRadius(const QImage& image, qint64 radius) {
    const int w = image.width();
    const int h = image.height();
    QImage rounded(w, h, QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    // An image with no width or height gives a null QImage, on which a QPainter cannot begin.
    if (w == 0 || h == 0)
        return rounded;
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    if (radius <= 0)
        clip.addRect(0, 0, w, h);
    else
        clip.addRoundedRect(0, 0, w, h, qreal(radius), qreal(radius));
    painter.setClipPath(clip);
    painter.drawImage(QRect(0, 0, w, h), image);
    return rounded;
}

QRectF aspectFillSource(const QSizeF& imageSize, const QSizeF& viewSize) {
    const qreal w = imageSize.width();
    const qreal h = imageSize.height();
    if (w <= 0 || h <= 0 || viewSize.width() <= 0 || viewSize.height() <= 0)
        return {};
    const qreal aspect = viewSize.height() / viewSize.width();
    // A 400x300 image in a square view has aspect 1 > 0.75, so the full height is kept: 300x300 at
    // x 50.
    const QSizeF source = aspect > h / w ? QSizeF(h / aspect, h) : QSizeF(w, w * aspect);
    return QRectF(QPointF((w - source.width()) / 2, (h - source.height()) / 2), source);
}
