// Draws the launch window's and the chrome's images into a folder (resources/images):
//   cmake --build <build> --target qk_draw_launch_images
//   <build>/bin/qk_draw_launch_images resources/images
// Everything is plain QPainter geometry, so the pictures can be re-made at any size.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Set once in main() before the first image is drawn, because save() builds each file path from
// it.
QString gFolder;

// Runs the drawing function on a transparent image of the given size and writes it as a PNG. The
// function is called before save() returns, so the callers' lambdas can capture their arguments by
// reference. A failed write is reported and drawing goes on with the next image.
void save(const QString& name, QSize size, const std::function<void(QPainter&, QRectF)>& draw) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is drawn with
    // transparency.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, QRectF(QPointF(0, 0), QSizeF(size)));
    p.end();
    if (!image.save(gFolder + "/" + name + ".png"))
        std::fprintf(stderr, "could not write %s\n", qPrintable(name));
}

// Without mark the result is a plain disc and cross has no effect; with it, cross chooses between
// an X and a minus sign.
void windowButton(const QString& name, QColor fill, bool mark, bool cross) {
    save(name, {14, 14}, [&](QPainter& p, QRectF r) {
        p.setPen(QPen(fill.darker(140), 1));
        p.setBrush(fill);
        // The half-pixel inset centres the 1-pixel outline on whole pixels: in a 14-pixel image
        // the disc runs from 0.5 to 13.5 and its rim is not cut off.
        p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
        if (!mark)
            return;
        p.setPen(QPen(QColor(60, 20, 20, 200), 1.4, Qt::SolidLine, Qt::RoundCap));
        if (cross) {
            p.drawLine(QPointF(4.5, 4.5), QPointF(9.5, 9.5));
            p.drawLine(QPointF(9.5, 4.5), QPointF(4.5, 9.5));
        } else {
            p.drawLine(QPointF(4, 7), QPointF(10, 7));
        }
    });
}

// The picture does not vary from left to right, so it can be repeated or stretched sideways
// without a seam.
void bar(const QString& name, QSize size, QColor top, QColor bottom, QColor edge, bool edgeAtTop) {
    save(name, size, [&](QPainter& p, QRectF r) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.fillRect(r, g);
        // The edge line is one pixel high, at row 0 or at the last row; for a height of 28 that is
        // row 27.
        p.fillRect(QRectF(0, edgeAtTop ? 0 : r.height() - 1, r.width(), 1), edge);
    });
}

// Draws one piece of a three-part button. Each piece is a shape that reaches past the image on its
// inner sides, so the outline is cut away there and the pieces join without a line between them.
void segmentPart(const QString& name, QColor fill, int which) { // 0 left, 1 middle, 2 right
    const QSize size(which == 1 ? 4 : 8, 30);
    save(name, size, [&](QPainter& p, QRectF r) {
        QPainterPath path;
        // The left body runs from 0.5 to 16.5 in an 8-pixel image, which puts its right corners
        // out of sight. The right body runs from -8 to 7.5 and hides its left corners. The middle
        // one runs from -1 to 5 in 4 pixels, leaving only the top and bottom lines.
        const QRectF body = which == 0   ? QRectF(0.5, 0.5, r.width() + 8, r.height() - 1)
                            : which == 2 ? QRectF(-8, 0.5, r.width() + 7.5, r.height() - 1)
                                         : QRectF(-1, 0.5, r.width() + 2, r.height() - 1);
        path.addRoundedRect(body, which == 1 ? 0 : 5, which == 1 ? 0 : 5);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, fill.lighter(125));
        g.setColorAt(1, fill);
        p.setPen(QPen(QColor(20, 20, 22), 1));
        p.setBrush(g);
        p.setClipRect(r);
        p.drawPath(path);
    });
}

// The tile pictograms, white strokes on a rounded coloured square.
using Glyph = std::function<void(QPainter&)>;

// Paints the coloured square, then sets a white round-capped pen and no brush before calling the
// glyph. Glyphs count on that state and on a 64 by 64 coordinate space.
void tileIcon(const QString& name, QColor tint, const Glyph& glyph) {
    save(name, {64, 64}, [&](QPainter& p, QRectF r) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, tint.lighter(120));
        g.setColorAt(1, tint.darker(115));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 14, 14);
        p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        glyph(p);
    });
}

void film(QPainter& p) {
    p.drawRoundedRect(QRectF(14, 18, 36, 28), 3, 3);
    // With the round-capped pen each point becomes a dot, so these are the perforations, at x =
    // 19, 27.7, 36.4 and 45.1 in both rows.
    for (int i = 0; i < 4; ++i) {
        p.drawPoint(QPointF(19 + i * 8.7, 22));
        p.drawPoint(QPointF(19 + i * 8.7, 42));
    }
}

