/*
 * Opens the process's EGL display on first need and keeps the outcome, good or bad, in one static
 * state. Accessors that depend on the display go through OpenedState, which runs OpenDisplay once;
 * that loads the libraries, checks extensions, initialises EGL and measures the driver through a
 * short-lived context. Logging, the live context count and the test setters use DisplayState
 * directly, so they never trigger an open. Library names must therefore be set before the first
 * open, or before the one that follows a reset.
 */
#include "Platform/GL/GLDisplay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <set>
#include <string_view>
#include <unistd.h>

namespace kelmo {

namespace {

// When opened is true and ok is false, the open was tried and failed, and reason says why. The
// sink, the library names and refusedOperations belong to the process rather than to one open, so
// a reset leaves them alone.
struct GLDisplayState {
    bool opened = false;
    bool ok = false;
    std::string reason;
    GLFunctions functions;
    EGLDisplay display = EGL_NO_DISPLAY;
    GLDisplay::Info info;
    int liveContexts = 0;
    std::string eglLibrary;
    std::string glesLibrary;
    std::function<void(const std::string&)> sink;
    std::set<std::string> refusedOperations;
};

GLDisplayState& DisplayState()
{
    static GLDisplayState s_state;
    return s_state;
}

// Compares whole space-separated names, because a plain substring search would accept a longer
// name that merely contains the wanted one. With the list "EGL_AB EGL_A" and the name "EGL_A", the
// first token (0 to 6) differs, the search resumes at 7, and the last token, ended by the list's
// length 12, matches. A null list, which eglQueryString returns on error, counts as having no
// extensions.
bool HasExtension(const char* list, std::string_view name)
{
    if (!list)
        return false;
    std::string_view all(list);
    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find(' ', at);
        if (end == std::string_view::npos)
            end = all.size();
        if (all.substr(at, end - at) == name)
            return true;
        at = end + 1;
    }
    return false;
}

std::string GLString(const GLFunctions& gl, GLenum name)
{
    const GLubyte* text = gl.glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Fills the table from the two libraries; false with the reason when one
// is missing. The libraries are never closed: the driver keeps threads and
// handlers that outlive any display.
bool LoadFunctions(GLDisplayState& state)
{
    const std::string eglName = state.eglLibrary.empty() ? "libEGL.so.1" : state.eglLibrary;
    const std::string glesName = state.glesLibrary.empty() ? "libGLESv2.so.2" : state.glesLibrary;
    // RTLD_NOW makes a library with unresolved symbols fail here rather than at some later call;
    // RTLD_LOCAL keeps its symbols out of the lookups of libraries loaded afterwards.
    void* egl = ::dlopen(eglName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!egl) {
        state.reason = "no EGL library (" + eglName + " did not load)";
        return false;
    }
    void* gles = ::dlopen(glesName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!gles) {
        state.reason = "no OpenGL ES library (" + glesName + " did not load)";
        return false;
    }
    // Filled on the side and copied into the state only when complete, so a missing symbol leaves
    // the state's table as it was.
    GLFunctions calls;
    const char* missing = nullptr;
// Each lookup is cast to the type of the function's own declaration. Lookups go on after a
// failure, but only the first missing name is kept for the reason.
#define KELMO_GL_RESOLVE_FROM(library, name)                                                                           \
    calls.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name));                                         \
    if (!calls.name && !missing)                                                                                       \
        missing = #name;
#define KELMO_GL_RESOLVE_EGL(name) KELMO_GL_RESOLVE_FROM(egl, name)
#define KELMO_GL_RESOLVE_GLES(name) KELMO_GL_RESOLVE_FROM(gles, name)
    KELMO_EGL_FUNCTIONS(KELMO_GL_RESOLVE_EGL)
    KELMO_GLES_FUNCTIONS(KELMO_GL_RESOLVE_GLES)
#undef KELMO_GL_RESOLVE_GLES
#undef KELMO_GL_RESOLVE_EGL
#undef KELMO_GL_RESOLVE_FROM
    if (missing) {
        state.reason = std::string("the GL libraries lack ") + missing;
        return false;
    }
    state.functions = calls;
    return true;
}

