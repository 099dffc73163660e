// kelmo dump FILE layout [--width W] [--scale S] [--fixed-metrics]
// [--at X,Y]... [--words]: a plain-text document's lines at a width and
// zoom; kelmo dump FILE layout [--page N] [--at X,Y]...: a word-processing
// document's pages, or what its hit tests find at points of page N.

#include "DumpCommand.h"

#include "Command.h"
#include "DocumentFiles.h"
#include "PlainTextLayoutView.h"
#include "PlainTextViews.h"

#include "App/Classes/WordProcessor/FixedMetricView.h"
#if KELMO_HAVE_PAGE_LAYOUT
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "DocumentLayoutView.h"
#include "Engine/Document/Document1.h"
#endif
#if KELMO_HAVE_PLATFORM_FONTS
#include "App/Classes/WordProcessor/Fonts/PlatformDocumentView.h"
#endif

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>

namespace kelmo::tool {

namespace {

// Accepts the text only if all of it is a number: "1.5" passes, while "1.5pt", "+2", " 2" and the
// empty string raise a usage error naming the option in what. The decimal mark is a point in any
// locale. Negative numbers pass, so a caller that needs a range has to test it.
double ParseLayoutNumber(const std::string& text, const char* what)
{
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw UsageError { std::string(what) + " takes a number, not '" + text + "'" };
    return value;
}

} // namespace

// Looks for the second argument that is neither an option nor an option's value, and tells whether
// it is "layout". Nothing is validated here; bad or missing values are left to the real parse.
bool IsLayoutDump(const std::vector<std::string>& args)
{
    size_t files = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        // Options that take a value must be listed here as well as in RunDumpLayout. In "a.txt
        // --width 300 layout" the 300 would otherwise count as the second name and the answer
        // would be false.
        if (args[i] == "--password-file" || args[i] == "--width" || args[i] == "--scale" || args[i] == "--at"
            || args[i] == "--page") {
            ++i;
            continue;
        }
        // A lone "-" is not taken for an option and counts as a name.
        if (args[i].size() > 1 && args[i][0] == '-')
            continue;
        if (++files == 2)
            return args[i] == "layout";
    }
    return false;
}

int RunDumpLayout(const std::vector<std::string>& args)
{
    PlainTextLayoutOptions layout;
    double scale = 1.5;
    bool fixedMetrics = false;
    bool runs = false;
    // Zero stands for no --page given; the parse below refuses anything under 1, so a user cannot
    // enter it.
    int64_t page = 0;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--width" || arg == "--scale" || arg == "--at" || arg == "--page";
        // Tested before any branch steps to the value, so each args[++i] below stays in range.
        if (takesValue && i + 1 >= args.size())
            throw UsageError { arg + " needs a value" };
        if (arg == "--width") {
            layout.width = ParseLayoutNumber(args[++i], "--width");
        } else if (arg == "--scale") {
            scale = ParseLayoutNumber(args[++i], "--scale");
        } else if (arg == "--at") {
            const std::string& point = args[++i];
            const size_t comma = point.find(',');
            if (comma == std::string::npos)
                throw UsageError { "--at takes X,Y, not '" + point + "'" };
            // The split is at the first comma, so "10,20,30" leaves "20,30" for Y, which is
            // refused as a number.
            layout.taps.push_back({ ParseLayoutNumber(point.substr(0, comma), "--at"),
                ParseLayoutNumber(point.substr(comma + 1), "--at") });
        } else if (arg == "--page") {
            const std::string& value = args[++i];
            // A number too large for 64 bits comes back as an error and is refused like "0" or
            // "2x".
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), page);
            if (error != std::errc() || end != value.data() + value.size() || page < 1)
                throw UsageError { "--page takes a page number from 1, not '" + value + "'" };
        } else if (arg == "--fixed-metrics") {
            fixedMetrics = true;
        } else if (arg == "--words") {
            layout.words = true;
        } else if (arg == "--runs") {
            runs = true;
        } else {
            // Names and options not known here keep their order and go on to the password parser.
            rest.push_back(arg);
        }
    }
    PasswordOptions options = ParsePasswordOptions(rest);
    // VIEW is only counted here; its text is not looked at again.
    if (options.files.size() != 2)
        throw UsageError { "FILE and VIEW are needed" };
    const std::string& path = options.files[0];
    Ref<ServiceDocument> opened = OpenDocumentFile(path, options, DocumentDepth::Model, "dump");
    wp::Document* plain = PlainTextDocumentOf(*opened);
#if KELMO_HAVE_PAGE_LAYOUT
    if (!plain && opened->GetWordDocument()) {
        // As the editor lays a document out when it loads one.
        LayoutPolicy::sharedInstance().shouldParagraphFirstLineRecogniseSpaceBefore = true;
        // Points take precedence: with --at given, only the hit tests are printed and the page
        // outline is not. Without --page they are made on page 1.
        if (!layout.taps.empty()) {
            Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(*opened->GetWordDocument(), 72);
            std::vector<std::pair<double, double>> points;
            for (const auto& tap : layout.taps)
                points.push_back({ tap.x, tap.y });
            std::string hits = DumpDocumentHitTests(*info, std::max<int64_t>(page, 1), points);
            if (hits.empty())
                throw CommandError { path + ": there is no page " + std::to_string(std::max<int64_t>(page, 1)) };
            std::fwrite(hits.data(), 1, hits.size(), stdout);
            return kExitOK;
        }
        std::string pages = DumpDocumentLayout(*opened->GetWordDocument(), page, layout.words, runs);
        if (pages.empty())
            throw CommandError { path + ": there is no page " + std::to_string(page) };
        std::fwrite(pages.data(), 1, pages.size(), stdout);
        return kExitOK;
    }
#endif
    // A word-processing document also ends up here when page layout is not built in.
    if (!plain)
        throw CommandError { path + ": layout is shown for plain text and word-processing documents" };
    std::unique_ptr<wp::RegisteredDocumentView> view;
    if (fixedMetrics)
        view = std::make_unique<wp::FixedMetricView>(scale);
#if KELMO_HAVE_PLATFORM_FONTS
    else
        view = std::make_unique<wp::PlatformDocumentView>(scale);
#else
    else
        throw CommandError { "this kelmo has no fonts to lay text out in; --fixed-metrics measures without them" };
#endif
    // The document is lent a bare pointer to a view this function owns. The view is declared after
    // the document and so destroyed before it, which is why it must be unregistered first.
    plain->registerView(view.get());
    std::string out = DumpPlainTextLayout(*plain, layout);
    plain->unregisterView(view.get());
    // Tested only after unregistering, so this error does not leave the document pointing at a
    // destroyed view.
    if (out.empty())
        throw CommandError { path + ": no layout at scale " + std::to_string(scale)
            + ": the zoom must be a positive number" };
    std::fwrite(out.data(), 1, out.size(), stdout);
    return kExitOK;
}

} // namespace kelmo::tool
