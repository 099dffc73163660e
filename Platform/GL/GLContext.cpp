/*
 * Makes OpenGL ES 2 contexts that have no window surface, tracks the objects made in them, and
 * carries finished frames to a layer. A caller creates a context, makes it current, makes and
 * binds a renderbuffer, gives it storage sized from a layer, draws, then presents: the pixels are
 * read back, turned over and handed to that layer as an image. One static pointer mirrors which
 * context EGL has current, and the object calls refuse to run unless it names their context. The
 * work is bound to the main thread, so that pointer has no lock.
 */
#include "Platform/GL/GLContext.h"

#include "Platform/GL/GLDisplay.h"
#include "Platform/Graphics/GraphicsImage.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace kelmo {

namespace {

// Null when no context is current. It is changed alongside eglMakeCurrent, and setCurrentContext
// skips the EGL call on its word, so switching contexts behind its back would leave later calls
// going to the wrong one.
GLContext* s_currentGLContext = nullptr;

// Indexed by the numeric value of GLObjectKind, so the order must match the enum's.
const char* const kGLObjectKindNames[kGLObjectKinds]
    = { "buffer", "texture", "framebuffer", "renderbuffer", "shader", "program" };

// A side in points as storage: truncated; 0 when below 1 point or not a
// number; capped at the largest drawable.
int GLStorageSide(double points, int cap, bool& capped)
{
    // Written as a negated test because every comparison with NaN is false: points < 1 would let
    // NaN through to the cast.
    if (!(points >= 1))
        return 0;
    // Checked before the cast, since converting a double too large for int is undefined. With a
    // cap of 4096, 300.7 gives 300 and 5000 gives 4096. The flag is only ever set, so one flag can
    // serve both sides.
    if (points > cap) {
        capped = true;
        return cap;
    }
    return static_cast<int>(points);
}

} // namespace

const char* GLObjectKindName(GLObjectKind kind)
{
    return kGLObjectKindNames[static_cast<size_t>(kind)];
}

RefPtr<GLContext> GLContext::Create(API api, std::string* reason)
{
    // Every refusal goes through here, so a caller that passes a reason gets text with each null
    // result.
    auto refuse = [&](std::string why) -> RefPtr<GLContext> {
        if (reason)
            *reason = std::move(why);
        return nullptr;
    };
    if (!GLDisplay::checkMainThread("GLContext::Create"))
        return refuse("called off the main thread");
    std::string absent;
    if (!GLDisplay::available(&absent))
        return refuse("GL is absent: " + absent);
    if (api != API::kGLES2)
        return refuse("only OpenGL ES 2 contexts are made");
    if (GLDisplay::liveContexts() >= GLLimits::kMaxContexts)
        return refuse("too many GL contexts alive (at most " + std::to_string(GLLimits::kMaxContexts) + ")");
    const GLFunctions& gl = GLDisplay::functions();
    const EGLint attributes[] = { EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE };
    // The context has no config and shares no objects with another. It is made current without
    // surfaces, so drawing has to go to framebuffer objects.
    EGLContext context = gl.eglCreateContext(GLDisplay::display(), EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT)
        return refuse("eglCreateContext failed (EGL error " + std::to_string(gl.eglGetError()) + ")");
    // Counted only once EGL has made the context; the destructor takes it off again, which keeps
    // the kMaxContexts test true to what is alive.
    GLDisplay::noteContextMade();
    return adoptRef(new GLContext(context));
}

