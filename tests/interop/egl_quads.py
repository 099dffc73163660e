"""A small EGL program: textured quads under a 4 x 4 matrix each, drawn by
Mesa's GL ES 3 on the surfaceless platform (llvmpipe), read back as RGB.

The quads are given as the transition checks give their layers: a layer's
points relative to its centre are row vectors, multiplied by the layer's
matrix, moved to the layer's place about the view's centre and seen under
the perspective of an eye at z = 500 (w = 1 - z / 500). GL clips what lies
behind the eye (w < 0) and culls the back of single-sided quads; layers are
drawn in the order given (no depth test), each at its opacity over the
parent's colour. The frame is multisampled (4 samples a pixel, resolved
before it is read) so quad edges are antialiased as a compositor's are,
while each pixel samples its picture once, bilinearly at its centre.

Independent of kelmo: only libEGL, libGLESv2, numpy.
"""

import ctypes
import ctypes.util

import numpy as np

EGL_PLATFORM_SURFACELESS_MESA = 0x31DD
EGL_NONE = 0x3038
EGL_RENDERABLE_TYPE = 0x3040
EGL_SURFACE_TYPE = 0x3033
EGL_OPENGL_ES3_BIT = 0x0040
EGL_OPENGL_ES_API = 0x30A0
EGL_CONTEXT_CLIENT_VERSION = 0x3098
EGL_VENDOR, EGL_VERSION = 0x3053, 0x3054

GL_TEXTURE_2D = 0x0DE1
GL_RGBA = 0x1908
GL_RGB = 0x1907
GL_UNSIGNED_BYTE = 0x1401
GL_FLOAT = 0x1406
GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER = 0x2801, 0x2800
GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T = 0x2802, 0x2803
GL_LINEAR, GL_CLAMP_TO_EDGE = 0x2601, 0x812F
GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_COMPLETE = 0x8D40, 0x8CE0, 0x8CD5
GL_READ_FRAMEBUFFER, GL_DRAW_FRAMEBUFFER, GL_RENDERBUFFER, GL_RGBA8 = 0x8CA8, 0x8CA9, 0x8D41, 0x8058
GL_NEAREST = 0x2600
GL_VERTEX_SHADER, GL_FRAGMENT_SHADER = 0x8B31, 0x8B30
GL_COMPILE_STATUS, GL_LINK_STATUS = 0x8B81, 0x8B82
GL_COLOR_BUFFER_BIT = 0x4000
GL_BLEND, GL_CULL_FACE = 0x0BE2, 0x0B44
GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA = 0x0302, 0x0303
GL_BACK, GL_CCW = 0x0405, 0x0901
GL_TRIANGLE_FAN = 0x0006
GL_RENDERER = 0x1F01
GL_UNPACK_ALIGNMENT, GL_PACK_ALIGNMENT = 0x0CF5, 0x0D05

VERTEX = b"""
attribute vec2 corner;
uniform mat4 place;
uniform vec2 half_size;
uniform vec4 part;
varying vec2 uv;
void main() {
    vec4 p = place * vec4((corner.x - 0.5) * 2.0 * half_size.x, (corner.y - 0.5) * 2.0 * half_size.y, 0.0, 1.0);
    uv = part.xy + corner * part.zw;
    gl_Position = vec4(p.x, p.y, 0.0, p.w);
}
"""
FRAGMENT = b"""
precision highp float;
uniform sampler2D picture;
uniform float opacity;
varying vec2 uv;
void main() {
    gl_FragColor = vec4(texture2D(picture, uv).rgb, opacity);
}
"""


class Unavailable(Exception):
    """No surfaceless EGL display or GL ES 3 context here."""


def _library(names):
    for name in names:
        try:
            return ctypes.CDLL(name)
        except OSError:
            continue
    raise Unavailable("no " + names[0])


