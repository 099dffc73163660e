// The GL effects' fragment shader (OpenGL ES 1.00).
//
// Pictures are premultiplied: the vertex alpha scales colour and alpha
// alike, and "brightness" moves the colour towards white of the same alpha
// (0: the picture unchanged; 1: white, the Flash effect's peak).
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

uniform sampler2D picture;
uniform float brightness;

varying vec2 textureCoord;
varying float fragmentAlpha;

void main()
{
    vec4 colour = texture2D(picture, textureCoord);
    colour.rgb = mix(colour.rgb, vec3(colour.a), clamp(brightness, 0.0, 1.0));
    gl_FragColor = colour * fragmentAlpha;
}
