// Renders an HTML file in the web view headless, for the checks against
// browsers in tests/interop: kelmo_web_render IN.html WIDTH HEIGHT OUT.png
// [RUNS.tsv]. RUNS gets one line a drawn run: top, x, height, family, size,
// bold, italic, text (tabs in the text as spaces).
// kelmo_web_render --pdf IN.pdf WIDTH OUTDIR [MAXHEIGHT] loads a PDF as
// the viewer does (loadData with "application/pdf", "utf-8" and "/", pages
// fitted to the width), prints "pages N height H", and writes the content's
// top MAXHEIGHT (6000) points as drawn in the view to OUTDIR/content.png.

#include "Platform/Foundation/Data.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/Web/UIWebView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

int RenderPDF(int argc, char** argv)
{
    using namespace kelmo;
    if (argc < 5) {
        std::fprintf(stderr, "usage: kelmo_web_render --pdf IN.pdf WIDTH OUTDIR [MAXHEIGHT]\n");
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const double width = std::atof(argv[3]);
    const double maxHeight = argc > 5 ? std::atof(argv[5]) : 6000;
    UIScreenProfile profile = UIScreenProfile::Tablet();
    profile.portraitSize = { width, 800 };
    profile.scale = 1;
    UITestHarness harness(profile);
    Ref<UIWebView> web = UIWebView::Create({ 0, 0, width, 800 });
    web->setScalesPageToFit(true);
    harness.window().addSubview(*web);
    web->loadData(Data::Create(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())),
        "application/pdf", "utf-8", "/");
    for (int i = 0; i < 6; ++i)
        harness.advance(0);
    WebContent* content = web->content();
    if (!content) {
        std::fprintf(stderr, "kelmo_web_render: %s: the PDF did not load\n", argv[2]);
        return 1;
    }
    const double height = web->scrollView().contentSize().height;
    std::printf("pages %d height %.3f\n", content->pageCount(), height);
    // The content's top, as the view draws it, up to the cap: the checker
    // cuts it into pages by their sizes and the gap.
    const double shown = std::min(height, maxHeight);
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(int(width), int(std::ceil(shown)));
    if (!image)
        return 1;
    image->Clear({ 1, 1, 1, 1 });
    content->draw(*image, { 0, 0, width, shown });
    const std::string out = std::string(argv[4]) + "/content.png";
    if (!image->WritePNG(out)) {
        std::fprintf(stderr, "kelmo_web_render: %s: cannot be written\n", out.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace kelmo;
    if (argc > 1 && std::string(argv[1]) == "--pdf")
        return RenderPDF(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: kelmo_web_render IN.html WIDTH HEIGHT OUT.png [RUNS.tsv]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kelmo_web_render: %s: cannot be read\n", argv[1]);
        return 1;
    }
    std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const double width = std::atof(argv[2]), height = std::atof(argv[3]);
    UIScreenProfile profile = UIScreenProfile::Tablet();
    profile.portraitSize = { width, height };
    profile.scale = 1;
    UITestHarness harness(profile);
    harness.window().setFrame({ 0, 0, width, height });
    Ref<UIWebView> web = UIWebView::Create({ 0, 0, width, height });
    web->setResourceLoader(WebResourceLoader(std::filesystem::absolute(argv[1]).parent_path().string()));
    harness.window().addSubview(*web);
    web->loadData(Data::Create(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(html.data()), html.size())),
        "text/html", "utf-8", "/");
    for (int i = 0; i < 6; ++i)
        harness.advance(0);
    if (!web->content()) {
        std::fprintf(stderr, "kelmo_web_render: %s: the page did not load\n", argv[1]);
        return 1;
    }
    if (!harness.writePNG(argv[4], 1)) {
        std::fprintf(stderr, "kelmo_web_render: %s: cannot be written\n", argv[4]);
        return 1;
    }
    if (argc > 5) {
        std::ofstream runs(argv[5]);
        for (WebTextRun run : web->content()->textRuns()) {
            for (char& c : run.text) {
                if (c == '\t' || c == '\n')
                    c = ' ';
            }
            runs << run.top << '\t' << run.x << '\t' << run.height << '\t' << run.family << '\t' << run.size << '\t'
                 << run.bold << '\t' << run.italic << '\t' << run.text << '\n';
        }
    }
    return 0;
}
