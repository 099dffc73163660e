#include "Platform/UI/X11/UIX11Window.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIScreen.h"

#include "Platform/UI/CALayer.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UILimits.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/ViewTreeDump.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <optional>
#include <span>
#include <utility>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/select.h>
#include <unistd.h>
#include <vector>

#include "Platform/Foundation/Unicode.h"

namespace kelmo {

namespace {

class SteadyClock final : public RunLoopClock {
public:
    double Now() const override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

int ConnectionLost(Display*)
{
    std::fputs("kelmo: the connection to the X server closed\n", stderr);
    std::exit(1);
}

// Wheel steps in points, and the zoom factor of one Control + wheel step.
constexpr double kWheelStep = 40;
constexpr double kWheelZoom = 1.1;
// The scale of the pinch one Control + wheel step reports.
constexpr double kWheelPinch = 1.2;
// Events handled before the loop's own work runs again, so a flood of
// queued keys cannot starve timers and repaints.
constexpr int kEventsPerPass = 256;
// The most one key press's text may take from an input method; the field
// refuses more than UILimits::kMaxInsertedText units at once anyway.
constexpr size_t kMaxLookupBytes = 4 * (size_t(1) << 20);

} // namespace

namespace {

// Pasteboard types offered and taken on the X clipboard under these
// targets (text goes as UTF8_STRING).
constexpr std::pair<const char*, const char*> kMappedTypes[] = {
    { "com.vantrel.sheet2.1", "application/x-kelmo-sheet" },
    { "com.vantrel.doc2.1", "application/x-kelmo-doc" },
    { "public.png", "image/png" },
    { "public.jpeg", "image/jpeg" },
    { "com.vantrel.file", "application/x-kelmo-file" },
};
// The forms an import takes, richest first (the app's cells, then its
// document, then a picture another program put there); the others are
// offered only.
constexpr size_t kImportedForms = 4;

} // namespace

struct UIX11Window::Impl {
    Display* display = nullptr;
    ::Window window = 0;
    // A 24-bit TrueColor visual whose pixels are the frame's own (blue,
    // green, red, then a byte the server ignores): frames go by XPutImage
    // straight from the frame, with no upload surface kept in between.
    bool putsFramePixels = false;
    Atom deleteWindow = 0;
    XIM im = nullptr;
    XIC ic = nullptr;
    // The input method is a program (the modifiers name one), not libX11's
    // own: a password never passes through it, as it may show or learn
    // what it is given. Secure entry then reads keys without it.
    bool programIM = false;
    bool secureTyping = false;
    cairo_surface_t* surface = nullptr;
    // The X window's size as last made or told.
    int windowWidth = 0, windowHeight = 0;
    Ref<UIWindow> root;
    SteadyClock clock;
    // Over the steady clock, or paced over its own virtual one.
    RunLoop loop;
    bool paced = false;
    int paceInput = -1;
    std::FILE* paceAnswer = nullptr;
    std::string paceLine;
    // Answers owed once the frame at the clock's time is on the server.
    std::vector<std::string> paceAnswers;
    // dirty: the whole window is drawn again; moving: only where layers in
    // flight were and are drawn, over the last frame.
    bool dirty = true;
    bool moving = false;
    // Animations ended since the last pass: one more frame of the window and
    // its companions (the end may come inside a render, which marks nothing,
    // and a companion drawn earlier in that pass would keep its last moving
    // frame).
    bool settling = false, wasFlying = false;
    RefPtr<GraphicsContext> frame;
    GraphicsRect lastMoved;
    bool lastMovedKnown = false;
    // KELMO_VIEW_TREE=FILE: the shown views are written there (whole,
    // replaced by a rename) after frames that drew, at most every 0.1 s,
    // and at once after a frame where views came or went (a screen shown
    // only until the next long piece of work, such as a busy screen before
    // a load, is written before that work starts).
    std::string treePath;
    bool treeStale = false;
    double treeWritten = -1;
    uint64_t treeGeneration = 0;
    bool buttonDown = false;
    Atom clipboard = 0, utf8 = 0, targets = 0, property = 0, incr = 0;
    // Clipboard text too large for one property arrives in chunks (the
    // INCR protocol): gathered here until an empty chunk ends it.
    bool receivingIncr = false;
    bool incrTooLarge = false;
    std::string incrData;
    // The X target of each pasteboard type offered and taken besides
    // UTF8_STRING (the one mapping of pasteboard types to X targets).
    std::vector<std::pair<std::string, Atom>> mapped;
    // The target of the import in flight (None: none), when it was asked,
    // and the target the chunks being gathered belong to.
    Atom importing = None;
    double importSince = 0;
    Atom incrTarget = None;
    // A rich form was taken: the text that follows joins its item.
    bool importRich = false;
    std::u16string preedit;
    long pasteboardSeen = -1;
    // The pasteboard's change count when another program's text was last
    // asked for: an answer arriving after a copy here is stale.
    long importAskedAt = -1;
    // The key last pressed and not yet released: its next press is an
    // auto-repeat (the server is asked to send no release between them).
    unsigned lastKeyDown = 0;
    // The window has the keyboard focus (taken as so until told otherwise),
    // and the input context is focused: only while a text-taking responder
    // is first responder too.
    bool focused = true;
    bool contextFocused = false;
    // Where the input context was last told the caret is (x, baseline).
    short spotX = -1, spotY = -1;
    // The text cursor, shown over views that take text.
    Cursor textCursor = 0;
    bool showingTextCursor = false;
    // The character type in force before the window took a UTF-8 one.
    std::string savedCharacterType;
    std::vector<UIX11Companion*> companions;
    Impl(UIWindow& w, bool pacedClock) : root(w), paced(pacedClock)
    {
        if (!paced)
            loop.SetClock(clock);
    }
    ~Impl()
    {
        if (surface)
            cairo_surface_destroy(surface);
        if (display && textCursor)
            XFreeCursor(display, textCursor);
        if (ic)
            XDestroyIC(ic);
        if (im)
            XCloseIM(im);
        if (display) {
            if (window)
                XDestroyWindow(display, window);
            XCloseDisplay(display);
        }
        if (!savedCharacterType.empty())
            std::setlocale(LC_CTYPE, savedCharacterType.c_str());
    }
};

UIX11Window::UIX11Window(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) { }

namespace {

// The input method's pre-edit, kept as text and shown as marked text.
int PreeditStart(XIC, XPointer client, XPointer)
{
    reinterpret_cast<UIX11Window::Impl*>(client)->preedit.clear();
    return -1; // no length limit
}

void PreeditDone(XIC, XPointer client, XPointer)
{
    auto* impl = reinterpret_cast<UIX11Window::Impl*>(client);
    impl->preedit.clear();
    impl->root->sendMarkedText(u"");
}

void PreeditDraw(XIC, XPointer client, XPointer data)
{
    auto* impl = reinterpret_cast<UIX11Window::Impl*>(client);
    const auto* draw = reinterpret_cast<XIMPreeditDrawCallbackStruct*>(data);
    if (!draw)
        return;
    std::u16string& text = impl->preedit;
    // Bounds from the input method are checked against the text held.
    const size_t first = std::min(size_t(std::max(0, draw->chg_first)), text.size());
    const size_t length = std::min(size_t(std::max(0, draw->chg_length)), text.size() - first);
    std::u16string inserted;
    if (draw->text && !draw->text->encoding_is_wchar && draw->text->string.multi_byte)
        inserted = Unicode::DecodeUTF8Lossy(draw->text->string.multi_byte);
    text.replace(first, length, inserted);
    if (text.size() > UILimits::kMaxInsertedText)
        text.resize(UILimits::kMaxInsertedText);
    impl->root->sendMarkedText(text);
}

void PreeditCaret(XIC, XPointer, XPointer) { }

// Xlib declares the callbacks' type with an XIM but calls them with the
// XIC (and the start callback's answer read as an int).
template <typename F> XIMProc AsIMProc(F* function)
{
    return reinterpret_cast<XIMProc>(reinterpret_cast<void (*)()>(function));
}

// Input methods are found through XMODIFIERS and speak the locale's
// multibyte text, which the pre-edit is decoded from as UTF-8: the
// environment's character type when it is UTF-8, else C.UTF-8, while the
// window is open. In the C locale Xlib offers only its own compose table.
void UseInputMethodLocale(UIX11Window::Impl& impl)
{
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    impl.savedCharacterType = current ? current : "C";
    auto utf8 = [](const char* name) {
        return name && (std::strstr(name, "UTF-8") || std::strstr(name, "utf8") || std::strstr(name, "UTF8"));
    };
    const char* chosen = std::setlocale(LC_CTYPE, "");
    if (!utf8(chosen))
        chosen = std::setlocale(LC_CTYPE, "C.UTF-8");
    if (!chosen || !XSupportsLocale()) {
        std::setlocale(LC_CTYPE, impl.savedCharacterType.c_str());
        return;
    }
    // The modifiers in force (XMODIFIERS'): "@im=NAME" names an input
    // method program unless NAME is none or local (libX11's own).
    const char* modifiers = XSetLocaleModifiers("");
    const char* im = modifiers ? std::strstr(modifiers, "@im=") : nullptr;
    if (im) {
        const std::string name(im + 4, std::strcspn(im + 4, "@"));
        impl.programIM = !name.empty() && name != "none" && name != "local";
    }
}

} // namespace

std::unique_ptr<UIX11Window> UIX11Window::Open(UIWindow& window, const char* displayName, std::string* error)
{
    return OpenPaced(window, displayName, -1, nullptr, error);
}

// input -1: the steady clock (Open).
std::unique_ptr<UIX11Window> UIX11Window::OpenPaced(
    UIWindow& window, const char* displayName, int input, std::FILE* answer, std::string* error)
{
    auto impl = std::make_unique<Impl>(window, input >= 0);
    impl->paceInput = input;
    impl->paceAnswer = answer;
    impl->display = XOpenDisplay(displayName);
    if (!impl->display) {
        if (error)
            *error = "cannot open the X display";
        return nullptr;
    }
    XSetIOErrorHandler(ConnectionLost);
    Display* d = impl->display;
    const GraphicsRect b = window.bounds();
    const unsigned w = unsigned(std::clamp(b.width, 1.0, 16384.0)), h = unsigned(std::clamp(b.height, 1.0, 16384.0));
    const int screen = DefaultScreen(d);
    impl->window = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, w, h, 0, 0, WhitePixel(d, screen));
    impl->windowWidth = int(w);
    impl->windowHeight = int(h);
    XStoreName(d, impl->window, "Kelmo");
    impl->deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    impl->clipboard = XInternAtom(d, "CLIPBOARD", False);
    impl->utf8 = XInternAtom(d, "UTF8_STRING", False);
    impl->targets = XInternAtom(d, "TARGETS", False);
    impl->property = XInternAtom(d, "KELMO_CLIPBOARD", False);
    impl->incr = XInternAtom(d, "INCR", False);
    for (const auto& [type, target] : kMappedTypes)
        impl->mapped.emplace_back(type, XInternAtom(d, target, False));
    XSelectInput(d, impl->window,
        ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask
            | StructureNotifyMask | LeaveWindowMask | EnterWindowMask | FocusChangeMask | PropertyChangeMask);
    XSetWMProtocols(d, impl->window, &impl->deleteWindow, 1);
    if (const char* tree = std::getenv("KELMO_VIEW_TREE"))
        impl->treePath = tree;
    // A held key then arrives as presses alone, each one key command.
    XkbSetDetectableAutoRepeat(d, True, nullptr);
    // A desktop has a hardware keyboard: screens keep their height.
    UIKeyboard::setHardwareKeyboard(true);
    UseInputMethodLocale(*impl);
    impl->im = XOpenIM(d, nullptr, nullptr, nullptr);
    if (impl->im) {
        // An input method that shows its pre-edit through us gets the
        // callbacks; the pre-edit becomes marked text.
        XIMStyles* styles = nullptr;
        bool callbacks = false;
        if (!XGetIMValues(impl->im, XNQueryInputStyle, &styles, nullptr) && styles) {
            for (unsigned short i = 0; i < styles->count_styles; ++i) {
                if (styles->supported_styles[i] == (XIMPreeditCallbacks | XIMStatusNothing))
                    callbacks = true;
            }
            XFree(styles);
        }
        if (callbacks) {
            XIMCallback start { reinterpret_cast<XPointer>(impl.get()), AsIMProc(PreeditStart) };
            XIMCallback done { reinterpret_cast<XPointer>(impl.get()), AsIMProc(PreeditDone) };
            XIMCallback draw { reinterpret_cast<XPointer>(impl.get()), AsIMProc(PreeditDraw) };
            XIMCallback caret { reinterpret_cast<XPointer>(impl.get()), AsIMProc(PreeditCaret) };
            XVaNestedList preedit = XVaCreateNestedList(0, XNPreeditStartCallback, &start, XNPreeditDoneCallback, &done,
                XNPreeditDrawCallback, &draw, XNPreeditCaretCallback, &caret, nullptr);
            impl->ic = XCreateIC(impl->im, XNInputStyle, XIMPreeditCallbacks | XIMStatusNothing, XNClientWindow,
                impl->window, XNFocusWindow, impl->window, XNPreeditAttributes, preedit, nullptr);
            XFree(preedit);
        }
        if (!impl->ic) {
            impl->ic = XCreateIC(impl->im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                impl->window, XNFocusWindow, impl->window, nullptr);
        }
    }
    impl->surface = cairo_xlib_surface_create(d, impl->window, DefaultVisual(d, screen), int(w), int(h));
    {
        const Visual* visual = DefaultVisual(d, screen);
        impl->putsFramePixels = DefaultDepth(d, screen) == 24 && visual->c_class == TrueColor
            && visual->red_mask == 0xff0000 && visual->green_mask == 0xff00 && visual->blue_mask == 0xff
            && ImageByteOrder(d) == LSBFirst;
    }
    XMapWindow(d, impl->window);
    XFlush(d);
    return std::unique_ptr<UIX11Window>(new UIX11Window(std::move(impl)));
}

UIX11Window::~UIX11Window()
{
    CALayer::setShowsAnimations(false);
    UIApplication::setDisplayObserver(nullptr);
    UIApplication::setRunLoop(nullptr);
}

namespace {

// The whole pixels covering rect, within a w x h frame.
GraphicsRect PixelsCovering(const GraphicsRect& rect, int w, int h)
{
    const double x0 = std::max(0.0, std::floor(rect.MinX())), y0 = std::max(0.0, std::floor(rect.MinY()));
    const double x1 = std::min(double(w), std::ceil(rect.MaxX())), y1 = std::min(double(h), std::ceil(rect.MaxY()));
    return { x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0) };
}

bool RectHolds(const GraphicsRect& outer, const GraphicsRect& inner)
{
    return inner.MinX() >= outer.MinX() && inner.MinY() >= outer.MinY() && inner.MaxX() <= outer.MaxX()
        && inner.MaxY() <= outer.MaxY();
}

} // namespace

