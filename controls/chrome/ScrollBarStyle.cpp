#include "chrome/ScrollBarStyle.h"

#include <QApplication>

namespace chrome {

int ScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                const QWidget* widget) const {
    if (metric == PM_ScrollBarExtent)
        return kScrollBarWidth;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void installScrollBarStyle(QApplication& app) {
    if (qobject_cast<ScrollBarStyle*>(app.style()))
        return;
    // The proxy takes over the current style (and owns it).
    app.setStyle(new ScrollBarStyle(app.style()->name()));
}

} // namespace chrome