// Reads the renderer and the limits through a context of its own, made
// and dropped here.
bool ReadInfo(GLDisplayState& state)
{
    const GLFunctions& gl = state.functions;
    const EGLint attributes[] = { EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE };
    // Passing no config needs EGL_KHR_no_config_context, and making the context current without
    // surfaces needs EGL_KHR_surfaceless_context; OpenDisplay checks both before coming here. This
    // context is not added to liveContexts.
    EGLContext context = gl.eglCreateContext(state.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        state.reason = "an OpenGL ES 2 context could not be made (EGL error " + std::to_string(gl.eglGetError()) + ")";
        return false;
    }
    if (!gl.eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        gl.eglDestroyContext(state.display, context);
        state.reason = "an OpenGL ES 2 context could not be made current without a surface";
        return false;
    }
    // GL answers these queries only while a context is current. The strings are copied, since the
    // driver owns the originals.
    state.info.renderer = GLString(gl, GL_RENDERER);
    state.info.version = GLString(gl, GL_VERSION);
    state.info.extensions = GLString(gl, GL_EXTENSIONS);
    gl.glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &state.info.limits.maxRenderbufferSize);
    gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &state.info.limits.maxTextureSize);
    // Released first, because EGL puts off destroying a context that is still current.
    gl.eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    gl.eglDestroyContext(state.display, context);
    if (state.info.limits.maxRenderbufferSize < 1 || state.info.limits.maxTextureSize < 1) {
        state.reason = "the driver answered no renderbuffer or texture size";
        return false;
    }
    return true;
}

bool OpenDisplay(GLDisplayState& state)
{
    const char* setting = std::getenv("KELMO_GL");
    if (setting && std::strcmp(setting, "off") == 0) {
        state.reason = "off (KELMO_GL=off)";
        return false;
    }
    if (!LoadFunctions(state))
        return false;
    const GLFunctions& gl = state.functions;
    // Querying without a display lists the client extensions, which must name the platform before
    // a display can be asked of it.
    const char* clientExtensions = gl.eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        state.reason = "no surfaceless EGL platform (EGL_MESA_platform_surfaceless missing)";
        return false;
    }
    state.functions.eglGetPlatformDisplayEXT
        = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(gl.eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!state.functions.eglGetPlatformDisplayEXT) {
        state.reason = "no surfaceless EGL platform (eglGetPlatformDisplayEXT missing)";
        return false;
    }
    state.display
        = state.functions.eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (state.display == EGL_NO_DISPLAY) {
        state.reason = "no surfaceless EGL display";
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!gl.eglInitialize(state.display, &major, &minor)) {
        state.reason = "eglInitialize failed (EGL error " + std::to_string(gl.eglGetError()) + ")";
        state.display = EGL_NO_DISPLAY;
        return false;
    }
    const char* extensions = gl.eglQueryString(state.display, EGL_EXTENSIONS);
    for (const char* needed : { "EGL_KHR_surfaceless_context", "EGL_KHR_no_config_context" }) {
        if (!HasExtension(extensions, needed)) {
            state.reason = std::string(needed) + " missing";
            // From eglInitialize on, a failure must terminate the display and clear the handle, so
            // that display() answers EGL_NO_DISPLAY after a failed open.
            gl.eglTerminate(state.display);
            state.display = EGL_NO_DISPLAY;
            return false;
        }
    }
    // eglCreateContext makes contexts for the API bound on the calling thread, so this comes
    // before ReadInfo.
    if (!gl.eglBindAPI(EGL_OPENGL_ES_API)) {
        state.reason = "eglBindAPI(EGL_OPENGL_ES_API) failed";
        gl.eglTerminate(state.display);
        state.display = EGL_NO_DISPLAY;
        return false;
    }
    const char* vendor = gl.eglQueryString(state.display, EGL_VENDOR);
    state.info.eglVendor = vendor ? vendor : "";
    state.info.eglVersion = std::to_string(major) + "." + std::to_string(minor);
    if (!ReadInfo(state)) {
        gl.eglTerminate(state.display);
        state.display = EGL_NO_DISPLAY;
        return false;
    }
    return true;
}

