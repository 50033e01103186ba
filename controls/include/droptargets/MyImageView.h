#pragma once
// The converter's empty-list drop area: dropped files go through the list's extension filter; drops
// are refused while the owner says it is busy (a run is going on).
#include <QLabel>

#include <functional>

class MyImageView : public QLabel {
    Q_OBJECT
public:
    explicit MyImageView(QWidget* parent = nullptr);

    // Asked on every drop; a busy owner refuses it.
    void setBusyTest(std::function<bool()> isBusy) { m_isBusy = std::move(isBusy); }

signals:
    void filesDropped(const QStringList& paths);

private:
    std::function<bool()> m_isBusy;
};
