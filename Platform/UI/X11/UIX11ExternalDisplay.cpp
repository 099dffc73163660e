#include "Platform/UI/X11/UIX11ExternalDisplay.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#ifdef KELMO_HAVE_XRANDR
#include <X11/extensions/Xrandr.h>
#endif
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace kelmo {

namespace {

constexpr int kMaxSide = UIExternalDisplayOption::kMaxSide;
constexpr const char* kTitle = "Kelmo Office \xe2\x80\x94 external display";

// The external windows' connections: the program's handler of a lost
// connection (which ends it) stays for every other one.
std::vector<Display*> s_ownConnections;
XIOErrorHandler s_programHandler = nullptr;

int ExternalAwareConnectionLost(Display* display)
{
    if (std::find(s_ownConnections.begin(), s_ownConnections.end(), display) != s_ownConnections.end())
        return 0; // its exit handler marks it lost
    return s_programHandler ? s_programHandler(display) : 0;
}

void OwnConnectionLost(Display*, void* lost)
{
    *static_cast<bool*>(lost) = true;
}

XErrorHandler s_programErrorHandler = nullptr;

// A frame put into an external window another client has just destroyed
// fails before its DestroyNotify (still on the way) unplugs the display:
// that error on the window's own connection is the window's going, not
// the program's end. Every other error goes to the program's handler.
int ExternalAwareError(Display* display, XErrorEvent* error)
{
    const bool own = std::find(s_ownConnections.begin(), s_ownConnections.end(), display) != s_ownConnections.end();
    if (own && (error->error_code == BadWindow || error->error_code == BadDrawable))
        return 0;
    return s_programErrorHandler ? s_programErrorHandler(display, error) : 0;
}

} // namespace

struct UIX11ExternalDisplay::Impl {
    Display* display = nullptr;
    int xscreen = 0;
    // Covering a whole X screen, without the window manager's frame.
    bool covering = false;
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<UIScreenMode> modes;
    // The external display is the screen's second RandR monitor.
    bool monitor = false;
    bool monitorPresent = false;
    int randrEvents = 0;
    std::chrono::steady_clock::time_point lastMonitorCheck {};
    ::Window window = 0;
    // The window's own connection, so that a client killing the window
    // (xkill) ends that connection alone; lost once the server closed it.
    Display* own = nullptr;
    bool lost = false;
    // A window closed here whose last events may still come.
    ::Window closed = 0;
    // Frames go in by XPutImage: no drawing state is bound to the window's
    // connection, so a lost one is closed with nothing left waiting on it.
    GC gc = nullptr;
    bool putsPixels = false;
    // The screen's last image, kept so each frame allocates nothing.
    RefPtr<GraphicsContext> frame;
    Atom deleteWindow = 0;
    bool connectAtStart = true;
};

UIX11ExternalDisplay::UIX11ExternalDisplay(UIX11Window& host, std::unique_ptr<Impl> impl)
    : m_host(host),
      m_impl(std::move(impl))
{
    m_host.addCompanion(*this);
}

std::unique_ptr<UIX11ExternalDisplay> UIX11ExternalDisplay::Create(
    UIX11Window& host, const UIExternalDisplayOption& option, std::string* error)
{
    auto fail = [&](const char* reason) {
        if (error)
            *error = reason;
        return nullptr;
    };
    if (option.kind == UIExternalDisplayOption::Kind::kOff)
        return fail("the external display is off");
    auto impl = std::make_unique<Impl>();
    impl->display = static_cast<Display*>(host.nativeDisplay());
    Display* d = impl->display;
    if (option.kind == UIExternalDisplayOption::Kind::kAuto && ScreenCount(d) < 2) {
#ifdef KELMO_HAVE_XRANDR
        int events = 0, errors = 0, major = 0, minor = 0;
        if (!XRRQueryExtension(d, &events, &errors) || !XRRQueryVersion(d, &major, &minor) || major * 100 + minor < 105)
            return fail("the display has no second screen and no monitor list");
        impl->xscreen = DefaultScreen(d);
        impl->covering = true;
        impl->monitor = true;
        impl->randrEvents = events;
        XRRSelectInput(d, RootWindow(d, impl->xscreen),
            RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
        auto display = std::unique_ptr<UIX11ExternalDisplay>(new UIX11ExternalDisplay(host, std::move(impl)));
        // With one monitor now, a second one plugged later connects.
        display->m_impl->monitorPresent = display->findMonitor();
        display->m_impl->connectAtStart = display->m_impl->monitorPresent;
        return display;
#else
        return fail("the display has no second screen");
#endif
    }
    if (option.kind == UIExternalDisplayOption::Kind::kAuto) {
        impl->xscreen = 1;
        impl->covering = true;
        impl->width = DisplayWidth(d, 1);
        impl->height = DisplayHeight(d, 1);
        impl->modes = { { { double(impl->width), double(impl->height) }, 1 } };
    } else {
        impl->xscreen = DefaultScreen(d);
        impl->width = option.width;
        impl->height = option.height;
        impl->modes = { { { double(option.width), double(option.height) }, 1 }, { { 1024, 768 }, 1 },
            { { 1280, 720 }, 1 }, { { 1920, 1080 }, 1 } };
    }
    impl->deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    return std::unique_ptr<UIX11ExternalDisplay>(new UIX11ExternalDisplay(host, std::move(impl)));
}

UIX11ExternalDisplay::~UIX11ExternalDisplay()
{
    m_host.removeCompanion(*this);
    disconnectDisplay();
}

void UIX11ExternalDisplay::openWindow()
{
    Impl& impl = *m_impl;
    if (impl.window)
        return;
    Display* d = XOpenDisplay(DisplayString(impl.display));
    if (!d)
        return;
    impl.own = d;
    impl.lost = false;
    s_ownConnections.push_back(d);
    XIOErrorHandler previous = XSetIOErrorHandler(ExternalAwareConnectionLost);
    if (previous != ExternalAwareConnectionLost)
        s_programHandler = previous;
    XErrorHandler previousError = XSetErrorHandler(ExternalAwareError);
    if (previousError != ExternalAwareError)
        s_programErrorHandler = previousError;
    XSetIOErrorExitHandler(d, OwnConnectionLost, &impl.lost);
    const int s = impl.xscreen;
    XSetWindowAttributes attributes {};
    attributes.background_pixel = BlackPixel(d, s);
    attributes.override_redirect = impl.covering ? True : False;
    attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | ButtonPressMask;
    impl.window = XCreateWindow(d, RootWindow(d, s), impl.x, impl.y, unsigned(impl.width), unsigned(impl.height), 0,
        CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    const auto* title = reinterpret_cast<const unsigned char*>(kTitle);
    const int length = int(std::strlen(kTitle));
    XChangeProperty(d, impl.window, XA_WM_NAME, utf8, 8, PropModeReplace, title, length);
    XChangeProperty(d, impl.window, XInternAtom(d, "_NET_WM_NAME", False), utf8, 8, PropModeReplace, title, length);
    XSetWMProtocols(d, impl.window, &impl.deleteWindow, 1);
    impl.gc = XCreateGC(d, impl.window, 0, nullptr);
    // The frame's 32-bit pixels go as they are into a 24-bit true-colour
    // window; another visual shows the black background.
    const Visual* visual = DefaultVisual(d, s);
    impl.putsPixels = DefaultDepth(d, s) == 24 && visual->red_mask == 0xff0000 && visual->green_mask == 0xff00
        && visual->blue_mask == 0xff;
    XMapWindow(d, impl.window);
    XFlush(d);
}

void UIX11ExternalDisplay::closeWindow()
{
    Impl& impl = *m_impl;
    // Its client-side record is freed here even when the connection is lost.
    if (impl.gc && impl.own)
        XFreeGC(impl.own, impl.gc);
    impl.gc = nullptr;
    if (impl.window && !impl.lost)
        XDestroyWindow(impl.own, impl.window);
    impl.window = 0;
    impl.closed = 0;
    if (impl.own) {
        XCloseDisplay(impl.own);
        s_ownConnections.erase(
            std::remove(s_ownConnections.begin(), s_ownConnections.end(), impl.own), s_ownConnections.end());
        impl.own = nullptr;
    }
}

bool UIX11ExternalDisplay::connectDisplay()
{
    m_impl->connectAtStart = false;
    if (m_screen)
        return true;
    // A monitor that is not there (any more) cannot be plugged by hand.
    if (m_impl->monitor && !findMonitor())
        return false;
    const UIScreenMode first = m_impl->modes.front();
    RefPtr<UIScreen> screen = UIScreen::connect(first.size, m_impl->modes);
    if (!screen)
        return false;
    m_impl->width = int(first.size.width);
    m_impl->height = int(first.size.height);
    openWindow();
    m_screen = screen;
    NotificationCenter::Default().AddObserver(
        this, &UIScreenModeDidChangeNotification(), m_screen.get(), [this](const Notification&) { modeChanged(); });
    m_dirty = true;
    return true;
}

void UIX11ExternalDisplay::disconnectDisplay()
{
    m_impl->connectAtStart = false;
    if (!m_screen)
        return;
    NotificationCenter::Default().RemoveObserver(this);
    Ref<UIScreen> screen = *m_screen;
    m_screen = nullptr;
    closeWindow();
    UIScreen::disconnect(screen);
}

void UIX11ExternalDisplay::modeChanged()
{
    Impl& impl = *m_impl;
    if (!m_screen || !impl.window)
        return;
    const GraphicsRect b = m_screen->bounds();
    const int w = int(b.width), h = int(b.height);
    if (w == impl.width && h == impl.height)
        return;
    impl.width = w;
    impl.height = h;
    // A window of its own size follows the mode; one covering an X screen
    // has that screen's only mode.
    if (!impl.covering)
        XResizeWindow(impl.own, impl.window, unsigned(w), unsigned(h));
    m_dirty = true;
}

void UIX11ExternalDisplay::repaint()
{
    Impl& impl = *m_impl;
    m_dirty = false;
    if (!m_screen || !impl.window || !impl.own || impl.lost || !impl.putsPixels)
        return;
    const GraphicsRect b = m_screen->bounds();
    if (!impl.frame || impl.frame->GetWidth() != int(b.width) || impl.frame->GetHeight() != int(b.height))
        impl.frame = GraphicsContext::CreateImageContext({ b.width, b.height }, 1);
    if (!impl.frame || !UIWindow::renderScreenInContext(*m_screen, *impl.frame))
        return;
    cairo_surface_t* pixels = impl.frame->GetImageSurface();
    if (!pixels)
        return;
    cairo_surface_flush(pixels);
    const int w = cairo_image_surface_get_width(pixels), h = cairo_image_surface_get_height(pixels);
    XImage* image = XCreateImage(impl.own, DefaultVisual(impl.own, impl.xscreen), 24, ZPixmap, 0,
        reinterpret_cast<char*>(cairo_image_surface_get_data(pixels)), unsigned(w), unsigned(h), 32,
        cairo_image_surface_get_stride(pixels));
    if (!image)
        return;
    XPutImage(impl.own, impl.window, impl.gc, image, 0, 0, 0, 0, unsigned(w), unsigned(h));
    image->data = nullptr; // the frame's, not the image's
    XDestroyImage(image);
    XFlush(impl.own);
}

void UIX11ExternalDisplay::syncWithServer()
{
    if (m_impl->own && !m_impl->lost)
        XSync(m_impl->own, False);
}

bool UIX11ExternalDisplay::handleEvent(void* raw)
{
    Impl& impl = *m_impl;
    XEvent& event = *static_cast<XEvent*>(raw);
    const ::Window target = event.xany.window;
    if (impl.closed && target == impl.closed)
        return true;
    if (impl.window && target == impl.window) {
        switch (event.type) {
        case Expose:
            if (event.xexpose.count == 0)
                m_dirty = true;
            break;
        case ConfigureNotify:
            m_dirty = true;
            break;
        case ClientMessage:
            // Closing the external window unplugs it; the program goes on.
            if (Atom(event.xclient.data.l[0]) == impl.deleteWindow)
                disconnectDisplay();
            break;
        case DestroyNotify:
            // Another client destroyed it: nothing is left to destroy.
            impl.closed = impl.window;
            impl.window = 0;
            disconnectDisplay();
            break;
        default:
            // A projector has no keys and no pointer of its own.
            break;
        }
        return true;
    }
#ifdef KELMO_HAVE_XRANDR
    if (impl.monitor
        && (event.type == impl.randrEvents + RRScreenChangeNotify || event.type == impl.randrEvents + RRNotify)) {
        XRRUpdateConfiguration(&event);
        monitorsChanged();
        return true;
    }
#endif
    if (event.type == KeyPress && target == ::Window(m_host.nativeWindow()) && (event.xkey.state & ControlMask)
        && (event.xkey.state & Mod1Mask)) {
        const KeySym key = XLookupKeysym(&event.xkey, 0);
        if (key == XK_d || key == XK_D) {
            if (m_screen)
                disconnectDisplay();
            else
                connectDisplay();
            return true;
        }
    }
    return false;
}

void UIX11ExternalDisplay::afterPass(bool marked)
{
    if (m_impl->connectAtStart)
        connectDisplay();
    // The window's own events, read each pass (the loop wakes at least
    // every 10 ms).
    for (int handled = 0; m_impl->own && !m_impl->lost && handled < 256 && XPending(m_impl->own); ++handled) {
        XEvent event;
        XNextEvent(m_impl->own, &event);
        handleEvent(&event);
    }
    // Its connection closed under it (the window's client killed): an
    // unplug; the program's own connection goes on.
    if (m_impl->lost) {
        m_impl->window = 0;
        disconnectDisplay();
        closeWindow();
    }
    // A monitor set by a client (xrandr --setmonitor) comes with no event:
    // the list is asked again now and then.
    if (m_impl->monitor) {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_impl->lastMonitorCheck >= std::chrono::seconds(1)) {
            m_impl->lastMonitorCheck = now;
            monitorsChanged();
        }
    }
    if (m_screen && (marked || m_dirty))
        repaint();
}

// The external monitor's place and size: the first monitor that does not
// hold the main window's top left corner; false when there is none.
bool UIX11ExternalDisplay::findMonitor()
{
#ifdef KELMO_HAVE_XRANDR
    Impl& impl = *m_impl;
    const ::Window root = RootWindow(impl.display, impl.xscreen);
    int mainX = 0, mainY = 0;
    ::Window child = 0;
    XTranslateCoordinates(impl.display, ::Window(m_host.nativeWindow()), root, 0, 0, &mainX, &mainY, &child);
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(impl.display, root, True, &count);
    if (!monitors)
        return false;
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        const XRRMonitorInfo& m = monitors[i];
        if (m.width <= 0 || m.height <= 0 || m.width > kMaxSide || m.height > kMaxSide)
            continue;
        const bool holdsMain = mainX >= m.x && mainX < m.x + m.width && mainY >= m.y && mainY < m.y + m.height;
        if (holdsMain)
            continue;
        impl.x = m.x;
        impl.y = m.y;
        impl.width = m.width;
        impl.height = m.height;
        impl.modes = { { { double(impl.width), double(impl.height) }, 1 } };
        found = true;
    }
    XRRFreeMonitors(monitors);
    return found;
#else
    return false;
#endif
}

// A monitor plugged, unplugged or changed: the display follows it (one
// unplugged by hand stays so until its monitor changes).
void UIX11ExternalDisplay::monitorsChanged()
{
    Impl& impl = *m_impl;
    const int x = impl.x, y = impl.y, w = impl.width, h = impl.height;
    const bool was = impl.monitorPresent;
    impl.monitorPresent = findMonitor();
    if (!impl.monitorPresent) {
        if (was)
            disconnectDisplay();
        return;
    }
    const bool moved = x != impl.x || y != impl.y || w != impl.width || h != impl.height;
    if (was && !moved)
        return;
    disconnectDisplay();
    connectDisplay();
}

} // namespace kelmo
