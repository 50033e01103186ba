#pragma once
// Images with rounded corners and the aspect-fill crop of the image views.
#include <QImage>
#include <QRectF>

// A copy of image (its size truncated to whole pixels) clipped to a rectangle whose corners are
// quarter ellipses of radius radius; radius 0 keeps square corners.
QImage roundCornersImageCornerRadius(const QImage& image, qint64 radius);

// The part of an image of imageSize that fills a view of viewSize without letterboxing: the
// largest centred rectangle of the view's aspect ratio.
QRectF aspectFillSource(const QSizeF& imageSize, const QSizeF& viewSize);