// A frame that only moves layers in flight (the caret's fade, a slide of a
// panel) is drawn again only where they were and are, over the last frame
// kept here; anything else draws the whole window.
void UIX11Window::repaint()
{
    Impl& impl = *m_impl;
    UIApplication::runDisplayPass();
    const GraphicsRect b = impl.root->bounds();
    const int w = int(std::ceil(b.width)), h = int(std::ceil(b.height));
    // The app turned its window (a screen made for the other orientation):
    // the X window takes the turned size.
    if (w == impl.windowHeight && h == impl.windowWidth && w != h) {
        XResizeWindow(impl.display, impl.window, unsigned(w), unsigned(h));
        impl.windowWidth = w;
        impl.windowHeight = h;
    }
    const bool resized = !impl.frame || impl.frame->GetWidth() != w || impl.frame->GetHeight() != h;
    bool whole = impl.dirty || !impl.lastMovedKnown || resized;
    impl.dirty = impl.moving = false;
    if (resized)
        impl.frame = GraphicsContext::CreateImageContext({ b.width, b.height }, 1);
    if (!impl.frame)
        return;
    GraphicsContext& frame = *impl.frame;
    const GraphicsRect all { 0, 0, double(w), double(h) };
    GraphicsRect area = whole ? all : PixelsCovering(impl.lastMoved, w, h);
    for (int pass = 0; pass < 2; ++pass) {
        frame.SaveState();
        frame.ClipToRect(area);
        frame.Clear({ 0, 0, 0, 0 });
        impl.root->renderInContext(frame);
        frame.RestoreState();
        GraphicsRect moved;
        impl.lastMovedKnown = CALayer::lastFlightArea(moved);
        impl.lastMoved = moved;
        // What moves now must lie inside what was drawn, or the frame is
        // drawn whole once more.
        if (whole || (impl.lastMovedKnown && RectHolds(area, PixelsCovering(moved, w, h)))
            || (!CALayer::animationsInFlight()))
            break;
        whole = true;
        area = all;
    }
    if (area.IsEmpty())
        return;
    // Straight from the kept frame: only the area's pixels go to the server.
    cairo_surface_t* pixels = frame.GetImageSurface();
    if (!pixels)
        return;
    if (impl.putsFramePixels && cairo_image_surface_get_format(pixels) == CAIRO_FORMAT_ARGB32) {
        // The server copies the area out of the frame's own pixels before
        // XPutImage returns; nothing is left pending at the window's close.
        cairo_surface_flush(pixels);
        XImage image {};
        image.width = cairo_image_surface_get_width(pixels);
        image.height = cairo_image_surface_get_height(pixels);
        image.format = ZPixmap;
        image.data = reinterpret_cast<char*>(cairo_image_surface_get_data(pixels));
        image.byte_order = LSBFirst;
        image.bitmap_unit = 32;
        image.bitmap_bit_order = LSBFirst;
        image.bitmap_pad = 32;
        image.depth = 24;
        image.bytes_per_line = cairo_image_surface_get_stride(pixels);
        image.bits_per_pixel = 32;
        image.red_mask = 0xff0000;
        image.green_mask = 0xff00;
        image.blue_mask = 0xff;
        const int x = int(area.x), y = int(area.y);
        const int aw = std::min(int(area.width), image.width - x), ah = std::min(int(area.height), image.height - y);
        if (image.data && XInitImage(&image) && aw > 0 && ah > 0 && x >= 0 && y >= 0)
            XPutImage(impl.display, impl.window, DefaultGC(impl.display, DefaultScreen(impl.display)), &image, x, y, x,
                y, unsigned(aw), unsigned(ah));
        XFlush(impl.display);
        return;
    }
    cairo_t* cr = cairo_create(impl.surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, pixels, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(impl.surface);
    XFlush(impl.display);
}

void UIX11Window::writeViewTree()
{
    Impl& impl = *m_impl;
    impl.treeStale = false;
    impl.treeWritten = impl.clock.Now();
    impl.treeGeneration = UIView::hierarchyGeneration();
    const std::string text = DescribeViewTree(*impl.root);
    const std::string temporary = impl.treePath + ".part";
    if (FILE* out = std::fopen(temporary.c_str(), "wb")) {
        const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
        if (std::fclose(out) == 0 && written)
            std::rename(temporary.c_str(), impl.treePath.c_str());
        else
            std::remove(temporary.c_str());
    }
}

namespace {

// The most clipboard bytes taken from another program.
constexpr long kMaxClipboardBytes = 16 << 20;
// An answer to a conversion later than this (seconds) is dropped: the
// pasteboard stays as it was.
constexpr double kImportTimeout = 2;

// The first pasteboard item's bytes of the type.
RefPtr<Data> FirstItemData(const std::string& type)
{
    const std::vector<UIPasteboard::Item>& items = UIPasteboard::generalPasteboard().items();
    if (items.empty())
        return nullptr;
    auto found = items.front().find(type);
    return found == items.front().end() ? nullptr : RefPtr<Data>(found->second.get());
}

} // namespace

// The pasteboard's UTF-8 text is offered as the X clipboard when it
// changes here, and the clipboard's text is asked for when the pointer or
// the focus comes to the window, or a key is pressed.
void UIX11Window::syncPasteboard(bool import)
{
    Impl& impl = *m_impl;
    UIPasteboard& board = UIPasteboard::generalPasteboard();
    if (board.changeCount() != impl.pasteboardSeen) {
        impl.pasteboardSeen = board.changeCount();
        bool offered = board.string().has_value();
        for (const auto& [type, target] : impl.mapped)
            offered = offered || FirstItemData(type);
        if (offered)
            XSetSelectionOwner(impl.display, impl.clipboard, impl.window, CurrentTime);
    }
    // An owner that never answered (or never ended its chunks) is given up.
    if ((impl.importing != None || impl.receivingIncr) && impl.clock.Now() - impl.importSince > kImportTimeout) {
        impl.importing = None;
        impl.receivingIncr = false;
        impl.incrData.clear();
    }
    if (import) {
        const ::Window owner = XGetSelectionOwner(impl.display, impl.clipboard);
        if (owner != None && owner != impl.window && !impl.receivingIncr && impl.importing == None) {
            impl.importAskedAt = board.changeCount();
            impl.importRich = false;
            // What the owner holds first; the richest form it has next.
            impl.importing = impl.targets;
            impl.importSince = impl.clock.Now();
            XConvertSelection(impl.display, impl.clipboard, impl.targets, impl.property, impl.window, CurrentTime);
        }
    }
}

void UIX11Window::answerSelection(void* raw)
{
    Impl& impl = *m_impl;
    const XSelectionRequestEvent& request = static_cast<XEvent*>(raw)->xselectionrequest;
    XSelectionEvent reply {};
    reply.type = SelectionNotify;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    const std::optional<std::string> text = UIPasteboard::generalPasteboard().string();
    const Atom property = request.property != None ? request.property : request.target;
    if (request.selection == impl.clipboard) {
        // TARGETS lists what the first item holds.
        std::vector<Atom> offered;
        if (text)
            offered.push_back(impl.utf8);
        for (const auto& [type, target] : impl.mapped) {
            RefPtr<Data> bytes = FirstItemData(type);
            if (bytes)
                offered.push_back(target);
            if (bytes && request.target == target) {
                const std::span<const uint8_t> span = bytes->Span();
                XChangeProperty(impl.display, request.requestor, property, target, 8, PropModeReplace, span.data(),
                    int(std::min<size_t>(span.size(), INT32_MAX)));
                reply.property = property;
            }
        }
        if (request.target == impl.targets && !offered.empty()) {
            offered.insert(offered.begin(), impl.targets);
            XChangeProperty(impl.display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                reinterpret_cast<const unsigned char*>(offered.data()), int(offered.size()));
            reply.property = property;
        } else if (request.target == impl.utf8 && text) {
            XChangeProperty(impl.display, request.requestor, property, impl.utf8, 8, PropModeReplace,
                reinterpret_cast<const unsigned char*>(text->data()), int(std::min<size_t>(text->size(), INT32_MAX)));
            reply.property = property;
        }
    }
    XSendEvent(impl.display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
}

void UIX11Window::receiveSelection(void* raw)
{
    Impl& impl = *m_impl;
    const XSelectionEvent& event = static_cast<XEvent*>(raw)->xselection;
    if (event.selection != impl.clipboard)
        return;
    const Atom asked = impl.importing;
    impl.importing = None;
    if (event.property == None) {
        // An owner without TARGETS may still give its text.
        if (asked == impl.targets && event.target == impl.targets) {
            impl.importing = impl.utf8;
            XConvertSelection(impl.display, impl.clipboard, impl.utf8, impl.property, impl.window, CurrentTime);
        }
        return;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Lengths are in 32-bit units; a larger answer is refused, not cut.
    if (XGetWindowProperty(impl.display, impl.window, impl.property, 0, kMaxClipboardBytes / 4, True, AnyPropertyType,
            &type, &format, &count, &after, &data)
            == Success
        && data && type == impl.incr) {
        // Chunks follow, each announced by a new value of the property.
        impl.receivingIncr = true;
        impl.incrTooLarge = false;
        impl.incrData.clear();
        impl.incrTarget = event.target;
    } else if (data && asked == impl.targets && event.target == impl.targets && type == XA_ATOM && format == 32) {
        // The richest form listed: the app's own (cells before a
        // document), else text.
        const Atom* listed = reinterpret_cast<const Atom*>(data);
        Atom chosen = None;
        for (size_t form = 0; form < std::min(kImportedForms, impl.mapped.size()) && chosen == None; ++form)
            for (unsigned long i = 0; i < count; ++i)
                if (listed[i] == impl.mapped[form].second)
                    chosen = listed[i];
        if (chosen == None)
            chosen = impl.utf8;
        impl.importing = chosen;
        impl.importSince = impl.clock.Now();
        XConvertSelection(impl.display, impl.clipboard, chosen, impl.property, impl.window, CurrentTime);
    } else if (data && format == 8 && after == 0 && (type == impl.utf8 || type == XA_STRING)) {
        takeClipboardText(std::string(reinterpret_cast<const char*>(data), count));
    } else if (data && format == 8 && after == 0 && type == event.target) {
        takeClipboardData(type, std::string(reinterpret_cast<const char*>(data), count));
    }
    if (data)
        XFree(data);
}

void UIX11Window::takeClipboardText(const std::string& text)
{
    Impl& impl = *m_impl;
    // A copy made here since the request wins over the older text.
    UIPasteboard& board = UIPasteboard::generalPasteboard();
    const bool stale = board.changeCount() != impl.importAskedAt;
    if (stale)
        return;
    if (impl.importRich) {
        // The text of the rich form taken just before: one item holds both.
        impl.importRich = false;
        std::vector<UIPasteboard::Item> items = board.items();
        if (!items.empty()) {
            items.front().insert_or_assign(UIPasteboard::kTypeUTF8PlainText,
                Data::Create(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
            board.setItems(std::move(items));
        }
    } else if (board.string() != text) {
        board.setString(text);
    }
    impl.pasteboardSeen = board.changeCount();
}

void UIX11Window::takeClipboardData(unsigned long target, const std::string& bytes)
{
    Impl& impl = *m_impl;
    UIPasteboard& board = UIPasteboard::generalPasteboard();
    if (board.changeCount() != impl.importAskedAt)
        return;
    for (const auto& [type, atom] : impl.mapped) {
        if (atom != target)
            continue;
        const std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        RefPtr<Data> held = FirstItemData(type);
        if (held && held->Span().size() == span.size() && std::equal(span.begin(), span.end(), held->Span().begin()))
            return;
        board.setData(Data::Create(span), type);
        impl.pasteboardSeen = board.changeCount();
        // Its text next, into the same item.
        impl.importAskedAt = board.changeCount();
        impl.importRich = true;
        impl.importing = impl.utf8;
        impl.importSince = impl.clock.Now();
        XConvertSelection(impl.display, impl.clipboard, impl.utf8, impl.property, impl.window, CurrentTime);
        return;
    }
}

void UIX11Window::awaitImport()
{
    Impl& impl = *m_impl;
    const double until = impl.clock.Now() + kImportTimeout;
    while ((impl.importing != None || impl.receivingIncr) && impl.clock.Now() < until) {
        XEvent next;
        if (XCheckTypedWindowEvent(impl.display, impl.window, SelectionNotify, &next)) {
            receiveSelection(&next);
            continue;
        }
        if (impl.receivingIncr && XCheckTypedWindowEvent(impl.display, impl.window, PropertyNotify, &next)) {
            if (next.xproperty.atom == impl.property && next.xproperty.state == PropertyNewValue)
                receiveChunk();
            continue;
        }
        // Requests for this window's own clipboard are answered meanwhile.
        if (XCheckTypedEvent(impl.display, SelectionRequest, &next)) {
            answerSelection(&next);
            continue;
        }
        fd_set read;
        FD_ZERO(&read);
        const int fd = ConnectionNumber(impl.display);
        FD_SET(fd, &read);
        timeval wait { 0, 20000 };
        select(fd + 1, &read, nullptr, nullptr, &wait);
    }
}

void UIX11Window::receiveChunk()
{
    Impl& impl = *m_impl;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(impl.display, impl.window, impl.property, 0, kMaxClipboardBytes / 4, True, AnyPropertyType,
            &type, &format, &count, &after, &data)
        != Success) {
        impl.receivingIncr = false;
        return;
    }
    if (count == 0) {
        // The empty chunk ends the transfer.
        impl.receivingIncr = false;
        if (!impl.incrTooLarge && (impl.incrTarget == impl.utf8 || impl.incrTarget == XA_STRING))
            takeClipboardText(impl.incrData);
        else if (!impl.incrTooLarge)
            takeClipboardData(impl.incrTarget, impl.incrData);
        impl.incrData.clear();
    } else if (data && format == 8) {
        if (impl.incrData.size() + count > size_t(kMaxClipboardBytes)) {
            // Refused whole, not cut; the rest is read off and dropped.
            impl.incrTooLarge = true;
            impl.incrData.clear();
        } else if (!impl.incrTooLarge) {
            impl.incrData.append(reinterpret_cast<const char*>(data), count);
        }
    }
    if (data)
        XFree(data);
}

void UIX11Window::handle(void* raw)
{
    Impl& impl = *m_impl;
    XEvent& event = *static_cast<XEvent*>(raw);
    if (XFilterEvent(&event, None))
        return;
    for (UIX11Companion* companion : std::vector<UIX11Companion*>(impl.companions)) {
        if (companion->handleEvent(&event))
            return;
    }
    UIWindow& root = impl.root;
    switch (event.type) {
    case Expose:
        if (event.xexpose.count == 0)
            impl.dirty = true;
        break;
    // Shown again (after a minimise): the program comes to the front;
    // hidden or minimised: it goes to the background.
    case MapNotify:
        if (event.xmap.window == impl.window)
            UIApplication::becomeActive();
        break;
    case UnmapNotify:
        if (event.xunmap.window == impl.window)
            UIApplication::enterBackground();
        break;
    case ConfigureNotify: {
        const int w = std::max(1, event.xconfigure.width), h = std::max(1, event.xconfigure.height);
        cairo_xlib_surface_set_size(impl.surface, w, h);
        impl.windowWidth = w;
        impl.windowHeight = h;
        // A window turned from wider than tall to taller than wide (or
        // back) turns the screen: its orientation follows, then the views.
        // A square on either side is no turn.
        const GraphicsRect was = root.bounds();
        const bool turned = was.width > 0 && was.height > 0 && was.width != was.height && w != h
            && (was.width > was.height) != (w > h);
        if (turned) {
            // The screen takes the window's size as well, so the views laid
            // out from the screen's bounds fill the window turned.
            UIScreenProfile profile = UIScreen::mainScreen().profile();
            profile.portraitSize = { double(std::min(w, h)), double(std::max(w, h)) };
            UIScreen::setProfile(profile);
            UIScreen::mainScreen().setOrientation(
                w > h ? UIInterfaceOrientation::kLandscapeLeft : UIInterfaceOrientation::kPortrait);
        }
        if (root.bounds().width != w || root.bounds().height != h)
            root.setFrame({ 0, 0, double(w), double(h) });
        if (turned)
            NotificationCenter::Default().Post(UIScreenOrientationDidChangeNotification(), &UIScreen::mainScreen());
        impl.dirty = true;
        break;
    }
    case ButtonPress:
    case ButtonRelease: {
        const GraphicsPoint at { double(event.xbutton.x), double(event.xbutton.y) };
        if (event.xbutton.button == Button1) {
            const bool press = event.type == ButtonPress;
            if (press == impl.buttonDown)
                break;
            impl.buttonDown = press;
            root.setInputTime(double(event.xbutton.time) / 1000);
            root.sendTouches({ { 1, at, press ? UITouchPhase::kBegan : UITouchPhase::kEnded } });
            root.setInputTime(-1);
        } else if (event.type == ButtonPress && event.xbutton.button == Button3) {
            if (m_secondaryClick && !impl.buttonDown) {
                m_secondaryClick(at);
                impl.dirty = true;
            } else if (!impl.buttonDown && root.sendSecondaryClick(at)) {
                impl.dirty = true;
            }
        } else if (event.type == ButtonPress && event.xbutton.button >= Button4 && event.xbutton.button <= 7) {
            UIView* hit = root.hitTest(at, nullptr);
            UIScrollView* scroll = nullptr;
            for (UIView* v = hit; v && !scroll; v = v->superview())
                scroll = dynamic_cast<UIScrollView*>(v);
            const unsigned button = event.xbutton.button;
            // Control is a pinch for the program's own pinch recognisers
            // (a slide show's end), else it zooms the scroll view under the
            // pointer; a plain wheel goes to the window, which also turns
            // pickers.
            if (event.xbutton.state & ControlMask) {
                const double factor = button == Button4 ? kWheelZoom : 1 / kWheelZoom;
                const double pinch = button == Button4 ? kWheelPinch : 1 / kWheelPinch;
                if ((button == Button4 || button == Button5) && !root.sendPinch(at, pinch) && scroll)
                    scroll->zoomByFactor(factor, scroll->convertPointFromView(at, nullptr));
            } else {
                // Shift turns the vertical wheel sideways.
                const bool sideways = (event.xbutton.state & ShiftMask) != 0;
                const double back = button == Button4 || button == 6 ? -kWheelStep : kWheelStep;
                const bool horizontal = button == 6 || button == 7 || sideways;
                root.sendWheel(at, horizontal ? back : 0, horizontal ? 0 : back);
            }
            impl.dirty = true;
        }
        break;
    }
    case MotionNotify: {
        const GraphicsPoint at { double(event.xmotion.x), double(event.xmotion.y) };
        UIView* under = root.hitTest(at, nullptr);
        const bool text = dynamic_cast<UIKeyInput*>(under) != nullptr;
        if (text != impl.showingTextCursor) {
            impl.showingTextCursor = text;
            if (text) {
                if (!impl.textCursor)
                    impl.textCursor = XCreateFontCursor(impl.display, XC_xterm);
                XDefineCursor(impl.display, impl.window, impl.textCursor);
            } else {
                XUndefineCursor(impl.display, impl.window);
            }
        }
    }
        if (impl.buttonDown && (event.xmotion.state & Button1Mask)) {
            root.sendTouches({ { 1, { double(event.xmotion.x), double(event.xmotion.y) }, UITouchPhase::kMoved } });
        }
        break;
    case LeaveNotify:
    case FocusOut:
        if (event.type == FocusOut) {
            // A held key and a compose in progress end with the focus.
            impl.lastKeyDown = 0;
            impl.focused = false;
            root.setHasKeyboardFocus(false);
            if (impl.ic) {
                if (char* pending = Xutf8ResetIC(impl.ic))
                    XFree(pending);
            }
            if (!impl.preedit.empty()) {
                impl.preedit.clear();
                root.sendMarkedText(u"");
            }
        }
        // The grab went elsewhere: the touch is cut off.
        if (impl.buttonDown
            && (event.type == FocusOut || event.xcrossing.mode == NotifyGrab || event.xcrossing.mode == NotifyUngrab)) {
            impl.buttonDown = false;
            root.cancelAllTouches();
        }
        break;
    case KeyPress: {
        syncPasteboard(true);
        // Control+V pastes what the clipboard holds now: another program's
        // answer is awaited, for a bounded time.
        if ((event.xkey.state & ControlMask) && (XLookupKeysym(&event.xkey, 0) == XK_v))
            awaitImport();
        char buffer[64];
        KeySym keysym = NoSymbol;
        int length = 0;
        // A commit longer than the buffer (an input method's phrase) is
        // read again into one of the size it needs.
        std::string longer;
        XIC context = impl.secureTyping ? nullptr : impl.ic;
        if (context) {
            Status status = 0;
            length = Xutf8LookupString(context, &event.xkey, buffer, sizeof buffer - 1, &keysym, &status);
            if (status == XBufferOverflow) {
                const size_t needed = std::min(size_t(std::max(length, 0)), kMaxLookupBytes);
                longer.resize(needed + 1);
                length = Xutf8LookupString(context, &event.xkey, longer.data(), int(needed), &keysym, &status);
                if (status == XBufferOverflow || length < 0)
                    length = 0;
                longer.resize(size_t(length));
            }
        } else {
            // Without an input method the bytes are Latin-1; the text is
            // taken from the key symbol instead.
            length = XLookupString(&event.xkey, buffer, sizeof buffer - 1, &keysym, nullptr);
            std::string utf8;
            if (keysym >= 0x20 && keysym <= 0xff)
                Unicode::AppendUTF8(utf8, char32_t(keysym));
            else if ((keysym & 0xff000000) == 0x01000000 && (keysym & 0x00ffffff) <= 0x10ffff)
                Unicode::AppendUTF8(utf8, char32_t(keysym & 0x00ffffff));
            length = int(std::min(utf8.size(), sizeof buffer - 1));
            std::copy_n(utf8.begin(), size_t(length), buffer);
        }
        const unsigned keycode = event.xkey.keycode;
        // A press the input method made (a composed character) has no key.
        const bool repeat = keycode != 0 && keycode == impl.lastKeyDown;
        if (keycode != 0)
            impl.lastKeyDown = keycode;
        std::u16string text = !longer.empty() ? Unicode::DecodeUTF8Lossy(longer)
            : length > 0                      ? Unicode::DecodeUTF8Lossy(std::string_view(buffer, size_t(length)))
                                              : std::u16string();
        if (!text.empty() && (text[0] < 0x20 || text[0] == 0x7f))
            text.clear();
        UIKeyCommand command;
        command.shift = (event.xkey.state & ShiftMask) != 0;
        command.control = (event.xkey.state & ControlMask) != 0;
        command.alt = (event.xkey.state & Mod1Mask) != 0;
        command.repeat = repeat;
        const char* xname = keysym != NoSymbol ? XKeysymToString(keysym) : nullptr;
        const std::optional<UIKey> named = xname ? UIKeyFromName(xname) : std::nullopt;
        if (named) {
            command.name = UIKeyName(*named);
        } else {
            // A character key is named by its character.
            std::string character;
            if (keysym >= 0x20 && keysym <= 0xff && keysym != 0x7f)
                Unicode::AppendUTF8(character, char32_t(keysym));
            else if ((keysym & 0xff000000) == 0x01000000 && (keysym & 0x00ffffff) <= 0x10ffff
                && (keysym & 0x00fff800) != 0xd800)
                Unicode::AppendUTF8(character, char32_t(keysym & 0x00ffffff));
            if (character.empty() && !text.empty())
                character = Unicode::EncodeUTF8(text);
            command.name = !character.empty() ? character : xname ? xname : "";
            if (!command.control)
                command.text = text;
        }
        if (command.name.empty())
            break;
        if (m_keyCommands && m_keyCommands(command)) {
            impl.dirty = true;
            break;
        }
        if (!command.text.empty() && !impl.preedit.empty()) {
            impl.preedit.clear();
            root.commitMarkedText(command.text);
            break;
        }
        root.sendKeyCommand(command);
        break;
    }
    case KeyRelease:
        if (event.xkey.keycode == impl.lastKeyDown)
            impl.lastKeyDown = 0;
        break;
    case EnterNotify:
    case FocusIn:
        if (event.type == FocusIn) {
            impl.focused = true;
            root.setHasKeyboardFocus(true);
        }
        syncPasteboard(true);
        break;
    case SelectionRequest:
        answerSelection(&event);
        break;
    case SelectionNotify:
        receiveSelection(&event);
        break;
    case PropertyNotify:
        if (impl.receivingIncr && event.xproperty.atom == impl.property && event.xproperty.state == PropertyNewValue)
            receiveChunk();
        break;
    case ClientMessage:
        if (Atom(event.xclient.data.l[0]) == impl.deleteWindow) {
            if (!m_closeRequest || m_closeRequest())
                m_quit = true;
            impl.dirty = true;
        }
        break;
    default:
        break;
    }
}

void UIX11Window::placeInputSpot()
{
    Impl& impl = *m_impl;
    const std::optional<GraphicsRect> caret = impl.root->textCaretRect();
    if (!impl.ic || !caret)
        return;
    // The spot is the caret's foot (its baseline), kept on the window.
    const GraphicsRect b = impl.root->bounds();
    const auto x = short(std::clamp(std::round(caret->x), 0.0, std::clamp(b.width, 0.0, 32767.0)));
    const auto y = short(std::clamp(std::round(caret->MaxY()), 0.0, std::clamp(b.height, 0.0, 32767.0)));
    if (x == impl.spotX && y == impl.spotY)
        return;
    impl.spotX = x;
    impl.spotY = y;
    XPoint spot { x, y };
    XVaNestedList attributes = XVaCreateNestedList(0, XNSpotLocation, &spot, nullptr);
    // An input context of a style without a spot ignores it.
    XSetICValues(impl.ic, XNPreeditAttributes, attributes, nullptr);
    XFree(attributes);
}

RunLoop& UIX11Window::runLoop()
{
    return m_impl->loop;
}

bool UIX11Window::readPacing()
{
    Impl& impl = *m_impl;
    if (impl.paceInput < 0)
        return false;
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(impl.paceInput, &ready);
    timeval none { 0, 0 };
    if (select(impl.paceInput + 1, &ready, nullptr, nullptr, &none) <= 0)
        return false;
    char chunk[4096];
    const ssize_t got = ::read(impl.paceInput, chunk, sizeof chunk);
    if (got <= 0) {
        // Its end (or a failed read) leaves the clock where it stands.
        impl.paceInput = -1;
        return false;
    }
    impl.paceLine.append(chunk, size_t(got));
    bool any = false;
    // What the server sent before the line was read is handled first: a
    // click whose sender has gone counts before the clock moves.
    if (impl.paceLine.find('\n') != std::string::npos) {
        XSync(impl.display, False);
        while (XPending(impl.display) && !m_quit) {
            XEvent event;
            XNextEvent(impl.display, &event);
            handle(&event);
        }
    }
    for (size_t end; (end = impl.paceLine.find('\n')) != std::string::npos;) {
        std::string line = impl.paceLine.substr(0, end);
        impl.paceLine.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        any = true;
        double ms = 0;
        if (line.rfind("advance ", 0) == 0) {
            char* stop = nullptr;
            const std::string number = line.substr(8);
            ms = std::strtod(number.c_str(), &stop);
            // An hour at most a line: a mistyped number does not run a
            // day's timers in one pass.
            if (number.empty() || *stop != '\0' || !std::isfinite(ms) || ms < 0 || ms > 3.6e6) {
                impl.paceAnswers.push_back("error: advance takes milliseconds from 0 to 3600000");
                continue;
            }
        } else if (line != "tick") {
            impl.paceAnswers.push_back("error: unknown line (advance MS or tick)");
            continue;
        }
        impl.loop.Advance(ms / 1000);
        impl.paceAnswers.push_back({});
    }
    // More than a line's worth without an end is no line.
    if (impl.paceLine.size() > 4096) {
        impl.paceLine.clear();
        impl.paceAnswers.push_back("error: line too long");
        any = true;
    }
    if (any)
        impl.dirty = true;
    return any;
}

void UIX11Window::answerPacing()
{
    Impl& impl = *m_impl;
    if (impl.paceAnswers.empty())
        return;
    XSync(impl.display, False);
    for (UIX11Companion* companion : impl.companions)
        companion->syncWithServer();
    for (const std::string& answer : impl.paceAnswers) {
        if (!impl.paceAnswer)
            break;
        if (answer.empty())
            std::fprintf(impl.paceAnswer, "at %.3f\n", impl.loop.Now() * 1000);
        else
            std::fprintf(impl.paceAnswer, "%s\n", answer.c_str());
    }
    if (impl.paceAnswer)
        std::fflush(impl.paceAnswer);
    impl.paceAnswers.clear();
}

int UIX11Window::run()
{
    Impl& impl = *m_impl;
    UIApplication::setRunLoop(&impl.loop);
    UIApplication::setDisplayObserver([&impl] { impl.dirty = true; });
    CALayer::setShowsAnimations(true);
    const int fd = ConnectionNumber(impl.display);
    while (!m_quit) {
        int handled = 0;
        while (XPending(impl.display) && handled < kEventsPerPass && !m_quit) {
            XEvent event;
            XNextEvent(impl.display, &event);
            handle(&event);
            ++handled;
        }
        readPacing();
        impl.loop.RunDue();
        syncPasteboard(false);
        const bool marked = impl.dirty || impl.moving || impl.settling;
        for (UIX11Companion* companion : std::vector<UIX11Companion*>(impl.companions))
            companion->afterPass(marked);
        // The input context has the focus while text can be typed, but for
        // secure entry when the input method is a program.
        UIResponder* responder = UIApplication::firstResponder();
        const bool takesText = impl.focused && dynamic_cast<UIKeyInput*>(responder) != nullptr;
        const auto* traits = dynamic_cast<UITextInput*>(responder);
        const bool secure = impl.programIM && takesText && traits && traits->secureTextEntry;
        const bool typing = impl.ic && takesText && !secure;
        if (impl.ic && secure && !impl.secureTyping) {
            // What the method holds of an earlier field goes, not into this one.
            if (char* pending = Xutf8ResetIC(impl.ic))
                XFree(pending);
        }
        impl.secureTyping = secure;
        if (impl.ic && typing != impl.contextFocused) {
            impl.contextFocused = typing;
            if (typing)
                XSetICFocus(impl.ic);
            else
                XUnsetICFocus(impl.ic);
        }
        if (typing)
            placeInputSpot();
        if (impl.dirty || impl.moving || impl.settling) {
            impl.settling = false;
            repaint();
            impl.treeStale = !impl.treePath.empty();
        }
        if (impl.treeStale
            && (impl.clock.Now() - impl.treeWritten >= 0.1 || UIView::hierarchyGeneration() != impl.treeGeneration))
            writeViewTree();
        answerPacing();
        // Layers still moving are shown again on the next pass, and once
        // more when they have stopped; on a paced clock they move only
        // when it does, and each line draws the window anyway.
        const bool flying = CALayer::animationsInFlight();
        if (flying && !impl.paced)
            impl.moving = true;
        else if (!flying && impl.wasFlying)
            impl.settling = true;
        impl.wasFlying = flying;
        if (XPending(impl.display))
            continue;
        // Posts from other threads (the container's bus, workers) wake the
        // loop at once instead of at the next tick.
        const int wake = impl.loop.WakeDescriptor();
        fd_set read;
        FD_ZERO(&read);
        FD_SET(fd, &read);
        if (wake >= 0)
            FD_SET(wake, &read);
        if (impl.paceInput >= 0)
            FD_SET(impl.paceInput, &read);
        timeval wait { 0, 10000 };
        select(std::max({ fd, wake, impl.paceInput }) + 1, &read, nullptr, nullptr, &wait);
    }
    return 0;
}

void UIX11Window::addCompanion(UIX11Companion& companion)
{
    m_impl->companions.push_back(&companion);
}

void UIX11Window::removeCompanion(UIX11Companion& companion)
{
    auto& list = m_impl->companions;
    list.erase(std::remove(list.begin(), list.end(), &companion), list.end());
}

void* UIX11Window::nativeDisplay() const
{
    return m_impl->display;
}

unsigned long UIX11Window::nativeWindow() const
{
    return m_impl->window;
}

} // namespace kelmo
