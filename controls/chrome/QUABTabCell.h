#pragma once
// The tab bar of QUABTabView: equally wide segments drawn from three-part images (left cap,
// stretched middle, right cap; "QUABTabCellSelected*" or "QUABTabCellNormal*"). A segment shows
// the selected images when it is the highlighted one, or when it is selected and no segment is
// highlighted (-1). A segment shows its image, with its label under it when it has one; a
// segment without an image shows nothing inside. A click selects the segment under it.
#include <QImage>
#include <QList>
#include <QWidget>

class QUABTabCell : public QWidget {
    Q_OBJECT
public:
    explicit QUABTabCell(QWidget* parent = nullptr);

    int addSegment(const QString& label, const QImage& image = {});
    void removeSegment(int index);
    int segmentCount() const { return int(m_segments.size()); }
    int selectedSegment() const { return m_selected; }
    void setSelectedSegment(int index);
    int highlightedSegment() const { return m_highlighted; }
    void setHighlightedSegment(int index);
    // The rectangle of segment index (all segments equally wide).
    QRect segmentRect(int index) const;
    // True when segment index is drawn with the selected images.
    bool showsSelected(int index) const;

signals:
    void segmentClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Segment {
        QString label;
        QImage image;
    };
    struct Caps {
        QImage left, middle, right;
    };
    void drawInterior(QPainter& painter, const Segment& segment, const QRect& r) const;

    QList<Segment> m_segments;
    int m_selected = -1;
    int m_highlighted = -1;
    Caps m_selectedCaps;
    Caps m_normalCaps;
};
