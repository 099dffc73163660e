#pragma once

// The one EGL display of the process, on Mesa's surfaceless platform: no
// window system, no device file, contexts made current with no surface.
// Opened on first use. Every GL call of the layer checks it runs on the
// main thread (the process's first) and is refused, with one line on
// standard error per operation, from any other thread.
//
// KELMO_GL=off in the environment makes the display answer "off", so the
// no-device road can be taken on a machine that has one.

#include "Platform/GL/GLCalls.h"
#include "Platform/GL/GLLimits.h"

#include <functional>
#include <string>

namespace kelmo {

class GLDisplay {
public:
    struct Info {
        std::string eglVendor;
        std::string eglVersion;
        std::string renderer; // GL_RENDERER
        std::string version; // GL_VERSION
        std::string extensions; // GL_EXTENSIONS
        GLLimits limits;
    };

    // Whether contexts can be made; when not, the reason (no EGL library,
    // no surfaceless platform, eglInitialize failing, an extension missing,
    // "off").
    static bool available(std::string* reason = nullptr);
    static std::string reason();
    // Valid only while available() answers true.
    static const GLFunctions& functions();
    static EGLDisplay display();
    static const Info& info();
    // One line for a person or a bug report: vendor, renderer, version and
    // limits, or why GL is absent.
    static std::string describe();

    static bool isMainThread();
    // False, with one line in the log per operation, off the main thread.
    static bool checkMainThread(const char* operation);

    // Lines go to standard error unless a sink is set (tests read them).
    static void setLogSink(std::function<void(const std::string&)> sink);
    static void log(const std::string& line);

    // Contexts alive now (GLContext keeps the count).
    static int liveContexts();

    // Tests: closes the display so the next call opens it again, reading
    // KELMO_GL afresh; refused (false) while a context lives.
    static bool resetForTesting();
    // Tests: the library names the next open loads (empty: the system's).
    static void setLibraryNamesForTesting(std::string egl, std::string gles);

private:
    friend class GLContext;
    static void noteContextMade();
    static void noteContextGone();
};

} // namespace kelmo
