#pragma once
// A launch button that also takes files dropped on it.
#include <QPushButton>

class QRKDropButton : public QPushButton {
    Q_OBJECT
public:
    explicit QRKDropButton(QWidget* parent = nullptr);

signals:
    void filesDropped(const QStringList& paths, QRKDropButton* sender);
};
