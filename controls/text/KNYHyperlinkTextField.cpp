/*
 * Shows rich text from a QTextDocument the widget owns and opens its links. The document is
 * wrapped to the widget's width, and painting, link rectangles and hit tests use that one layout
 * with no offset, so document and widget coordinates are the same. Hovering turns the ranges from
 * linkRanges into rectangles, while a click compares a character position with them directly. The
 * ranges are worked out anew on each such event, so nothing goes stale when the text changes.
 */
#include "KNYHyperlinkTextField.h"

#include "DesktopOpener.h"
#include "Log.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

namespace {

struct LinkRange {
    int start;
    int end; // one past the last character
    QUrl url;
};

// The link ranges of document, adjacent fragments of one address merged.
QList<LinkRange> linkRanges(const QTextDocument& document) {
    QList<LinkRange> ranges;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor() || format.anchorHref().isEmpty())
                continue;
            const QUrl url(format.anchorHref());
            const int start = fragment.position();
            const int end = start + fragment.length();
            // A bold word splits a link into several fragments: 5 to 9 and 9 to 14 of one address
            // become 5 to 14. A paragraph break takes a position of its own, so a link running
            // across it stays two ranges.
            if (!ranges.isEmpty() && ranges.last().end == start && ranges.last().url == url)
                ranges.last().end = end;
            else
                ranges.append({start, end, url});
        }
    }
    return ranges;
}

} // namespace

KNYHyperlinkTextField::KNYHyperlinkTextField(QWidget* parent) : QWidget(parent) {
    // Without tracking, move events come only while a button is held, and the hand cursor would
    // not appear on hovering.
    setMouseTracking(true);
    m_document.setDocumentMargin(0);
    m_document.setDefaultFont(font());
}

void KNYHyperlinkTextField::setAttributedText(const QString& html) {
    m_document.setHtml(html);
    relayout();
    updateGeometry();
    update();
}

QList<HyperlinkInfo> KNYHyperlinkTextField::hyperlinkInfos() const {
    QList<HyperlinkInfo> infos;
    (void)m_document.size(); // lays the text out, so its lines exist
    for (const LinkRange& range : linkRanges(m_document)) {
        for (QTextBlock block = m_document.findBlock(range.start);
             block.isValid() && block.position() < range.end; block = block.next()) {
            const QTextLayout* layout = block.layout();
            const QPointF origin = layout->position();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                // Lines count from their block, ranges from the document. In a block at 20, a line
                // starting at 30 and 40 long covers 50 to 90, so a link from 80 to 100 gets 80 to
                // 90 here and the rest on the next line.
                const int lineStart = block.position() + line.textStart();
                const int lineEnd = lineStart + line.textLength();
                const int from = qMax(range.start, lineStart);
                const int to = qMin(range.end, lineEnd);
                if (from >= to)
                    continue;
                const qreal x1 = line.cursorToX(from - block.position());
                const qreal x2 = line.cursorToX(to - block.position());
                // In right-to-left text the later position lies further left, so the smaller x
                // becomes the left edge.
                const QRectF rect(origin.x() + qMin(x1, x2), origin.y() + line.y(), qAbs(x2 - x1),
                                  line.height());
                infos.append({range.start, range.end - range.start, range.url, rect});
            }
        }
    }
    return infos;
}

QSize KNYHyperlinkTextField::sizeHint() const {
    // The floor keeps an empty field one line high.
    return m_document.size().toSize().expandedTo(QSize(20, fontMetrics().height()));
}

void KNYHyperlinkTextField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    m_document.documentLayout()->draw(&painter, context);
}

void KNYHyperlinkTextField::resizeEvent(QResizeEvent*) {
    relayout();
}

void KNYHyperlinkTextField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        m_document.setDefaultFont(font());
        relayout();
    }
    QWidget::changeEvent(event);
}

void KNYHyperlinkTextField::relayout() {
    m_document.setTextWidth(width());
}

void KNYHyperlinkTextField::mouseMoveEvent(QMouseEvent* event) {
    const QPointF point = event->position();
    const QList<HyperlinkInfo> infos = hyperlinkInfos();
    const bool overLink = std::any_of(
        infos.begin(), infos.end(), [&](const HyperlinkInfo& i) { return i.rect.contains(point); });
    if (overLink)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void KNYHyperlinkTextField::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // An exact hit gives -1 beside the text, so the blank rest of a line opens nothing.
    const int index = m_document.documentLayout()->hitTest(event->position(), Qt::ExactHit);
    if (index < 0)
        return;
    // The ranges do not overlap: one link per click, however many rectangles (lines) it has.
    for (const LinkRange& range : linkRanges(m_document)) {
        if (index < range.start || index >= range.end)
            continue;
        // A failed opening is only logged; the click has no other effect.
        if (!platform::desktopOpener().openUrl(range.url))
            platform::logWarning("could not open " + range.url.toString().toStdString());
        return;
    }
}
