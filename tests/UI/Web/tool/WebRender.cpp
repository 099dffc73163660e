// Renders an HTML file in the web view headless, for the checks against
// browsers in tests/interop: kelmo_web_render IN.html WIDTH HEIGHT OUT.png
// [RUNS.tsv]. RUNS gets one line a drawn run: top, x, height, family, size,
// bold, italic, text (tabs in the text as spaces).

#include "Platform/Foundation/Data.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/Web/UIWebView.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    using namespace kelmo;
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
