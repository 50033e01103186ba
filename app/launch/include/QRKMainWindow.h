#pragma once
// The launch window: 1028 x 712, without the window manager's frame on X11 (its own title view
// closes, minimizes and moves it). Dragging its background moves the window; its top edge never
// goes above the top of the screen's available area (panels stay reachable), sideways it may
// leave the screen. Where the platform does not let the application move windows (Wayland) the
// drag is handed to the compositor. The user default LaunchWindowSystemFrame brings back the
// window manager's frame for window managers that mishandle frameless windows.
#include <QPoint>
#include <QWidget>

class QRKMainWindowTitleView;

class QRKMainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{1028, 712};

    explicit QRKMainWindow(QWidget* parent = nullptr);

    void setTitleView(QRKMainWindowTitleView* titleView) { m_titleView = titleView; }
    QRKMainWindowTitleView* titleView() const { return m_titleView; }
    // True unless the user default asks for the system frame.
    static bool usesOwnFrame();
    // Where a drag to proposed puts the window's top-left corner.
    static QPoint clampedOrigin(QPoint proposed, const QRect& available);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRKMainWindowTitleView* m_titleView = nullptr;
    bool m_ownFrame;
    QPoint m_initialLocation;
    bool m_dragging = false;
};
