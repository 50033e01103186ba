#pragma once
// A tab view whose bar is a QUABTabCell over a bar image; the pages fill the rest. Selecting a
// page, by code or by a click on its segment, keeps the bar and the page in step. Without a bar
// image the bar has no height.
#include <QImage>
#include <QWidget>

class QStackedWidget;
class QUABTabCell;

class QUABTabView : public QWidget {
    Q_OBJECT
public:
    explicit QUABTabView(QWidget* parent = nullptr);

    void setBarImage(const QImage& image);
    int barHeight() const { return m_barImage.height(); }
    QUABTabCell* segmentedControl() const { return m_segments; }

    int addTab(QWidget* page, const QString& label, const QImage& image = {});
    void removeTab(int index);
    void selectTab(int index);
    int currentIndex() const;
    QWidget* currentPage() const;
    // The page area: below the bar, the full width.
    QRect contentRect() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    QImage m_barImage;
    QUABTabCell* m_segments;
    QStackedWidget* m_pages;
};