GLDisplayState& OpenedState()
{
    GLDisplayState& state = DisplayState();
    if (!state.opened) {
        // Set before the attempt, so a failure is remembered and not retried on each call, and a
        // log sink that asks available() gets the finished answer instead of opening again.
        state.opened = true;
        state.ok = OpenDisplay(state);
        if (state.ok) {
            GLDisplay::log("GL: " + state.info.renderer + ", " + state.info.version);
        } else {
            GLDisplay::log("GL is absent: " + state.reason);
        }
    }
    return state;
}

} // namespace

bool GLDisplay::available(std::string* reason)
{
    GLDisplayState& state = OpenedState();
    if (!state.ok && reason)
        *reason = state.reason;
    return state.ok;
}

std::string GLDisplay::reason()
{
    GLDisplayState& state = OpenedState();
    return state.ok ? std::string() : state.reason;
}

const GLFunctions& GLDisplay::functions()
{
    return OpenedState().functions;
}

EGLDisplay GLDisplay::display()
{
    return OpenedState().display;
}

const GLDisplay::Info& GLDisplay::info()
{
    return OpenedState().info;
}

std::string GLDisplay::describe()
{
    GLDisplayState& state = OpenedState();
    // A reason that starts with "off" was chosen, not a fault, so it reads "GL: off
    // (KELMO_GL=off)"; others read like "GL: absent (no surfaceless EGL display)".
    if (!state.ok)
        return state.reason.rfind("off", 0) == 0 ? "GL: " + state.reason : "GL: absent (" + state.reason + ")";
    const GLLimits& limits = state.info.limits;
    return "GL: EGL " + state.info.eglVersion + " " + state.info.eglVendor + " surfaceless, " + state.info.renderer
        + ", " + state.info.version + "; largest texture " + std::to_string(limits.maxTextureSize) + ", renderbuffer "
        + std::to_string(limits.maxRenderbufferSize) + ", drawable " + std::to_string(limits.drawableSide());
}

bool GLDisplay::isMainThread()
{
    // The process's first thread, whichever thread asks first: its thread
    // id is the process id.
    return ::gettid() == ::getpid();
}

bool GLDisplay::checkMainThread(const char* operation)
{
    if (isMainThread())
        return true;
    // The set is touched only off the main thread, by refused calls; two
    // refused threads at once may both log, never corrupt a context.
    static std::mutex s_refusedLock;
    std::lock_guard<std::mutex> hold(s_refusedLock);
    // insert reports true only for a name not yet in the set, so an operation refused five times
    // prints one line. It goes to standard error directly, past any sink.
    if (DisplayState().refusedOperations.insert(operation).second)
        std::fprintf(stderr, "kelmo: GL: %s called off the main thread; refused\n", operation);
    return false;
}

void GLDisplay::setLogSink(std::function<void(const std::string&)> sink)
{
    DisplayState().sink = std::move(sink);
}

void GLDisplay::log(const std::string& line)
{
    // OpenedState logs through here, so this must not open the display itself.
    GLDisplayState& state = DisplayState();
    if (state.sink)
        state.sink(line);
    else
        std::fprintf(stderr, "kelmo: %s\n", line.c_str());
}

int GLDisplay::liveContexts()
{
    return DisplayState().liveContexts;
}

void GLDisplay::noteContextMade()
{
    ++DisplayState().liveContexts;
}

void GLDisplay::noteContextGone()
{
    --DisplayState().liveContexts;
}

bool GLDisplay::resetForTesting()
{
    GLDisplayState& state = DisplayState();
    if (state.liveContexts > 0)
        return false;
    // The display stays initialised: terminating it unloads the driver,
    // whose allocations then show to the leak check as lost, and opening
    // it again answers the same display.
    if (state.ok && state.display != EGL_NO_DISPLAY)
        state.functions.eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    // With opened cleared, the next accessor runs OpenDisplay again, which reloads the function
    // table and rereads the environment.
    state.opened = false;
    state.ok = false;
    state.reason.clear();
    state.display = EGL_NO_DISPLAY;
    state.info = {};
    return true;
}

void GLDisplay::setLibraryNamesForTesting(std::string egl, std::string gles)
{
    DisplayState().eglLibrary = std::move(egl);
    DisplayState().glesLibrary = std::move(gles);
}

} // namespace kelmo
