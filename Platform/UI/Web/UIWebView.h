#pragma once

// A web view: shows the app's HTML pages, PDF files, pictures and plain
// text, read-only, without a browser engine, a network or scripts.
//
// The tree: the web view > its scroll view (first subview) > the document
// view (a UIWebDocumentView, sized to the content) > a tiled layer drawing
// the content where it shows.
//
// Loading: every load (a string, data, a request, a link, back, forward,
// reload) first asks the delegate's shouldStartLoadWithRequest, then tells
// didStartLoad, then didFinishLoad or didFailLoadWithError, each on a later
// pass of the run loop, never inside the call that asked for the load. A
// load asked for while another is under way cancels it: the first, when its
// delegate was told it had started, gets one didFailLoadWithError with
// kUIWebErrorCancelled (one not yet asked about is dropped unheard);
// stopLoading does the same. A view released with a load pending tells its
// delegate nothing more. A failed load keeps what was shown before.
//
// Content: the MIME type decides (WebContent.h). Sub-resources and links
// come only from data: URIs and the container's files (WebResourceLoader);
// an http, https or ftp request fails with kUIWebErrorOnlineOff.
//
// Scripts: none run. stringByEvaluatingJavaScriptFromString answers three:
// "window.scrollTo(0, N);" (sets the offset, clamped, and answers ""),
// "scrollY" (the offset) and "document.documentElement.scrollHeight" (the
// content height); anything else answers "" and is logged once.

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Print/UIPrintFormatter.h"
#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UIView.h"
#include "Platform/UI/Web/WebContent.h"
#include "Platform/UI/Web/WebResourceLoader.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

class UIWebView;
class UITapGestureRecognizer;

enum class UIWebViewNavigationType {
    kLinkClicked = 0,
    kFormSubmitted = 1,
    kBackForward = 2,
    kReload = 3,
    kFormResubmitted = 4,
    kOther = 5,
};

// What a load asks for: an address (a container path, a bundle page, or a
// network address that is refused), or the bytes handed to the view.
struct UIWebRequest {
    std::string URL;
};

enum UIWebErrorCode {
    kUIWebErrorCancelled = -999,
    kUIWebErrorUnsupportedURL = -1002,
    kUIWebErrorOnlineOff = -1009,
    kUIWebErrorFileNotFound = -1100,
    kUIWebErrorCannotRead = -1015,
};

struct UIWebError {
    int code = 0;
    std::string description;
};

class UIWebViewDelegate {
public:
    virtual ~UIWebViewDelegate() = default;
    virtual bool webViewShouldStartLoadWithRequest(UIWebView&, const UIWebRequest&, UIWebViewNavigationType)
    {
        return true;
    }
    virtual void webViewDidStartLoad(UIWebView&) { }
    virtual void webViewDidFinishLoad(UIWebView&) { }
    virtual void webViewDidFailLoadWithError(UIWebView&, const UIWebError&) { }
};

// The content view under the web view's scroll view. Its edit actions:
// "selectAll:" and "copy:" put the document's plain text on the general
// pasteboard; the other standard edit actions are refused.
class UIWebDocumentView final : public UIView {
public:
    static Ref<UIWebDocumentView> Create(UIWebView& owner);
    static constexpr const char* kClassName = "UIWebDocumentView";
    const char* className() const { return kClassName; }

    bool canPerformAction(const std::string& action, Object* sender) override;
    bool performAction(const std::string& action, Object* sender) override;
    bool canBecomeFirstResponder() override { return true; }

    // The content drawn since the last layout (after a new load or width).
    void contentDidChange(GraphicsSize size);
    // Tiles drawn since the view was made (for tests of the cache).
    size_t tilesDrawn() const;
    void detach() { m_owner = nullptr; }

private:
    explicit UIWebDocumentView(UIWebView& owner);
    class Tiles;
    UIWebView* m_owner;
    RefPtr<CALayer> m_tiles;
    bool m_selectedAll = false;
};

