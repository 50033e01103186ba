#pragma once
// Every scroll bar of the application is 12 px wide: a proxy over the application's style,
// installed once at start-up before the first window.
#include <QProxyStyle>

class QApplication;

namespace chrome {

inline constexpr int kScrollBarWidth = 12;

class ScrollBarStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

// Wraps the application's current style in ScrollBarStyle.
void installScrollBarStyle(QApplication& app);

} // namespace chrome
