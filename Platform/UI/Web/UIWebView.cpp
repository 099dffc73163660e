/*
 * Shows a document in a scroll view, with loading, history, link taps, a few script answers and
 * printing. Every load goes through begin(), which cancels the one under way and queues
 * startPass(), where the delegate may refuse; that queues finishPass(), which finds the bytes,
 * makes the content and updates the history. A shared Pending ties the passes together, and a pass
 * goes on only while its Pending is still the view's current one. The content is laid out by
 * relayout() and drawn by a tiled layer in the document view. Printing lays out the same content
 * object for paper, so content() restores the screen layout before use.
 */
#include "Platform/UI/Web/UIWebView.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/EmbeddedResources.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIGestureRecognizer.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/Web/WebLimits.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace kelmo {

namespace {

std::string Localized(const char16_t* key)
{
    return Bundle::LocalizedString(key, u"Web_Localizable")->UTF8();
}

// Drops white space at both ends and semicolons at the end, so " window.scrollY; " compares equal
// to "window.scrollY". A script of nothing else becomes empty.
std::string TrimScript(const std::string& script)
{
    size_t start = script.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return {};
    size_t end = script.find_last_not_of(" \t\r\n;");
    return end == std::string::npos || end < start ? std::string() : script.substr(start, end - start + 1);
}

// "window.scrollTo(X, Y)" (trimmed): the two numbers.
bool ParseScrollTo(const std::string& script, double& x, double& y)
{
    const std::string head = "window.scrollTo(";
    // An empty script already fails the comparison, so back() is not reached on one.
    if (script.compare(0, head.size(), head) != 0 || script.back() != ')')
        return false;
    // For "window.scrollTo(0, 120)" this leaves "0, 120", split below at the first comma.
    std::string args = script.substr(head.size(), script.size() - head.size() - 1);
    size_t comma = args.find(',');
    if (comma == std::string::npos)
        return false;
    // The whole text must be one finite number: "12px" fails because parsing stops early, and
    // "inf" parses but is not finite. A third argument fails too, as the second part then still
    // holds a comma.
    auto number = [](std::string text, double& out) {
        size_t s = text.find_first_not_of(" \t");
        size_t e = text.find_last_not_of(" \t");
        if (s == std::string::npos)
            return false;
        text = text.substr(s, e - s + 1);
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
    };
    return number(args.substr(0, comma), x) && number(args.substr(comma + 1), y);
}

} // namespace

// The tiled layer the document view draws its content through.
class UIWebDocumentView::Tiles final : public CATiledLayer {
public:
    static Ref<Tiles> Create(UIWebDocumentView& view) { return adoptRef(new Tiles(view)); }
    // Goes through content() and not the stored pointer, so a print run's layout is undone before
    // a tile is drawn. The clip box limits the drawing to the part asked for.
    void drawInContext(GraphicsContext& context) override
    {
        UIWebView* owner = m_view->m_owner;
        if (!owner || !owner->content())
            return;
        owner->content()->draw(context, context.GetClipBoundingBox());
    }

private:
    explicit Tiles(UIWebDocumentView& view) : m_view(&view) { }
    // A plain pointer, since the layer belongs to the view and a counted one would tie the two in
    // a cycle.
    UIWebDocumentView* m_view;
};

Ref<UIWebDocumentView> UIWebDocumentView::Create(UIWebView& owner)
{
    return adoptRef(new UIWebDocumentView(owner));
}

UIWebDocumentView::UIWebDocumentView(UIWebView& owner) : UIView({}), m_owner(&owner)
{
    Ref<Tiles> tiles = Tiles::Create(*this);
    addSublayer(tiles);
    m_tiles = tiles.get();
    setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
}

// Called at the end of relayout(), so resizing the view also drops the selection, not just loading
// another page.
void UIWebDocumentView::contentDidChange(GraphicsSize size)
{
    m_tiles->setFrame({ 0, 0, size.width, size.height });
    m_tiles->setNeedsDisplay();
    m_selectedAll = false;
}

size_t UIWebDocumentView::tilesDrawn() const
{
    return static_cast<const Tiles&>(*m_tiles).tilesDrawn();
}

// Selection is all or nothing here: "copy:" becomes available after "selectAll:" and until the
// next layout change.
bool UIWebDocumentView::canPerformAction(const std::string& action, Object*)
{
    if (!m_owner || !m_owner->content())
        return false;
    if (action == "selectAll:")
        return true;
    if (action == "copy:")
        return m_selectedAll;
    // The rest of the standard edit actions ("cut:", "paste:", "select:",
    // "delete:", the writing directions, bold, italics, underline and the
    // sizes) change a document this view only shows.
    return false;
}

