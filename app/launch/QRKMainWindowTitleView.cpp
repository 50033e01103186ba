/*
 * Builds and paints the launch window's title bar and turns clicks on it into closing or
 * minimizing the window that contains it. Close and minimize share one hover flag, m_over: the
 * event filter on both buttons sets it, and setWindowButtonOver() picks both icons from it. The
 * icons are reloaded when the palette or style changes, without losing the hover state.
 */
#include "QRKMainWindowTitleView.h"

#include "ImageLookup.h"
#include "Localization.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

QIcon iconNamed(const char* name) {
    return QIcon(QPixmap::fromImage(platform::imageNamed(QString::fromLatin1(name))));
}

QToolButton* windowButton(QWidget* parent, const QString& accessibleName, const char* id) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(id));
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    button->setAutoRaise(true);
    button->setIconSize(QSize(14, 14));
    button->setFixedSize(18, 18);
    // Clicking or tabbing never moves the keyboard focus to a window button.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet("QToolButton { border: none; padding: 0; }");
    return button;
}

} // namespace

QRKMainWindowTitleView::QRKMainWindowTitleView(QWidget* parent) : QWidget(parent) {
    m_closeBtn = windowButton(this, platform::localized("Close"), "closeBtn");
    m_minimizeBtn = windowButton(this, platform::localized("Minimize"), "minimizeBtn");
    m_maximizeBtn = windowButton(this, platform::localized("Zoom"), "maximizeBtn");
    m_title = new QLabel(this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet("color: rgb(214, 214, 218); font-weight: 600;");

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(4);
    layout->addWidget(m_closeBtn);
    layout->addWidget(m_minimizeBtn);
    layout->addWidget(m_maximizeBtn);
    // The stretch gives the title all the width left over. The space after it is 3 x 18 + 2 x 4 =
    // 62 pixels, as wide as the three buttons and the two gaps between them.
    layout->addWidget(m_title, 1);
    // Balances the buttons so the title sits in the middle of the bar.
    layout->addSpacing(3 * 18 + 2 * 4);

    // The zoom button is left out of this loop, so it has no click action and does not start the
    // hover look.
    for (QToolButton* button : {m_closeBtn, m_minimizeBtn}) {
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, [this, button] { buttonAction(button); });
    }
    loadButtonIcons();
}

void QRKMainWindowTitleView::setTitle(const QString& title) {
    m_title->setText(title);
}

void QRKMainWindowTitleView::loadButtonIcons() {
    m_closeImage = iconNamed("mainwindow-close");
    m_closeOverImage = iconNamed("mainwindow-close-over");
    m_minimizeImage = iconNamed("mainwindow-minimize");
    m_minimizeOverImage = iconNamed("mainwindow-minimize-over");
    m_maximizeImage = iconNamed("mainwindow-maximize-graphite");
    m_maximizeBtn->setIcon(m_maximizeImage);
    // Reapplying the present flag puts the new images on close and minimize, and keeps them lit if
    // the pointer is over one during a reload.
    setWindowButtonOver(m_over);
}

void QRKMainWindowTitleView::setWindowButtonOver(bool over) {
    m_over = over;
    m_closeBtn->setIcon(over ? m_closeOverImage : m_closeImage);
    m_minimizeBtn->setIcon(over ? m_minimizeOverImage : m_minimizeImage);
}

void QRKMainWindowTitleView::buttonAction(QToolButton* button) {
    if (button == m_closeBtn)
        window()->close();
    else if (button == m_minimizeBtn)
        window()->showMinimized();
    // The window may vanish from under the pointer without a Leave event, so the flag is cleared
    // by hand; otherwise the buttons could still be lit when it returns.
    setWindowButtonOver(false);
}

// The event is only observed: the base class result is passed on, so the button still handles its
// own enter and leave.
bool QRKMainWindowTitleView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter)
        setWindowButtonOver(true);
    else if (event->type() == QEvent::Leave)
        setWindowButtonOver(false);
    return QWidget::eventFilter(watched, event);
}

void QRKMainWindowTitleView::changeEvent(QEvent* event) {
    // The desktop's colours changed: the platform's counterpart of a tint change.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        loadButtonIcons();
    QWidget::changeEvent(event);
}

void QRKMainWindowTitleView::paintEvent(QPaintEvent*) {
    // Loaded at the first paint and kept for the life of the process, so a palette change does not
    // reload it as it does the icons. The picture is stretched to the bar's size, and a flat grey
    // stands in when there is none.
    static const QImage bar = platform::imageNamed("topbar_background");
    QPainter painter(this);
    if (bar.isNull())
        painter.fillRect(rect(), QColor(66, 66, 70));
    else
        painter.drawImage(rect(), bar);
}
