// Every drop view takes files dragged from a file manager (text/uri-list) and nothing else, and
// hands the absolute paths on once per drop.
#include "../window/ControlsApplication.h"

#include "droptargets/DropPaths.h"
#include "droptargets/KNXFilesDragAndDropView.h"
#include "droptargets/MyBox.h"
#include "droptargets/MyImageView.h"
#include "droptargets/QRJDragImageView.h"
#include "droptargets/QRKDragOrDropImageView.h"
#include "droptargets/QRKDropButton.h"
#include "droptargets/QRKDropCustomView.h"
#include "droptargets/QRKNTableView.h"
#include "tasklist/MyCollectionView.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// setUrls stores the list as text/uri-list, the format a file drag carries. fromLocalFile takes
// each path literally and escapes it, so a percent sign in a name stays part of the name. The
// caller owns the result; where a test passes *filesData(...) straight into drop(), the temporary
// lives until that call has ended.
std::unique_ptr<QMimeData> filesData(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

std::unique_ptr<QMimeData> textData() {
    auto data = std::make_unique<QMimeData>();
    data->setText("just words");
    return data;
}

// Where a drag over widget arrives: a list's viewport, else the widget.
QWidget& dropTarget(QWidget& widget) {
    // Qt gives a scroll area's viewport this object name, and drags over a list go to that child.
    // A view without such a child takes the events itself.
    auto* viewport = widget.findChild<QWidget*>("qt_scrollarea_viewport");
    return viewport ? *viewport : widget;
}

// Drags data over widget and drops it; whether the drop was accepted.
bool drop(QWidget& widget, const QMimeData& data) {
    // The enter has to be sent first, because QApplication passes a drop on to the widget that
    // accepted the enter. The drop is sent even after a refused enter, and the result is true only
    // if both events end up accepted. The events merely point at data, so it must outlive both
    // sends.
    QWidget& target = dropTarget(widget);
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &dropped);
    return enter.isAccepted() && dropped.isAccepted();
}

// One kind of view under test: name labels failures, and make builds a fresh view whose file
// signal calls received. The bare pointer make returns is the caller's to delete, and a
// QApplication must exist before the call.
struct DropView {
    const char* name;
    std::function<QWidget*(std::function<void(const QStringList&)> received)> make;
};

// The signals differ: some also pass the view itself, and those go through a lambda that drops the
// second argument, while the others connect r directly. Each connection keeps its own copy of the
// callback for as long as the view lives. A view added here is covered by both tests that loop
// over the table.
std::vector<DropView> dropViews() {
    using Received = std::function<void(const QStringList&)>;
    return {
        {"QRKDropButton",
         [](Received r) {
             auto* view = new QRKDropButton;
             QObject::connect(view, &QRKDropButton::filesDropped,
                              [r](const QStringList& paths, QRKDropButton*) { r(paths); });
             return view;
         }},
        {"QRKDropCustomView",
         [](Received r) {
             auto* view = new QRKDropCustomView;
             QObject::connect(view, &QRKDropCustomView::filesDropped,
                              [r](const QStringList& paths, QRKDropCustomView*) { r(paths); });
             return view;
         }},
        {"QRKDragOrDropImageView",
         [](Received r) {
             auto* view = new QRKDragOrDropImageView;
             QObject::connect(view, &QRKDragOrDropImageView::filesDropped, r);
             return view;
         }},
        {"QRJDragImageView",
         [](Received r) {
             auto* view = new QRJDragImageView;
             QObject::connect(view, &QRJDragImageView::filesDropped,
                              [r](const QStringList& paths, QRJDragImageView*) { r(paths); });
             return view;
         }},
        {"MyBox",
         [](Received r) {
             auto* view = new MyBox;
             QObject::connect(view, &MyBox::filesDropped, r);
             return view;
         }},
        {"MyImageView",
         [](Received r) {
             auto* view = new MyImageView;
             QObject::connect(view, &MyImageView::filesDropped, r);
             return view;
         }},
        {"KNXFilesDragAndDropView",
         [](Received r) {
             auto* view = new KNXFilesDragAndDropView;
             QObject::connect(view, &KNXFilesDragAndDropView::filesDropped, r);
             return view;
         }},
        {"QRKNTableView",
         [](Received r) {
             auto* view = new QRKNTableView;
             QObject::connect(view, &QRKNTableView::filesDropped, r);
             return view;
         }},
        {"MyCollectionView",
         [](Received r) {
             auto* view = new MyCollectionView;
             QObject::connect(view, &MyCollectionView::filesDropped, r);
             return view;
         }},
    };
}

} // namespace

