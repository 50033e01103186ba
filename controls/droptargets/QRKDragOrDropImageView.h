#pragma once
// An image area of the audio normalizer that takes dropped files.
#include <QLabel>

class QRKDragOrDropImageView : public QLabel {
    Q_OBJECT
public:
    explicit QRKDragOrDropImageView(QWidget* parent = nullptr);

signals:
    void filesDropped(const QStringList& paths);
};
