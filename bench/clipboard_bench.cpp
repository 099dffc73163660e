// The page view's paste: a 100-page document form from the pasteboard into
// a one-page document, with the read of the form and the relayout of the
// visible pages, against the engine's PasteData of the same data alone;
// and the PNG encoding a pasted 24-megapixel picture gets, against
// ImageMagick's convert of the same pixels to PNG (process start-up
// included; BM_ConvertStartUp measures it on a 1 x 1 picture).

#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Editing/DocData.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace kelmo {
namespace {

// Times a large paste through the page view beside the engine's own paste, and PNG encoding beside
// an external program. Pages builds both the 100-page source and the one-page targets, and
// HundredPageForm turns the source into bytes once for the two paste benchmarks. Target joins a
// harness, a document and a page view, and is rebuilt with the clock stopped because a paste
// changes the document. The picture benchmarks draw their pixels from Picture, which is
// deterministic, so the encoder and convert receive the same image.
constexpr uint32_t kEnd = BaseChildObject1::kAppend;

// Pages of one-line paragraphs of 10-point text at 12 points, 54 a page.
Ref<Document1> Pages(int pages)
{
    static const char16_t* const kWords[] = { u"alpha", u"beta", u"gamma", u"delta", u"river", u"stone", u"window" };
    Ref<Document1> document = Document1::CreateEmpty();
    Section1* section = document->GetDocumentContent()->NewSection_(kEnd);
    section->GetOrCreatePaperInfo()->SetWidth_(8.5);
    // With the one-inch margins below, 11 - 2 = 9 inches of height remain, or 648 points, which is
    // 54 lines of 12 points. Page height, margins, line spacing and the 54 in the loop have to
    // change together.
    section->GetOrCreatePaperInfo()->SetHeight_(11);
    MarginInfo* margins = section->GetMarginInfoForWriting();
    margins->SetLeftMargin_(1), margins->SetRightMargin_(1), margins->SetTopMargin_(1), margins->SetBottomMargin_(1);
    for (int i = 0; i < pages * 54; ++i) {
        Paragraph1* paragraph = section->NewParagraphEx(kEnd, true);
        paragraph->GetOrCreateCharacterStyle()->SetFontName(String::Create(u"Liberation Serif").get());
        paragraph->GetOrCreateCharacterStyle()->SetFontSize(10);
        paragraph->GetOrCreateParagraphStyle()->GetLineSpacingForWriting()->SetLineSpacingPointSize_(12, true);
        std::u16string text;
        // Fourteen words step through the seven-word list by 5, which shares no factor with 7, so
        // a paragraph uses each word twice. Paragraph 1 starts at index 3 with "delta" and goes on
        // with index 8 % 7 = 1, "beta".
        for (int w = 0; w < 14; ++w)
            text += std::u16string(w ? u" " : u"") + kWords[(i * 3 + w * 5) % 7];
        paragraph->NewTextRun(kEnd)->SetText_(*String::Create(text));
    }
    document->GetDocumentContent()->ClearCache();
    return document;
}

// The document form of 100 pages, made once.
const std::vector<uint8_t>& HundredPageForm()
{
    // The static initialiser runs at the first call. Both callers ask for the form ahead of their
    // loops, so building 5,400 paragraphs is not timed.
    static const std::vector<uint8_t> form = [] {
        Ref<Document1> source = Pages(100);
        RefPtr<DocumentPosition> start = source->GetStartPosition();
        // A clone is moved to the end, so start keeps its place and the pair spans the whole
        // document.
        Ref<DocumentPosition> end = start->Clone();
        end->MoveToEnd();
        RefPtr<DocData> data = source->CopyData(*start, *end);
        return data->ConvertToNSData(true)->Vector();
    }();
    return form;
}

// The members are declared in the order they depend on each other: the view needs the window and
// the document. Destruction runs in reverse, so the view goes first and the harness last.
struct Target {
    UITestHarness harness { UIScreenProfile::Tablet() };
    Ref<Document1> document = Pages(1);
    RefPtr<CoreTextScrollView> view;
    Target()
    {
        view = DocumentScreens::pageView(
            *document, { .frame = harness.window().bounds(), .parent = &harness.window(), .loadedPages = 2 });
        // An empty range at 10, so the paste replaces nothing. The engine benchmark pastes at
        // position 10 as well, which keeps the two comparable.
        view->selectRange(*DocumentRange::Create(document->GetDocumentContent(), 10, 10));
    }
};

void BM_PageViewPasteOfHundredPages(benchmark::State& state)
{
    const std::vector<uint8_t>& form = HundredPageForm();
    // The pasteboard is filled once and read again by each paste.
    UIPasteboard::generalPasteboard().setData(
        Data::Create(std::span(form)), CoreTextScrollView::kDocumentPasteboardType);
    for (auto _ : state) {
        // The fresh target and its teardown are kept off the clock. Reusing one target would make
        // the document 100 pages longer with each iteration.
        state.PauseTiming();
        auto target = std::make_unique<Target>();
        state.ResumeTiming();
        target->view->paste();
        benchmark::DoNotOptimize(target->document->GetGlyphLength());
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PageViewPasteOfHundredPages)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EnginePasteDataOfHundredPages(benchmark::State& state)
{
    const std::vector<uint8_t>& form = HundredPageForm();
    for (auto _ : state) {
        state.PauseTiming();
        Ref<Document1> document = Pages(1);
        // The conversion from bytes happens before the clock resumes, whereas the page view's
        // paste includes it. It is repeated for each document because the data is converted for
        // the document passed in.
        RefPtr<DocData> data = DocData::ConvertFromNSData(document.get(), form, true);
        Ref<DocumentPosition> at = DocumentPosition::Create(document->GetDocumentContent(), 10);
        state.ResumeTiming();
        document->PasteData(*at, *data);
        benchmark::DoNotOptimize(document->GetGlyphLength());
    }
}
BENCHMARK(BM_EnginePasteDataOfHundredPages)->Unit(benchmark::kMillisecond)->Iterations(5);

// 6,000 x 4,000 pixels of a photograph-like gradient with noise.
std::vector<uint8_t> Picture(int w, int h)
{
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A linear congruential step on an unsigned value, which wraps modulo 2^32 by
            // definition. The fixed start value makes two calls with the same size return equal
            // pixels.
            seed = seed * 1103515245 + 12345;
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // The top four bits add noise of 0 to 15, and the mask wraps what passes 255. At x =
            // 5999 of 6000 the ramp is 254, so noise of 15 gives 269, stored as 13.
            p[0] = uint8_t((x * 255 / w + (seed >> 28)) & 255);
            p[1] = uint8_t((y * 255 / h + (seed >> 26 & 7)) & 255);
            p[2] = uint8_t(((x + y) / 47 + (seed >> 29)) & 255);
            p[3] = 255;
        }
    return rgba;
}

void BM_PastedPictureToPNG24MP(benchmark::State& state)
{
    const std::vector<uint8_t> rgba = Picture(6000, 4000);
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageDecoder::EncodePNG(6000, 4000, rgba).size());
}
BENCHMARK(BM_PastedPictureToPNG24MP)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same pixels as a binary PPM for convert.
std::string WritePPM(int w, int h)
{
    // The process id keeps two runs apart, and the width keeps the large and the 1 x 1 picture of
    // one run apart.
    const std::string path = "/tmp/clipboard_bench_" + std::to_string(getpid()) + "_" + std::to_string(w) + ".ppm";
    const std::vector<uint8_t> rgba = Picture(w, h);
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << w << " " << h << "\n255\n";
    // PPM has no alpha channel, so three of each four bytes are written. Nothing is lost, as
    // Picture sets alpha to 255 throughout. The stream is closed when the function returns, before
    // convert opens the file.
    for (size_t i = 0; i < rgba.size(); i += 4)
        out.write(reinterpret_cast<const char*>(&rgba[i]), 3);
    return path;
}

void Convert(benchmark::State& state, int w, int h)
{
    const std::string in = WritePPM(w, h);
    const std::string out = in + ".png";
    // The png: prefix tells ImageMagick the output format explicitly. The path is built from
    // digits and fixed text without spaces, so the shell needs no quoting.
    const std::string command = "convert " + in + " png:" + out;
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("convert failed");
    std::remove(in.c_str());
    std::remove(out.c_str());
}

void BM_ImageMagickConvertToPNG24MP(benchmark::State& state)
{
    Convert(state, 6000, 4000);
}
BENCHMARK(BM_ImageMagickConvertToPNG24MP)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ConvertStartUp(benchmark::State& state)
{
    Convert(state, 1, 1);
}
BENCHMARK(BM_ConvertStartUp)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace kelmo

BENCHMARK_MAIN();
