#include "OpenGLVideoDispalayView.h"

#include "LetterBox.h"
#include "OpenGLVideoRenderer.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Whether this process can draw through OpenGL: a platform with a screen and a context that can
// be made current. Asked once, on the GUI thread.
bool openGLAvailable() {
    static const bool available = [] {
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
            return false;
        }
        QOpenGLContext context;
        if (!context.create()) {
            return false;
        }
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!surface.isValid() || !context.makeCurrent(&surface)) {
            return false;
        }
        context.doneCurrent();
        return true;
    }();
    return available;
}

} // namespace

OpenGLVideoDispalayView::OpenGLVideoDispalayView(QWidget* parent)
    : OpenGLVideoDispalayView(Drawing::Automatic, parent) {}

OpenGLVideoDispalayView::OpenGLVideoDispalayView(Drawing drawing, QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (drawing == Drawing::Automatic && openGLAvailable()) {
        m_renderer = new OpenGLVideoRenderer(m_slot, this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_renderer);
    }
}

OpenGLVideoDispalayView::~OpenGLVideoDispalayView() {
    // The GL child draws from m_slot: it goes first, before the members it refers to.
    delete m_renderer;
}

void OpenGLVideoDispalayView::displayVideoImage(const uint8_t* picture, unsigned int bufferSize,
                                                int width, int height, int /*displayWidth*/,
                                                int /*displayHeight*/) {
    if (picture == nullptr) {
        clearDisplayData();
        return;
    }
    if (m_slot.store(picture, bufferSize, width, height)) {
        requestRedraw();
    }
}

void OpenGLVideoDispalayView::clearDisplayData() {
    m_slot.clear();
    requestRedraw();
}

void OpenGLVideoDispalayView::requestRedraw() {
    // One queued request at a time: when the GUI is behind, later pictures only replace the
    // waiting one.
    if (m_redrawQueued.exchange(true)) {
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_redrawQueued = false;
            if (m_renderer != nullptr) {
                m_renderer->update();
            } else {
                update();
            }
        },
        Qt::QueuedConnection);
}

void OpenGLVideoDispalayView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_renderer != nullptr) {
        return; // the GL child covers the view
    }
    bool newPicture = false;
    const VideoPicture& picture = m_slot.takeNewest(&newPicture);
    if (newPicture) {
        m_image = m_converter.convert(picture);
    }
    if (m_image.isNull()) {
        return;
    }
    const QRect box = letterBoxRect(m_image.width(), m_image.height(), width(), height());
    if (!box.isEmpty()) {
        painter.drawImage(box, m_image);
    }
}
