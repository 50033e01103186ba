/*
 * Draws the bar image along the bottom edge. A null lookup result leaves the view without a bar.
 * In a view 200 pixels high, the bar covers rows 140 to 199.
 */
#include "KNXPlayerBackgroundView.h"

#include "ImageLookup.h"

#include <QPainter>

KNXPlayerBackgroundView::KNXPlayerBackgroundView(QWidget* parent) : QWidget(parent) {}

void KNXPlayerBackgroundView::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    const QImage bar = platform::imageNamed(QStringLiteral("bottomBarBgImage"));
    if (bar.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    // The bar sits at the bottom edge (y grows downwards here).
    painter.drawImage(QRect(0, height() - kBarHeight, width(), kBarHeight), bar);
}
