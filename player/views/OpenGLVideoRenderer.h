#pragma once
// The GL drawing of OpenGLVideoDispalayView: the three planes of the newest picture as
// luminance textures, converted to RGB by the shader program of resources/shaders, drawn
// letter-boxed on black. Textures are uploaded only here, in paintGL().
#include <QOpenGLFunctions>
#include <QOpenGLWidget>

class VideoFrameSlot;

class OpenGLVideoRenderer : public QOpenGLWidget, protected QOpenGLFunctions {
public:
    OpenGLVideoRenderer(VideoFrameSlot& slot, QWidget* parent);
    ~OpenGLVideoRenderer() override;

protected:
    void initializeGL() override; // prepareOpenGL
    void paintGL() override;      // drawRect

private:
    struct PlaneSize {
        int width = 0;
        int height = 0;
    };

    bool loadShaders();
    bool compileShader(GLuint* shader, GLenum type, const QString& file);
    bool linkProgram(GLuint prog);
    void uploadPlane(GLuint texture, GLenum unit, const uint8_t* data, int width, int height,
                     PlaneSize* allocated);
    void releaseGL();

    VideoFrameSlot& m_slot;
    QMetaObject::Connection m_contextGone;
    GLuint program = 0;
    GLuint _textureY = 0;
    GLuint _textureU = 0;
    GLuint _textureV = 0;
    GLuint m_quadBuffer = 0;
    PlaneSize m_sizeY;
    PlaneSize m_sizeU;
    PlaneSize m_sizeV;
    bool m_texturesHoldPicture = false; // the textures hold the picture taken last
};
