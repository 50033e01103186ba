#pragma once
// An image view that shows its picture cropped to its own shape (never letterboxed) with
// corners of radius 5, and takes dropped files for the converter: filesDropped is emitted with
// the dropped paths unless the converter is running (then the drop is ignored).
#include <QImage>
#include <QWidget>

class MBImageView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCornerRadius = 5;

    explicit MBImageView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    // The picture as drawn: the view's size, cropped and rounded.
    const QImage& preparedImage() const { return m_prepared; }

signals:
    void filesDropped(const QStringList& paths);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void prepare();

    QImage m_image;
    QImage m_prepared;
};
