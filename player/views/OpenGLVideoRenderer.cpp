/*
 * Draws the newest picture of a shared frame slot as three textures, one per YUV plane, on a
 * single quad. initializeGL builds the program, textures and quad buffer for the current context.
 * paintGL takes the picture from the slot, uploads its planes only when the textures don't hold it
 * yet, and draws it letterboxed on black. releaseGL undoes the set-up and runs when the context
 * goes away, when the shaders fail, or on destruction. Program id 0 marks that nothing can be
 * drawn.
 */
#include "OpenGLVideoRenderer.h"

#include "LetterBox.h"
#include "VideoFrameSlot.h"

#include <QFile>
#include <QOpenGLContext>
#include <QtGlobal>

namespace {

const char* const kVertexShaderFile = ":/shaders/Shader.vsh";
const char* const kFragmentShaderFile = ":/shaders/Shader.fsh";
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kTexCoordAttribute = 1;

// One quad over the whole viewport; texture row 0 (the picture's first row) at the top.
const GLfloat kQuad[] = {
    // x, y, s, t
    -1.0f, -1.0f, 0.0f, 1.0f, //
    1.0f,  -1.0f, 1.0f, 1.0f, //
    1.0f,  1.0f,  1.0f, 0.0f, //
    -1.0f, 1.0f,  0.0f, 0.0f, //
};

} // namespace

OpenGLVideoRenderer::OpenGLVideoRenderer(VideoFrameSlot& slot, QWidget* parent)
    : QOpenGLWidget(parent), m_slot(slot) {}

// GL objects can only be deleted with their context current. There is no context when the widget
// was never initialized, and then there is nothing to release.
OpenGLVideoRenderer::~OpenGLVideoRenderer() {
    QObject::disconnect(m_contextGone); // the base class destroys the context after this body
    if (context() != nullptr) {
        makeCurrent();
        releaseGL();
        doneCurrent();
    }
}

// On success the caller owns the shader object. On failure *shader is 0, so nothing is left to
// delete.
bool OpenGLVideoRenderer::compileShader(GLuint* shader, GLenum type, const QString& file) {
    const char* stage = type == GL_VERTEX_SHADER ? "vertex" : "fragment";
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        qWarning("Failed to load %s shader %s", stage, qPrintable(file));
        return false;
    }
    const QByteArray text = source.readAll();
    const char* sources[] = {text.constData()};
    const GLint lengths[] = {GLint(text.size())};
    *shader = glCreateShader(type);
    glShaderSource(*shader, 1, sources, lengths);
    glCompileShader(*shader);
    GLint logLength = 0;
    glGetShaderiv(*shader, GL_INFO_LOG_LENGTH, &logLength);
    // The length counts the terminating NUL, so 1 means an empty log. Warnings are logged even
    // when the compilation succeeds.
    if (logLength > 1) {
        QByteArray log(logLength, '\0');
        glGetShaderInfoLog(*shader, logLength, nullptr, log.data());
        qWarning("%s shader compile log:\n%s", stage, log.constData());
    }
    GLint compiled = GL_FALSE;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        glDeleteShader(*shader);
        *shader = 0;
        return false;
    }
    return true;
}

bool OpenGLVideoRenderer::linkProgram(GLuint prog) {
    glLinkProgram(prog);
    GLint linked = GL_FALSE;
    glGetProgramiv(prog, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE;
}

// On failure `program` may still hold an id; initializeGL then calls releaseGL, which deletes it
// and sets it to 0.
bool OpenGLVideoRenderer::loadShaders() {
    program = glCreateProgram();
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    if (!compileShader(&vertexShader, GL_VERTEX_SHADER, kVertexShaderFile)) {
        qWarning("Failed to compile vertex shader");
        return false;
    }
    if (!compileShader(&fragmentShader, GL_FRAGMENT_SHADER, kFragmentShaderFile)) {
        qWarning("Failed to compile fragment shader");
        glDeleteShader(vertexShader);
        return false;
    }
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    // Attribute locations take effect at link time, so they are bound before linkProgram. paintGL
    // can then use the constants without a lookup.
    glBindAttribLocation(program, kPositionAttribute, "position");
    glBindAttribLocation(program, kTexCoordAttribute, "TexCoordIn");
    const bool linked = linkProgram(program);
    if (!linked) {
        qWarning("Failed to link program: %u", program);
    }
    // A shader attached to a program is only marked for deletion here; GL frees it together with
    // the program.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    return linked;
}

void OpenGLVideoRenderer::initializeGL() {
    initializeOpenGLFunctions();
    // A re-parent gives a new context: its objects go with the old one.
    QObject::disconnect(m_contextGone);
    m_contextGone = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        releaseGL();
        doneCurrent();
    });
    if (!loadShaders()) {
        releaseGL(); // without a program the view only clears
        return;
    }
    GLuint textures[3] = {0, 0, 0};
    glGenTextures(3, textures);
    _textureY = textures[0];
    _textureU = textures[1];
    _textureV = textures[2];
    const struct {
        GLuint texture;
        GLint filter;
        GLint wrap;
    } planes[] = {
        {_textureY, GL_NEAREST, GL_REPEAT},
        {_textureU, GL_LINEAR, GL_CLAMP_TO_EDGE},
        {_textureV, GL_LINEAR, GL_CLAMP_TO_EDGE},
    };
    for (const auto& plane : planes) {
        glBindTexture(GL_TEXTURE_2D, plane.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, plane.filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, plane.filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, plane.wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, plane.wrap);
    }
    glGenBuffers(1, &m_quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof kQuad, kQuad, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // glUniform1i acts on the program in use. The values 0, 1 and 2 are the texture units to which
    // paintGL binds Y, U and V; they stay stored in the program.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "SamplerY"), 0);
    glUniform1i(glGetUniformLocation(program, "SamplerU"), 1);
    glUniform1i(glGetUniformLocation(program, "SamplerV"), 2);
}

