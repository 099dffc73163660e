// The web view: its load callbacks on later passes and in the odd orders
// (a second load, stop inside did-start, release with a load pending,
// back with no history), the three scripts, the edit actions, content by
// MIME type and by magic bytes, text encodings, and that nothing is read
// from the network or the host's files.

#include "Platform/Foundation/Data.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/Print/UIPrintPageRenderer.h"
#include "Platform/UI/UIGestureRecognizer.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/Web/UIWebView.h"
#include "Platform/UI/Web/WebLimits.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kelmo::webview {
namespace {

namespace fs = std::filesystem;

// Writes each callback down as a short string, so a test can compare a whole sequence, order
// included, with one vector equality. The two flags steer the view from inside a callback: one
// refuses the load, the other stops it.
class RecordingDelegate final : public UIWebViewDelegate {
public:
    bool webViewShouldStartLoadWithRequest(
        UIWebView&, const UIWebRequest& request, UIWebViewNavigationType type) override
    {
        calls.push_back("should " + request.URL);
        // One entry goes in per question asked, so types.back() is the kind of the load asked
        // about most recently, whether or not it was allowed.
        types.push_back(type);
        // The answer is given after the recording, so a refused load still leaves its "should"
        // entry.
        return allow;
    }
    void webViewDidStartLoad(UIWebView& view) override
    {
        calls.push_back("start");
        // The stop is made from inside the callback, while the view is still in the middle of
        // starting the load. "start" is already in the list, so the failure that follows lands
        // after it.
        if (stopInStart)
            view.stopLoading();
    }
    void webViewDidFinishLoad(UIWebView&) override { calls.push_back("finish"); }
    void webViewDidFailLoadWithError(UIWebView&, const UIWebError& error) override
    {
        calls.push_back("fail " + std::to_string(error.code));
        // Kept until the next failure. Clearing calls does not reset it, so it means something
        // only when a "fail" entry has just been seen.
        lastError = error;
    }
    std::vector<std::string> calls;
    std::vector<UIWebViewNavigationType> types;
    UIWebError lastError;
    bool allow = true;
    bool stopInStart = false;
};

using Calls = std::vector<std::string>;

// Takes the length from the string, not from a terminator, so zero bytes inside it survive. The
// UTF-16 texts need this, as every ASCII letter there carries a zero byte.
Ref<Data> Bytes(const std::string& text)
{
    return Data::Create(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Reads in binary mode, so no byte is translated. A file that can't be opened gives an empty
// string and no error, which is why callers that depend on a picture assert that the result is not
// empty.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Members are destroyed in reverse order: the view reference first, then the delegate, then the
// harness whose window the view was added to. The delegate is therefore gone while the harness is
// still being torn down.
struct Fixture {
    UITestHarness harness;
    RecordingDelegate delegate;
    Ref<UIWebView> web = UIWebView::Create({ 0, 0, 320, 480 });
    Fixture()
    {
        web->setDelegate(&delegate);
        harness.window().addSubview(*web);
    }
    // Runs before any member is destroyed, so the view no longer points at the delegate when the
    // delegate goes away.
    ~Fixture() { web->setDelegate(nullptr); }
    // Runs passes until the view is idle (at most a few).
    void settle()
    {
        // An ordinary load needs two passes, one to ask and start and one to finish. Six leave
        // room for a cancelled load's failure to be told before the load that replaced it.
        for (int i = 0; i < 6; ++i)
            harness.advance(0);
    }
    // Loads and settles in one step, then returns the plain text. An empty encoding leaves the
    // choice to the MIME type's charset or to detection.
    std::string loadAndText(Ref<Data> bytes, const std::string& mime, const std::string& encoding = {})
    {
        web->loadData(std::move(bytes), mime, encoding, "/");
        settle();
        // The marker makes a missing document show up as a readable mismatch in the caller's
        // comparison instead of a null dereference.
        return web->content() ? web->content()->plainText() : std::string("<no content>");
    }
};

TEST(WebView, CallbacksComeOnLaterPassesNeverInsideTheLoad)
{
    Fixture f;
    f.web->loadHTMLString("<p>hello</p>", "");
    // Still empty although the load call has returned, so a caller may finish its own set-up after
    // asking for a load. The view already counts as loading at this point, before the delegate has
    // been asked.
    EXPECT_TRUE(f.delegate.calls.empty());
    EXPECT_TRUE(f.web->isLoading());
    f.harness.advance(0);
    // An empty base address is reported as about:blank. The question and the start share one pass,
    // and the finish needs the next.
    EXPECT_EQ(f.delegate.calls, (Calls { "should about:blank", "start" }));
    f.harness.advance(0);
    EXPECT_EQ(f.delegate.calls, (Calls { "should about:blank", "start", "finish" }));
    EXPECT_FALSE(f.web->isLoading());
    ASSERT_NE(f.web->content(), nullptr);
    EXPECT_EQ(f.web->content()->plainText(), "hello");
    EXPECT_EQ(f.delegate.types[0], UIWebViewNavigationType::kOther);
}

TEST(WebView, ASecondLoadCancelsTheFirstWithOneFail)
{
    Fixture f;
    f.web->loadHTMLString("<p>first</p>", "");
    // Exactly one pass: the load is started but not finished. The delegate has heard "start" for
    // it and is therefore owed an ending, which comes as -999 before the second load is asked
    // about.
    f.harness.advance(0); // the first has started
    f.web->loadHTMLString("<p>second</p>", "");
    f.settle();
    EXPECT_EQ(f.delegate.calls,
        (Calls { "should about:blank", "start", "fail -999", "should about:blank", "start", "finish" }));
    EXPECT_EQ(f.web->content()->plainText(), "second");

    // A load replaced before it was asked about is dropped unheard.
    Fixture g;
    // No pass runs between these two loads, so the delegate never hears of the first and is owed
    // nothing. One should, start and finish remain, all for the second.
    g.web->loadHTMLString("<p>one</p>", "");
    g.web->loadHTMLString("<p>two</p>", "");
    g.settle();
    EXPECT_EQ(g.delegate.calls, (Calls { "should about:blank", "start", "finish" }));
    EXPECT_EQ(g.web->content()->plainText(), "two");
}

TEST(WebView, StopInsideDidStartFailsOnceAndRefusalStopsQuietly)
{
    Fixture f;
    f.delegate.stopInStart = true;
    f.web->loadHTMLString("<p>x</p>", "");
    f.settle();
    EXPECT_EQ(f.delegate.calls, (Calls { "should about:blank", "start", "fail -999" }));
    // The load was stopped before it produced a document, and the view had none before it, so
    // there is nothing to show.
    EXPECT_EQ(f.web->content(), nullptr);

    Fixture g;
    g.delegate.allow = false;
    g.web->loadHTMLString("<p>x</p>", "");
    g.settle();
    // A refusal gives neither a start nor a failure: the question is the only entry. The view must
    // also leave its loading state, or a caller polling isLoading would wait for good.
    EXPECT_EQ(g.delegate.calls, (Calls { "should about:blank" }));
    EXPECT_FALSE(g.web->isLoading());
}

TEST(WebView, ReleasedWithALoadPendingTellsNothing)
{
    // The harness and the delegate live outside the inner block, so they outlast the view and
    // passes can still run after it is released. The view is not added to the window here, so the
    // block holds the test's only reference.
    UITestHarness harness;
    RecordingDelegate delegate;
    {
        Ref<UIWebView> web = UIWebView::Create({ 0, 0, 320, 480 });
        web->setDelegate(&delegate);
        web->loadHTMLString("<p>x</p>", "");
        // Starts the first load, so that the second replaces one already under way and is itself
        // still unasked when the block ends.
        harness.advance(0);
        web->loadHTMLString("<p>y</p>", "");
    }
    for (int i = 0; i < 4; ++i)
        harness.advance(0);
    // The cancelled first load's fail may still come (it was started); the
    // second is never asked about once the view is gone.
    for (const std::string& call : delegate.calls)
        EXPECT_NE(call, "finish");
    // One start can come from the first load's single pass. A second one would mean that the
    // pending load ran on after its view was released.
    EXPECT_LE(std::count(delegate.calls.begin(), delegate.calls.end(), "start"), 1);
}

TEST(WebView, HistoryGoesBackAndForwardAndIgnoresBackWithoutHistory)
{
    Fixture f;
    EXPECT_FALSE(f.web->canGoBack());
    // With an empty history both moves must do nothing at all, not even ask the delegate, hence
    // the empty list after settling.
    f.web->goBack();
    f.web->goForward();
    f.settle();
    EXPECT_TRUE(f.delegate.calls.empty());

    f.web->loadHTMLString("<p>A</p>", "");
    f.settle();
    f.web->loadHTMLString("<p>B</p>", "");
    f.settle();
    // The history is now A, B with B current: there is an entry behind and none ahead.
    EXPECT_TRUE(f.web->canGoBack());
    EXPECT_FALSE(f.web->canGoForward());
    f.web->goBack();
    f.settle();
    EXPECT_EQ(f.web->content()->plainText(), "A");
    EXPECT_EQ(f.delegate.types.back(), UIWebViewNavigationType::kBackForward);
    EXPECT_TRUE(f.web->canGoForward());
    f.web->goForward();
    f.settle();
    EXPECT_EQ(f.web->content()->plainText(), "B");
    // A reload asks the delegate again under its own navigation type but keeps the current entry,
    // so B is shown once more.
    f.web->reload();
    f.settle();
    EXPECT_EQ(f.delegate.types.back(), UIWebViewNavigationType::kReload);
    EXPECT_EQ(f.web->content()->plainText(), "B");
    // A new load after going back drops the forward entries.
    f.web->goBack();
    // Back on A with B ahead. Loading C then puts C in B's place, which leaves A, C with C current
    // and nothing ahead.
    f.settle();
    f.web->loadHTMLString("<p>C</p>", "");
    f.settle();
    EXPECT_FALSE(f.web->canGoForward());
}

TEST(WebView, NetworkAddressesFailSayingOnlinePagesAreOff)
{
    for (const char* url : { "http://example.com/", "https://example.com/a", "ftp://host/x", "//host/x" }) {
        SCOPED_TRACE(url);
        // A new fixture for each address, so the count of three calls below starts from zero.
        Fixture f;
        f.web->loadRequest({ url });
        f.settle();
        // The failure comes the ordinary way, as should, start and fail, not as an early refusal.
        // An address that starts with two slashes names a host and counts as a network address
        // too.
        ASSERT_EQ(f.delegate.calls.size(), 3u);
        EXPECT_EQ(f.delegate.calls[2], "fail -1009");
        EXPECT_NE(f.delegate.lastError.description.find("Online pages are off"), std::string::npos);
    }
}

TEST(WebView, ScriptsAnswerOnlyTheThreeTheAppRuns)
{
    Fixture f;
    std::string html;
    for (int i = 0; i < 200; ++i)
        html += "<p>line " + std::to_string(i) + "</p>";
    f.web->loadHTMLString(html, "");
    f.settle();
    double height = f.web->scrollView().contentSize().height;
    // More than 2000 points against a view of 480 leaves over 1500 points of travel, so the scroll
    // to 500 below is in range and isn't clamped.
    ASSERT_GT(height, 2000);
    // The height is answered as a whole number with the fraction cut off, so the expected value is
    // cast in the same way.
    EXPECT_EQ(f.web->stringByEvaluatingJavaScriptFromString("document.documentElement.scrollHeight"),
        std::to_string(static_cast<long long>(height)));
    EXPECT_EQ(f.web->stringByEvaluatingJavaScriptFromString("window.scrollTo(0, 500);"), "");
    EXPECT_EQ(f.web->stringByEvaluatingJavaScriptFromString("scrollY"), "500");
    // Clamped to the content.
    f.web->stringByEvaluatingJavaScriptFromString("window.scrollTo(0, 99999999);");
    // The largest offset is the content height less the view's 480. A page 5000 points high, for
    // example, stops at 4520.
    EXPECT_EQ(
        f.web->stringByEvaluatingJavaScriptFromString("scrollY"), std::to_string(static_cast<long long>(height - 480)));
    f.web->stringByEvaluatingJavaScriptFromString("window.scrollTo(0, -50);");
    EXPECT_EQ(f.web->stringByEvaluatingJavaScriptFromString("scrollY"), "0");
    // A script that isn't known answers with an empty string, just as a successful scroll does, so
    // the answer alone proves little. 1e999 is too large for a double, and the scrollY check after
    // the loop shows that it moved nothing.
    for (const char* other : { "alert(1)", "document.cookie", "window.scrollTo(0, 1e999);", "" })
        EXPECT_EQ(f.web->stringByEvaluatingJavaScriptFromString(other), "") << other;
    EXPECT_EQ(f.web->stringByEvaluatingJavaScriptFromString("scrollY"), "0");
    // The inset is honoured: the offset may go above the content by it.
    f.web->scrollView().setContentInset({ 44, 0, 0, 0 });
    // With a top inset of 44 the smallest offset is -44, so a request for -100 stops there instead
    // of at 0.
    f.web->stringByEvaluatingJavaScriptFromString("window.scrollTo(0, -100);");
    EXPECT_EQ(f.web->stringByEvaluatingJavaScriptFromString("scrollY"), "-44");
}

TEST(WebView, TreeHasTheDocumentViewTwoLevelsBelow)
{
    Fixture f;
    ASSERT_FALSE(f.web->subviews().empty());
    UIView* first = f.web->subviews()[0];
    // The order matters as well as the nesting: the scroll view must be the first subview, and the
    // document view a direct child of it.
    EXPECT_EQ(first, &f.web->scrollView());
    bool found = false;
    for (UIView* view : first->subviews()) {
        if (auto* document = dynamic_cast<UIWebDocumentView*>(view))
            found = std::string(document->className()) == "UIWebDocumentView";
    }
    EXPECT_TRUE(found);
}

TEST(WebView, TheCallersTapRecogniserWorksWithTheDocuments)
{
    Fixture f;
    f.web->loadHTMLString("<p>no links here</p>", "");
    f.settle();
    int taps = 0;
    Ref<UITapGestureRecognizer> tap = UITapGestureRecognizer::Create([&](UIGestureRecognizer& recognizer) {
        // Counts the ended state alone, so calls for other states of the same tap can't raise the
        // number.
        if (recognizer.state() == UIGestureRecognizerState::kEnded)
            ++taps;
    });
    f.web->addGestureRecognizer(*tap);
    f.harness.tap(f.harness.pointInView(*f.web, { 100, 100 }));
    EXPECT_EQ(taps, 1);
    // The handler holds a reference to taps, which is destroyed before the fixture and its view.
    // Removing the recogniser here keeps it from being called afterwards.
    f.web->removeGestureRecognizer(*tap);
}

TEST(WebView, EditActionsCopyThePlainTextAndRefuseTheRest)
{
    Fixture f;
    f.web->loadHTMLString("<p>copy <b>me</b></p>", "");
    f.settle();
    UIWebDocumentView& document = f.web->documentView();
    // Nothing is selected yet, so copying isn't offered. It works further down once selectAll: has
    // run.
    EXPECT_FALSE(document.canPerformAction("copy:", nullptr));
    // Both the question and the action are tried for each name, since a caller may perform an
    // action without asking first.
    for (const char* action : { "cut:", "paste:", "select:", "delete:", "makeTextWritingDirectionLeftToRight:",
             "makeTextWritingDirectionRightToLeft:", "toggleBoldface:", "toggleItalics:", "toggleUnderline:",
             "increaseSize:", "decreaseSize:" }) {
        EXPECT_FALSE(document.canPerformAction(action, nullptr)) << action;
        EXPECT_FALSE(document.performAction(action, nullptr)) << action;
    }
    // A known value goes in first, so a copy that reported success but wrote nothing would leave
    // "before" and fail the comparison.
    UIPasteboard::generalPasteboard().setString("before");
    EXPECT_TRUE(document.performAction("selectAll:", nullptr));
    EXPECT_TRUE(document.performAction("copy:", nullptr));
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), std::optional<std::string>("copy me"));
}

TEST(WebView, ContentKindComesFromTheMIMETypeOrOnlySafeMagicBytes)
{
    // Two by two pixels at four bytes each make the 16 bytes passed in.
    std::vector<uint8_t> png = ImageDecoder::EncodePNG(2, 2, std::vector<uint8_t>(16, 200));
    struct Case {
        std::string what;
        std::vector<uint8_t> bytes;
    };
    auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    const Case cases[] = {
        { "pdf", text("%PDF-1.4\n...") },
        { "png", png },
        { "jpeg", { 0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10 } },
        { "gif", text("GIF89a....") },
        { "bmp", text("BM\x36\0\0\0\0\0\0\0\x36\0\0\0") },
        { "tiff", { 'I', 'I', 42, 0, 8, 0, 0, 0 } },
        { "text", text("plain words\nand more") },
        // Markup with no MIME type is text, never a page.
        { "text", text("<html><body><script>x</script></body></html>") },
        { "none", { 0x00, 0x01, 0x02, 0x03, 0xFE, 0x00, 0x9A } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WebContent::Kind kind = WebContentFactory::Sniff(c.bytes);
        // The case's name picks the expected kind. The png, jpeg, gif, bmp and tiff rows all fall
        // through to the last branch, kImage.
        WebContent::Kind expected = c.what == "pdf" ? WebContent::Kind::kPDF
            : c.what == "text"                      ? WebContent::Kind::kText
            : c.what == "none"                      ? WebContent::Kind::kCannotPreview
                                                    : WebContent::Kind::kImage;
        EXPECT_EQ(kind, expected);
    }
    Fixture f;
    // Without a MIME type the tags are shown letter for letter. Had the bytes been taken for
    // markup, the text would read "not bold" alone.
    EXPECT_EQ(f.loadAndText(Bytes("<b>not bold</b>"), ""), "<b>not bold</b>");
    EXPECT_EQ(f.web->content()->kind(), WebContent::Kind::kText);
    // Unknown kinds and the viewable kinds without a renderer show the
    // "cannot preview" page and finish normally.
    for (const char* mime : { "application/rtf", "application/zip", "application/x-iwork-keynote-sffkey" }) {
        // Cleared for each type, so the last entry belongs to this load and not to the one before.
        f.delegate.calls.clear();
        f.loadAndText(Bytes("{\\rtf1 hello}"), mime);
        ASSERT_NE(f.web->content(), nullptr);
        EXPECT_EQ(f.web->content()->kind(), WebContent::Kind::kCannotPreview) << mime;
        EXPECT_EQ(f.delegate.calls.back(), "finish");
    }
    // The extension is matched without regard to case. An extension with no type of its own gives
    // the general binary type, and a path without one gives an empty string: the dot in "/a.b/c"
    // belongs to a directory.
    EXPECT_EQ(WebContentFactory::MIMETypeForPath("/a/b.PDF"), "application/pdf");
    EXPECT_EQ(WebContentFactory::MIMETypeForPath("/a/b.rtfd"), "application/octet-stream");
    EXPECT_EQ(WebContentFactory::MIMETypeForPath("/a.b/c"), "");
}

TEST(WebView, TextShowsInTheNamedOrTheDetectedEncoding)
{
    // "Grüße, café – naïve" in the encodings iconv would make them in.
    const std::string utf8 = "Gr\xC3\xBC\xC3\x9F"
                             "e, caf\xC3\xA9 \xE2\x80\x93 na\xC3\xAF"
                             "ve";
    // The literals are broken after some escapes because a hex escape takes in every hex digit
    // that follows: "\xDF" and "e" written together would be read as one oversized escape.
    const std::string latin1 = "Gr\xFC\xDF"
                               "e, caf\xE9 - na\xEF"
                               "ve and more words so the detector has some text to read";
    const std::string latin1Expected = "Gr\xC3\xBC\xC3\x9F"
                                       "e, caf\xC3\xA9 - na\xC3\xAF"
                                       "ve and more words so the detector has some text to read";
    // Bytes 0x93, 0x94 and 0x96 are curly quotes and a dash in Windows-1252 but control codes in
    // ISO-8859-1. They are what tells the two encodings apart when none is named.
    const std::string cp1252 = "Gr\xFC\xDF"
                               "e, caf\xE9 \x96 na\xEF"
                               "ve, \x93quoted\x94 words in a longer line of ordinary text";
    const std::string cp1252Expected = "Gr\xC3\xBC\xC3\x9F"
                                       "e, caf\xC3\xA9 \xE2\x80\x93 na\xC3\xAF"
                                       "ve, \xE2\x80\x9Cquoted\xE2\x80\x9D words in a longer line of ordinary text";
    // The byte-order mark for little-endian text, so each unit follows with its low byte first.
    // The dash U+2013, for example, becomes 0x13, 0x20.
    std::string utf16 = "\xFF\xFE";
    for (char16_t unit : std::u16string(u"Gr\u00FC\u00DFe, caf\u00E9 \u2013 na\u00EFve")) {
        utf16.push_back(static_cast<char>(unit & 0xFF));
        utf16.push_back(static_cast<char>(unit >> 8));
    }
    Fixture f;
    EXPECT_EQ(f.loadAndText(Bytes(utf8), "text/plain"), utf8);
    // The expected text has no mark at its front: a byte-order mark selects the encoding and is
    // then dropped.
    EXPECT_EQ(f.loadAndText(Bytes("\xEF\xBB\xBF" + utf8), "text/plain"), utf8);
    EXPECT_EQ(f.loadAndText(Bytes(utf16), "text/plain"), utf8);
    // With no MIME type the bytes are sniffed first. The zero bytes in this text must not get it
    // classed as binary.
    EXPECT_EQ(f.loadAndText(Bytes(utf16), ""), utf8);
    EXPECT_EQ(f.loadAndText(Bytes(latin1), "text/plain", "iso-8859-1"), latin1Expected);
    EXPECT_EQ(f.loadAndText(Bytes(latin1), "text/plain"), latin1Expected);
    // The third way to name an encoding: as a parameter of the MIME type, with the encoding
    // argument left empty.
    EXPECT_EQ(f.loadAndText(Bytes(cp1252), "text/plain; charset=windows-1252"), cp1252Expected);
    EXPECT_EQ(f.loadAndText(Bytes(cp1252), "text/plain"), cp1252Expected);
    // Invalid UTF-8 named as UTF-8 is shown with replacement characters.
    std::string shown = f.loadAndText(Bytes("ok \xC3\x28 \xFF end"), "text/plain", "utf-8");
    // 0xC3 opens a two-byte sequence that 0x28 can't complete, and 0xFF never occurs in UTF-8.
    // Only the text on either side is checked, so the number of replacement characters is left
    // open.
    EXPECT_EQ(shown.substr(0, 3), "ok ");
    EXPECT_NE(shown.find("end"), std::string::npos);
}

// Text files as iconv writes them, shown in the encoding named and in the
// one the detector finds.
TEST(WebView, TextFilesMadeByIconvShowTheirText)
{
    // The test depends on an outside program, so it is skipped, not failed, on a machine without
    // it.
    if (std::system("command -v iconv >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "iconv absent (Debian package libc-bin)";
    // The process number in the name keeps test runs going on at the same time out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("kelmo-webiconv-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string latin = "Les \xC3\xA9l\xC3\xA8ves de l'\xC3\xA9"
                              "cole fran\xC3\xA7"
                              "aise lisent \xC3\xA0 "
                              "haute voix; die Gr\xC3\xBC\xC3\x9F"
                              "e aus M\xC3\xBC"
                              "nchen, \xC3\xB1o\xC3\xB1o.\n"
                              "Une deuxi\xC3\xA8me ligne, d\xC3\xA9j\xC3\xA0 plus longue que la premi\xC3\xA8re.\n";
    // Windows-1252's own: curly quotes, a dash and the euro sign.
    const std::string windows = latin
        + "\xE2\x80\x9C"
          "Citation\xE2\x80\x9D \xE2\x80\x93 10 \xE2\x82\xAC\n";
    struct Case {
        const char* encoding;
        // Points at one of the two strings above. The curly quotes, the dash and the euro sign
        // don't exist in ISO-8859-1, so that row has to use the shorter text or the conversion
        // would fail.
        const std::string* text;
    };
    const Case cases[] = {
        { "UTF-8", &windows },
        { "UTF-16", &windows }, // with a byte-order mark
        { "ISO-8859-1", &latin },
        { "WINDOWS-1252", &windows },
    };
    Fixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        const fs::path in = dir / "in.txt", out = dir / "out.txt";
        // The stream is a temporary, destroyed at the end of this statement. That writes the file
        // out and closes it before iconv opens it.
        std::ofstream(in, std::ios::binary) << *c.text;
        const std::string command
            = std::string("iconv -f UTF-8 -t ") + c.encoding + " '" + in.string() + "' > '" + out.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::string bytes = ReadFile(out);
        // Converting UTF-8 to itself changes nothing. In the other rows equal bytes would mean
        // that no conversion took place and the checks below proved nothing.
        if (std::string(c.encoding) != "UTF-8") {
            ASSERT_NE(bytes, *c.text);
        }
        const std::string& shown = *c.text;
        // The same bytes are loaded twice, first with the encoding named and then with nothing but
        // the bytes to go by. Both must give the original UTF-8 text.
        EXPECT_EQ(f.loadAndText(Bytes(bytes), "text/plain", c.encoding), shown);
        EXPECT_EQ(f.loadAndText(Bytes(bytes), "text/plain"), shown);
    }
    fs::remove_all(dir);
}

TEST(WebView, LongTextWrapsAtTheWidthAndDrawsOnlyWhatShows)
{
    Fixture f;
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "line " + std::to_string(i) + " with some words that wrap at a narrow width\n";
    f.web->loadData(Bytes(text), "text/plain", "utf-8", "/");
    f.settle();
    ASSERT_NE(f.web->content(), nullptr);
    std::vector<WebTextRun> runs = f.web->content()->textRuns();
    // There are 3000 source lines, so more than 6000 runs means over two runs for each line on
    // average.
    EXPECT_GT(runs.size(), 6000u); // every line wraps at 320 points
    for (const WebTextRun& run : runs)
        ASSERT_LE(run.x + 0, 320);
    RefPtr<GraphicsContext> image = f.harness.render(1);
    ASSERT_TRUE(image);
    // The first line's ink is near the top left.
    bool ink = false;
    for (int y = 5; y < 30 && !ink; ++y) {
        // A red value under 128 counts as ink against the light page. The search covers only the
        // top left corner and ends at the first hit.
        for (int x = 5; x < 100 && !ink; ++x)
            ink = image->GetPixel(x, y).red < 128;
    }
    EXPECT_TRUE(ink);
    // Thousands of rows are far taller than the 480-point view. A small tile count after the
    // render shows that drawing followed the visible part and not the length of the document.
    EXPECT_LT(f.web->documentView().tilesDrawn(), 20u);
}

// A container directory with a picture, a style sheet and a link out of it.
struct Container {
    // Named by process number, so parallel runs don't share it. The constructor clears whatever an
    // earlier run with the same number left behind.
    fs::path root = fs::temp_directory_path() / ("kelmo-web-" + std::to_string(::getpid()));
    Container()
    {
        fs::remove_all(root);
        fs::create_directories(root / "docs");
        std::vector<uint8_t> rgba;
        // Sixteen opaque pixels of grey 0x40 for a four by four picture. A later test looks for
        // exactly this value on the rendered page.
        for (int i = 0; i < 16; ++i)
            rgba.insert(rgba.end(), { 0x40, 0x40, 0x40, 0xFF });
        std::vector<uint8_t> png = ImageDecoder::EncodePNG(4, 4, rgba);
        std::ofstream(root / "x.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
        std::ofstream(root / "docs" / "page.html") << "<p>inside</p><a href='other.html'>next</a>";
        std::ofstream(root / "docs" / "other.html") << "<p>the other page</p>";
        std::ofstream(root / "style.css") << "p { color: red }";
        // The link's own path lies inside the root and only its target is outside, so comparing
        // path text would let it through. The loader has to follow the link to notice.
        fs::create_symlink("/etc/passwd", root / "passwd-link");
    }
    // Removing the tree deletes symbolic links themselves and doesn't follow them, so their
    // targets are left alone.
    ~Container() { fs::remove_all(root); }
};

TEST(WebResourceLoader, ReadsOnlyDataURIsAndFilesInsideTheContainer)
{
    Container c;
    WebResourceLoader loader(c.root.string());
    std::string error;
    // The arguments are the reference, the page it is resolved against, and the largest size
    // accepted, here 1 MiB.
    EXPECT_TRUE(loader.Load("x.png", "/", 1 << 20, &error)) << error;
    EXPECT_TRUE(loader.Load("/x.png", "/docs/page.html", 1 << 20, &error)) << error;
    // ".." stops at the container's root: this is the container's /x.png.
    EXPECT_TRUE(loader.Load("../../x.png", "/docs/page.html", 1 << 20, &error)) << error;
    // The base page lies in /docs. The first ".." leads to the root, the second has nowhere
    // further to go, and x.png is then added.
    EXPECT_EQ(WebResourceLoader::Resolve("../../x.png", "/docs/page.html"), std::optional<std::string>("/x.png"));
    // The escapes decode to the segment "a..", which is an ordinary name and not a step up. The
    // real ".." after it removes it, and the query and fragment are dropped, which leaves "/b".
    EXPECT_EQ(WebResourceLoader::Resolve("a%2e%2e/../b?q#f", "/"), std::optional<std::string>("/b"));
    struct Refused {
        const char* reference;
        const char* why;
    };
    // Each row gives a reference and a word its error must contain, so that it is refused for the
    // right reason. "/etc/passwd" fails as not found, not as forbidden: a leading slash means the
    // container's root.
    for (const Refused& r : { Refused { "file:///etc/passwd", "scheme" }, Refused { "/etc/passwd", "no such" },
             Refused { "passwd-link", "leaves the container" }, Refused { "http://example.com/x.png", "online" },
             Refused { "//example.com/x.png", "online" }, Refused { "docs", "regular" },
             Refused { "x%00.png", "not a file" }, Refused { "javascript:alert(1)", "scheme" } }) {
        SCOPED_TRACE(r.reference);
        // Cleared so that a message left by the row before can't satisfy the search below.
        error.clear();
        EXPECT_FALSE(loader.Load(r.reference, "/", 1 << 20, &error));
        EXPECT_NE(error.find(r.why), std::string::npos) << error;
    }
    // A link inside the container that leads out is refused.
    fs::create_symlink("/etc", c.root / "etc-link");
    // Here the link is a directory in the middle of the path and the last part is a plain file, so
    // checking only the last part would miss it.
    EXPECT_FALSE(loader.Load("etc-link/passwd", "/", 1 << 20, &error));
    EXPECT_NE(error.find("leaves the container"), std::string::npos) << error;
    // Without a root nothing is read.
    EXPECT_FALSE(WebResourceLoader().Load("x.png", "/", 1 << 20, &error));
    // data: URIs, capped.
    std::string mime;
    // The eight base64 characters decode to the five bytes of "hello", well below the limit of
    // 100.
    auto data = WebResourceLoader::DecodeDataURI("data:text/plain;base64,aGVsbG8=", 100, &mime, &error);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), "hello");
    EXPECT_EQ(mime, "text/plain");
    // Ten plain bytes against a limit of four. In the next case 400 base64 characters stand for
    // 300 bytes, over the limit of 100.
    EXPECT_FALSE(WebResourceLoader::DecodeDataURI("data:,aaaaaaaaaa", 4, &mime, &error));
    EXPECT_FALSE(WebResourceLoader::DecodeDataURI("data:;base64," + std::string(400, 'A'), 100, &mime, &error));
}

TEST(WebView, PagesLoadContainerFilesAndLinksAskTheDelegate)
{
    Container c;
    Fixture f;
    // Set before the load, since the page and everything it refers to are read through this
    // loader.
    f.web->setResourceLoader(WebResourceLoader(c.root.string()));
    f.web->loadRequest({ "/docs/page.html" });
    f.settle();
    ASSERT_NE(f.web->content(), nullptr);
    EXPECT_EQ(f.web->content()->plainText(), "inside\nnext");
    // Tap the link.
    std::vector<WebTextRun> runs = f.web->content()->textRuns();
    // One run for the paragraph and one for the link, so runs[1] is the link's text.
    ASSERT_EQ(runs.size(), 2u);
    f.delegate.calls.clear();
    // Two points in from the left edge and halfway down the run, so the point falls on the link's
    // letters and not on their border.
    f.web->followLinkAt({ runs[1].x + 2, runs[1].top + runs[1].height / 2 });
    f.settle();
    // The page's relative "other.html" has become a full container path, resolved against /docs,
    // before the delegate is asked.
    EXPECT_EQ(f.delegate.calls, (Calls { "should /docs/other.html", "start", "finish" }));
    EXPECT_EQ(f.delegate.types.back(), UIWebViewNavigationType::kLinkClicked);
    EXPECT_EQ(f.web->content()->plainText(), "the other page");
    // Pictures from outside are never loaded: the page shows without them.
    f.web->loadHTMLString("<img src='file:///etc/passwd'><img src='http://example.com/a.png'>"
                          "<link rel=stylesheet href='http://example.com/s.css'><script>document.write('x')</script>"
                          "<iframe src='/docs/page.html'>frame</iframe><object data='x.png'>obj</object>"
                          "<meta http-equiv=refresh content='0;url=/docs/other.html'><p onclick='x()'>safe</p>",
        "/");
    f.settle();
    // The last paragraph's text is all that remains. The script wrote nothing, and neither the
    // frame's nor the object's fallback text appears.
    EXPECT_EQ(f.web->content()->plainText(), "safe");
    // The page asks for a refresh after zero seconds. Letting time pass would give it the chance
    // to happen, and the unchanged text shows that it did not.
    f.harness.advance(2);
    EXPECT_EQ(f.web->content()->plainText(), "safe");
    // A picture inside the container shows.
    f.web->loadHTMLString("<img src='../../x.png' width=40 height=40>", "/docs/");
    f.settle();
    RefPtr<GraphicsContext> image = f.harness.render(1);
    ASSERT_TRUE(image);
    // The four by four picture is stretched to 40 by 40, so this point lies within it even with a
    // small page margin.
    EXPECT_EQ(image->GetPixel(20, 20).red, 0x40);
}

TEST(WebView, HostileHTMLShowsBoundedOrTheFallbackPage)
{
    Fixture f;
    // Returns the wall time in seconds of a load and its passes, taken from a clock that changes
    // to the system time don't affect.
    auto load = [&](const std::string& html) {
        auto start = std::chrono::steady_clock::now();
        f.web->loadHTMLString(html, "");
        f.settle();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<div>";
    deep += "x";
    double seconds = load(deep);
    ASSERT_NE(f.web->content(), nullptr);
    // Too deep a page still ends as a document, the fallback one, so the content is never null
    // here. The time limit catches work that grows much faster than the input.
    EXPECT_EQ(f.web->content()->kind(), WebContent::Kind::kCannotPreview);
    EXPECT_LT(seconds, 5);
    // 512 levels still lay out.
    std::string allowed;
    // Nests exactly to the limit and puts the text in the innermost element. The limit is
    // therefore inclusive: this many levels must still give a real page.
    for (size_t i = 0; i < WebLimits::kMaxHTMLDepth; ++i)
        allowed += "<span>";
    load(allowed + "ok");
    EXPECT_EQ(f.web->content()->kind(), WebContent::Kind::kHTML);
    EXPECT_EQ(f.web->content()->plainText(), "ok");

    std::string many;
    // No nesting at all here, so the depth limit can't catch it. The number of elements has to be
    // bounded on its own.
    for (int i = 0; i < 1000000; ++i)
        many += "<br>";
    load(many);
    EXPECT_EQ(f.web->content()->kind(), WebContent::Kind::kCannotPreview);

    // One byte over the limit, the smallest size that must be turned away.
    load(std::string(WebLimits::kMaxContentBytes + 1, 'a'));
    EXPECT_EQ(f.web->content()->kind(), WebContent::Kind::kCannotPreview);

    load("<div style='font-size:1000000000px;width:1000000000px;height:-5px;margin-left:-1000000000px'>big</div>"
         "<p style='font-size:-20px;padding:1e9px'>neg</p>");
    EXPECT_EQ(f.web->content()->kind(), WebContent::Kind::kHTML);
    // Enormous and negative lengths don't send the page to the fallback. They are bounded in
    // layout instead, so the scrollable height stays under the limit and the page still renders.
    EXPECT_LE(f.web->scrollView().contentSize().height, WebLimits::kMaxContentHeight);
    EXPECT_TRUE(f.harness.render(1));

    // Three kinds of broken UTF-8: a cut-off two-byte sequence, bytes that are never valid, and
    // the surrogate U+D800 written as three bytes. The text after all of them must still come
    // through.
    load("<p>bad \xC3\x28 utf \xFF\xFE and \xED\xA0\x80 surrogates</p>");
    EXPECT_EQ(f.web->content()->kind(), WebContent::Kind::kHTML);
    EXPECT_NE(f.web->content()->plainText().find("surrogates"), std::string::npos);

    std::string wide = "<table><tr>";
    for (int i = 0; i < 10000; ++i)
        wide += "<td>c</td>";
    // One row of ten thousand cells puts the load on column layout. Either kind of result is
    // accepted, as long as there is one within the time.
    seconds = load(wide + "</tr></table>");
    EXPECT_LT(seconds, 30);
    EXPECT_TRUE(f.web->content());

    // The 12 MiB of letters decode to 9 MiB of zero bytes, which is no picture. Only the image is
    // lost and the page around it stays HTML.
    std::string uri = "<img src='data:image/png;base64," + std::string(12 * 1024 * 1024, 'A') + "'>";
    load(uri);
    EXPECT_EQ(f.web->content()->kind(), WebContent::Kind::kHTML);
}

TEST(WebView, PicturesShowShrunkToTheWidthAndBadOnesFail)
{
    const fs::path pictures = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "PageDrawing" / "pictures";
    for (const char* name : { "pattern.png", "pattern.jpg", "pattern.gif", "pattern.bmp" }) {
        SCOPED_TRACE(name);
        std::string bytes = ReadFile(pictures / name);
        // Guards the loops below: with an empty file the truncation loop would not run even once
        // and would pass without testing anything.
        ASSERT_FALSE(bytes.empty());
        // An empty type leaves the kind to the bytes. The made-up image type shows that any
        // "image/" type reaches the decoder, which then finds the real format itself.
        for (const char* mime : { "", "image/whatever" }) {
            Fixture f;
            f.web->loadData(Bytes(bytes), mime, "", "/");
            f.settle();
            ASSERT_NE(f.web->content(), nullptr);
            EXPECT_EQ(f.web->content()->kind(), WebContent::Kind::kImage);
            GraphicsSize size = f.web->scrollView().contentSize();
            EXPECT_LE(size.width, 320);
            EXPECT_GT(size.height, 0);
        }
        // Every truncation fails cleanly or shows what decoded.
        for (size_t cut = 0; cut < bytes.size(); cut += std::max<size_t>(1, bytes.size() / 13)) {
            Fixture f;
            f.web->loadData(Bytes(bytes.substr(0, cut)), "image/png", "", "/");
            f.settle();
            ASSERT_FALSE(f.delegate.calls.empty());
            const std::string& last = f.delegate.calls.back();
            EXPECT_TRUE(last == "finish" || last == "fail -1015") << last;
        }
    }
    Fixture f;
    f.web->loadData(Bytes("\x89PNG\r\n\x1a\ngarbage"), "image/png", "", "/");
    f.settle();
    // The signature is right but nothing valid follows it. A picture that can't be decoded is a
    // load failure, unlike an unknown type, which finishes with the fallback page.
    EXPECT_EQ(f.delegate.calls.back(), "fail -1015");
    EXPECT_NE(f.delegate.lastError.description.find("picture"), std::string::npos);
}

} // namespace
} // namespace kelmo::webview

namespace kelmo::webview {
namespace {

// Ink rows of a sheet inside [x0, x1): the first and last, -1 when none.
std::pair<int, int> InkRows(GraphicsContext& image, int x0, int x1, int height)
{
    int first = -1, last = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = x0; x < x1; ++x) {
            // One dark pixel is enough to mark a row, so the scan moves on to the next row at
            // once. The first hit fixes the top, and each later inked row moves the bottom down.
            if (image.GetPixel(x, y).red < 128) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return { first, last };
}

// Prints text, then HTML, then a picture through one formatter and renderer, checks the ink on
// each sheet, and makes sure that printing leaves the screen's layout as it found it.
TEST(WebView, PrintFormatterCutsTextAndPagesBetweenLinesThroughTheRenderer)
{
    Fixture f;
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\n";
    f.web->loadData(Bytes(text), "text/plain", "utf-8", "/");
    f.settle();
    // Taken before anything is printed, for comparison with the runs after the job. The layout
    // count on the next line serves the same purpose.
    std::vector<WebTextRun> screenRuns = f.web->content()->textRuns();
    const size_t laidBefore = f.web->content()->layoutCount();

    // A header band of 36 and the formatter from the renderer's second page.
    Ref<UIPrintPageRenderer> renderer = UIPrintPageRenderer::Create();
    renderer->headerHeight = 36;
    const GraphicsRect printable { 72, 72, 468, 648 };
    renderer->setPaperRect({ 0, 0, 612, 792 }, printable);
    Ref<UIViewPrintFormatter> formatter = f.web->viewPrintFormatter();
    // Index 1 places the formatter from the second page on, so the job has one page more than the
    // formatter's own count.
    renderer->addPrintFormatter(*formatter, 1);
    // The printable area starts at 72 and is 648 high. The header band takes 36 from its top, so
    // the content starts at 108 and is 612 high.
    const GraphicsRect content = renderer->contentRect();
    const int64_t own = formatter->pageCountForRect(content);
    // 200 lines of about 14 points: five pages of 612.
    EXPECT_GE(own, 4);
    EXPECT_LE(own, 6);
    ASSERT_EQ(renderer->numberOfPages(), own + 1);
    RefPtr<GraphicsContext> first = GraphicsContext::CreateImage(612, 792);
    ASSERT_TRUE(first);
    // Filled with white first, so every dark pixel found later was drawn by the page.
    first->Clear({ 1, 1, 1, 1 });
    // The renderer must be given a sheet before it draws. The loop below does this again for each
    // page, since each has a sheet of its own.
    renderer->beginJobContext(first.get());
    renderer->drawPageAtIndex(0, printable);
    EXPECT_EQ(InkRows(*first, 0, 612, 792).first, -1) << "the formatter starts on the second page";
    for (int64_t page = 1; page <= own; ++page) {
        SCOPED_TRACE(page);
        RefPtr<GraphicsContext> sheet = GraphicsContext::CreateImage(612, 792);
        ASSERT_TRUE(sheet);
        sheet->Clear({ 1, 1, 1, 1 });
        renderer->beginJobContext(sheet.get());
        renderer->drawPageAtIndex(page, printable);
        // Ink only inside the content rect, and no line cut at its end.
        auto [top, bottom] = InkRows(*sheet, 0, 612, 792);
        EXPECT_GE(top, int(content.y));
        EXPECT_GT(bottom, top);
        // The content ends at 720, so the lowest ink must lie above row 719. A line sliced by the
        // page's end would leave ink right up to the edge.
        EXPECT_LT(bottom, int(content.y + content.height) - 1);
        EXPECT_EQ(InkRows(*sheet, 0, int(content.x), 792).first, -1);
    }
    // The last sheet was released when its turn of the loop ended, so the renderer is told to let
    // go of the pointer.
    renderer->beginJobContext(nullptr);
    // The whole run laid the text out once at the paper's width, and the
    // screen's layout comes back once, as it was.
    std::vector<WebTextRun> after = f.web->content()->textRuns();
    // One layout for the paper's width and one to return to the screen's. Laying out again for
    // each page would go past this.
    EXPECT_LE(f.web->content()->layoutCount(), laidBefore + 2);
    ASSERT_EQ(after.size(), screenRuns.size());
    // Samples every 37th run: with 200 runs that is 0, 37, 74, 111, 148 and 185.
    for (size_t i = 0; i < after.size(); i += 37)
        EXPECT_EQ(after[i].top, screenRuns[i].top) << i;
    EXPECT_EQ(f.web->scrollView().contentSize().width, 320);

    // HTML pages cut between lines too; a new load is printed afresh.
    std::string html;
    for (int i = 0; i < 120; ++i)
        html += "<p>paragraph " + std::to_string(i) + "</p>";
    f.web->loadHTMLString(html, "");
    f.settle();
    // The same formatter as before, now asked about a new document. A page count remembered from
    // the text would be wrong here.
    EXPECT_GE(formatter->pageCountForRect(content), 6);
    // A picture is fitted on one page, its aspect kept, at the rect's top.
    const std::string png
        = ReadFile(fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "PageDrawing" / "pictures" / "pattern.png");
    ASSERT_FALSE(png.empty());
    f.web->loadData(Bytes(png), "image/png", "", "/");
    f.settle();
    // Decoded separately to learn the picture's natural size, from which the expected placement is
    // worked out below.
    const ImageDecoder::Result decoded
        = ImageDecoder::Decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
    ASSERT_TRUE(decoded.Ok());
    EXPECT_EQ(formatter->pageCountForRect(content), 1);
    {
        RefPtr<GraphicsContext> sheet = GraphicsContext::CreateImage(612, 792);
        ASSERT_TRUE(sheet);
        sheet->Clear({ 1, 1, 1, 1 });
        renderer->beginJobContext(sheet.get());
        renderer->drawPageAtIndex(1, printable);
        renderer->beginJobContext(nullptr);
        // The smaller ratio makes the picture fit both ways. In the 468 by 612 rectangle a picture
        // of 100 by 200 gets min(4.68, 3.06), so it is drawn 306 by 612 with its left edge at 72 +
        // 81 = 153.
        const double scale = std::min(content.width / decoded.width, content.height / decoded.height);
        const double w = decoded.width * scale, h = decoded.height * scale;
        const double left = content.x + (content.width - w) / 2;
        // Ink reaches across the fitted width and no further.
        int inkLeft = 612, inkRight = -1;
        for (int x = 0; x < 612; ++x) {
            for (int y = int(content.y); y < int(content.y + h); y += 3) {
                GraphicsPixel p = sheet->GetPixel(x, y);
                // A looser test than the one in InkRows: any channel slightly below white counts,
                // because a picture may have light or coloured edges that the red threshold would
                // miss. Looking at every third row is enough to find the sides.
                if (p.red < 250 || p.green < 250 || p.blue < 250) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
            }
        }
        // Two pixels of slack allow for rounding and for edges softened by scaling.
        EXPECT_NEAR(inkLeft, left, 2);
        EXPECT_NEAR(inkRight, left + w, 2);
        EXPECT_EQ(InkRows(*sheet, 0, 612, 792).first >= int(content.y), true);
        EXPECT_LE(InkRows(*sheet, 0, 612, 792).second, int(content.y + h) + 1);
    }
    // No content, no pages; an empty rect holds none.
    Ref<UIWebView> empty = UIWebView::Create({ 0, 0, 320, 480 });
    // A view that has loaded nothing still hands out a formatter, and it reports zero pages.
    EXPECT_EQ(empty->viewPrintFormatter()->pageCountForRect(content), 0);
    // The width alone is zero here. No text fits in such a rectangle, so the answer has to be zero
    // pages.
    EXPECT_EQ(formatter->pageCountForRect({ 0, 0, 0, 600 }), 0);
}

} // namespace
} // namespace kelmo::webview

namespace kelmo::webview {
namespace {

TEST(WebView, BundlePagesLoadFromTheProgramAndMissingOnesFail)
{
    Fixture f;
    f.web->loadRequest({ "bundle:///en/Web_Localizable.strings" });
    f.settle();
    ASSERT_NE(f.web->content(), nullptr) << f.delegate.lastError.description;
    EXPECT_EQ(f.web->content()->kind(), WebContent::Kind::kText);
    // The strings file is shown as plain text, so one of its keys can be looked for in the
    // document.
    EXPECT_NE(f.web->content()->plainText().find("WEB_CANNOT_PREVIEW"), std::string::npos);
    f.web->loadRequest({ "bundle:///help/none.html" });
    f.settle();
    // A missing page is reported through the ordinary failure callback, not shown as a fallback
    // page.
    EXPECT_EQ(f.delegate.calls.back(), "fail -1100");
    // A bundle path cannot climb out of the bundle either.
    f.web->loadRequest({ "bundle:///../../etc/passwd" });
    f.settle();
    EXPECT_EQ(f.delegate.calls.back(), "fail -1100");
    // Nor do other schemes open anything.
    f.web->loadRequest({ "javascript:alert(1)" });
    f.settle();
    // An address whose scheme the view doesn't open has its own code, distinct from the one for a
    // missing page.
    EXPECT_EQ(f.delegate.calls.back(), "fail -1002");
    // Of the four loads only the first succeeded. Failed ones aren't added to the history, so
    // there is nothing to go back to.
    EXPECT_TRUE(f.web->canGoBack() == false);
}

} // namespace
} // namespace kelmo::webview
