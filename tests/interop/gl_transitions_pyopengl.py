"""GL transition frames against references drawn by PyOpenGL on EGL.

kelmo play --gl-effect N runs one GL effect view headless between two
labelled test pictures with a scripted random source and a fixed drawing
budget (--screen-resolution); --json gives every frame's time, so the
reference replays each effect's own state (the honeycomb's fading cells and
slots, the glitter's phases, the vortex's lifts, the shred's depths) from
the same draws. The reference builds each effect's meshes, alphas and poses
here in numpy and draws them through PyOpenGL on a surfaceless EGL context
(Mesa) with this check's own shaders: a vertex is turned half a turn about
z, then by "rotation", then moved by "origin", under the perspective of the
view's field of view, its x and y (and the origin's) scaled so the rest
quad fills the view; the fragment samples the picture, mixes it towards
white by "brightness" and scales it by the vertex alpha. The flash is
numpy's closed form. Dissolve, blinds and random bars are the views that
interop.gl_effects_numpy checks.

Each written frame is compared with its reference pixel by pixel (both
premultiplied), leaving out the pixels within a pixel of an edge between
the reference's pieces (cells, tiles, strips, rings: drawn once more with a
label per piece); a pixel is right within 2 of 255 per channel. Each
transition and time prints its rate; a frame fails below its floor.

Usage: gl_transitions_pyopengl.py (KELMO in the environment)
"""

import ctypes
import json
import math
import os
import subprocess
import sys
import tempfile

os.environ.setdefault("PYOPENGL_PLATFORM", "egl")

import numpy as np
from PIL import Image, ImageDraw

KELMO = os.environ.get("KELMO", "kelmo")
TIMES = [0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0]
MASK64 = (1 << 64) - 1
F = np.float32
PI = F(math.pi)
TOLERANCE = 2
# The share of the pixels off the edges that must be within the tolerance.
FLOOR = 0.999


class Skip(Exception):
    pass


class Source:
    """The scripted random source of kelmo play --seed."""

    def __init__(self, seed):
        self.x = seed

    def draw(self):
        self.x = (6364136223846793005 * self.x + 1442695040888963407) & MASK64
        return self.x >> 33


# ---- the test pictures ----

