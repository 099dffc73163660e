// Text edits written into slide XML, run by hand (bench/README.md): a
// slide of one shape with 200 paragraphs of ten runs; each iteration
// replaces one word of one paragraph (as kelmo edit's insert and replace
// do). BM_TextEditsOnOneSlide/N times N edits in a row on the same slide,
// so time per edit (per_edit) must stay flat from 1 to 1,000.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/PPTXReaderWriter/PPTXModifier.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

using namespace kelmo;

namespace {

Ref<Data> BenchDeck()
{
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    const std::string r = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string rels = "http://schemas.openxmlformats.org/package/2006/relationships";
    std::string slide = decl
        + "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
          "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld><p:spTree><p:sp>"
          "<p:txBody><a:bodyPr/><a:lstStyle/>";
    for (int p = 0; p < 200; ++p) {
        slide += "<a:p><a:pPr lvl=\"0\"/>";
        for (int run = 0; run < 10; ++run)
            slide += "<a:r><a:rPr lang=\"en-GB\" sz=\"1800\" b=\"" + std::to_string(run % 2) + "\"/><a:t>word"
                + std::to_string(run) + " and more text </a:t></a:r>";
        slide += "<a:endParaRPr lang=\"en-GB\"/></a:p>";
    }
    slide += "</p:txBody></p:sp></p:spTree></p:cSld></p:sld>";
    std::vector<std::pair<std::string, std::string>> entries = {
        { "[Content_Types].xml",
            decl
                + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                  "<Default Extension=\"rels\" "
                  "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                  "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                  "<Override PartName=\"/ppt/presentation.xml\" ContentType=\"application/"
                  "vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/></Types>" },
        { "_rels/.rels",
            decl + "<Relationships xmlns=\"" + rels + "\"><Relationship Id=\"rId1\" Type=\"" + r
                + "/officeDocument\" Target=\"ppt/presentation.xml\"/></Relationships>" },
        { "ppt/presentation.xml",
            decl + "<p:presentation xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" xmlns:r=\""
                + r + "\"><p:sldIdLst><p:sldId id=\"256\" r:id=\"rId2\"/></p:sldIdLst></p:presentation>" },
        { "ppt/_rels/presentation.xml.rels",
            decl + "<Relationships xmlns=\"" + rels + "\"><Relationship Id=\"rId2\" Type=\"" + r
                + "/slide\" Target=\"slides/slide1.xml\"/></Relationships>" },
        { "ppt/slides/slide1.xml", slide },
    };
    Ref<MutableArray> files = MutableArray::Create();
    for (const auto& [name, text] : entries) {
        std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        files->Add(RefPtr<Object>(ZipHelper::CreateZippedFile(String::CreateFromLatin1(name).get(), bytes, true)));
    }
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1 << 16);
    ZipHelper::WriteZipFileToStream(stream.get(), files.get());
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    return Data::Create(std::span<const uint8_t>(bytes, length));
}

void BM_TextEditsOnOneSlide(benchmark::State& state)
{
    Ref<Data> deck = BenchDeck();
    const int64_t edits = state.range(0);
    // Held across iterations, so the last deck is freed while the clock is
    // paused.
    RefPtr<PPTXDocument> package;
    for (auto _ : state) {
        state.PauseTiming();
        package = PPTXDocument::Create();
        package->ReadFromData(deck);
        auto& slide = static_cast<PPTXSlide&>(*package->GetPresentation()->GetSlide(0));
        // The part is parsed before the clock runs.
        slide.GetXMLDocument(*package);
        state.ResumeTiming();
        for (int64_t i = 0; i < edits; ++i) {
            // Each edit finds its paragraph again, as a command does.
            std::vector<PPTXTextParagraph> paragraphs = PPTXModifier::GetSlideParagraphs(*package, slide, false);
            XMLTag& paragraph = *paragraphs[static_cast<size_t>(i) % paragraphs.size()].paragraph;
            benchmark::DoNotOptimize(PPTXModifier::ReplaceParagraphText(slide, paragraph, 0, 5, u"WORD0"));
        }
    }
    // Seconds per edit (printed with an SI prefix: "12u" is 12 us).
    state.counters["per_edit"] = benchmark::Counter(
        static_cast<double>(edits), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TextEditsOnOneSlide)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