bool UIWebDocumentView::performAction(const std::string& action, Object* sender)
{
    if (!canPerformAction(action, sender))
        return false;
    if (action == "selectAll:") {
        m_selectedAll = true;
        return true;
    }
    // canPerformAction() lets two actions through and the other has returned, so this is "copy:".
    UIPasteboard::generalPasteboard().setString(m_owner->content()->plainText());
    return true;
}

// One load on its way. The view and the queued closures share it, so it can outlive the view;
// clearing its view pointer is what turns a queued pass into nothing.
struct UIWebView::Pending {
    UIWebView* view = nullptr; // null once cancelled or the view is gone
    Source source;
    UIWebViewNavigationType type = UIWebViewNavigationType::kOther;
    // The entry to return to for reload, back and forward; empty for a load that adds a new entry.
    std::optional<size_t> historyIndex;
    // Set once the delegate has allowed the load; a load cancelled before that ends without a
    // message.
    bool started = false;
};

Ref<UIWebView> UIWebView::Create(GraphicsRect frame)
{
    return adoptRef(new UIWebView(frame));
}

UIWebView::UIWebView(GraphicsRect frame)
    : UIView(frame),
      m_scrollView(UIScrollView::Create({ 0, 0, frame.width, frame.height })),
      m_documentView(UIWebDocumentView::Create(*this)),
      m_tap(UITapGestureRecognizer::Create())
{
    setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    m_scrollView->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    addSubview(*m_scrollView);
    m_scrollView->addSubview(*m_documentView);
    UIWebView* self = this;
    // Captures a plain pointer because a counted one would have the view keep itself alive through
    // its own recognizer. The destructor takes the recognizer off again.
    m_tap->setAction([self](UIGestureRecognizer& recognizer) {
        if (recognizer.state() == UIGestureRecognizerState::kEnded)
            self->followLinkAt(recognizer.locationInView(&self->documentView()));
    });
    m_documentView->addGestureRecognizer(*m_tap);
}

UIWebView::~UIWebView()
{
    // Closures still queued hold the Pending and will run later, so they must find no view.
    // cancelPending(true) would not do here: it takes a reference to the view, which is already
    // being destroyed.
    if (m_pending)
        m_pending->view = nullptr;
    m_pending.reset();
    m_documentView->detach();
    m_documentView->removeGestureRecognizer(*m_tap);
}

void UIWebView::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    Source source;
    // With bytes set, finishPass() does not look at the address, which then serves the delegate
    // and, through baseURL, the links.
    source.bytes = Data::Create(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(html.data()), html.size()));
    source.MIMEType = "text/html";
    source.textEncodingName = "utf-8";
    source.baseURL = baseURL;
    source.request.URL = baseURL.empty() ? "about:blank" : baseURL;
    begin(std::move(source), UIWebViewNavigationType::kOther, std::nullopt);
}

void UIWebView::loadData(
    Ref<Data> bytes, const std::string& MIMEType, const std::string& textEncodingName, const std::string& baseURL)
{
    Source source;
    source.bytes = std::move(bytes);
    source.MIMEType = MIMEType;
    source.textEncodingName = textEncodingName;
    source.baseURL = baseURL;
    source.request.URL = baseURL.empty() ? "about:blank" : baseURL;
    begin(std::move(source), UIWebViewNavigationType::kOther, std::nullopt);
}

// Leaves the bytes empty, which makes finishPass() fetch them by the address.
void UIWebView::loadRequest(const UIWebRequest& request)
{
    Source source;
    source.request = request;
    source.baseURL = request.URL;
    begin(std::move(source), UIWebViewNavigationType::kOther, std::nullopt);
}

void UIWebView::reload()
{
    if (m_history.empty())
        return;
    // Starts from the stored entry, so a page given as a string or data comes back from its own
    // bytes. Passing the index keeps the entries after it.
    begin(m_history[m_historyIndex], UIWebViewNavigationType::kReload, m_historyIndex);
}

void UIWebView::goBack()
{
    if (!canGoBack())
        return;
    // The index moves in finishPass() once the page is made, so a refused or failed step leaves
    // the view where it was.
    begin(m_history[m_historyIndex - 1], UIWebViewNavigationType::kBackForward, m_historyIndex - 1);
}