TEST(DropTargets, FilesArriveOnceAndOtherDragsAreRefused) {
    controlstest::Application app;
    // URLs escape spaces and percent signs: in that form the names are a%20b.mp4 and c%25d.mkv,
    // and they have to come back as written.
    const QStringList files = {"/media/clips/a b.mp4", "/media/clips/c%d.mkv"};
    for (const DropView& kind : dropViews()) {
        std::vector<QStringList> received;
        std::unique_ptr<QWidget> view(
            kind.make([&received](const QStringList& paths) { received.push_back(paths); }));
        view->resize(200, 100);
        // The refused text goes first, so a view left stuck by a refusal would fail the file drop
        // that follows.
        EXPECT_FALSE(drop(*view, *textData())) << kind.name;
        EXPECT_TRUE(received.empty()) << kind.name;
        EXPECT_TRUE(drop(*view, *filesData(files))) << kind.name;
        // Stops here unless exactly one report came, since received[0] below needs one.
        ASSERT_EQ(received.size(), 1u) << kind.name;
        EXPECT_EQ(received[0], files) << kind.name;
    }
}

TEST(DropTargets, FileDragsAreOfferedCopyAndOnlyTheLocalFilesArrive) {
    controlstest::Application app;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath("clips");
    // Only the folder is made on disk. The file is just a path, so a view that left missing files
    // out of its report would fail here.
    const QString file = home.filePath("a b.mp4");
    ASSERT_TRUE(QDir().mkpath(folder));
    struct DragCase {
        const char* name;
        QList<QUrl> urls; // none: plain text
        QStringList arriving;
    };
    // The last two cases list folder and file in opposite orders, so the reports must keep the
    // order of the URLs. In the last one a web address sits between them: it is left out, and the
    // drag as a whole is still taken.
    const DragCase cases[] = {
        {"text", {}, {}},
        {"remote only", {QUrl("sftp://host/a.mp4"), QUrl("https://example.org/b.mp4")}, {}},
        {"folder and file",
         {QUrl::fromLocalFile(folder), QUrl::fromLocalFile(file)},
         {folder, file}},
        {"remote among files",
         {QUrl::fromLocalFile(file), QUrl("https://example.org/b.mp4"),
          QUrl::fromLocalFile(folder)},
         {file, folder}},
    };
    for (const DragCase& c : cases) {
        QMimeData data;
        if (c.urls.isEmpty())
            data.setText("just words");
        else
            data.setUrls(c.urls);
        // A drag counts as taken when at least one local path should arrive; remote addresses
        // alone are refused just like text.
        const bool taken = !c.arriving.isEmpty();
        for (const DropView& kind : dropViews()) {
            const std::string label = std::string(kind.name) + ", " + c.name;
            std::vector<QStringList> received;
            std::unique_ptr<QWidget> view(
                kind.make([&received](const QStringList& paths) { received.push_back(paths); }));
            view->resize(200, 100);
            QWidget& target = dropTarget(*view);
            // A file manager offers move and copy; the views take a copy, never the original.
            const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
            const QPoint at(5, 5);
            QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&target, &enter);
            QDragMoveEvent move(at + QPoint(3, 3), offered, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&target, &move);
            QDropEvent dropped(at + QPoint(3, 3), offered, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&target, &dropped);
            EXPECT_EQ(enter.isAccepted(), taken) << label;
            EXPECT_EQ(move.isAccepted(), taken) << label;
            EXPECT_EQ(dropped.isAccepted(), taken) << label;
            if (taken) {
                // The drop action is what the source of the drag gets back, and a source told of a
                // move may delete its files.
                EXPECT_EQ(enter.dropAction(), Qt::CopyAction) << label;
                EXPECT_EQ(move.dropAction(), Qt::CopyAction) << label;
                EXPECT_EQ(dropped.dropAction(), Qt::CopyAction) << label;
                ASSERT_EQ(received.size(), 1u) << label;
                EXPECT_EQ(received[0], c.arriving) << label;
            } else {
                EXPECT_TRUE(received.empty()) << label;
            }
        }
    }
}

