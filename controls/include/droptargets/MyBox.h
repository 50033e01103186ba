#pragma once
// The converter window's drop box: every dropped file is offered without the extension filter.
#include <QFrame>

class MyBox : public QFrame {
    Q_OBJECT
public:
    explicit MyBox(QWidget* parent = nullptr);

signals:
    void filesDropped(const QStringList& paths);
};
