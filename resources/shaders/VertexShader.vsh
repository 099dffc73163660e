// The GL effects' vertex shader (OpenGL ES 1.00).
//
// A vertex is turned half a turn about z (x and y negated), then by
// "rotation", then moved by "origin"; the projection "modelView" has a
// negative x scale, which brings the picture back the right way round, so
// clockwise triangles face the viewer. Positions and the origin are first
// scaled by the inverse of the projection's own x and y scales, so that the
// rest quad at z = -1 fills the view exactly whatever field of view the
// view chose; the depth of a turned picture still follows that field.
attribute vec3 vertexCoords;
attribute vec2 vertexTexture;
attribute float vertexAlpha;

uniform mat4 modelView;
uniform mat4 rotation;
uniform vec4 origin;
uniform float aspect;

varying vec2 textureCoord;
varying float fragmentAlpha;

void main()
{
    vec2 fill = vec2(-1.0 / modelView[0][0], 1.0 / modelView[1][1]);
    vec4 eye = rotation * vec4(-vertexCoords.xy * fill, vertexCoords.z, 1.0);
    eye.xyz += vec3(origin.xy * fill, origin.z);
    gl_Position = modelView * eye;
    textureCoord = vertexTexture;
    fragmentAlpha = vertexAlpha;
}