void OpenGLVideoRenderer::uploadPlane(GLuint texture, GLenum unit, const uint8_t* data, int width,
                                      int height, PlaneSize* allocated) {
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Storage of the same size is overwritten in place. A change from 1920 x 1080 to 1280 x 720
    // allocates once, and later pictures of that size reuse it.
    if (allocated->width == width && allocated->height == height) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                        data);
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, width, height, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                 data);
    *allocated = {width, height};
}

void OpenGLVideoRenderer::paintGL() {
    bool newPicture = false;
    const VideoPicture& picture = m_slot.takeNewest(&newPicture);
    // The flag is a member because the paint may return before uploading, for instance with an
    // empty box. A later paint then still uploads this picture, although the slot no longer
    // reports it as new.
    if (newPicture) {
        m_texturesHoldPicture = false;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (program == 0 || picture.empty()) {
        return;
    }
    // The frame buffer is in device pixels.
    const qreal ratio = devicePixelRatioF();
    const int boundsWidth = qRound(width() * ratio);
    const int boundsHeight = qRound(height() * ratio);
    const QRect box = letterBoxRect(picture.width, picture.height, boundsWidth, boundsHeight);
    if (box.isEmpty()) {
        return;
    }
    // GL counts y from the bottom, the box from the top. With bounds 601 high and a box at y 75 of
    // height 450, the viewport starts at 601 - 75 - 450 = 76.
    glViewport(box.x(), boundsHeight - box.y() - box.height(), box.width(), box.height());
    glUseProgram(program);
    if (!m_texturesHoldPicture) {
        // With GL's default alignment of 4, a 427-byte row would be read as 428 bytes and each
        // following row would shift.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // rows are packed, whatever their width
        uploadPlane(_textureY, GL_TEXTURE0, picture.planeY(), picture.width, picture.height,
                    &m_sizeY);
        uploadPlane(_textureU, GL_TEXTURE1, picture.planeU(), picture.chromaWidth(),
                    picture.chromaHeight(), &m_sizeU);
        uploadPlane(_textureV, GL_TEXTURE2, picture.planeV(), picture.chromaWidth(),
                    picture.chromaHeight(), &m_sizeV);
        m_texturesHoldPicture = true;
    }
    // Bound on every paint, since a repaint of the same picture skips the uploads that would have
    // bound them.
    const struct {
        GLenum unit;
        GLuint texture;
    } bindings[] = {{GL_TEXTURE0, _textureY}, {GL_TEXTURE1, _textureU}, {GL_TEXTURE2, _textureV}};
    for (const auto& binding : bindings) {
        glActiveTexture(binding.unit);
        glBindTexture(GL_TEXTURE_2D, binding.texture);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_quadBuffer);
    const GLsizei stride = 4 * sizeof(GLfloat);
    // With a buffer bound, the last argument is a byte offset into it: positions start at 0,
    // texture coordinates at 8, and each vertex takes 16 bytes.
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(2 * sizeof(GLfloat)));
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kTexCoordAttribute);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDisableVertexAttribArray(kPositionAttribute);
    glDisableVertexAttribArray(kTexCoordAttribute);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
}

// Needs the context current. Ids are zeroed after deletion, so a repeated call does nothing.
void OpenGLVideoRenderer::releaseGL() {
    if (program != 0) {
        glDeleteProgram(program);
        program = 0;
    }
    const GLuint textures[3] = {_textureY, _textureU, _textureV};
    // The three textures are generated together, so one id tells for all.
    if (_textureY != 0) {
        glDeleteTextures(3, textures);
    }
    _textureY = _textureU = _textureV = 0;
    if (m_quadBuffer != 0) {
        glDeleteBuffers(1, &m_quadBuffer);
        m_quadBuffer = 0;
    }
    // Forgetting the sizes makes the next upload allocate storage in the new textures, and
    // clearing the flag makes the slot's current picture upload again after a context change.
    m_sizeY = m_sizeU = m_sizeV = PlaneSize{};
    m_texturesHoldPicture = false;
}