TEST(DropTargets, DisabledImageViewAndBusyDropAreaRefuse) {
    controlstest::Application app;
    int drops = 0;
    QRJDragImageView image;
    QObject::connect(&image, &QRJDragImageView::filesDropped, [&drops] { ++drops; });
    image.setEnabled(false);
    QDropEvent dropped(QPointF(1, 1), Qt::CopyAction, filesData({"/m/a.mp4"}).release(),
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&image, &dropped);
    EXPECT_EQ(drops, 0);

    MyImageView area;
    bool busy = true;
    // The view has to ask this function again for a later drag: flipping busy below changes the
    // answer without another setBusyTest.
    area.setBusyTest([&busy] { return busy; });
    QObject::connect(&area, &MyImageView::filesDropped, [&drops] { ++drops; });
    EXPECT_FALSE(drop(area, *filesData({"/m/a.mp4"})));
    EXPECT_EQ(drops, 0);
    busy = false;
    EXPECT_TRUE(drop(area, *filesData({"/m/a.mp4"})));
    EXPECT_EQ(drops, 1);
}

TEST(DropTargets, RemoteAddressesAreNotFiles) {
    controlstest::Application app;
    QMimeData data;
    // As a local path, %20 is three ordinary characters. fromLocalFile escapes the percent sign,
    // which makes it %2520, and one decoding gives b%20c.mp4 back; decoding twice would name a
    // different file, "b c.mp4".
    data.setUrls({QUrl("https://example.org/a.mp4"), QUrl::fromLocalFile("/m/b%20c.mp4")});
    EXPECT_EQ(droptargets::localPaths(&data), QStringList{"/m/b%20c.mp4"});
    QMimeData remoteOnly;
    // URLs are present here but none is local, so carriesFiles has to look at the addresses and
    // not just at whether there are URLs.
    remoteOnly.setUrls({QUrl("sftp://host/a.mp4")});
    EXPECT_FALSE(droptargets::carriesFiles(&remoteOnly));
}

TEST(DropTargets, TileClicksOnlyWhenReleasedInside) {
    controlstest::Application app;
    QRKDropCustomView tile;
    tile.resize(100, 100);
    int clicks = 0;
    QObject::connect(&tile, &QRKDropCustomView::clicked, [&clicks] { ++clicks; });
    // No real pointer moves in the test, so the enter that makes isInside true, and the leave
    // further down, are sent by hand.
    QEnterEvent enter(QPointF(50, 50), QPointF(50, 50), QPointF(50, 50));
    QApplication::sendEvent(&tile, &enter);
    EXPECT_TRUE(tile.isInside());
    auto press = [&tile](QEvent::Type type, QPointF at) {
        QMouseEvent event(type, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&tile, &event);
    };
    press(QEvent::MouseButtonPress, {50, 50});
    press(QEvent::MouseButtonRelease, {50, 50});
    EXPECT_EQ(clicks, 1);
    // This press is followed by a leave and a release at x = 150, beyond the 100-pixel tile, so
    // the count stays at 1. Leave and position both say the pointer is outside; the test does not
    // tell which of them the tile goes by.
    press(QEvent::MouseButtonPress, {50, 50});
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&tile, &leave);
    press(QEvent::MouseButtonRelease, {150, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(tile.currentBGImage().isNull());
}