GLContext::~GLContext()
{
    // A context released off the main thread cannot touch EGL there; it
    // is left to the display's end.
    if (!GLDisplay::checkMainThread("GLContext::~GLContext"))
        return;
    const GLFunctions& gl = GLDisplay::functions();
    const std::string summary = liveObjectSummary();
    if (!summary.empty())
        GLDisplay::log("GL context destroyed with live objects: " + summary);
    // Null when this context is the current one, so that the dying context is not made current
    // again below.
    GLContext* previous = s_currentGLContext == this ? nullptr : s_currentGLContext;
    // GL deletes names in whichever context is current, so this one must be current first. If that
    // fails the deletions are skipped and the context is still destroyed.
    if (gl.eglMakeCurrent(GLDisplay::display(), EGL_NO_SURFACE, EGL_NO_SURFACE, m_context)) {
        deleteAllObjects();
        // Made directly by presentRenderbuffer and not entered in m_objects, so it is missing from
        // the summary and needs its own deletion.
        if (m_readFramebuffer)
            gl.glDeleteFramebuffers(1, &m_readFramebuffer);
    }
    if (previous)
        gl.eglMakeCurrent(GLDisplay::display(), EGL_NO_SURFACE, EGL_NO_SURFACE, previous->m_context);
    else
        gl.eglMakeCurrent(GLDisplay::display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    s_currentGLContext = previous;
    // Comes after the switch away, because EGL puts off destroying a context for as long as it is
    // current.
    gl.eglDestroyContext(GLDisplay::display(), m_context);
    GLDisplay::noteContextGone();
}

bool GLContext::setCurrentContext(GLContext* context)
{
    if (!GLDisplay::checkMainThread("GLContext::setCurrentContext"))
        return false;
    if (context == s_currentGLContext)
        return true;
    // Clearing succeeds even where GL is absent; there is then no EGL function to call.
    if (!context) {
        if (GLDisplay::available())
            GLDisplay::functions().eglMakeCurrent(GLDisplay::display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        s_currentGLContext = nullptr;
        return true;
    }
    if (!GLDisplay::functions().eglMakeCurrent(
            GLDisplay::display(), EGL_NO_SURFACE, EGL_NO_SURFACE, context->m_context))
        return false;
    // Reached only when EGL has switched; after a failure the old context stays recorded.
    s_currentGLContext = context;
    return true;
}

GLContext* GLContext::currentContext()
{
    return s_currentGLContext;
}

// Logs and refuses rather than switching, so an object call cannot land in another context or
// change the current one unasked.
bool GLContext::ensureCurrentForCall(const char* operation) const
{
    if (!GLDisplay::checkMainThread(operation))
        return false;
    if (s_currentGLContext == this)
        return true;
    GLDisplay::log(std::string("GL: ") + operation + " on a context that is not current; ignored");
    return false;
}

// Returns 0 on any failure. shaderType is read for shaders only and must be the vertex or fragment
// type. A name enters m_objects only if GL gave one, which keeps the live counts exact.
GLuint GLContext::createObject(GLObjectKind kind, GLenum shaderType)
{
    if (!ensureCurrentForCall("GLContext::createObject"))
        return 0;
    const GLFunctions& gl = GLDisplay::functions();
    GLuint name = 0;
    switch (kind) {
    case GLObjectKind::kBuffer:
        gl.glGenBuffers(1, &name);
        break;
    case GLObjectKind::kTexture:
        gl.glGenTextures(1, &name);
        break;
    case GLObjectKind::kFramebuffer:
        gl.glGenFramebuffers(1, &name);
        break;
    case GLObjectKind::kRenderbuffer:
        gl.glGenRenderbuffers(1, &name);
        break;
    case GLObjectKind::kShader:
        if (shaderType != GL_VERTEX_SHADER && shaderType != GL_FRAGMENT_SHADER)
            return 0;
        name = gl.glCreateShader(shaderType);
        break;
    case GLObjectKind::kProgram:
        name = gl.glCreateProgram();
        break;
    }
    if (name)
        m_objects[static_cast<size_t>(kind)].insert(name);
    return name;
}

void GLContext::deleteObject(GLObjectKind kind, GLuint name)
{
    if (!name || !ensureCurrentForCall("GLContext::deleteObject"))
        return;
    auto& names = m_objects[static_cast<size_t>(kind)];
    // A name this context did not make, or has already deleted, stops here, so a second delete
    // cannot hit a new object to which GL gave the same name.
    if (!names.erase(name))
        return;
    const GLFunctions& gl = GLDisplay::functions();
    switch (kind) {
    case GLObjectKind::kBuffer:
        gl.glDeleteBuffers(1, &name);
        break;
    case GLObjectKind::kTexture:
        gl.glDeleteTextures(1, &name);
        break;
    case GLObjectKind::kFramebuffer:
        gl.glDeleteFramebuffers(1, &name);
        break;
    case GLObjectKind::kRenderbuffer:
        gl.glDeleteRenderbuffers(1, &name);
        // Forgetting the storage makes presentRenderbuffer refuse until new storage is given.
        if (name == m_storageRenderbuffer) {
            m_storageRenderbuffer = 0;
            m_storageWidth = m_storageHeight = 0;
        }
        break;
    case GLObjectKind::kShader:
        gl.glDeleteShader(name);
        break;
    case GLObjectKind::kProgram:
        gl.glDeleteProgram(name);
        break;
    }
}

void GLContext::deleteAllObjects()
{
    for (size_t kind = 0; kind < kGLObjectKinds; ++kind) {
        // A copy, because deleteObject erases from the set while the loop runs.
        const std::vector<GLuint> names(m_objects[kind].begin(), m_objects[kind].end());
        // Made current by the caller (the destructor) outside the usual path.
        GLContext* saved = s_currentGLContext;
        s_currentGLContext = this;
        for (GLuint name : names)
            deleteObject(static_cast<GLObjectKind>(kind), name);
        s_currentGLContext = saved;
    }
}

size_t GLContext::liveObjectCount(GLObjectKind kind) const
{
    return m_objects[static_cast<size_t>(kind)].size();
}

size_t GLContext::liveObjectCount() const
{
    size_t total = 0;
    for (const auto& names : m_objects)
        total += names.size();
    return total;
}

std::string GLContext::liveObjectSummary() const
{
    std::string summary;
    for (size_t kind = 0; kind < kGLObjectKinds; ++kind) {
        const size_t count = m_objects[kind].size();
        if (!count)
            continue;
        if (!summary.empty())
            summary += ", ";
        // Gives text such as "2 buffers, 1 texture"; the destructor takes an empty string to mean
        // nothing was left.
        summary += std::to_string(count) + " " + kGLObjectKindNames[kind] + (count == 1 ? "" : "s");
    }
    return summary;
}

bool GLContext::renderbufferStorageFromDrawable(GLenum target, GLLayer* layer)
{
    if (!ensureCurrentForCall("GLContext::renderbufferStorageFromDrawable"))
        return false;
    if (target != GL_RENDERBUFFER || !layer)
        return false;
    const GLFunctions& gl = GLDisplay::functions();
    GLint bound = 0;
    // The storage goes to whichever renderbuffer the caller has bound, so its name is asked of GL.
    gl.glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
    m_drawable = layer;
    // Cleared before the remaining checks, so any failure below leaves nothing to present.
    m_storageRenderbuffer = 0;
    m_storageWidth = m_storageHeight = 0;
    if (bound <= 0)
        return false;
    const GraphicsRect b = layer->bounds();
    const int cap = GLDisplay::info().limits.drawableSide();
    bool capped = false;
    // Each side is capped by itself: with a cap of 4096, 5000 x 3000 points become 4096 x 3000.
    const int width = GLStorageSide(b.width, cap, capped);
    const int height = GLStorageSide(b.height, cap, capped);
    if (!width || !height)
        return false;
    if (capped) {
        char size[64];
        std::snprintf(size, sizeof size, "%.6g x %.6g", b.width, b.height);
        GLDisplay::log(std::string("GL: a layer of ") + size
            + " points is larger than the largest drawable; its storage is " + std::to_string(width) + " x "
            + std::to_string(height));
    }
    // Errors from before are not this call's.
    while (gl.glGetError() != GL_NO_ERROR) { }
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    if (gl.glGetError() != GL_NO_ERROR)
        return false;
    m_storageRenderbuffer = static_cast<GLuint>(bound);
    m_storageWidth = width;
    m_storageHeight = height;
    return true;
}

bool GLContext::presentRenderbuffer(GLenum target)
{
    if (!GLDisplay::checkMainThread("GLContext::presentRenderbuffer"))
        return false;
    if (target != GL_RENDERBUFFER || !m_storageRenderbuffer || !m_drawable)
        return false;
    // Presenting may be asked of a context that is not current; it is switched in for the read and
    // the previous one, or none, is put back.
    GLContext* previous = s_currentGLContext;
    if (previous != this && !setCurrentContext(this))
        return false;
    const GLFunctions& gl = GLDisplay::functions();
    const int width = m_storageWidth;
    const int height = m_storageHeight;

    // Read through the caller's framebuffer when it shows the drawable,
    // else through the context's own.
    GLint boundFramebuffer = 0;
    gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundFramebuffer);
    bool direct = false;
    if (boundFramebuffer > 0) {
        GLint type = 0, object = 0;
        gl.glGetFramebufferAttachmentParameteriv(
            GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        if (type == GL_RENDERBUFFER)
            gl.glGetFramebufferAttachmentParameteriv(
                GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &object);
        // object stays 0 unless a renderbuffer is attached, and the storage name is not 0 here, so
        // a texture with the same number does not match.
        direct = object == static_cast<GLint>(m_storageRenderbuffer);
    }
    if (!direct) {
        if (!m_readFramebuffer)
            gl.glGenFramebuffers(1, &m_readFramebuffer);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, m_readFramebuffer);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_storageRenderbuffer);
    }
    bool ok = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    cairo_surface_t* surface = nullptr;
    if (ok) {
        m_readBack.resize(size_t(width) * size_t(height) * 4);
        // Rows of 4-byte pixels then come without padding, as the row arithmetic below expects; an
        // alignment of 8 would pad a row of 3 pixels from 12 to 16 bytes.
        gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
        gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_readBack.data());
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    }
    if (!direct) {
        // Detached so that the private framebuffer does not keep the renderbuffer's storage alive
        // after its deletion.
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(std::max(boundFramebuffer, 0)));
    }
    if (previous != this)
        setCurrentContext(previous);
    if (!ok) {
        if (surface)
            cairo_surface_destroy(surface);
        return false;
    }

    // GL rows run bottom-up; the layer's from the top. Premultiplied RGBA
    // bytes become native-endian premultiplied ARGB words; a colour above
    // its alpha (a shader that wrote straight alpha) is held at the alpha,
    // which the compositor's premultiplied arithmetic needs.
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const bool opaque = m_drawable->isOpaque();
    for (int y = 0; y < height; ++y) {
        // With a height of 3, row 0 of the image reads GL row 2. Cairo's stride is used for the
        // target, as its rows may be longer than width * 4.
        const uint8_t* from = m_readBack.data() + size_t(height - 1 - y) * size_t(width) * 4;
        auto* to = reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(stride));
        if (opaque) {
            // The alpha GL wrote is ignored and set to 255, so colours need no limit here.
            for (int x = 0; x < width; ++x, from += 4)
                to[x] = 0xff000000u | uint32_t(from[0]) << 16 | uint32_t(from[1]) << 8 | from[2];
        } else {
            for (int x = 0; x < width; ++x, from += 4) {
                const uint8_t a = from[3];
                // RGBA 200, 40, 10 with alpha 100 becomes 0x6464280a: red is held at 100, the
                // others pass.
                to[x] = uint32_t(a) << 24 | uint32_t(std::min(from[0], a)) << 16 | uint32_t(std::min(from[1], a)) << 8
                    | std::min(from[2], a);
            }
        }
    }
    cairo_surface_mark_dirty(surface);
    RefPtr<GraphicsImage> frame = GraphicsImage::AdoptSurface(surface);
    if (!frame)
        return false;
    m_drawable->showFrame(frame.releaseNonNull());
    return true;
}

} // namespace kelmo
