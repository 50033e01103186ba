// Passes the quad's corners through and hands the texture coordinate to the fragment stage.
attribute vec4 position;
attribute vec2 TexCoordIn;
varying vec2 TexCoordOut;

void main() {
    gl_Position = position;
    TexCoordOut = TexCoordIn;
}