// Pages of the web view's content for printing, added to a print page
// renderer like any print formatter: a PDF's pages one to a sheet, fitted
// to the rectangle; a picture fitted on one page; HTML and text laid out at
// the rectangle's width and cut between lines. The cuts are kept for the
// rectangle's size, so a run of pages lays the content out once; the
// screen's layout comes back when the view next shows or reads it.
class UIViewPrintFormatter final : public UIPrintFormatter {
public:
    static Ref<UIViewPrintFormatter> Create(UIWebView& view);
    UIWebView& view() const { return *m_view; }

    int64_t pageCountForRect(const GraphicsRect& rect) override;
    void drawPage(GraphicsContext& context, int64_t page, const GraphicsRect& rect) override;
    // A PDF's pages go to a PDF context as their own vectors and text
    // (what a reader of the printed file extracts), not as pictures.
    void setPrintsVectors(bool on) { m_printsVectors = on; }

private:
    explicit UIViewPrintFormatter(UIWebView& view);
    Ref<UIWebView> m_view;
    bool m_printsVectors = false;
};

class UIWebView : public UIView {
public:
    static Ref<UIWebView> Create(GraphicsRect frame = {});
    ~UIWebView() override;

    UIWebViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(UIWebViewDelegate* delegate) { m_delegate = delegate; }

    // baseURL empty: no base, so the page's relative references resolve
    // against the container's root.
    void loadHTMLString(const std::string& html, const std::string& baseURL);
    void loadData(
        Ref<Data> bytes, const std::string& MIMEType, const std::string& textEncodingName, const std::string& baseURL);
    void loadRequest(const UIWebRequest& request);
    void stopLoading();
    void reload();
    bool canGoBack() const { return m_historyIndex > 0; }
    bool canGoForward() const { return m_historyIndex + 1 < m_history.size(); }
    void goBack();
    void goForward();
    bool isLoading() const { return m_pending != nullptr; }

    bool scalesPageToFit() const { return m_scalesPageToFit; }
    void setScalesPageToFit(bool on);
    UIScrollView& scrollView() { return *m_scrollView; }
    UIWebDocumentView& documentView() { return *m_documentView; }
    Ref<UIViewPrintFormatter> viewPrintFormatter() { return UIViewPrintFormatter::Create(*this); }
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);

    // Where container paths and relative references are read from; a view
    // without one reads no files.
    void setResourceLoader(WebResourceLoader loader) { m_loader = std::move(loader); }
    const WebResourceLoader& resourceLoader() const { return m_loader; }

    // The request of the content shown (or being loaded).
    const UIWebRequest& request() const { return m_request; }
    // The address of the last load that failed (empty for handed bytes):
    // the failing address of the error the delegate was told.
    const std::string& failingURL() const { return m_failingURL; }
    // The content shown, laid out for the screen; null before the first
    // load finishes.
    WebContent* content() const;
    // Taps on links in the content (the document view's recogniser calls it).
    void followLinkAt(GraphicsPoint pointInContent);

    void layoutSubviews() override;

protected:
    // For views that add their own fields over a web view.
    explicit UIWebView(GraphicsRect frame);

private:
    // One entry of the history: what was loaded, so it can be loaded again.
    struct Source {
        UIWebRequest request;
        RefPtr<Data> bytes; // null for a request read when loaded
        std::string MIMEType;
        std::string textEncodingName;
        std::string baseURL;
    };
    struct Pending;
    void begin(Source source, UIWebViewNavigationType type, std::optional<size_t> historyIndex);
    void startPass(const std::shared_ptr<Pending>& pending);
    void finishPass(const std::shared_ptr<Pending>& pending);
    void cancelPending(bool tellDelegate);
    void relayout();
    friend class UIWebDocumentView;
    friend class UIViewPrintFormatter;

    UIWebViewDelegate* m_delegate = nullptr;
    Ref<UIScrollView> m_scrollView;
    Ref<UIWebDocumentView> m_documentView;
    Ref<UITapGestureRecognizer> m_tap;
    std::unique_ptr<WebContent> m_content;
    WebResourceLoader m_loader;
    UIWebRequest m_request;
    bool m_scalesPageToFit = false;
    double m_laidWidth = -1;
    double m_laidHeight = -1;
    std::vector<Source> m_history;
    size_t m_historyIndex = 0;
    std::shared_ptr<Pending> m_pending;
    bool m_loggedScript = false;
    std::string m_failingURL;
};

} // namespace kelmo
