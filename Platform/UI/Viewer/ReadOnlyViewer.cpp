/*
 * Sorts a file into page, movie or neither, and fills a window with the screen that shows it. Run
 * takes one of two paths from there: given an output path it drives a headless harness for a few
 * passes and writes a PNG, otherwise it opens an X11 window and stays in its loop. On both paths
 * the screen is declared after the window it is built in, so it is destroyed first.
 */
#include "Platform/UI/Viewer/ReadOnlyViewer.h"

#include "Platform/UI/Media/MPMoviePlayerController.h"
#include "Platform/UI/Media/MoviePipeline.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#include "Platform/UI/Web/UIWebView.h"
#include "Platform/UI/Web/WebContent.h"

#if KELMO_HAVE_X11
#include "Platform/UI/X11/UIX11Window.h"
#endif

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace kelmo::ReadOnlyViewer {

namespace {

namespace fs = std::filesystem;

std::string Extension(const std::string& path)
{
    std::string ext = fs::path(path).extension().string();
    // tolower is undefined for negative values, hence the cast to unsigned char.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// The first bytes of the file, at most n.
std::string Head(const std::string& path, size_t n)
{
    std::string bytes(n, '\0');
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    ssize_t got = ::read(fd, bytes.data(), n);
    ::close(fd);
    // A failed read (a directory, for one) gives -1 and so an empty string, the same result as a
    // file that cannot be opened.
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
}

bool IsMovie(const std::string& head)
{
    // The size test comes first because compare throws when its start is past the end of the
    // string.
    return (head.size() >= 8 && head.compare(4, 4, "ftyp") == 0)
        || (head.size() >= 4 && head.compare(0, 4, "\x1A\x45\xDF\xA3") == 0)
        || (head.size() >= 4 && head.compare(0, 4, "OggS") == 0);
}

// Shows a page, picture, PDF or text in a web view and acts as its delegate to learn when the load
// ended, well or badly.
class PageScreen final : public Screen, public UIWebViewDelegate {
public:
    PageScreen(UIWindow& window, const std::string& path) : m_web(UIWebView::Create(window.bounds()))
    {
        m_web->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
        m_web->setScalesPageToFit(true);
        m_web->setDelegate(this);
        // The folder becomes the loader's root and the request is relative to it:
        // /home/docs/a.html is loaded as /a.html from /home/docs. Delegate and loader are set
        // before loadRequest so that the load finds both in place.
        fs::path file = fs::absolute(path);
        m_web->setResourceLoader(WebResourceLoader(file.parent_path().string()));
        window.addSubview(*m_web);
        m_web->loadRequest({ "/" + file.filename().string() });
    }
    // The window was given the web view as a subview, so the view may outlive this object and must
    // not keep a pointer to it.
    ~PageScreen() override { m_web->setDelegate(nullptr); }
    void webViewDidFinishLoad(UIWebView&) override { m_ready = true; }
    void webViewDidFailLoadWithError(UIWebView& view, const UIWebError& error) override
    {
        m_ready = true;
        m_error = error.description;
        // The reason is shown where the page would be.
        view.loadHTMLString("<p style='font-family:sans-serif;color:#555;text-align:center;margin-top:40px'>"
                + Escape(error.description) + "</p>",
            "");
    }
    // After a failure m_ready is already true while the message page loads, so isLoading is asked
    // as well. That page finishing leaves m_error set.
    bool ready() const override { return m_ready && !m_web->isLoading(); }
    std::string error() const override { return m_error; }

private:
    // One pass over the input, so the ampersands it writes are not escaped again. Quotes stay as
    // they are because the result goes between tags, not into an attribute.
    static std::string Escape(const std::string& text)
    {
        std::string out;
        for (char c : text) {
            if (c == '<')
                out += "&lt;";
            else if (c == '>')
                out += "&gt;";
            else if (c == '&')
                out += "&amp;";
            else
                out += c;
        }
        return out;
    }
    Ref<UIWebView> m_web;
    bool m_ready = false;
    std::string m_error;
};

class MovieScreen final : public Screen {
public:
    MovieScreen(UIWindow& window, const std::string& path)
        : m_player(MPMoviePlayerController::initWithContentURL(fs::absolute(path).string()))
    {
        m_player->setControlStyle(MPMovieControlStyle::kFullscreen);
        m_player->setFullscreen(true);
        UIView& view = m_player->view();
        view.setFrame(window.bounds());
        window.addSubview(view);
        m_player->play();
    }
    void setDoneHandler(std::function<void()> handler) override { m_player->setDoneHandler(std::move(handler)); }
    // Nothing to wait for: Run's headless loop makes no pass for a movie, and the single advance
    // after it is what comes before the PNG.
    bool ready() const override { return true; }
    std::string error() const override { return m_player->errorDescription(); }

private:
    Ref<MPMoviePlayerController> m_player;
};

} // namespace

// Contents win over the name: a movie called clip.html is still a movie. The extension decides
// only when the bytes are not recognised, and an empty or unreadable file is kNone whatever it is
// called.
Kind KindOfFile(const std::string& path)
{
    std::string head = Head(path, 1024);
    if (head.empty())
        return Kind::kNone;
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(head.data()), head.size());
    if (IsMovie(head))
        return Kind::kMovie;
    // PDF and pictures by their bytes, pages and text by their names.
    WebContent::Kind sniffed = WebContentFactory::Sniff(bytes);
    if (sniffed == WebContent::Kind::kPDF || sniffed == WebContent::Kind::kImage)
        return Kind::kPage;
    std::string ext = Extension(path);
    if (ext == ".htm" || ext == ".html" || ext == ".txt")
        return Kind::kPage;
    return Kind::kNone;
}

// Anything but kMovie gets a page screen, so callers must turn kNone away first, as Run does.
std::unique_ptr<Screen> CreateScreen(UIWindow& window, const std::string& path, Kind kind)
{
    if (kind == Kind::kMovie)
        return std::make_unique<MovieScreen>(window, path);
    return std::make_unique<PageScreen>(window, path);
}

int Run(const std::string& path, const std::string& outPNG, std::string* error, double width, double height)
{
    // Returns the exit code so that a caller can fail in one statement; error may be null.
    auto fail = [&](std::string reason) {
        if (error)
            *error = std::move(reason);
        return 1;
    };
    Kind kind = KindOfFile(path);
    if (kind == Kind::kNone)
        return fail(path + ": not a page, PDF, picture, text or movie");
    UIScreenProfile profile = UIScreenProfile::Tablet();
    profile.portraitSize = { width, height };
    profile.scale = 1;
    if (!outPNG.empty()) {
        UITestHarness harness(profile);
        harness.window().setFrame({ 0, 0, width, height });
        std::unique_ptr<Screen> screen = CreateScreen(harness.window(), path, kind);
        // Stops as soon as the screen is ready, and after eight passes at most, so a load that
        // never ends cannot hang the render.
        for (int pass = 0; pass < 8 && !screen->ready(); ++pass)
            harness.advance(0);
        harness.advance(0);
        // A file that cannot be shown fails with nothing written, as every
        // failed output leaves its target untouched.
        if (!screen->error().empty())
            return fail(path + ": " + screen->error());
        if (!harness.writePNG(outPNG, 1))
            return fail(outPNG + ": cannot be written");
        return 0;
    }
#if KELMO_HAVE_X11
    // Set before the window is made, because a window is on the main screen from its creation.
    UIScreen::setProfile(profile);
    Ref<UIWindow> window = UIWindow::Create({ 0, 0, width, height });
    window->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    window->makeKeyAndVisible();
    std::string why;
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(*window, nullptr, &why);
    if (!x11)
        return fail("cannot open a window: " + why);
    // The screen's loads and the movie's frames run on the window's loop;
    // a person hears the movie's sound (headless renders stay silent).
    UIApplication::setRunLoop(&x11->runLoop());
    MoviePipeline::SetAudioSink("autoaudiosink");
    // Built after the run loop and audio sink are set, since the constructor already starts the
    // load or the playing.
    std::unique_ptr<Screen> screen = CreateScreen(*window, path, kind);
    UIX11Window* shown = x11.get();
    // The raw pointer holds while the loop runs, as x11 lives until Run returns. A page screen
    // keeps the empty base setDoneHandler, so this has an effect for movies only.
    screen->setDoneHandler([shown]() { shown->requestQuit(); });
    return x11->run();
#else
    return fail("built without a window back end (libx11-dev)");
#endif
}

} // namespace kelmo::ReadOnlyViewer