// The filled heads reach just past their stems: the left one spans x 18.5 to 27.5, with its stem
// at 27.
void note(QPainter& p) {
    p.drawLine(QPointF(27, 44), QPointF(27, 18));
    p.drawLine(QPointF(27, 18), QPointF(44, 14));
    p.drawLine(QPointF(44, 14), QPointF(44, 40));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(23, 45), 4.5, 3.5);
    p.drawEllipse(QPointF(40, 41), 4.5, 3.5);
    // The brush is cleared again because glyphs expect to start, and to be combined, without a
    // fill.
    p.setBrush(Qt::NoBrush);
}

// A shaft from tail to tip and two barbs drawn back from the tip.
void arrow(QPainter& p, QPointF tail, QPointF tip, QPointF barbA, QPointF barbB) {
    // The caller gives the barb ends outright, so the head does not turn with the shaft; moving
    // the tip means moving both barbs.
    p.drawLine(tail, tip);
    p.drawLine(tip, barbA);
    p.drawLine(tip, barbB);
}

// The two halves mirror each other about x = 32, so the blades cross on the centre line at a
// height of about 29.5.
void scissors(QPainter& p) {
    p.drawEllipse(QPointF(22, 43), 5, 5);
    p.drawEllipse(QPointF(42, 43), 5, 5);
    p.drawLine(QPointF(25, 39), QPointF(42, 16));
    p.drawLine(QPointF(39, 39), QPointF(22, 16));
}

void squeeze(QPainter& p) {
    p.drawRect(QRectF(24, 24, 16, 16));
    arrow(p, QPointF(12, 12), QPointF(21, 21), QPointF(21, 15), QPointF(15, 21));
    // This is the first arrow turned half round about the centre (32, 32): each coordinate is 64
    // minus its partner, so the tip at 21 becomes 43.
    arrow(p, QPointF(52, 52), QPointF(43, 43), QPointF(43, 49), QPointF(49, 43));
}

void rotate(QPainter& p) {
    // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock. The arc
    // runs from 30 to 310 degrees, and the gap leaves room for the arrowhead near its start at
    // about (45.9, 24).
    p.drawArc(QRectF(16, 16, 32, 32), 30 * 16, 280 * 16);
    p.drawLine(QPointF(45, 20), QPointF(46, 29));
    p.drawLine(QPointF(46, 29), QPointF(37, 28));
}

void levels(QPainter& p) {
    const double heights[] = {10, 22, 30, 18, 26, 12};
    // Each bar is centred on y = 32: the tallest, 30 high, runs from 17 to 47, just under the line
    // drawn at 16.
    for (int i = 0; i < 6; ++i)
        p.drawLine(QPointF(16 + i * 6.4, 32 - heights[i] / 2),
                   QPointF(16 + i * 6.4, 32 + heights[i] / 2));
    p.drawLine(QPointF(12, 16), QPointF(52, 16));
}

void merge(QPainter& p) {
    p.drawRect(QRectF(12, 20, 16, 12));
    p.drawRect(QRectF(36, 20, 16, 12));
    // Both lines start at the middle of a box's lower edge, 20 and 44, and meet at (32, 44), where
    // the common stem begins.
    p.drawLine(QPointF(20, 32), QPointF(32, 44));
    p.drawLine(QPointF(44, 32), QPointF(32, 44));
    p.drawLine(QPointF(32, 44), QPointF(32, 52));
}

void extractSound(QPainter& p) {
    p.drawRect(QRectF(12, 16, 22, 16));
    arrow(p, QPointF(34, 24), QPointF(46, 36), QPointF(46, 29), QPointF(39, 36));
    // Both arcs share the centre (44, 44), with radii 6 and 10, and cover 60 degrees either side
    // of three o'clock, so they open to the right like sound waves.
    p.drawArc(QRectF(38, 38, 12, 12), -60 * 16, 120 * 16);
    p.drawArc(QRectF(34, 34, 20, 20), -60 * 16, 120 * 16);
}

void mute(QPainter& p) {
    // The first six lines form a closed speaker outline that returns to (14, 27); the last two are
    // the cross beside it.
    p.drawLine(QPointF(14, 27), QPointF(22, 27));
    p.drawLine(QPointF(22, 27), QPointF(32, 18));
    p.drawLine(QPointF(32, 18), QPointF(32, 46));
    p.drawLine(QPointF(32, 46), QPointF(22, 37));
    p.drawLine(QPointF(22, 37), QPointF(14, 37));
    p.drawLine(QPointF(14, 37), QPointF(14, 27));
    p.drawLine(QPointF(39, 25), QPointF(51, 39));
    p.drawLine(QPointF(51, 25), QPointF(39, 39));
}

void multiplex(QPainter& p) {
    // film() leaves the brush empty, so the fill for the added dot has to be set after the call.
    film(p);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(46, 48), 5, 4);
    p.setBrush(Qt::NoBrush);
}

