#pragma once
// A read-only text whose link ranges act as hyperlinks: a pointing hand over every rectangle of
// every link, and a click opens the link under the pointer through the desktop opener. A link
// that wraps onto several lines has one rectangle per line but opens once per click.
#include <QList>
#include <QRectF>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

struct HyperlinkInfo {
    int start = 0; // the link's character range in the text
    int length = 0;
    QUrl url;
    QRectF rect; // one rectangle of the link, in the field's coordinates
};

class KNYHyperlinkTextField : public QWidget {
    Q_OBJECT
public:
    explicit KNYHyperlinkTextField(QWidget* parent = nullptr);

    // Rich text; links are <a href="..."> ranges.
    void setAttributedText(const QString& html);
    QString plainText() const { return m_document.toPlainText(); }
    // One entry per rectangle of each link; empty when the text has no link.
    QList<HyperlinkInfo> hyperlinkInfos() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();

    QTextDocument m_document;
};
