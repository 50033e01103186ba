#include "chrome/KNXMainBackgroundView.h"

#include "ImageLookup.h"

#include <QPainter>

KNXMainBackgroundView::KNXMainBackgroundView(QWidget* parent)
    : QWidget(parent), m_top(platform::imageNamed("topbar_background")),
      m_bottom(platform::imageNamed("bottombar_background")) {}

void KNXMainBackgroundView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect bounds = rect();
    // Bottom first, then top, so a view lower than both bars shows the top one.
    if (!m_bottom.isNull())
        painter.drawImage(
            QRect(0, bounds.height() - m_bottom.height(), bounds.width(), m_bottom.height()),
            m_bottom);
    if (!m_top.isNull())
        painter.drawImage(QRect(0, 0, bounds.width(), m_top.height()), m_top);
}
