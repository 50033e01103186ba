/*
 * Draws a row of segments and turns presses into selections. Two indices decide the look: a
 * highlighted segment outranks the selected one, and -1 stands for none in both. Painting takes
 * each place from segmentRect and each image set from showsSelected, and hit testing uses the same
 * segmentRect, so the clickable areas are the drawn ones. Presses emit segmentClicked; a selection
 * made by code only repaints.
 */
#include "QUABTabCell.h"

#include "ImageLookup.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

void drawThreePart(QPainter& painter, const QRect& r, const QImage& left, const QImage& middle,
                   const QImage& right) {
    // The left cap gets at most half the width, the right cap at most the rest: at 100 px, two 70
    // px caps shrink to 50 each, while two 10 px caps leave 80 for the middle.
    const int leftWidth = qMin(left.width(), r.width() / 2);
    const int rightWidth = qMin(right.width(), r.width() - leftWidth);
    if (!left.isNull())
        painter.drawImage(QRect(r.x(), r.y(), leftWidth, r.height()), left);
    if (!middle.isNull())
        painter.drawImage(
            QRect(r.x() + leftWidth, r.y(), r.width() - leftWidth - rightWidth, r.height()),
            middle);
    if (!right.isNull())
        painter.drawImage(QRect(r.right() + 1 - rightWidth, r.y(), rightWidth, r.height()), right);
}

// image fitted into r, centred, never enlarged.
QRect fitted(const QSize& image, const QRect& r) {
    // A 40 x 20 image in a 30 x 30 area is bounded to 30 x 20, scaled to 30 x 15 and then placed 7
    // px down. An area of negative height gives no valid size.
    const QSize size = image.boundedTo(r.size()).isValid()
                           ? image.scaled(r.size().boundedTo(image), Qt::KeepAspectRatio)
                           : QSize();
    return QRect(r.x() + (r.width() - size.width()) / 2, r.y() + (r.height() - size.height()) / 2,
                 size.width(), size.height());
}

} // namespace

QUABTabCell::QUABTabCell(QWidget* parent) : QWidget(parent) {
    m_selectedCaps = {platform::imageNamed("QUABTabCellSelectedLeft"),
                      platform::imageNamed("QUABTabCellSelectedMiddle"),
                      platform::imageNamed("QUABTabCellSelectedRight")};
    m_normalCaps = {platform::imageNamed("QUABTabCellNormalLeft"),
                    platform::imageNamed("QUABTabCellNormalMiddle"),
                    platform::imageNamed("QUABTabCellNormalRight")};
}

int QUABTabCell::addSegment(const QString& label, const QImage& image) {
    m_segments.append({label, image});
    if (m_selected < 0)
        m_selected = 0;
    update();
    return int(m_segments.size()) - 1;
}

void QUABTabCell::removeSegment(int index) {
    if (index < 0 || index >= segmentCount())
        return;
    m_segments.removeAt(index);
    // Clamped to the last index; removing the only segment gives -1, nothing selected.
    m_selected = qMin(m_selected, segmentCount() - 1);
    if (m_highlighted >= segmentCount())
        m_highlighted = -1;
    update();
}

void QUABTabCell::setSelectedSegment(int index) {
    if (index < -1 || index >= segmentCount())
        return;
    m_selected = index;
    update();
}

void QUABTabCell::setHighlightedSegment(int index) {
    m_highlighted = index;
    update();
}

QRect QUABTabCell::segmentRect(int index) const {
    if (m_segments.isEmpty())
        return {};
    // Whole pixels only: 100 px over three segments gives 33 each, and the last pixel belongs to
    // none. The test above keeps the divisor from being zero.
    const int width = this->width() / segmentCount();
    return QRect(index * width, 0, width, height());
}

bool QUABTabCell::showsSelected(int index) const {
    return index == m_highlighted || (m_highlighted == -1 && index == m_selected);
}

void QUABTabCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < segmentCount(); ++i) {
        const QRect r = segmentRect(i);
        const Caps& caps = showsSelected(i) ? m_selectedCaps : m_normalCaps;
        drawThreePart(painter, r, caps.left, caps.middle, caps.right);
        drawInterior(painter, m_segments[i], r);
    }
}

void QUABTabCell::drawInterior(QPainter& painter, const Segment& segment, const QRect& r) const {
    if (segment.image.isNull())
        return;
    painter.setPen(QColor::fromRgbF(0.8, 0.8, 0.8));
    painter.setFont(font());
    if (segment.label.isEmpty()) {
        painter.drawImage(fitted(segment.image.size(), r), segment.image);
        return;
    }
    // The lowest 22 px are kept for the label. bottom() is the image's last row, so the + 4 below
    // leaves 3 px clear.
    const QRect imageRect = fitted(segment.image.size(), r.adjusted(0, 0, 0, -22));
    painter.drawImage(imageRect, segment.image);
    const QFontMetrics metrics(painter.font());
    const int labelWidth = metrics.horizontalAdvance(segment.label);
    painter.drawText(QRect(r.x() + r.width() / 2 - labelWidth / 2, imageRect.bottom() + 4,
                           labelWidth, metrics.height()),
                     Qt::AlignCenter, segment.label);
}

void QUABTabCell::mousePressEvent(QMouseEvent* event) {
    m_highlighted = -1;
    const QPoint point = event->position().toPoint();
    for (int i = 0; i < segmentCount(); ++i) {
        if (segmentRect(i).contains(point)) {
            m_highlighted = i;
            // Both indices are set before the signal, so a slot reads the new state; the break
            // then ends the loop without touching the list again, even if a slot changed it.
            m_selected = i;
            emit segmentClicked(i);
            break;
        }
    }
    update();
}
