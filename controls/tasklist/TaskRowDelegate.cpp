/*
 * Draws a task row straight onto the list and reports which part of it was clicked, with no child
 * widgets per row. Both paint and editorEvent build a TaskRowLayout from option.rect, so what is
 * drawn and what is hit share the same rectangles. Painting runs from back to front: background,
 * thumbnail, texts, status or progress, pop-ups, buttons. The values are read from the index's
 * roles on each call, so a change shows once the row is repainted.
 */
#include "TaskRowDelegate.h"

#include "MyClass.h"
#include "TaskRowStyle.h"
#include "tasklist/TaskRowRoles.h"

#include "ImageLookup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace tasklist {

namespace {

// Measures with the font set on the painter at that moment, so the caller sets the font first.
// Cutting the middle keeps the start and the end of a file name readable.
QString elided(const QPainter& painter, const QString& text, int width) {
    return painter.fontMetrics().elidedText(text, Qt::ElideMiddle, width);
}

// image scaled to fit rect, centred in it.
void paintFitted(QPainter& painter, const QRect& rect, const QImage& image) {
    // A 160 x 90 image in the 128 x 80 thumbnail becomes 128 x 72, leaving 4 px of ground above
    // and below; smaller images are enlarged the same way.
    QRect target(QPoint(), image.size().scaled(rect.size(), Qt::KeepAspectRatio));
    target.moveCenter(rect.center());
    painter.drawImage(target, image);
}

void paintThumbnail(QPainter& painter, const QRect& rect, const QImage& image) {
    painter.fillRect(rect, QColor(30, 30, 30));
    if (!image.isNull())
        paintFitted(painter, rect, image);
}

// The rounded frame shared by the row's pop-ups and its format button.
void paintButtonFrame(QPainter& painter, const QRect& rect, bool enabled) {
    // The hint, pen and brush stay changed on the painter, so both callers save and restore around
    // this function.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(170, 170, 176));
    painter.setBrush(enabled ? QColor(Qt::white) : QColor(236, 236, 238));
    // The half pixel inset puts the 1 px outline on pixel centres, which keeps it sharp and inside
    // rect.
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

} // namespace

TaskRowDelegate::TaskRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// The width never falls below 640 px, which still leaves the texts 59 px between the thumbnail and
// the format button.
QSize TaskRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(qMax(option.rect.width(), 640), TaskRowLayout::kRowHeight);
}

void TaskRowDelegate::paintPopup(QPainter& painter, const QRect& rect, const QString& text,
                                 bool enabled) const {
    painter.save();
    paintButtonFrame(painter, rect, enabled);
    painter.setPen(enabled ? QColor(30, 30, 30) : QColor(140, 140, 140));
    // Keeps 20 px at the right for the arrow: a 190 px pop-up has 162 px for its text.
    const QRect textRect = rect.adjusted(8, 0, -20, 0);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     elided(painter, text, textRect.width()));
    // The drop-down arrow.
    const QPointF tip(rect.right() - 10, rect.center().y() + 3);
    const QPointF arrow[] = {tip + QPointF(-4, -5), tip + QPointF(4, -5), tip};
    // The arrow takes the text colour from the pen, so this has to run before the pen is switched
    // off.
    painter.setBrush(painter.pen().color());
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(arrow, 3);
    painter.restore();
}

void TaskRowDelegate::paintFormatButton(QPainter& painter, const QRect& rect, const QImage& image,
                                        bool enabled) const {
    painter.save();
    paintButtonFrame(painter, rect, enabled);
    const QRect inner = rect.adjusted(3, 3, -3, -3);
    if (!image.isNull()) {
        // A picture cannot simply be recoloured like the dots, so its disabled look comes from
        // half opacity, which restore() ends.
        painter.setOpacity(enabled ? 1.0 : 0.5);
        paintFitted(painter, inner, image);
    } else {
        // No picture for this profile: three dots, as on a button that opens a sheet.
        painter.setPen(Qt::NoPen);
        painter.setBrush(enabled ? QColor(30, 30, 30) : QColor(140, 140, 140));
        for (int dot = -1; dot <= 1; ++dot)
            painter.drawEllipse(QPointF(inner.center()) + QPointF(dot * 4.5, 0), 1.5, 1.5);
    }
    painter.restore();
}

void TaskRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const RowStyle style = rowStyle(selected);
    const TaskRowLayout layout(option.rect);
    painter->save();
    const QImage background = platform::imageNamed(style.backgroundImage);
    if (background.isNull())
        painter->fillRect(option.rect, style.background);
    else
        painter->drawImage(option.rect, background);
    painter->setPen(QColor(210, 210, 214));
    // bottomLeft() lies on the row's last pixel line, so the separator stays inside this row and
    // the next row does not paint over it.
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

    paintThumbnail(*painter, layout.thumbnail, index.data(ThumbnailRole).value<QImage>());

    QFont titleFont = option.font;
    titleFont.setBold(true);
    // Set before the text is built, because elided measures with it and bold letters run wider.
    painter->setFont(titleFont);
    painter->setPen(style.title);
    painter->drawText(layout.name, Qt::AlignVCenter | Qt::AlignLeft,
                      elided(*painter, index.data(NameRole).toString(), layout.name.width()));

    painter->setFont(option.font);
    painter->setPen(style.text);
    const QString input =
        QStringList{index.data(DurationRole).toString(), index.data(SizeRole).toString(),
                    index.data(InputInfoRole).toString()}
            .join(QStringLiteral("   "));
    painter->drawText(layout.inputInfo, Qt::AlignVCenter | Qt::AlignLeft,
                      elided(*painter, input, layout.inputInfo.width()));
    const QString output =
        QStringList{QStringLiteral("\u2192 ") + index.data(OutNameRole).toString(),
                    index.data(OutFormatRole).toString(), index.data(OutResolutionRole).toString(),
                    index.data(OutSizeRole).toString()}
            .join(QStringLiteral("   "));
    painter->drawText(layout.outputInfo, Qt::AlignVCenter | Qt::AlignLeft,
                      elided(*painter, output, layout.outputInfo.width()));

    const bool running = index.data(RunningRole).toBool();
    const bool failed = index.data(FailedRole).toBool();
    const QString status = index.data(StatusRole).toString();
    if (running) {
        const int percent = index.data(ProgressRole).toInt();
        paintProgressBar(*painter, layout.progress, percent, 100, QColor(120, 120, 128));
        // With a text width of 300 the progress area takes 230 px, and the percentage gets 66 of
        // the remaining 70.
        const QRect percentRect(layout.progress.right() + 4, layout.status.top(),
                                layout.status.right() - layout.progress.right() - 4,
                                layout.status.height());
        // While paused, the status text takes the place of the number.
        painter->drawText(percentRect, Qt::AlignVCenter | Qt::AlignLeft,
                          index.data(PausedRole).toBool() ? status
                                                          : QStringLiteral("%1%").arg(percent));
    } else if (!status.isEmpty()) {
        painter->setPen(failed ? QColor(200, 40, 40) : style.text);
        painter->drawText(layout.status, Qt::AlignVCenter | Qt::AlignLeft,
                          elided(*painter, status, layout.status.width()));
    }

    const bool editable = !running;
    paintPopup(*painter, layout.audioPopup, index.data(AudioTrackRole).toString(), editable);
    paintPopup(*painter, layout.subtitlePopup, index.data(SubtitleTrackRole).toString(), editable);
    paintPopup(*painter, layout.qualityPopup, index.data(QualityRole).toString(), editable);
    paintPopup(*painter, layout.profilePopup, index.data(ProfileRole).toString(), editable);
    paintFormatButton(*painter, layout.formatButton, index.data(ProfileImageRole).value<QImage>(),
                      editable);

    // The list's own style supplies the icons; the application's stands in when painting happens
    // without a widget.
    QStyle* widgetStyle = option.widget ? option.widget->style() : QApplication::style();
    if (selected) {
        // The buttons' icons are drawn dark: give them a light ground on the selected row.
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(255, 255, 255, 210));
        painter->drawEllipse(layout.removeButton.adjusted(1, 1, -1, -1));
        if (running)
            painter->drawEllipse(layout.pauseButton.adjusted(1, 1, -1, -1));
    }
    const QIcon remove = widgetStyle->standardIcon(QStyle::SP_TitleBarCloseButton);
    remove.paint(painter, layout.removeButton, Qt::AlignCenter,
                 editable ? QIcon::Normal : QIcon::Disabled);
    if (running) {
        // The symbol stands for the action offered, not the state: a paused row shows play.
        const bool paused = index.data(PausedRole).toBool();
        const QIcon pause =
            widgetStyle->standardIcon(paused ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause);
        pause.paint(painter, layout.pauseButton);
    }
    painter->restore();
}

// The view passes mouse events on a row through here. Returning true ends the handling; a release
// on the thumbnail or between the parts goes on to the base class.
bool TaskRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // option.rect and the mouse position are both in viewport coordinates, so they compare
            // without conversion.
            const TaskRowLayout layout(option.rect);
            const RowPart part = layout.partAt(mouse->position().toPoint());
            if (part != RowPart::None && part != RowPart::Thumbnail) {
                QPoint global = mouse->globalPosition().toPoint();
                if (part == RowPart::AudioPopup || part == RowPart::SubtitlePopup ||
                    part == RowPart::QualityPopup || part == RowPart::ProfilePopup) {
                    // A menu opens flush under its pop-up box rather than at the pointer, so the
                    // box is looked up again. Other parts keep the pointer's position, as does a
                    // pop-up when option.widget is no item view.
                    const QRect rect = part == RowPart::AudioPopup      ? layout.audioPopup
                                       : part == RowPart::SubtitlePopup ? layout.subtitlePopup
                                       : part == RowPart::QualityPopup  ? layout.qualityPopup
                                                                        : layout.profilePopup;
                    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
                        global = view->viewport()->mapToGlobal(rect.bottomLeft());
                }
                emit partClicked(index.row(), part, global);
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace tasklist
