#pragma once
// The bar under the picture of the player windows: the image "bottomBarBgImage" stretched over
// the view's width and the bottom 60 pixels.
#include <QWidget>

class KNXPlayerBackgroundView : public QWidget {
public:
    explicit KNXPlayerBackgroundView(QWidget* parent = nullptr);

    static constexpr int kBarHeight = 60;

protected:
    void paintEvent(QPaintEvent* event) override;
};