void play(QPainter& p) {
    p.drawEllipse(QPointF(32, 32), 19, 19);
    p.setBrush(Qt::white);
    // The triangle runs from x 27 to 43, a little right of the circle's centre at 32, which keeps
    // its visual weight in the middle.
    QPolygonF triangle({QPointF(27, 22), QPointF(43, 32), QPointF(27, 42)});
    p.drawPolygon(triangle);
    p.setBrush(Qt::NoBrush);
}

void record(QPainter& p) {
    p.drawRoundedRect(QRectF(10, 14, 44, 30), 3, 3);
    p.drawLine(QPointF(24, 50), QPointF(40, 50));
    p.setBrush(QColor(255, 90, 80));
    // The pen stays changed after this glyph. That does not reach other images, because save()
    // makes a new painter for each one.
    p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(QPointF(32, 29), 7, 7);
    p.setBrush(Qt::NoBrush);
}

// Reuses the tile glyphs on a smaller button whose colours show whether the category is selected.
void categoryButton(const QString& name, bool selected, const Glyph& glyph) {
    save(name, {44, 44}, [&](QPainter& p, QRectF r) {
        p.setPen(Qt::NoPen);
        p.setBrush(selected ? QColor(232, 118, 36) : QColor(84, 84, 88));
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 9, 9);
        // The background is drawn first, in real pixels; then the 64-unit glyph space is shrunk to
        // 44 pixels, a factor of 0.6875. The pen shrinks with it, so 3.4 comes out about 2.3
        // pixels wide.
        p.scale(44.0 / 64.0, 44.0 / 64.0);
        p.setPen(QPen(selected ? Qt::white : QColor(190, 190, 195), 3.4, Qt::SolidLine,
                      Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        glyph(p);
    });
}

void appIcon() {
    save("app_icon", {128, 128}, [](QPainter& p, QRectF r) {
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, QColor(250, 150, 60));
        g.setColorAt(1, QColor(200, 70, 30));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(r.adjusted(6, 6, -6, -6), 28, 28);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(50, 36), QPointF(94, 64), QPointF(50, 92)}));
        // The pen is set only now, so the triangle above is filled without an outline and only the
        // vertical bar gets the 7-pixel stroke.
        p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(34, 40), QPointF(34, 88));
    });
}

} // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin when it is
    // constructed; offscreen lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object is made, because Qt removes its own options from argc
    // and argv and what remains are the tool's arguments.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <images folder>\n", argv[0]);
        return 2;
    }
    gFolder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(gFolder);

    windowButton("mainwindow-close", QColor(118, 118, 122), false, true);
    windowButton("mainwindow-close-over", QColor(236, 88, 80), true, true);
    windowButton("mainwindow-minimize", QColor(118, 118, 122), false, false);
    windowButton("mainwindow-minimize-over", QColor(242, 186, 62), true, false);
    windowButton("mainwindow-maximize-graphite", QColor(96, 96, 100), false, false);

    bar("topbar_background", {8, 28}, QColor(78, 78, 82), QColor(58, 58, 61), QColor(36, 36, 38),
        false);
    bar("bottombar_background", {8, 26}, QColor(52, 52, 55), QColor(42, 42, 44), QColor(30, 30, 32),
        true);

    const char* parts[] = {"Left", "Middle", "Right"};
    // The index serves both as the position of the name suffix and as the part number for
    // segmentPart(), so the order Left, Middle, Right must match 0, 1, 2.
    for (int i = 0; i < 3; ++i) {
        segmentPart(QString("QUABTabCellSelected") + parts[i], QColor(214, 106, 34), i);
        segmentPart(QString("QUABTabCellNormal") + parts[i], QColor(70, 72, 78), i);
    }

    // One tint per family: the audio tools share one colour and the video tools another, even
    // where both use the same glyph, as 104 and 105 do with squeeze. The player and the recorder
    // use the third.
    const QColor video(58, 130, 214), audio(44, 170, 120), other(226, 120, 44);
    tileIcon("launch_tile_101", video, film);
    tileIcon("launch_tile_102", audio, note);
    tileIcon("launch_tile_103", video, scissors);
    tileIcon("launch_tile_104", video, squeeze);
    tileIcon("launch_tile_105", audio, squeeze);
    tileIcon("launch_tile_106", audio, scissors);
    tileIcon("launch_tile_107", video, rotate);
    tileIcon("launch_tile_108", audio, levels);
    tileIcon("launch_tile_109", video, merge);
    tileIcon("launch_tile_110", audio, extractSound);
    tileIcon("launch_tile_111", video, mute);
    tileIcon("launch_tile_112", video, multiplex);
    tileIcon("launch_tile_113", other, play);
    tileIcon("launch_tile_114", other, record);

    categoryButton("launch_category_video_seleceted", true, film);
    categoryButton("launch_category_video_unseleceted", false, film);
    categoryButton("launch_category_audio_seleceted", true, note);
    categoryButton("launch_category_audio_unseleceted", false, note);
    appIcon();
    return 0;
}