void UIWebView::goForward()
{
    if (!canGoForward())
        return;
    begin(m_history[m_historyIndex + 1], UIWebViewNavigationType::kBackForward, m_historyIndex + 1);
}

void UIWebView::stopLoading()
{
    cancelPending(true);
}

void UIWebView::cancelPending(bool tellDelegate)
{
    // Taken out of the member first, so the view has no current load from here on.
    std::shared_ptr<Pending> pending = std::move(m_pending);
    m_pending.reset();
    if (!pending)
        return;
    pending->view = nullptr;
    // A load the delegate was told had started hears how it ended, once,
    // on a later pass.
    if (tellDelegate && pending->started) {
        // The reference keeps the view alive until the message is sent. The delegate is read then,
        // not now, so one removed meanwhile is not called.
        Ref<UIWebView> protect(*this);
        UIApplication::runLoop().Perform([protect]() {
            if (protect->m_delegate)
                protect->m_delegate->webViewDidFailLoadWithError(
                    *protect, { kUIWebErrorCancelled, Localized(u"WEB_LOAD_CANCELLED") });
        });
    }
}

// Nothing is loaded before this returns: both passes run from the run loop. The source is taken by
// value, so the history may change while the load is on its way.
void UIWebView::begin(Source source, UIWebViewNavigationType type, std::optional<size_t> historyIndex)
{
    cancelPending(true);
    auto pending = std::make_shared<Pending>();
    pending->view = this;
    pending->source = std::move(source);
    pending->type = type;
    pending->historyIndex = historyIndex;
    m_pending = pending;
    UIApplication::runLoop().Perform([pending]() {
        if (pending->view)
            pending->view->startPass(pending);
    });
}

void UIWebView::startPass(const std::shared_ptr<Pending>& pending)
{
    if (pending != m_pending)
        return;
    // The delegate may drop the last reference to the view during a call; this keeps the members
    // valid to the end of the pass.
    Ref<UIWebView> protect(*this);
    bool go
        = !m_delegate || m_delegate->webViewShouldStartLoadWithRequest(*this, pending->source.request, pending->type);
    // The delegate may have stopped this load or begun another from inside its answer, in which
    // case this pass must not touch the newer one.
    if (pending != m_pending || !pending->view)
        return;
    // A refusal ends the load quietly, with no failure message, and the page shown stays.
    if (!go) {
        pending->view = nullptr;
        m_pending.reset();
        return;
    }
    pending->started = true;
    m_request = pending->source.request;
    if (m_delegate)
        m_delegate->webViewDidStartLoad(*this);
    if (pending != m_pending || !pending->view)
        return;
    // Finishing on a later pass leaves room to stop the load after the delegate hears of its
    // start.
    UIApplication::runLoop().Perform([pending]() {
        if (pending->view)
            pending->view->finishPass(pending);
    });
}

