/*
 * Keeps the bar's segments and the stacked pages under matching indices. The stack leads: adding
 * or removing a tab changes both, then selectTab copies the stack's current index to the bar,
 * while a click arrives through segmentClicked. The bar image's height fixes both areas, so
 * layoutParts runs on each resize and image change.
 */
#include "QUABTabView.h"

#include "QUABTabCell.h"

#include <QPainter>
#include <QStackedWidget>

QUABTabView::QUABTabView(QWidget* parent)
    : QWidget(parent), m_segments(new QUABTabCell(this)), m_pages(new QStackedWidget(this)) {
    connect(m_segments, &QUABTabCell::segmentClicked, this, &QUABTabView::selectTab);
    layoutParts();
}

void QUABTabView::setBarImage(const QImage& image) {
    m_barImage = image;
    layoutParts();
    update();
}

int QUABTabView::addTab(QWidget* page, const QString& label, const QImage& image) {
    m_pages->addWidget(page);
    m_segments->addSegment(label, image);
    selectTab(currentIndex());
    return m_pages->count() - 1;
}

void QUABTabView::removeTab(int index) {
    QWidget* page = m_pages->widget(index);
    if (!page)
        return;
    // The stack lets go of the page without deleting it and picks a new current one itself.
    m_pages->removeWidget(page);
    m_segments->removeSegment(index);
    // After the last tab the index is -1 and this does nothing; the bar has already clamped its
    // own selection to -1.
    selectTab(currentIndex());
}

void QUABTabView::selectTab(int index) {
    if (index < 0 || index >= m_pages->count())
        return;
    m_pages->setCurrentIndex(index);
    m_segments->setSelectedSegment(index);
}

int QUABTabView::currentIndex() const {
    return m_pages->currentIndex();
}

QWidget* QUABTabView::currentPage() const {
    return m_pages->currentWidget();
}

QRect QUABTabView::contentRect() const {
    return QRect(0, barHeight(), width(), height() - barHeight());
}

QSize QUABTabView::minimumSizeHint() const {
    return QSize(0, barHeight());
}

void QUABTabView::paintEvent(QPaintEvent*) {
    if (m_barImage.isNull())
        return;
    QPainter(this).drawImage(QRect(0, 0, width(), barHeight()), m_barImage);
}

void QUABTabView::resizeEvent(QResizeEvent*) {
    layoutParts();
}

void QUABTabView::layoutParts() {
    m_segments->setGeometry(0, 0, width(), barHeight());
    m_segments->setVisible(barHeight() > 0);
    m_pages->setGeometry(contentRect());
}
