/*
 * Slides a tool window in from beyond the left screen edge while the window that launched it
 * slides out to the right and fades, and plays the reverse on closing. A show first looks up the
 * tile of the current function; with no tile, no sender or a platform that does not place windows,
 * it falls back to plain showing. Close requests end in closeEvent, which either lets the window
 * go or starts the animation, whose end closes it through closeNow. While either animation runs,
 * new shows and closes are refused with a log line. The hooks are one set shared by every window
 * of this class.
 */
#include "window/QRKNExtensionWindow.h"

#include "shell/GlobalControllers.h"
#include "shell/HubInterface.h"

#include "Log.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScreen>
#include <QShortcut>

namespace {

// Being a function-local static, the set is built on first use, so it is valid even before any
// window exists.
ExtensionWindowHooks& installedHooks() {
    static ExtensionWindowHooks hooks;
    return hooks;
}

constexpr char kRefusedLine[] = "警告：老动画还未完成，不能显示新动画！！！";

// Both animations belong to group and last equally long, so position and opacity arrive together
// and both are freed with the group.
QPropertyAnimation* slideAndFade(QParallelAnimationGroup* group, QWidget* window, QRect from,
                                 QRect to, qreal fromOpacity, qreal toOpacity) {
    auto* geometry = new QPropertyAnimation(window, "geometry", group);
    geometry->setDuration(QRKNExtensionWindow::kAnimationMs);
    geometry->setStartValue(from);
    geometry->setEndValue(to);
    group->addAnimation(geometry);
    auto* opacity = new QPropertyAnimation(window, "windowOpacity", group);
    opacity->setDuration(QRKNExtensionWindow::kAnimationMs);
    opacity->setStartValue(fromOpacity);
    opacity->setEndValue(toOpacity);
    group->addAnimation(opacity);
    return geometry;
}

// With no screen at all the result is an empty rectangle, whose width and height read as 0.
QRect availableGeometryFor(QWidget* window) {
    QScreen* screen =
        window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void bringForward(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

// Qt::Window keeps this a top-level window even with a parent. The shortcut goes through close(),
// so it gets the same closing animation as the title bar button.
QRKNExtensionWindow::QRKNExtensionWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    auto* closeShortcut = new QShortcut(QKeySequence::Close, this);
    connect(closeShortcut, &QShortcut::activated, this, [this] { close(); });
}

QRKNExtensionWindow::~QRKNExtensionWindow() = default;

void QRKNExtensionWindow::setHooks(ExtensionWindowHooks hooks) {
    installedHooks() = std::move(hooks);
}

const ExtensionWindowHooks& QRKNExtensionWindow::hooks() {
    return installedHooks();
}

// Animating means moving top-level windows by coordinates. Other platforms, such as Wayland, may
// not let a client do that, so there the windows are shown and closed plainly.
bool QRKNExtensionWindow::platformPlacesWindows() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("offscreen");
}

// A null group counts as not running. The groups delete themselves on stopping, so the two members
// must not keep a stale address.
bool QRKNExtensionWindow::isAnimating() const {
    auto running = [](const QParallelAnimationGroup* group) {
        return group && group->state() == QAbstractAnimation::Running;
    };
    return running(m_showGroup) || running(m_closeGroup);
}

// Returns true when the caller has to stop, after logging the refusal.
bool QRKNExtensionWindow::refuseWhileAnimating() const {
    if (!isAnimating())
        return false;
    platform::logWarning(kRefusedLine);
    return true;
}

// Repeated at each show, because the tile found here also decides how the next close behaves.
// Without a hub or a lookup hook it becomes null.
void QRKNExtensionWindow::getTargetWidget() {
    const HubInterface* hub = shell::gConvertController();
    const auto& lookup = installedHooks().tileForFunctionType;
    m_mainUIFunctionWidget = hub && lookup ? lookup(hub->currentFunctionType()) : nullptr;
}

void QRKNExtensionWindow::showWindowAnimation(QWidget* sender) {
    if (refuseWhileAnimating())
        return;
    getTargetWidget();
    if (isMinimized()) {
        showNormal();
        bringForward(this);
        return;
    }
    // With the launch window at (400, 200) on a 1920 wide screen and this window 800 wide, the
    // launch window moves to x = 1920 while this one moves from x = -800 to 400.
    if (sender && m_mainUIFunctionWidget && platformPlacesWindows()) {
        m_isBeginAnimation = true;
        m_leftOffScreen = false;
        m_launchWindow = m_mainUIFunctionWidget->window();
        const QRect visible = availableGeometryFor(m_launchWindow);
        const QRect launch = m_launchWindow->geometry();
        const QSize own = size();

        auto* group = new QParallelAnimationGroup(this);
        slideAndFade(group, m_launchWindow, launch,
                     QRect(QPoint(visible.width(), launch.y()), launch.size()), 1.0, 0.0);
        // Made transparent and placed at its start before it is shown, otherwise it would flash at
        // its former place.
        setWindowOpacity(0.0);
        setGeometry(QRect(QPoint(-own.width(), launch.y()), own));
        bringForward(this);
        slideAndFade(group, this, QRect(QPoint(-own.width(), launch.y()), own),
                     QRect(launch.topLeft(), own), 0.0, 1.0);
        connect(group, &QAbstractAnimation::finished, this, &QRKNExtensionWindow::onShowFinished);
        m_showGroup = group;
        group->start(QAbstractAnimation::DeleteWhenStopped);
        return;
    }
    // When the current tile is the one for function type 0, the player window comes forward in
    // place of this one.
    const ExtensionWindowHooks& h = installedHooks();
    QWidget* player = h.mediaPlayerWindow ? h.mediaPlayerWindow() : nullptr;
    QWidget* playerTile = h.tileForFunctionType ? h.tileForFunctionType(0) : nullptr;
    if (m_mainUIFunctionWidget && m_mainUIFunctionWidget == playerTile && player) {
        QWidget* launch = playerTile->window();
        const QRect screen = availableGeometryFor(launch);
        launch->hide();
        bringForward(player);
        // Only a player that is not fully opaque is placed anew: on a 1920 by 1040 area, a player
        // 200 high goes to (384, 840).
        if (player->windowOpacity() < 1.0) {
            player->move(screen.width() / 5, screen.height() - player->frameGeometry().height());
            player->setWindowOpacity(1.0);
        }
        return;
    }
    // A hidden window asked for without a tile (files handed over, or a platform that places
    // no windows) is shown plainly; a visible one stays as it is.
    if (isVisible())
        return;
    // The closing animation left the window beyond the left edge with opacity 0, so without this
    // step a plain show would stay invisible.
    if (m_leftOffScreen) {
        setGeometry(m_frameBeforeClose);
        setWindowOpacity(1.0);
        m_leftOffScreen = false;
    }
    bringForward(this);
}

// An animated close needs a tile to return to, no open converter preview, a platform that places
// windows and a visible window. Asked by both closeWindowAnimation and closeEvent, so the two
// agree.
bool QRKNExtensionWindow::closesAtOnce() const {
    const auto& previewOpen = installedHooks().isConverterPreviewPlayerOpen;
    return !m_mainUIFunctionWidget || (previewOpen && previewOpen()) || !platformPlacesWindows() ||
           !isVisible();
}

void QRKNExtensionWindow::closeWindowAnimation(QWidget* /*sender*/) {
    if (refuseWhileAnimating())
        return;
    if (closesAtOnce())
        closeNow();
    else
        startCloseAnimation();
}

// Call only after closesAtOnce returned false: that guarantees the tile dereferenced below.
void QRKNExtensionWindow::startCloseAnimation() {
    m_isBeginAnimation = false;
    const QRect own = geometry();
    m_frameBeforeClose = own;
    platform::logInfo(QStringLiteral("closing tool window from {%1, %2, %3, %4}")
                          .arg(own.x())
                          .arg(own.y())
                          .arg(own.width())
                          .arg(own.height())
                          .toStdString());
    m_launchWindow = m_mainUIFunctionWidget->window();
    auto* group = new QParallelAnimationGroup(this);
    slideAndFade(group, this, own, QRect(QPoint(-own.width(), own.y()), own.size()), 1.0, 0.0);
    const QRect launch = m_launchWindow->geometry();
    // Set before the launch window is shown, so that it fades in rather than appearing at once.
    m_launchWindow->setWindowOpacity(0.0);
    bringForward(m_launchWindow);
    // The launch window ends at this window's top left corner in its own size, so it follows when
    // the user has moved the tool window.
    slideAndFade(group, m_launchWindow, launch, QRect(own.topLeft(), launch.size()), 0.0, 1.0);
    connect(group, &QAbstractAnimation::finished, this, &QRKNExtensionWindow::onCloseFinished);
    m_closeGroup = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void QRKNExtensionWindow::onShowFinished() {
    // The launch window has faded out: take it off the screen, ready to fade in again.
    if (m_launchWindow && m_launchWindow != this) {
        m_launchWindow->hide();
        m_launchWindow->setWindowOpacity(1.0);
    }
}

void QRKNExtensionWindow::onCloseFinished() {
    closeNow();
    // A later plain show puts it back where it was, opaque (see showWindowAnimation).
    m_leftOffScreen = true;
}

// close() delivers closeEvent before it returns, so the flag covers just this one close and later
// requests are animated again.
void QRKNExtensionWindow::closeNow() {
    m_closingForReal = true;
    close();
    m_closingForReal = false;
}

void QRKNExtensionWindow::closeEvent(QCloseEvent* event) {
    // close() does not nest, so a close that happens at once is this very event.
    const bool now = m_closingForReal || (!isAnimating() && closesAtOnce());
    if (!now) {
        // Ignoring the event keeps the window up for its animation; onCloseFinished then closes it
        // with the flag set.
        event->ignore();
        if (!refuseWhileAnimating())
            startCloseAnimation();
        return;
    }
    QWidget::closeEvent(event);
    if (event->isAccepted()) {
        // Dropping the tile makes a later close immediate unless another show finds a tile again.
        m_mainUIFunctionWidget = nullptr;
        emit windowClosed();
    }
}
