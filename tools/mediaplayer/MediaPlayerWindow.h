#pragma once
// The player's tool window: keeps the picture area at the video's aspect while the user resizes
// it (the width rules, the height follows), and offers no maximise button.
#include "window/QRKNExtensionWindow.h"

class MediaPlayerWindow : public QRKNExtensionWindow {
    Q_OBJECT
public:
    explicit MediaPlayerWindow(QWidget* parent = nullptr);
    // ratio: width / height of the picture area, 0 for no constraint; barHeight: the controls
    // under the picture.
    void setAspect(float ratio, int barHeight);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    float m_ratio = 0.0f;
    int m_barHeight = 0;
};