class QuadRenderer:
    def __init__(self, width, height, samples=4):
        self.egl = egl = _library(["libEGL.so.1", ctypes.util.find_library("EGL") or "libEGL.so"])
        self.gl = gl = _library(["libGLESv2.so.2", ctypes.util.find_library("GLESv2") or "libGLESv2.so"])
        egl.eglGetProcAddress.restype = ctypes.c_void_p
        egl.eglGetProcAddress.argtypes = [ctypes.c_char_p]
        address = egl.eglGetProcAddress(b"eglGetPlatformDisplayEXT")
        if not address:
            raise Unavailable("EGL has no eglGetPlatformDisplayEXT")
        get_display = ctypes.CFUNCTYPE(ctypes.c_void_p, ctypes.c_uint, ctypes.c_void_p, ctypes.c_void_p)(address)
        self.display = get_display(EGL_PLATFORM_SURFACELESS_MESA, None, None)
        if not self.display:
            raise Unavailable("no surfaceless EGL display")
        egl.eglInitialize.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
        if not egl.eglInitialize(self.display, None, None):
            raise Unavailable("eglInitialize failed on the surfaceless display")
        egl.eglQueryString.restype = ctypes.c_char_p
        egl.eglQueryString.argtypes = [ctypes.c_void_p, ctypes.c_int]
        egl.eglBindAPI(EGL_OPENGL_ES_API)
        # No surface at all: the frames are drawn into a framebuffer object.
        attributes = (ctypes.c_int * 5)(EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE)
        config, count = ctypes.c_void_p(), ctypes.c_int()
        egl.eglChooseConfig.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int,
                                        ctypes.c_void_p]
        if not egl.eglChooseConfig(self.display, attributes, ctypes.byref(config), 1, ctypes.byref(count)) \
                or count.value < 1:
            raise Unavailable("no GL ES 3 configuration")
        context_attributes = (ctypes.c_int * 3)(EGL_CONTEXT_CLIENT_VERSION, 3, EGL_NONE)
        egl.eglCreateContext.restype = ctypes.c_void_p
        egl.eglCreateContext.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
        self.context = egl.eglCreateContext(self.display, config, None, context_attributes)
        if not self.context:
            raise Unavailable("no GL ES 3 context")
        egl.eglMakeCurrent.argtypes = [ctypes.c_void_p] * 4
        if not egl.eglMakeCurrent(self.display, None, None, self.context):
            raise Unavailable("the context cannot be made current without a surface")
        gl.glGetString.restype = ctypes.c_char_p
        self.renderer = gl.glGetString(GL_RENDERER).decode()
        self.version = "EGL %s %s" % (egl.eglQueryString(self.display, EGL_VERSION).decode().split()[0],
                                      egl.eglQueryString(self.display, EGL_VENDOR).decode())
        self.samples = samples
        self.program = self._program()
        self.textures = {}
        self.width = self.height = None
        self.resize(width, height)

    # ---- set-up ----

    def _shader(self, kind, source):
        gl = self.gl
        gl.glCreateShader.restype = ctypes.c_uint
        shader = gl.glCreateShader(kind)
        text = ctypes.c_char_p(source)
        gl.glShaderSource(shader, 1, ctypes.byref(text), None)
        gl.glCompileShader(shader)
        status = ctypes.c_int()
        gl.glGetShaderiv(shader, GL_COMPILE_STATUS, ctypes.byref(status))
        if not status.value:
            log = ctypes.create_string_buffer(4096)
            gl.glGetShaderInfoLog(shader, 4096, None, log)
            raise RuntimeError("shader: " + log.value.decode())
        return shader

    def _program(self):
        gl = self.gl
        gl.glCreateProgram.restype = ctypes.c_uint
        program = gl.glCreateProgram()
        gl.glAttachShader(program, self._shader(GL_VERTEX_SHADER, VERTEX))
        gl.glAttachShader(program, self._shader(GL_FRAGMENT_SHADER, FRAGMENT))
        gl.glBindAttribLocation(program, 0, b"corner")
        gl.glLinkProgram(program)
        status = ctypes.c_int()
        gl.glGetProgramiv(program, GL_LINK_STATUS, ctypes.byref(status))
        if not status.value:
            raise RuntimeError("program did not link")
        gl.glUseProgram(program)
        self.uniforms = {name: gl.glGetUniformLocation(program, name.encode())
                         for name in ("place", "half_size", "part", "picture", "opacity")}
        gl.glUniform1i(self.uniforms["picture"], 0)
        corners = (ctypes.c_float * 8)(0, 0, 1, 0, 1, 1, 0, 1)
        self._corners = corners
        gl.glEnableVertexAttribArray(0)
        gl.glVertexAttribPointer(0, 2, GL_FLOAT, 0, 0, corners)
        return program

    def resize(self, width, height):
        """The view's size in points (one pixel a point)."""
        if (width, height) == (self.width, self.height):
            return
        gl = self.gl
        self.width, self.height = width, height
        # Drawn into a multisampled renderbuffer, resolved into a plain one.
        self.framebuffers = []
        for samples in (self.samples, 0):
            renderbuffer, framebuffer = ctypes.c_uint(), ctypes.c_uint()
            gl.glGenRenderbuffers(1, ctypes.byref(renderbuffer))
            gl.glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer)
            gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height)
            gl.glGenFramebuffers(1, ctypes.byref(framebuffer))
            gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer)
            gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer)
            if gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE:
                raise RuntimeError("the frame's framebuffer is incomplete")
            self.framebuffers.append(framebuffer)
        gl.glViewport(0, 0, width, height)
        gl.glBindFramebuffer(GL_FRAMEBUFFER, self.framebuffers[0])

    def picture(self, key, rgb):
        """Uploads an RGB picture (rows from the top) once under key."""
        if key in self.textures:
            return
        gl = self.gl
        data = np.ascontiguousarray(rgb.astype(np.uint8))
        texture = ctypes.c_uint()
        gl.glGenTextures(1, ctypes.byref(texture))
        gl.glBindTexture(GL_TEXTURE_2D, texture)
        gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1)
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, data.shape[1], data.shape[0], 0, GL_RGB, GL_UNSIGNED_BYTE,
                        data.ctypes.data_as(ctypes.c_void_p))
        for name, value in ((GL_TEXTURE_MIN_FILTER, GL_LINEAR), (GL_TEXTURE_MAG_FILTER, GL_LINEAR),
                            (GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE), (GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE)):
            gl.glTexParameteri(GL_TEXTURE_2D, name, value)
        self.textures[key] = (texture, data.shape[1], data.shape[0])

    # ---- a frame ----

    def draw(self, parent, quads):
        """parent: the RGB colour behind (0-255). quads, in drawing order:
        dicts with picture (a key given to picture()), rect (x, y, w, h in
        view points), matrix (4 x 4, row vectors), opacity, sided (False:
        the back is not drawn) and part (the rect of the picture shown, in
        the picture's pixels; None for the whole picture). Returns the
        frame as an array of rows from the top, RGB."""
        gl = self.gl
        W, H = self.width, self.height
        gl.glClearColor(ctypes.c_float(parent[0] / 255), ctypes.c_float(parent[1] / 255),
                        ctypes.c_float(parent[2] / 255), ctypes.c_float(1))
        gl.glClear(GL_COLOR_BUFFER_BIT)
        gl.glEnable(GL_BLEND)
        gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)
        gl.glFrontFace(GL_CCW)
        gl.glCullFace(GL_BACK)
        # The eye at z = 500 (w = 1 - z / 500); then to clip space: the view's
        # centre at the origin, a point a pixel, y down the rows read back.
        eye = np.identity(4)
        eye[2, 3] = -1 / 500
        clip = np.diag([2 / W, 2 / H, 1, 1])
        for quad in quads:
            if quad.get("opacity", 1) <= 0:
                continue
            x, y, w, h = quad["rect"]
            texture, tw, th = self.textures[quad["picture"]]
            offset = np.identity(4)
            offset[3, :2] = [x + w / 2 - W / 2, y + h / 2 - H / 2]
            whole = np.asarray(quad["matrix"], dtype=float) @ offset @ eye @ clip
            # GL takes column vectors, column-major: a row-vector matrix's
            # elements in row order are exactly that.
            values = (ctypes.c_float * 16)(*whole.reshape(-1))
            gl.glUniformMatrix4fv(self.uniforms["place"], 1, 0, values)
            gl.glUniform2f(self.uniforms["half_size"], ctypes.c_float(w / 2), ctypes.c_float(h / 2))
            px, py, pw, ph = quad.get("part") or (0, 0, tw, th)
            gl.glUniform4f(self.uniforms["part"], ctypes.c_float(px / tw), ctypes.c_float(py / th),
                           ctypes.c_float(pw / tw), ctypes.c_float(ph / th))
            gl.glUniform1f(self.uniforms["opacity"], ctypes.c_float(quad.get("opacity", 1)))
            gl.glBindTexture(GL_TEXTURE_2D, texture)
            # Rows read back from the bottom are the view's rows from the top,
            # so a quad facing the viewer winds counter-clockwise here.
            if quad.get("sided", True):
                gl.glDisable(GL_CULL_FACE)
            else:
                gl.glEnable(GL_CULL_FACE)
            gl.glDrawArrays(GL_TRIANGLE_FAN, 0, 4)
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, self.framebuffers[0])
        gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, self.framebuffers[1])
        gl.glBlitFramebuffer(0, 0, W, H, 0, 0, W, H, GL_COLOR_BUFFER_BIT, GL_NEAREST)
        gl.glBindFramebuffer(GL_FRAMEBUFFER, self.framebuffers[1])
        pixels = np.empty((H, W, 4), np.uint8)
        gl.glPixelStorei(GL_PACK_ALIGNMENT, 1)
        gl.glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.ctypes.data_as(ctypes.c_void_p))
        gl.glBindFramebuffer(GL_FRAMEBUFFER, self.framebuffers[0])
        return pixels[..., :3].astype(int)
