#pragma once
// The window class of every tool window. Opened from a launch tile, the launch window slides
// out past the right edge of the screen while fading out and the tool slides in from the left to
// where the launch window stood; closed, the tool slides out to the left and the launch window
// comes back to where the tool was. Both moves are one parallel group of geometry and
// windowOpacity animations of 0.5 s; while a group runs, further shows and closes are refused and
// logged. The close button, Ctrl+W, the menu's close and the hub's backHome all go through
// close(), so they all animate.
//
// Where the platform does not let the application place its windows (Wayland and other non-X11
// platforms) the window is shown and closed plainly. Without a compositor the opacity half of
// the animation has no effect and only the slide is seen.
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class QParallelAnimationGroup;

// What the window needs from the application shell, installed once at start-up by the launch
// window (all calls on the GUI thread). Missing hooks read as "none".
struct ExtensionWindowHooks {
    // The launch tile of a function type (FunctionType), or null when it has none.
    std::function<QWidget*(int functionType)> tileForFunctionType;
    // The media player's window, when it exists.
    std::function<QWidget*()> mediaPlayerWindow;
    // True while the media player is open as the converter's preview player: every tool window
    // then closes without animation.
    std::function<bool()> isConverterPreviewPlayerOpen;
};

class QRKNExtensionWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 500;

    explicit QRKNExtensionWindow(QWidget* parent = nullptr);
    ~QRKNExtensionWindow() override;

    static void setHooks(ExtensionWindowHooks hooks);
    static const ExtensionWindowHooks& hooks();
    // True where windows are placed by the application (xcb, and offscreen for tests).
    static bool platformPlacesWindows();

    // Shows the window; animated from the launch window when sender (a tile or launch button) is
    // given; a null sender brings back a minimized window (and shows a hidden one plainly).
    void showWindowAnimation(QWidget* sender);
    // Hides the window: animated back to the launch window when it was opened from a tile, at
    // once otherwise. The real close (closeEvent accepted, windowClosed emitted) follows.
    void closeWindowAnimation(QWidget* sender);
    // Finds the tile of the current function type (the hub's) and keeps it.
    void getTargetWidget();

    QWidget* mainUIFunctionWidget() const { return m_mainUIFunctionWidget; }
    bool isBeginAnimation() const { return m_isBeginAnimation; }
    bool isAnimating() const;

signals:
    // The window has really closed (after its close animation, or at once).
    void windowClosed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool refuseWhileAnimating() const;
    bool closesAtOnce() const;
    void startCloseAnimation();
    void closeNow();
    void onShowFinished();
    void onCloseFinished();

    QPointer<QWidget> m_mainUIFunctionWidget;
    bool m_isBeginAnimation = false;
    bool m_closingForReal = false;
    bool m_leftOffScreen = false; // closed by the animation, still at its end frame
    QRect m_frameBeforeClose;
    QPointer<QParallelAnimationGroup> m_showGroup;
    QPointer<QParallelAnimationGroup> m_closeGroup;
    QPointer<QWidget> m_launchWindow;
};