def labelled(w, h, top, bottom, text):
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    a = np.zeros((h, w, 4), np.uint8)
    mix = (y / max(h - 1, 1))[..., None]
    base = np.array(top, np.float64) * (1 - mix) + np.array(bottom, np.float64) * mix
    a[..., :3] = np.clip(base + 40 * np.sin(x[..., None] / w * 7 + np.array([0, 2, 4])), 0, 255).astype(np.uint8)
    on = ((x * 8 // w) + (y * 6 // h)) % 2 == 0
    a[on, 2] = (a[on, 2] // 2 + 100).astype(np.uint8)
    a[..., 3] = 255
    image = Image.fromarray(a, "RGBA")
    draw = ImageDraw.Draw(image)
    for i, (tx, ty) in enumerate(((8, 8), (w - 140, 8), (8, h - 24), (w - 140, h - 24))):
        draw.text((tx, ty), "%s %d" % (text, i), fill=(255, 255, 255, 255))
    return image


# ---- the view's projection, from the effects' rules ----

def field_of_view(aspect):
    if aspect == F(-1):
        return F(90)
    return F(80) * aspect + F(166.24) if aspect > -1 else F(-45.34) * aspect + F(6.02)


def perspective(fov, aspect, near=0.1, far=100.0):
    f = 1.0 / math.tan(float(fov) * math.pi / 360.0)
    m = np.zeros(16, np.float32)
    m[0] = f / aspect
    m[5] = f
    m[10] = (far + near) / (near - far)
    m[11] = -1
    m[14] = 2 * far * near / (near - far)
    return m


def rotation(angle, axis):
    """Column-major rotation by angle about the normalised axis."""
    x, y, z = axis
    n = math.sqrt(x * x + y * y + z * z)
    x, y, z = (x / n, y / n, z / n) if n > 0 else (0, 0, 0)
    c, s = math.cos(angle), math.sin(angle)
    g = 1 - c
    return np.array([c + g * x * x, g * x * y + z * s, g * x * z - y * s, 0,
                     g * x * y - z * s, c + g * y * y, g * y * z + x * s, 0,
                     g * x * z + y * s, g * y * z - x * s, c + g * z * z, 0,
                     0, 0, 0, 1], np.float32)


def multiply(a, b):
    return (a.reshape(4, 4).T @ b.reshape(4, 4).T).T.reshape(16).astype(np.float32)


IDENTITY = np.eye(4, dtype=np.float32).reshape(16)


def back():
    m = IDENTITY.copy()
    m[14] = -1
    return m


def smooth(t):
    t = np.asarray(t, np.float32)
    return np.where(t <= 0, F(0), np.where(t >= 1, F(1), F(3) * t * t * (1 - t) + t * t * t)).astype(np.float32)


# ---- the reference renderer ----

VERTEX = b"""
attribute vec3 position;
attribute vec2 texture;
attribute float alpha;
uniform mat4 projection;
uniform mat4 rotation;
uniform vec4 origin;
uniform vec2 fill;
varying vec2 uv;
varying float a;
void main() {
    vec4 p = rotation * vec4(-position.x * fill.x, -position.y * fill.y, position.z, 1.0);
    p.xyz += vec3(origin.x * fill.x, origin.y * fill.y, origin.z);
    gl_Position = projection * p;
    uv = texture;
    a = alpha;
}
"""
FRAGMENT = b"""
precision highp float;
uniform sampler2D picture;
uniform float brightness;
uniform float labelling;
uniform vec4 label;
varying vec2 uv;
varying float a;
void main() {
    vec4 c = texture2D(picture, uv);
    c.rgb += (vec3(c.a) - c.rgb) * clamp(brightness, 0.0, 1.0);
    gl_FragColor = labelling > 0.5 ? label : c * a;
}
"""


class Renderer:
    def __init__(self):
        try:
            from OpenGL import EGL
            from OpenGL import GLES2 as gl
            from OpenGL.EGL.EXT.platform_base import eglGetPlatformDisplayEXT
        except Exception as error:  # noqa: BLE001 - any import failure means no PyOpenGL EGL
            raise Skip("PyOpenGL with EGL is missing (Debian package python3-opengl): %s" % error)
        self.gl = gl
        display = eglGetPlatformDisplayEXT(0x31DD, EGL.EGL_DEFAULT_DISPLAY, None)
        major, minor = EGL.EGLint(), EGL.EGLint()
        if not display or not EGL.eglInitialize(display, ctypes.pointer(major), ctypes.pointer(minor)):
            raise Skip("no surfaceless EGL display")
        EGL.eglBindAPI(EGL.EGL_OPENGL_ES_API)
        config, count = EGL.EGLConfig(), EGL.EGLint()
        attributes = (EGL.EGLint * 5)(EGL.EGL_RENDERABLE_TYPE, EGL.EGL_OPENGL_ES2_BIT, EGL.EGL_SURFACE_TYPE, 0,
                                      EGL.EGL_NONE)
        if not EGL.eglChooseConfig(display, attributes, ctypes.pointer(config), 1, ctypes.pointer(count)) \
                or count.value < 1:
            raise Skip("no GL ES 2 configuration")
        context = EGL.eglCreateContext(display, config, EGL.EGL_NO_CONTEXT,
                                       (EGL.EGLint * 3)(EGL.EGL_CONTEXT_CLIENT_VERSION, 2, EGL.EGL_NONE))
        if not context or not EGL.eglMakeCurrent(display, EGL.EGL_NO_SURFACE, EGL.EGL_NO_SURFACE, context):
            raise Skip("no GL ES 2 context without a surface")
        self.renderer = "a surfaceless EGL context (GL ES 2)"
        self.program = self._program()
        self.location = {name: gl.glGetUniformLocation(self.program, name)
                         for name in ("projection", "rotation", "origin", "fill", "brightness", "labelling",
                                      "label", "picture")}
        self.buffer = gl.glGenBuffers(1)
        self.size = None
        self.textures = []

    def _program(self):
        gl = self.gl
        program = gl.glCreateProgram()
        for kind, text in ((gl.GL_VERTEX_SHADER, VERTEX), (gl.GL_FRAGMENT_SHADER, FRAGMENT)):
            shader = gl.glCreateShader(kind)
            gl.glShaderSource(shader, text)
            gl.glCompileShader(shader)
            if not gl.glGetShaderiv(shader, gl.GL_COMPILE_STATUS):
                raise SystemExit("reference shader: %s" % gl.glGetShaderInfoLog(shader))
            gl.glAttachShader(program, shader)
        for index, name in enumerate((b"position", b"texture", b"alpha")):
            gl.glBindAttribLocation(program, index, name)
        gl.glLinkProgram(program)
        if not gl.glGetProgramiv(program, gl.GL_LINK_STATUS):
            raise SystemExit("reference program: %s" % gl.glGetProgramInfoLog(program))
        gl.glUseProgram(program)
        return program

    def view(self, w, h, first, second):
        """A frame buffer of w x h with a 16-bit depth buffer, the two
        pictures as textures and the view's projection."""
        gl = self.gl
        if self.size != (w, h):
            self.framebuffer = gl.glGenFramebuffers(1)
            gl.glBindFramebuffer(gl.GL_FRAMEBUFFER, self.framebuffer)
            colour, depth = gl.glGenRenderbuffers(2)
            gl.glBindRenderbuffer(gl.GL_RENDERBUFFER, colour)
            gl.glRenderbufferStorage(gl.GL_RENDERBUFFER, 0x8058, w, h)  # RGBA8
            gl.glFramebufferRenderbuffer(gl.GL_FRAMEBUFFER, gl.GL_COLOR_ATTACHMENT0, gl.GL_RENDERBUFFER, colour)
            gl.glBindRenderbuffer(gl.GL_RENDERBUFFER, depth)
            gl.glRenderbufferStorage(gl.GL_RENDERBUFFER, gl.GL_DEPTH_COMPONENT16, w, h)
            gl.glFramebufferRenderbuffer(gl.GL_FRAMEBUFFER, gl.GL_DEPTH_ATTACHMENT, gl.GL_RENDERBUFFER, depth)
            if gl.glCheckFramebufferStatus(gl.GL_FRAMEBUFFER) != gl.GL_FRAMEBUFFER_COMPLETE:
                raise SystemExit("reference frame buffer incomplete at %dx%d" % (w, h))
            gl.glViewport(0, 0, w, h)
            self.size = (w, h)
        if self.textures:
            gl.glDeleteTextures(len(self.textures), self.textures)
        self.textures = [self._texture(first), self._texture(second)]
        aspect = -F(h) / F(w)
        projection = perspective(field_of_view(aspect), aspect)
        gl.glUniformMatrix4fv(self.location["projection"], 1, gl.GL_FALSE, projection)
        gl.glUniform2f(self.location["fill"], 1.0 / abs(float(projection[0])), 1.0 / float(projection[5]))
        gl.glUniform1i(self.location["picture"], 0)
        self.pose(IDENTITY, (0, 0, -1, 1))
        gl.glUniform1f(self.location["brightness"], 0)

    def _texture(self, picture):
        gl = self.gl
        texture = gl.glGenTextures(1)
        gl.glBindTexture(gl.GL_TEXTURE_2D, texture)
        for name, value in ((gl.GL_TEXTURE_MIN_FILTER, gl.GL_LINEAR), (gl.GL_TEXTURE_MAG_FILTER, gl.GL_LINEAR),
                            (gl.GL_TEXTURE_WRAP_S, gl.GL_CLAMP_TO_EDGE), (gl.GL_TEXTURE_WRAP_T, gl.GL_CLAMP_TO_EDGE)):
            gl.glTexParameteri(gl.GL_TEXTURE_2D, name, value)
        gl.glPixelStorei(gl.GL_UNPACK_ALIGNMENT, 1)
        # Row 0 is the top of the picture.
        gl.glTexImage2D(gl.GL_TEXTURE_2D, 0, gl.GL_RGBA, picture.shape[1], picture.shape[0], 0, gl.GL_RGBA,
                        gl.GL_UNSIGNED_BYTE, np.ascontiguousarray(picture))
        return texture

    def pose(self, rotation_matrix, origin):
        gl = self.gl
        gl.glUniformMatrix4fv(self.location["rotation"], 1, gl.GL_FALSE, np.asarray(rotation_matrix, np.float32))
        gl.glUniform4f(self.location["origin"], *[float(v) for v in origin])

    def begin(self, clear_depth=True):
        gl = self.gl
        gl.glClearColor(0, 0, 0, 0)
        gl.glClear(gl.GL_COLOR_BUFFER_BIT | (gl.GL_DEPTH_BUFFER_BIT if clear_depth else 0))

    def state(self, blend=False, depth=False, cull=False):
        gl = self.gl
        for capability, on in ((gl.GL_BLEND, blend), (gl.GL_DEPTH_TEST, depth), (gl.GL_CULL_FACE, cull)):
            (gl.glEnable if on else gl.glDisable)(capability)
        gl.glBlendFunc(gl.GL_ONE, gl.GL_ONE_MINUS_SRC_ALPHA)

    def draw(self, mode, vertices, picture, labels=None):
        """vertices: N x 6 floats (x, y, z, s, t, alpha); labels: None, or
        one label per vertex to draw instead of the picture."""
        gl = self.gl
        vertices = np.ascontiguousarray(vertices, np.float32)
        gl.glBindBuffer(gl.GL_ARRAY_BUFFER, self.buffer)
        gl.glBufferData(gl.GL_ARRAY_BUFFER, vertices.nbytes, vertices, gl.GL_STREAM_DRAW)
        for index, (count, offset) in enumerate(((3, 0), (2, 12), (1, 20))):
            gl.glEnableVertexAttribArray(index)
            gl.glVertexAttribPointer(index, count, gl.GL_FLOAT, gl.GL_FALSE, 24, ctypes.c_void_p(offset))
        gl.glBindTexture(gl.GL_TEXTURE_2D, self.textures[picture])
        if labels is None:
            gl.glUniform1f(self.location["labelling"], 0)
            gl.glDrawArrays(mode, 0, len(vertices))
        else:
            # One draw per run of equal labels (a piece's triangles).
            gl.glUniform1f(self.location["labelling"], 1)
            labels = np.asarray(labels)
            starts = np.flatnonzero(np.r_[True, labels[1:] != labels[:-1]])
            ends = np.r_[starts[1:], len(labels)]
            for start, end in zip(starts, ends):
                value = int(labels[start])
                gl.glUniform4f(self.location["label"], (value & 255) / 255.0, ((value >> 8) & 255) / 255.0,
                               ((value >> 16) & 255) / 255.0, 1.0)
                gl.glDrawArrays(mode, int(start), int(end - start))
            gl.glUniform1f(self.location["labelling"], 0)

    def brightness(self, value):
        self.gl.glUniform1f(self.location["brightness"], float(value))

    def read(self):
        gl = self.gl
        w, h = self.size
        out = np.zeros((h, w, 4), np.uint8)
        gl.glPixelStorei(gl.GL_PACK_ALIGNMENT, 1)
        gl.glReadPixels(0, 0, w, h, gl.GL_RGBA, gl.GL_UNSIGNED_BYTE, out)
        return out[::-1].copy()


# ---- the effects' meshes ----

def vertices(x, y, z, s, t, alpha):
    n = np.broadcast(x, y, z, s, t, alpha).shape
    out = np.zeros(n + (6,), np.float32)
    for i, v in enumerate((x, y, z, s, t, alpha)):
        out[..., i] = v
    return out.reshape(-1, 6)


def texture_points(s, t, alpha):
    s = np.asarray(s, np.float32)
    t = np.asarray(t, np.float32)
    return vertices(-1 + 2 * s, -1 + 2 * t, F(0), s, t, alpha)


REST = vertices(np.array([-1, 1, -1, 1], np.float32), np.array([-1, -1, 1, 1], np.float32), F(0),
                np.array([0, 1, 0, 1], np.float32), np.array([0, 0, 1, 1], np.float32), F(1))


def band(b):
    xs = np.array([b - 3, b - 1, b - 3, b - 1, b - 1, b + 1, b - 1, b + 1], np.float32)
    ys = np.array([-1, -1, 1, 1, 1, 1, -1, -1], np.float32)
    alpha = np.array([0, 1, 0, 1, 1, 1, 1, 1], np.float32)
    return vertices(xs, ys, F(0), (xs + 1) / 2, (ys + 1) / 2, alpha)


class Honeycomb:
    effect, columns, rows = 4, 9, 11

    def __init__(self, w, h, source):
        self.portrait = h > w
        self.source = source
        self.alpha = [np.ones((9, 11), np.float32), np.zeros((9, 11), np.float32)]
        self.ang, self.radius = 0, F(0)
        self.u2, self.v2 = [0] * 7, [0] * 7
        # The cells' texture points, 9 x 11 x 6 triangles, row-major.
        pts_s, pts_t = [], []
        radius = F(1) / F(14)
        for r in range(11):
            cy = F(-0.1) + F(0.83) * (F(r) + F(0.5)) / F(7)
            offset = F(-0.5) / F(7) if r % 2 else F(0)
            for c in range(9):
                cx = F(-0.1) + offset + (F(c) + F(0.5)) * (F(1) / F(7))
                for k in range(1, 7):
                    a0 = PI / 2 + F(k - 1) * PI / 3
                    a1 = PI / 2 + F(k) * PI / 3
                    pts_s += [cx, cx + F(1.04) * radius * np.cos(a0, dtype=F), cx + F(1.04) * radius * np.cos(a1, dtype=F)]
                    pts_t += [cy, cy + radius * np.sin(a0, dtype=F), cy + radius * np.sin(a1, dtype=F)]
        self.s = np.array(pts_s, np.float32)
        self.t = np.array(pts_t, np.float32)
        cells = np.repeat(np.arange(99), 18)
        self.cell_column = (cells % 9)
        self.cell_row = (cells // 9)

    def step(self, time):
        t = F(min(time, 1))
        angle = F(self.ang) * 2 * PI / 10
        column = int(np.clip(int(F(9) * F(0.5) + self.radius * np.cos(angle, dtype=F)), 0, 8))
        row = int(np.clip(int(F(11) * F(0.5) + self.radius * np.sin(angle, dtype=F)), 0, 10))
        value = self.alpha[0][column, row] - F(15) * (F(1) / F(60))
        self.alpha[0][column, row] = min(max(value, F(0)), F(1))
        if self.alpha[0][column, row] <= 0:
            self.ang = self.source.draw() % 10
            self.radius = t * F(0.25) * F(11 if self.portrait else 9)
        for i in range(7):
            self.alpha[1][self.u2[i], self.v2[i]] += F(0.25)
            if self.alpha[1][self.u2[i], self.v2[i]] >= 1:
                self.alpha[1][self.u2[i], self.v2[i]] = 1
                self.u2[i] = self.source.draw() % 9
                self.v2[i] = self.source.draw() % 11

    def draw(self, renderer, time, labels):
        t = F(min(time, 1))
        renderer.begin(clear_depth=False)
        renderer.state(blend=not labels)
        cell_labels = self.cell_column * 11 + self.cell_row + 1
        u = (t - 1) * (t - 1)
        for which, pose, b, picture in (
                (1, (rotation(float(PI / 2 * u), (0, 0, 1)), (0, 0, F(5) * (1 - u) - 6, 1)), F(20) * (1 - t), 1),
                (0, (rotation(float(F(-1.5) * PI * t * t), (0, 0, 1)), (0, 0, F(5) * t * t - 1, 1)), F(20) * t, 0)):
            renderer.pose(*pose)
            alpha = self.alpha[which][self.cell_column, self.cell_row]
            mesh = texture_points(self.s, self.t, alpha)
            renderer.draw(4, mesh, picture, cell_labels + 1000 * which if labels else None)
            renderer.draw(5, band(b), picture, np.full(8, 500 + which) if labels else None)


class Glitter:
    effect = 5

    def __init__(self, w, h, source, option):
        self.option = option
        self.phase = np.array([F(source.draw() % 10) / F(25) for _ in range(41 * 31)], np.float32).reshape(41, 31)

    def draw(self, renderer, time, labels):
        option = self.option
        sides = 6 if option & 0x1000000 else 4
        diamond = bool(option & 0x2000000)
        xr, yr = (F(1.0), F(1.5)) if diamond else (F(1.2), F(1.0))
        vertical = bool(option & 0xA)
        r, c = np.mgrid[0:41, 0:31]
        pitch = F(1) / F(25)
        cy = F(-0.1) + F(0.75) * (r.astype(F) + F(0.5)) * pitch
        cx = F(-0.1) + np.where(r % 2 == 1, F(-0.5) * pitch, F(0)).astype(F) + (c.astype(F) + F(0.5)) * pitch
        k = np.zeros_like(cx)
        if option & 0x3:
            k = (1 - c.astype(F) / F(30)).astype(F)
        if option & 0xC:
            k = (c.astype(F) / F(30)).astype(F)
        time = F(time)
        factor_in = np.clip(F(5) * np.cos(self.phase + F(1.7907078) + PI / 4 * (k - 2 * time), dtype=F), 0, 1)
        factor_out = np.clip(F(5) * np.cos(self.phase + F(4.9323006) + PI / 4 * (k - 2 * time), dtype=F), 0, 1)
        renderer.begin()
        renderer.state()
        tiles = (np.arange(41 * 31) + 1).reshape(41, 31)
        for which, factor in ((0, factor_out), (1, factor_in)):
            s_all, t_all, a_all, xc_all, lab = [], [], [], [], []
            for j in range(sides):
                a0 = PI / 2 + F(j) * 2 * PI / F(sides)
                a1 = a0 + 2 * PI / F(sides)
                corners = []
                for a in (a0, a1):
                    if vertical:
                        corners.append((cy + yr * F(0.02) * np.sin(a, dtype=F), cx + xr * F(0.02) * np.cos(a, dtype=F)))
                    else:
                        corners.append((cx + xr * F(0.02) * np.cos(a, dtype=F), cy + yr * F(0.02) * np.sin(a, dtype=F)))
                centre = (cy, cx) if vertical else (cx, cy)
                s_all.append(np.stack([centre[0], corners[0][0], corners[1][0]], -1))
                t_all.append(np.stack([centre[1], corners[0][1], corners[1][1]], -1))
            s = np.stack(s_all, 2)  # 41 x 31 x sides x 3
            t = np.stack(t_all, 2)
            x = -1 + 2 * s
            xc = (-1 + 2 * s[..., :1, :1])
            x = xc + (x - xc) * factor[..., None, None]
            mesh = vertices(x, -1 + 2 * t, F(0), s, t, factor[..., None, None])
            lab = np.broadcast_to(tiles[..., None, None], s.shape).reshape(-1) + 5000 * which
            renderer.draw(4, mesh, which, lab if labels else None)


class Vortex:
    effect = 6

    def __init__(self, w, h, source, option, n):
        self.option = option
        self.n = n
        self.lift = np.zeros((n, n), np.float32)
        self.direction = np.zeros((n, n), np.float32)
        for r in range(n):
            for c in range(n):
                self.lift[r, c] = F(source.draw() % 10) / F(10)
                self.direction[r, c] = F(source.draw() % 3) - 1

    def draw(self, renderer, time, labels):
        n = self.n
        renderer.begin()
        renderer.state(depth=True, cull=True)
        if not n:
            return
        t = F(min(time, 1))
        q = (t - F(0.2)) / F(0.6)
        p = smooth(q)
        h = smooth(2 * (1 - q)) if t > 0.5 else smooth(2 * q)
        renderer.pose(multiply(back(), rotation(float(PI * p), (0, -1, 0))), (1 - 2 * p, 0, h, 1))
        e = F(1) / F(n)
        r, c = np.mgrid[0:n, 0:n]
        t0 = r.astype(F) / F(n)
        s0 = (1 - e - c.astype(F) / F(n)) if self.option & 1 else c.astype(F) / F(n)
        s0 = s0.astype(F)
        w = c.astype(F) / F(n)
        ph = F(1.25) * t - F(0.2) + F(0.2) * w
        tri = np.where(ph < 0.5, ph, 1 - ph).astype(F)
        z = (F(0.75) * smooth(4 * tri) * (self.direction + self.lift)).astype(F)
        x0, x1 = 2 * s0, 2 * (s0 + e)
        y0, y1 = -1 + 2 * t0, -1 + 2 * (t0 + e)
        s1, t1 = s0 + e, t0 + e
        corner = {"A": (x0, y0, s0, t0), "B": (x0, y1, s0, t1), "C": (x1, y1, s1, t1), "D": (x1, y0, s1, t0)}
        tiles = (np.arange(n * n) + 1).reshape(n, n)
        for which, order, dz in ((0, "ABCACD", F(0)), (1, "ACBADC", F(-0.00001))):
            parts = []
            for name in order:
                x, y, s, tt = corner[name]
                parts.append(np.stack([x, y, z + dz, (1 - s) if which else s, tt, np.ones_like(x)], -1))
            mesh = np.stack(parts, 2).reshape(-1, 6)
            lab = np.repeat(tiles.reshape(-1), 6) + 100000 * which
            renderer.draw(4, mesh, which, lab if labels else None)


class Ripple:
    effect = 3

    def draw(self, renderer, time, labels):
        renderer.begin()
        renderer.state(blend=not labels, cull=True)
        time = F(time)
        amplitude = F(0.4) * (time - 1) * (time - 1)
        phase0 = 1 - F(10) * time
        c = (time - F(4) / F(60)) * F(2)
        i = np.arange(40, dtype=np.float32)[:, None]
        j = np.arange(32, dtype=np.float32)[None, :]
        step = 2 * PI / F(32)
        a0 = j * step
        a1 = a0 + step
        r0, r1 = i / F(20), (i + 1) / F(20)
        z0 = amplitude * np.cos(phase0 + F(0.3) * i, dtype=F) ** 4
        z1 = amplitude * np.cos(phase0 + F(0.3) * (i + 1), dtype=F) ** 4

        def point(r, a, z, alpha):
            r, a, z, alpha = np.broadcast_arrays(r, a, z, alpha)
            return np.stack([r * np.cos(a, dtype=F), r * np.sin(a, dtype=F), z, F(0.5) + r / 2 * np.cos(a, dtype=F),
                             F(0.5) + r / 2 * np.sin(a, dtype=F), alpha], -1).astype(F)

        one = np.ones((40, 32), np.float32)
        disc = np.stack([point(r1, a0, z1, one), point(r0, a0, z0, one), point(r1, a1, z1, one),
                         point(r1, a1, z1, one), point(r0, a0, z0, one), point(r0, a1, z0, one)], 2).reshape(-1, 6)
        ri = c + (F(2) - c) * i[:7] / F(7)
        ro = c + (F(2) - c) * (i[:7] + 1) / F(7)
        inner = np.where(i[:7] == 0, F(0), F(1)) * np.ones((7, 32), np.float32)
        flat = np.zeros((7, 32), np.float32)
        o = np.ones((7, 32), np.float32)
        ring = np.stack([point(ro, a0[:, :], flat, o), point(ri, a0, flat, inner), point(ro, a1, flat, o),
                         point(ro, a1, flat, o), point(ri, a0, flat, inner), point(ri, a1, flat, inner)],
                        2).reshape(-1, 6)
        # Labels: the disc's rings (a ring's segments share it), then the
        # old slide's ring as one piece (its alpha is smooth across).
        disc_labels = np.repeat(np.arange(40) + 1, 32 * 6)
        renderer.draw(4, disc, 1, disc_labels if labels else None)
        renderer.draw(4, ring, 0, np.full(len(ring), 100) if labels else None)


class Shred:
    effect = 7

    def __init__(self, source):
        self.source = source
        self.rot = F(0)
        self.f = F(0)
        self.depth = None

    def step(self, time):
        time = F(min(time, 1))
        q = time / F(0.35)
        e1 = smooth(q)
        e2 = 1 - smooth(q - F(1.8571428571428574))
        if time <= F(0.35):
            self.rot, self.f = F(-0.6283185307179586) * e1, F(-0.5) * e1
        elif time > F(0.65):
            self.rot, self.f = F(-0.6283185307179586) * e2, F(-0.5) * e2
        draws = []
        for _ in range(20):
            v = self.source.draw() % 10 - 5
            draws.append(F(1 if v == 0 else v) / F(10))
        if self.depth is None:
            self.depth = np.array(draws, np.float32)
        sign = np.sign(self.depth)
        if time <= F(0.35):
            self.z = e1 * self.depth
        elif time <= F(0.5):
            self.z = F(100) * (time - F(0.35)) ** 2 * sign + self.depth
        elif time <= F(0.65):
            self.z = F(100) * (time - F(0.65)) ** 2 * sign + self.depth
        else:
            self.z = e2 * self.depth
        self.time = time

    def draw(self, renderer, time, labels):
        renderer.begin()
        renderer.state(depth=True, cull=True)
        renderer.pose(IDENTITY, (0, 0, -1, 1))
        turn = rotation(float(self.rot), (-1, 1, 0))
        i = np.arange(20, dtype=np.float32)
        s0 = i / F(20)
        s1 = s0 + F(0.05)
        x0, x1 = -1 + 2 * s0, -1 + 2 * s1
        parts = []
        for name in "ACBADC":
            x, y, s, t = {"A": (x0, -1, s0, 0), "B": (x1, -1, s1, 0), "C": (x1, 1, s1, 1), "D": (x0, 1, s0, 1)}[name]
            x = np.broadcast_to(np.asarray(x, F), (20,))
            y = np.broadcast_to(np.asarray(y, F), (20,))
            # The row-vector form of the effects' vectorMatrix.
            px = x * turn[0] + y * turn[1] + self.z * turn[2] + turn[3]
            py = x * turn[4] + y * turn[5] + self.z * turn[6] + turn[7]
            pz = x * turn[8] + y * turn[9] + self.z * turn[10] + turn[11] + self.f
            parts.append(np.stack([px, py, pz, np.broadcast_to(np.asarray(s, F), (20,)),
                                   np.broadcast_to(np.asarray(t, F), (20,)), np.ones(20, F)], -1))
        mesh = np.stack(parts, 1).reshape(-1, 6)
        renderer.draw(4, mesh, 1 if self.time > F(0.5) else 0, np.repeat(np.arange(20) + 1, 6) if labels else None)


class FerrisWheel:
    effect = 8

    def __init__(self, option):
        self.option = option

    def draw(self, renderer, time, labels):
        renderer.begin()
        renderer.state(depth=True)
        time = F(min(time, 1))
        p = F(3) * (1 - time) * time * time + time * time * time
        a = p * PI / 2
        sx, cy = -np.sin(a, dtype=F), 1 - np.cos(a, dtype=F)
        d = F(1) if self.option & 1 else F(-1)
        renderer.pose(multiply(back(), rotation(float(F(2.5) * p), (-1, float(F(0.2) * d), float(F(0.1) * d)))),
                      (0, sx, 4 * cy, 1))
        renderer.draw(5, REST, 0, np.full(4, 1) if labels else None)
        renderer.pose(rotation(float((p - 1) * F(0.5)), (0, 0, float(d))),
                      (2 * d * (1 + sx), 2 * (1 - p) + F(1.5) * (1 + sx), cy - 2, 1))
        renderer.draw(5, REST, 1, np.full(4, 2) if labels else None)


# ---- running and comparing ----

def run(effect, first, second, size, work, tag, options=0, seed=11, budget=0):
    out = os.path.join(work, tag + "%d.png")
    args = [KELMO, "play", "--gl-effect", str(effect), "--pictures", first, second, "-o", out,
            "--times", ",".join(str(t) for t in TIMES), "--size", "%dx%d" % size, "--seed", str(seed),
            "--options", "%x" % options, "--screen-resolution", repr(budget), "--json"]
    done = subprocess.run(args, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        raise SystemExit("kelmo failed: %s\n%s" % (" ".join(args), done.stderr))
    lines = [json.loads(line) for line in done.stdout.splitlines() if line.strip()]
    report = lines[-1]
    if not report.get("gl"):
        raise Skip("kelmo draws no GL here: %s" % report.get("failed"))
    frames = [l for l in lines if "frame" in l and "elapsed" in l]
    written = [l for l in lines if "written" in l]
    shots = [np.asarray(Image.open(out % w["written"]).convert("RGBA")).astype(np.float64) for w in written]
    return frames, written, shots, report


def premultiplied(rgba):
    out = np.asarray(rgba, np.float64).copy()
    out[..., :3] = out[..., :3] * out[..., 3:4] / 255.0
    return out


def edges(labels):
    h, w = labels.shape
    padded = np.pad(labels, 1, mode="edge")
    edge = np.zeros((h, w), bool)
    for dy in (0, 1, 2):
        for dx in (0, 1, 2):
            edge |= padded[dy:dy + h, dx:dx + w] != labels
    return edge


def label_image(renderer, effect, time):
    effect.draw(renderer, time, True)
    rgba = renderer.read().astype(np.int64)
    return rgba[..., 0] | (rgba[..., 1] << 8) | (rgba[..., 2] << 16) | (rgba[..., 3] << 24)


class Tally:
    def __init__(self):
        self.failures = []
        self.notes = []

    def compare(self, what, shot, expected, keep):
        # The frame buffer holds premultiplied colour; kelmo's PNG does not.
        diff = np.abs(premultiplied(shot) - np.asarray(expected, np.float64)).max(axis=2)
        inside = diff[keep]
        good = int((inside <= TOLERANCE).sum())
        rate = good / max(inside.size, 1)
        self.notes.append("%s: %.5f of %d pixels within %d (%d on edges left out, worst %d)"
                          % (what, rate, inside.size, TOLERANCE, int((~keep).sum()),
                             int(inside.max() if inside.size else 0)))
        if rate < FLOOR or inside.size < keep.size // 4:
            self.failures.append(self.notes[-1])


def check(tally, renderer, work, name, size, pictures, make, options=0, budget=0, stepped=False):
    w, h = size
    first, second = pictures
    frames, written, shots, report = run(make(None).effect,
                                         first, second, size, work, "%s%dx%d_" % (name, w, h), options,
                                         budget=budget)
    a = np.asarray(Image.open(first).convert("RGBA"))
    b = np.asarray(Image.open(second).convert("RGBA"))
    renderer.view(w, h, a, b)
    source = Source(11)
    effect = make(source)
    by_frame = {f["frame"]: f for f in frames}
    done = 0
    for wr, shot in zip(written, shots):
        # The frames up to the written one, replayed in order.
        upto = [f for f in frames if f["frame"] <= wr["frame"]]
        time = by_frame[wr["frame"]]["time"]
        if stepped:
            for f in upto[done:]:
                effect.step(f["time"])
            done = len(upto)
        labels = label_image(renderer, effect, time)
        effect.draw(renderer, time, False)
        expected = renderer.read()
        keep = ~edges(labels)
        tally.compare("%s %dx%d t=%s (time %.4f)" % (name, w, h, wr["at"], time), shot, expected, keep)
    if report.get("reports") != 1 or report.get("objectsLeft") != 0:
        tally.failures.append("%s %dx%d: %s" % (name, w, h, report))
    return frames


def check_flash(tally, work, size, pictures):
    frames, written, shots, report = run(0, pictures[0], pictures[1], size, work, "flash%dx%d_" % size)
    a = premultiplied(np.asarray(Image.open(pictures[0]).convert("RGBA")))
    b = premultiplied(np.asarray(Image.open(pictures[1]).convert("RGBA")))
    by_frame = {f["frame"]: f for f in frames}
    keep = np.ones(a.shape[:2], bool)
    for wr, shot in zip(written, shots):
        time = F(by_frame[wr["frame"]]["time"])
        brightness = 2 * time if time < 0.5 else (2 * (1 - time) if time <= 1 else F(0))
        picture = a if time < 0.5 else b
        expected = picture + (picture[..., 3:4] - picture) * float(brightness)
        expected[..., 3] = picture[..., 3]
        diff = np.abs(premultiplied(shot) - expected).max(axis=2)
        good = (diff <= TOLERANCE).mean()
        tally.notes.append("flash %dx%d t=%s (time %.4f, brightness %.4f): %.5f within %d (worst %d)"
                           % (size[0], size[1], wr["at"], time, brightness, good, TOLERANCE, int(diff.max())))
        if good < FLOOR:
            tally.failures.append(tally.notes[-1])
    if report.get("reports") != 1:
        tally.failures.append("flash: %s" % report)


def main():
    tally = Tally()
    try:
        renderer = Renderer()
    except Skip as why:
        print("SKIP: %s" % why)
        return 77
    print("reference: PyOpenGL on %s" % renderer.renderer)
    with tempfile.TemporaryDirectory(dir=os.environ.get("TMPDIR")) as work:
        pictures = {}
        for w, h in ((1024, 768), (768, 1024)):
            pa, pb = os.path.join(work, "out%dx%d.png" % (w, h)), os.path.join(work, "in%dx%d.png" % (w, h))
            labelled(w, h, (200, 60, 40), (60, 160, 90), "OUT").save(pa)
            labelled(w, h, (40, 80, 200), (230, 210, 60), "IN").save(pb)
            pictures[(w, h)] = (pa, pb)
        # A fixed budget: 1024 x 768 at scale 2 on two processors (N = 40),
        # and at scale 1 on one (N = 10).
        budget40 = 1024 * 768 * 2 * 0.4 * 2
        budget10 = 1024 * 768 * 0.4
        try:
            check_flash(tally, work, (1024, 768), pictures[(1024, 768)])
            for size in ((1024, 768), (768, 1024)):
                w, h = size
                check(tally, renderer, work, "honeycomb", size, pictures[size],
                      lambda s, w=w, h=h: Honeycomb(w, h, s) if s else Honeycomb, stepped=True)
                check(tally, renderer, work, "vortex", size, pictures[size],
                      lambda s, w=w, h=h: Vortex(w, h, s, 0, 40) if s else Vortex, budget=budget40)
            size = (1024, 768)
            check(tally, renderer, work, "vortex-from-left-N10", size, pictures[size],
                  lambda s: Vortex(1024, 768, s, 1, 10) if s else Vortex, options=1, budget=budget10)
            for option, tag in ((0x1000004, "glitter-hexagon-right"), (0x2000002, "glitter-diamond-top")):
                check(tally, renderer, work, tag, size, pictures[size],
                      lambda s, o=option: Glitter(1024, 768, s, o) if s else Glitter, options=option)
            check(tally, renderer, work, "ripple", size, pictures[size], lambda s: Ripple())
            check(tally, renderer, work, "shred", size, pictures[size], lambda s: Shred(s) if s else Shred,
                  options=0x80, stepped=True)
            # From the right is no direction (AppGL's cases show both the same).
            check(tally, renderer, work, "ferris-from-left", size, pictures[size], lambda s: FerrisWheel(1),
                  options=1)
        except Skip as why:
            print("SKIP: %s" % why)
            return 77
    for note in tally.notes:
        print(note)
    if tally.failures:
        print("%d frames differ:" % len(tally.failures))
        for failure in tally.failures:
            print("  " + failure)
        return 1
    print("all %d frames match their references" % len(tally.notes))
    return 0


if __name__ == "__main__":
    sys.exit(main())