void UIWebView::finishPass(const std::shared_ptr<Pending>& pending)
{
    if (pending != m_pending)
        return;
    Ref<UIWebView> protect(*this);
    Source& source = pending->source;
    UIWebError error;
    RefPtr<Data> bytes = source.bytes;
    std::string mime = source.MIMEType;
    // Bytes handed in by the caller are used as they are; otherwise the address decides. Remote,
    // bundled, other schemes, "about" and plain paths are told apart in that order.
    if (!bytes) {
        const std::string& url = source.request.URL;
        std::string scheme = WebResourceLoader::Scheme(url);
        if (WebResourceLoader::IsRemote(url)) {
            error = { kUIWebErrorOnlineOff, Localized(u"WEB_ONLINE_OFF") };
        } else if (scheme == "bundle") {
            // Pages shipped with the program: bundle:///help/x.html.
            std::string rest = url.substr(7);
            rest.erase(0, rest.find_first_not_of('/'));
            std::optional<std::string> path = WebResourceLoader::Resolve("/" + rest, "/");
            const EmbeddedResource* found = nullptr;
            // The table ends at an entry without a name. An address that does not resolve skips
            // the loop and is reported as not found.
            for (const EmbeddedResource* r = EmbeddedResources(); path && r && r->name; ++r) {
                if (*path == std::string("/") + r->name)
                    found = r;
            }
            if (found) {
                bytes = Data::Create(
                    std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(found->data), found->size));
                mime = WebContentFactory::MIMETypeForPath(*path);
                // The program's help pages keep their ".asp" names.
                if (path->size() > 4 && path->compare(path->size() - 4, 4, ".asp") == 0)
                    mime = "text/html";
            } else {
                error = { kUIWebErrorFileNotFound, "No such page in the program: " + url };
            }
        } else if (!scheme.empty() && scheme != "about") {
            error = { kUIWebErrorUnsupportedURL, "The address's scheme \"" + scheme + "\" is not opened." };
        } else if (scheme == "about") {
            // Any "about" address gives an empty HTML page, whatever follows the colon.
            bytes = Data::Create();
            mime = "text/html";
        } else {
            std::string why;
            std::optional<std::vector<uint8_t>> read = m_loader.Load(url, "/", WebLimits::kMaxContentBytes, &why);
            if (!read) {
                error = { kUIWebErrorFileNotFound, why };
            } else {
                bytes = Data::Create(std::span<const uint8_t>(read->data(), read->size()));
                mime = WebContentFactory::MIMETypeForPath(*WebResourceLoader::Resolve(url, "/"));
            }
        }
    }
    WebContentResult result;
    if (bytes) {
        std::span<const uint8_t> view(bytes->Bytes(), bytes->Length());
        result = WebContentFactory::Create(view, mime, source.textEncodingName, source.baseURL, m_loader);
        if (!result.content)
            error = { kUIWebErrorCannotRead, result.error };
    }
    // Cleared before the delegate is called, so a load it begins from the message is not taken for
    // this one. The running closure still holds the Pending, which keeps source valid below.
    pending->view = nullptr;
    m_pending.reset();
    if (!result.content) {
        // Empty for a load that brought its own bytes, since no address failed. Content and
        // history are untouched on this path, so the earlier page stays on show.
        m_failingURL = source.bytes ? std::string() : source.request.URL;
        if (m_delegate)
            m_delegate->webViewDidFailLoadWithError(*this, error);
        return;
    }
    m_content = std::move(result.content);
    if (pending->historyIndex && *pending->historyIndex < m_history.size()) {
        m_historyIndex = *pending->historyIndex;
    } else {
        // A new page drops the entries ahead of the current one: with A, B, C and B showing,
        // loading D leaves A, B, D and index 2.
        if (!m_history.empty())
            m_history.resize(m_historyIndex + 1);
        // Bytes fetched by address went into a local, not into source, so reloading such an entry
        // fetches them again.
        Source kept = source;
        m_history.push_back(std::move(kept));
        m_historyIndex = m_history.size() - 1;
    }
    // No view has this width, so relayout() cannot take the new content for one already laid out.
    m_laidWidth = -1;
    relayout();
    UIEdgeInsets inset = m_scrollView->contentInset();
    // The content's start sits just inside the insets: a top inset of 20 gives an offset of -20.
    m_scrollView->setContentOffset({ -inset.left, -inset.top });
    if (m_delegate)
        m_delegate->webViewDidFinishLoad(*this);
}

void UIWebView::setScalesPageToFit(bool on)
{
    if (m_scalesPageToFit == on)
        return;
    m_scalesPageToFit = on;
    m_laidWidth = -1;
    relayout();
}

void UIWebView::layoutSubviews()
{
    GraphicsRect b = bounds();
    m_scrollView->setFrame({ 0, 0, b.width, b.height });
    relayout();
}

void UIWebView::relayout()
{
    if (!m_content)
        return;
    const double width = bounds().width;
    // The height counts as well, because the content is given it as its viewport height.
    if (width == m_laidWidth && bounds().height == m_laidHeight)
        return;
    m_laidWidth = width;
    m_laidHeight = bounds().height;
    m_content->setViewportHeight(m_laidHeight);
    GraphicsSize size = m_content->layout(width, m_scalesPageToFit);
    m_documentView->setFrame({ 0, 0, size.width, size.height });
    m_scrollView->setContentSize(size);
    m_documentView->contentDidChange(size);
}

// Gives the content in its screen layout. A width below 0 means it has not been laid out yet, and
// then it is returned as it is.
WebContent* UIWebView::content() const
{
    // A print run may have laid the content out at the paper's width.
    if (m_content && m_laidWidth >= 0) {
        m_content->setViewportHeight(m_laidHeight);
        m_content->layout(m_laidWidth, m_scalesPageToFit);
    }
    return m_content.get();
}

