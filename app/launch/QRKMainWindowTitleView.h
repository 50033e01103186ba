#pragma once
// The launch window's own title bar: close, minimize and zoom buttons on the left and the
// window title in the middle. Hovering over close or minimize lights both; zoom does nothing.
// The buttons carry accessible names, so screen readers announce them as window buttons.
#include <QIcon>
#include <QWidget>

class QLabel;
class QToolButton;

class QRKMainWindowTitleView : public QWidget {
    Q_OBJECT
public:
    explicit QRKMainWindowTitleView(QWidget* parent = nullptr);

    QToolButton* closeBtn() const { return m_closeBtn; }
    QToolButton* minimizeBtn() const { return m_minimizeBtn; }
    QToolButton* maximizeBtn() const { return m_maximizeBtn; }
    void setTitle(const QString& title);

    // Over images on close and minimize (true) or their normal images.
    void setWindowButtonOver(bool over);
    bool isWindowButtonOver() const { return m_over; }
    void loadButtonIcons();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buttonAction(QToolButton* button);

    QToolButton* m_closeBtn;
    QToolButton* m_minimizeBtn;
    QToolButton* m_maximizeBtn;
    QLabel* m_title;
    QIcon m_closeImage, m_closeOverImage, m_minimizeImage, m_minimizeOverImage, m_maximizeImage;
    bool m_over = false;
};
