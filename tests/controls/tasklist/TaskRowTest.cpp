// The task rows: where each control sits, the selected and normal styles, the progress bar's
// fill, and the list view's clicks.
#include "../window/ControlsApplication.h"

#include "tasklist/MyClass.h"
#include "tasklist/MyCollectionView.h"
#include "tasklist/TaskRowLayout.h"
#include "tasklist/TaskRowRoles.h"
#include "tasklist/TaskRowStyle.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>

#include <gtest/gtest.h>

using namespace tasklist;

namespace {

// The buttons state is the one after the event, so it is empty for the release. Both events are
// sent directly and handled before click returns.
void click(QWidget& target, QPoint at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, target.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
    }
}

} // namespace

TEST(TaskRowLayout, PartsDoNotOverlapAndAreFoundByPoint) {
    const TaskRowLayout layout(QRect(0, 0, 900, TaskRowLayout::kRowHeight));
    const struct {
        QRect rect;
        RowPart part;
    } parts[] = {{layout.audioPopup, RowPart::AudioPopup},
                 {layout.subtitlePopup, RowPart::SubtitlePopup},
                 {layout.qualityPopup, RowPart::QualityPopup},
                 {layout.profilePopup, RowPart::ProfilePopup},
                 {layout.formatButton, RowPart::FormatButton},
                 {layout.pauseButton, RowPart::PauseButton},
                 {layout.removeButton, RowPart::RemoveButton},
                 {layout.thumbnail, RowPart::Thumbnail}};
    // Each control must be found at its centre, lie inside the row and share no pixel with
    // another. a and b run over the same array, so the comparison of a part with itself is
    // skipped.
    for (const auto& a : parts) {
        EXPECT_EQ(layout.partAt(a.rect.center()), a.part);
        EXPECT_TRUE(QRect(0, 0, 900, TaskRowLayout::kRowHeight).contains(a.rect));
        for (const auto& b : parts) {
            if (&a != &b) {
                EXPECT_FALSE(a.rect.intersects(b.rect));
            }
        }
    }
    EXPECT_FALSE(layout.name.intersects(layout.audioPopup));
    EXPECT_FALSE(layout.name.intersects(layout.formatButton));
    EXPECT_FALSE(layout.outputInfo.intersects(layout.formatButton));
    // The name is plain text and no control, so a point on it maps to no part.
    EXPECT_EQ(layout.partAt(layout.name.center()), RowPart::None);
}

TEST(TaskRowStyle, SelectedRowsUseTheLightVariants) {
    const RowStyle normal = rowStyle(false);
    const RowStyle selected = rowStyle(true);
    EXPECT_EQ(normal.backgroundImage, "filelist_bkgnd_normal");
    EXPECT_EQ(selected.backgroundImage, "filelist_bkgnd_selected");
    EXPECT_EQ(normal.durationIcon, "filelist_duration");
    EXPECT_EQ(selected.durationIcon, "filelist_duration_white");
    EXPECT_EQ(selected.title, QColor(Qt::white));
    EXPECT_EQ(normal.title, QColor(Qt::black));
    // 0.9333 is 238 / 255, a light grey for the selected row, and 0.2 is 51 / 255, a dark one for
    // the normal row.
    EXPECT_NEAR(selected.text.redF(), 0.9333, 0.001);
    EXPECT_NEAR(normal.text.redF(), 0.2, 0.001);
}

TEST(MyClass, FillFollowsTheValue) {
    controlstest::Application app;
    // Counts the nearly pure red pixels along row 10. The image starts transparent, so unpainted
    // pixels count as nothing. The checks on a partly or wholly filled bar allow 3 pixels either
    // way, which leaves room for soft ends.
    auto filledColumns = [](int value) {
        QImage image(126, 20, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintProgressBar(painter, image.rect(), value, 100, QColor(255, 0, 0));
        painter.end();
        int columns = 0;
        for (int x = 0; x < image.width(); ++x)
            columns += qRed(image.pixel(x, 10)) > 200 && qGreen(image.pixel(x, 10)) < 60;
        return columns;
    };
    EXPECT_EQ(filledColumns(0), 0);
    EXPECT_NEAR(filledColumns(50), 50, 3); // the track is 100 px wide
    EXPECT_NEAR(filledColumns(100), 100, 3);
    EXPECT_NEAR(filledColumns(250), 100, 3); // never beyond the track
}

TEST(MyCollectionView, EmptySpaceOpensTheMenuAndRowControlsSelectTheirRow) {
    controlstest::Application app;
    QStandardItemModel model(3, 1);
    MyCollectionView view;
    view.setModel(&model);
    view.resize(900, 400);
    view.show();
    // Lets the shown view lay out its rows before the clicks, which depend on where the rows are.
    QApplication::processEvents();
    int menus = 0;
    QObject::connect(&view, &MyCollectionView::contextMenuRequested, [&menus] { ++menus; });
    std::vector<std::pair<int, RowPart>> parts;
    QObject::connect(&view, &MyCollectionView::rowPartClicked,
                     [&parts](int row, RowPart part, QPoint) { parts.emplace_back(row, part); });

    click(*view.viewport(), QPoint(450, 390)); // below the three rows
    EXPECT_EQ(menus, 1);

    // Row 0 is made current first, so the change to row 1 can only come from the click.
    view.setCurrentIndex(model.index(0, 0));
    const QRect second = view.visualRect(model.index(1, 0));
    // visualRect is in viewport coordinates, as are the clicks, so a layout built from it gives
    // the popup's point in row 1 without the test knowing the row height.
    const TaskRowLayout layout(second);
    click(*view.viewport(), layout.qualityPopup.center());
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0], std::make_pair(1, RowPart::QualityPopup));
    EXPECT_EQ(view.currentIndex().row(), 1);
    // Still 1: the click on a row control opened no menu.
    EXPECT_EQ(menus, 1);
}
