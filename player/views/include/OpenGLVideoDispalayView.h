#pragma once
// The view every player window shows its pictures in. It receives planar YUV 4:2:0 pictures on
// any thread, keeps a copy of the newest one with its sizes under one lock, and draws it
// letter-boxed on black on the GUI thread: through OpenGL (three plane textures and a shader
// program) when a GL context can be had, else by converting it to an RGB image (swscale) and
// painting that. A redraw (resize, expose) draws the kept copy again.
//
// The owner stops delivering pictures before it destroys the view.
#include "VideoFrameSlot.h"
#include "YuvImageConverter.h"

#include <QImage>
#include <QWidget>

#include <atomic>
#include <cstdint>

class OpenGLVideoRenderer;

class OpenGLVideoDispalayView : public QWidget {
public:
    enum class Drawing {
        Automatic, // OpenGL when a context can be had, else raster
        Raster,    // always the raster drawing
    };

    explicit OpenGLVideoDispalayView(QWidget* parent = nullptr);
    OpenGLVideoDispalayView(Drawing drawing, QWidget* parent);
    ~OpenGLVideoDispalayView() override;

    // The frame receiver, callable on any thread without waiting for the GUI: copies a
    // width x height picture (bufferSize bytes, Y then U then V, rows packed) together with its
    // sizes and asks for a redraw on the GUI thread. A null picture clears the view. The display
    // sizes are not used: the picture's own aspect is kept. A buffer smaller than the picture
    // is refused and the view keeps what it shows.
    void displayVideoImage(const uint8_t* picture, unsigned int bufferSize, int width, int height,
                           int displayWidth, int displayHeight);
    // Any thread: the view shows black from its next redraw on; the sizes keep their values.
    void clearDisplayData();

    // The sizes of the last picture received (any thread).
    int pixelWidth() const { return m_slot.pixelWidth(); }
    int pixelHeight() const { return m_slot.pixelHeight(); }
    unsigned int bufferSize() const { return unsigned(m_slot.bufferSize()); }

    bool usesOpenGL() const { return m_renderer != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void requestRedraw();

    VideoFrameSlot m_slot;
    std::atomic<bool> m_redrawQueued{false};
    OpenGLVideoRenderer* m_renderer = nullptr; // child that draws through GL; null for raster
    // Raster drawing, GUI thread only.
    YuvImageConverter m_converter;
    QImage m_image;
};
