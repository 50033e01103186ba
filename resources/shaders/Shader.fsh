// Planar YUV 4:2:0 to RGB, ITU-R BT.601 limited range (Y 16-235, U and V 16-240): the same
// conversion the raster view gets from swscale, so both views show the same colours.
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 TexCoordOut;
uniform sampler2D SamplerY;
uniform sampler2D SamplerU;
uniform sampler2D SamplerV;

void main() {
    float y = 1.164384 * (texture2D(SamplerY, TexCoordOut).r - 0.062745);
    float u = texture2D(SamplerU, TexCoordOut).r - 0.501961;
    float v = texture2D(SamplerV, TexCoordOut).r - 0.501961;
    gl_FragColor = vec4(y + 1.596027 * v,
                        y - 0.391762 * u - 0.812968 * v,
                        y + 2.017232 * u,
                        1.0);
}