void UIWebView::followLinkAt(GraphicsPoint pointInContent)
{
    WebContent* shown = content();
    if (!shown)
        return;
    std::string href = shown->linkAt(pointInContent);
    if (href.empty())
        return;
    // Relative links are resolved against the page showing, not against a load still on its way.
    const std::string base = m_history.empty() ? std::string("/") : m_history[m_historyIndex].baseURL;
    Source source;
    if (WebResourceLoader::IsRemote(href) || !WebResourceLoader::Scheme(href).empty()) {
        source.request.URL = href;
    } else if (WebResourceLoader::Scheme(base) == "bundle") {
        // A page of the program links to its neighbours in the program.
        if (href[0] == '#')
            return;
        std::string basePath = base.substr(7);
        basePath.erase(0, basePath.find_first_not_of('/'));
        std::optional<std::string> path = WebResourceLoader::Resolve(href, "/" + basePath);
        if (!path)
            return;
        source.request.URL = "bundle://" + *path;
    } else {
        // An in-page anchor changes nothing here.
        if (href[0] == '#')
            return;
        std::optional<std::string> path = WebResourceLoader::Resolve(href, base.empty() ? "/" : base);
        if (!path)
            return;
        source.request.URL = *path;
    }
    // The new page becomes the base for its own relative links.
    source.baseURL = source.request.URL;
    begin(std::move(source), UIWebViewNavigationType::kLinkClicked, std::nullopt);
}

// Runs no script: it recognises one scroll command and two questions by their text and answers the
// rest with an empty string.
std::string UIWebView::stringByEvaluatingJavaScriptFromString(const std::string& script)
{
    std::string trimmed = TrimScript(script);
    double x = 0, y = 0;
    if (!trimmed.empty() && ParseScrollTo(trimmed, x, y)) {
        // Clamped, so a script cannot scroll past the content's ends.
        m_scrollView->setContentOffset(m_scrollView->clampedOffset({ x, y }));
        return {};
    }
    if (trimmed == "scrollY" || trimmed == "window.scrollY") {
        char buffer[32];
        // The offset is rounded to the nearest whole number, 12.6 to "13", while the height below
        // is cut down, 800.7 to "800".
        auto [end, ec] = std::to_chars(
            buffer, buffer + sizeof buffer, static_cast<long long>(std::lround(m_scrollView->contentOffset().y)));
        return ec == std::errc() ? std::string(buffer, end) : std::string();
    }
    if (trimmed == "document.documentElement.scrollHeight") {
        long long height = m_content ? static_cast<long long>(m_scrollView->contentSize().height) : 0;
        return std::to_string(height);
    }
    // Reported once per view, so a program that asks repeatedly does not fill the log.
    if (!m_loggedScript) {
        m_loggedScript = true;
        std::fprintf(stderr, "kelmo: the web view runs no scripts; \"%.60s\" answered nothing\n", script.c_str());
    }
    return {};
}

Ref<UIViewPrintFormatter> UIViewPrintFormatter::Create(UIWebView& view)
{
    return adoptRef(new UIViewPrintFormatter(view));
}

UIViewPrintFormatter::UIViewPrintFormatter(UIWebView& view) : m_view(view) { }

int64_t UIViewPrintFormatter::pageCountForRect(const GraphicsRect& rect)
{
    // Takes the stored pointer, not content(), which would lay the pages out again at the screen's
    // width while they are being printed.
    WebContent* content = m_view->m_content.get();
    if (!content || !(rect.width > 0) || !(rect.height > 0))
        return 0;
    return static_cast<int64_t>(content->printPageCount({ rect.width, rect.height }));
}

void UIViewPrintFormatter::drawPage(GraphicsContext& context, int64_t page, const GraphicsRect& rect)
{
    WebContent* content = m_view->m_content.get();
    // A negative page must stop here, as the conversion to size_t below would turn it into a huge
    // index.
    if (!content || page < 0 || !(rect.width > 0) || !(rect.height > 0))
        return;
    context.SaveState();
    context.ClipToRect(rect);
    // The content draws a sheet from 0, 0, so the origin moves to the rectangle's corner, after
    // the clip was set in the caller's coordinates.
    context.TranslateCTM(rect.x, rect.y);
    content->setPrintsVectors(m_printsVectors);
    content->drawPrintPage(static_cast<size_t>(page), context, { rect.width, rect.height });
    // The content is shared with the screen, so the print setting lasts for this one page.
    content->setPrintsVectors(false);
    context.RestoreState();
}

} // namespace kelmo
