/*
 * Each tile keeps its own tag, picture names and hover flag, and its signals carry a tile pointer,
 * so one slot can serve several tiles and tell them apart by customTag().
 */
#pragma once
// A launch tile: takes dropped files, highlights while the pointer is over it and on press, and
// reports a click only when released inside.
#include <QImage>
#include <QWidget>

class QRKDropCustomView : public QWidget {
    Q_OBJECT
public:
    explicit QRKDropCustomView(QWidget* parent = nullptr);

    int customTag() const { return m_customTag; } // the tile's LaunchToolTag
    void setCustomTag(int tag) { m_customTag = tag; }
    bool isInside() const { return m_isInside; }
    QString hightlightImageStr() const { return m_hightlightImageStr; }
    // Only stores the name and requests no repaint; the caller must do so if the change has to
    // show at once.
    void setHightlightImageStr(const QString& name) { m_hightlightImageStr = name; }
    QString hightlightWithClickedImageStr() const { return m_hightlightWithClickedImageStr; }
    void setHightlightWithClickedImageStr(const QString& name) {
        m_hightlightWithClickedImageStr = name;
    }
    // The reference is to the tile's own member and ends with the tile; copy the QImage to keep it
    // longer.
    const QImage& currentBGImage() const { return m_currentBGImage; }

signals:
    void filesDropped(const QStringList& paths, QRKDropCustomView* sender);
    void clicked(QRKDropCustomView* sender);
    void mouseEntered(QRKDropCustomView* sender);
    void mouseExited(QRKDropCustomView* sender);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // 0 matches no LaunchToolTag, whose values start at 101, so it marks a tile not yet tagged.
    int m_customTag = 0;
    bool m_isInside = false;
    QImage m_currentBGImage;
    QString m_hightlightImageStr;
    QString m_hightlightWithClickedImageStr{QStringLiteral("hightlightWithClickedImageStr")};
};
