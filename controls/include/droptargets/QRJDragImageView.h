#pragma once
// The tools' image area: takes dropped files while enabled (a disabled one refuses them silently)
// and acts like a button when pressed.
#include <QLabel>

class QRJDragImageView : public QLabel {
    Q_OBJECT
public:
    explicit QRJDragImageView(QWidget* parent = nullptr);

signals:
    void filesDropped(const QStringList& paths, QRJDragImageView* sender);
    void clicked(QRJDragImageView* sender);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
