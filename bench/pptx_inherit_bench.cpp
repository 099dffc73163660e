// Opening decks into presentations, run by hand (bench/README.md):
// - BM_OpenPlaceholders/N: a deck whose one slide holds N body placeholders
//   without own geometry or text style, each taking its box, fill and list
//   levels from the layout's placeholder and the master's (the layout's
//   own chain reaching the master's body style); per_placeholder must stay
//   flat from 1 to 500.
// - BM_OpenAgileDeck: the corpus's Agile deck (SHA-512, 100,000 spins)
//   opened with its password into a presentation, against
//   BM_OpenAgileDeckPeerMsoffcrypto, msoffcrypto-tool decrypting the same
//   file (a python3 process, start-up included).
// KELMO_SHARED_DIR names the folder holding corpus/.

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationUIInfo.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace kelmo;

namespace {

// These constants are shared by the builders below. The declaration opens each XML part, and
// kInheritR serves twice: as the namespace bound to the r prefix and as the stem of each
// relationship type.
const std::string kInheritDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
const std::string kInheritR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// The leading space lets this be appended straight after an element name, as in "<p:sld" +
// kInheritNs. It reads kInheritR while being initialised, so it must stay below it: globals in one
// source file are initialised from top to bottom.
const std::string kInheritNs = " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                               "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" xmlns:r=\""
    + kInheritR + "\"";

// The body goes in as it stands, without escaping, so callers pass finished Relationship elements,
// normally several InheritRel results joined together.
std::string InheritRels(const std::string& body)
{
    return kInheritDecl + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        + body + "</Relationships>";
}

// The type is just the last segment: "slide" becomes kInheritR + "/slide". The target is resolved
// from the folder of the part that owns the relationships, so the presentation uses
// "slides/slide1.xml" while the slide uses "../slideLayouts/slideLayout1.xml".
std::string InheritRel(const std::string& id, const std::string& type, const std::string& target)
{
    return "<Relationship Id=\"" + id + "\" Type=\"" + kInheritR + "/" + type + "\" Target=\"" + target + "\"/>";
}

// A body placeholder with its box, fill and first two list levels.
std::string ParentBody(int offset)
{
    // The type "body" and idx "1" must match the placeholders PlaceholderDeck writes on the slide,
    // since they tie a placeholder to its parent. The offset is the one thing that differs between
    // the layout's copy and the master's. The fill takes two more steps to resolve: bg1 goes
    // through the master's colour map to lt1, which the theme sets to FFFFFF.
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"3\" name=\"Body\"/><p:cNvSpPr/><p:nvPr><p:ph type=\"body\" idx=\"1\"/>"
           "</p:nvPr></p:nvSpPr><p:spPr><a:xfrm><a:off x=\""
        + std::to_string(offset) + "\" y=\"1600200\"/><a:ext cx=\"8229600\" cy=\"4525963\"/></a:xfrm>"
        + "<a:solidFill><a:schemeClr val=\"bg1\"/></a:solidFill></p:spPr><p:txBody><a:bodyPr/><a:lstStyle>"
          "<a:lvl1pPr marL=\"342900\" indent=\"-342900\"><a:buChar char=\"-\"/><a:defRPr sz=\"2800\"/></a:lvl1pPr>"
          "<a:lvl2pPr marL=\"742950\"><a:defRPr sz=\"2400\" b=\"1\"/></a:lvl2pPr></a:lstStyle><a:p/></p:txBody></p:sp>";
}

// Builds the whole package in memory: first the XML of each part as a string, then the list
// pairing part names with texts, then a zip of that list. Only the slide grows with count; the
// layout, master and theme stay the same, so a change in opening time comes from the placeholders.
Ref<Data> PlaceholderDeck(int count)
{
    std::string slide = kInheritDecl + "<p:sld" + kInheritNs + "><p:cSld><p:spTree>";
    // Shape ids start at 2, so a count of 3 gives ids 2, 3 and 4 with names P0, P1 and P2. The
    // empty spPr and lstStyle leave box, fill and list levels to be inherited; filling them in
    // would bypass the lookup being measured. The lvl attribute counts from zero, so the "Sub"
    // paragraph at lvl 1 uses lvl2pPr.
    for (int i = 0; i < count; ++i)
        slide += "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(i + 2) + "\" name=\"P" + std::to_string(i)
            + "\"/><p:cNvSpPr/><p:nvPr><p:ph type=\"body\" idx=\"1\"/></p:nvPr></p:nvSpPr><p:spPr/>"
              "<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang=\"en-GB\"/><a:t>Point "
            + std::to_string(i) + "</a:t></a:r></a:p><a:p><a:pPr lvl=\"1\"/><a:r><a:rPr lang=\"en-GB\"/><a:t>Sub</a:t>"
            + "</a:r></a:p></p:txBody></p:sp>";
    slide += "</p:spTree></p:cSld></p:sld>";
    // The body style differs on purpose from ParentBody's list style: level 1 has "*" at 3200 here
    // and "-" at 2800 there, so the two sources can be told apart. The layout id 2147483649 is one
    // above the master's id in presentation.xml, because master and layout ids share one range and
    // must not repeat.
    std::string master = kInheritDecl + "<p:sldMaster" + kInheritNs + "><p:cSld><p:spTree>" + ParentBody(457200)
        + "</p:spTree></p:cSld><p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" "
          "accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" "
          "hlink=\"hlink\" folHlink=\"folHlink\"/><p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/>"
          "</p:sldLayoutIdLst><p:txStyles><p:bodyStyle><a:lvl1pPr><a:buChar char=\"*\"/><a:defRPr sz=\"3200\"/>"
          "</a:lvl1pPr><a:lvl2pPr><a:defRPr sz=\"2800\"/></a:lvl2pPr></p:bodyStyle></p:txStyles></p:sldMaster>";
    // The offset 500000, against the master's 457200, makes the layout's box distinct from the one
    // behind it.
    std::string layout = kInheritDecl + "<p:sldLayout" + kInheritNs + " type=\"obj\"><p:cSld><p:spTree>"
        + ParentBody(500000) + "</p:spTree></p:cSld></p:sldLayout>";
    // The colour scheme defines the twelve slots that the right-hand sides of the master's clrMap
    // name, from dk1 to folHlink.
    std::string theme = kInheritDecl
        + "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"T\"><a:themeElements>"
          "<a:clrScheme name=\"C\"><a:dk1><a:srgbClr val=\"000000\"/></a:dk1><a:lt1><a:srgbClr val=\"FFFFFF\"/></a:lt1>"
          "<a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2><a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2>"
          "<a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1><a:accent2><a:srgbClr val=\"C0504D\"/></a:accent2>"
          "<a:accent3><a:srgbClr val=\"9BBB59\"/></a:accent3><a:accent4><a:srgbClr val=\"8064A2\"/></a:accent4>"
          "<a:accent5><a:srgbClr val=\"4BACC6\"/></a:accent5><a:accent6><a:srgbClr val=\"F79646\"/></a:accent6>"
          "<a:hlink><a:srgbClr val=\"0000FF\"/></a:hlink><a:folHlink><a:srgbClr val=\"800080\"/></a:folHlink>"
          "</a:clrScheme><a:fontScheme name=\"F\"><a:majorFont><a:latin typeface=\"Calibri\"/></a:majorFont>"
          "<a:minorFont><a:latin typeface=\"Calibri\"/></a:minorFont></a:fontScheme></a:themeElements></a:theme>";
    const std::string pml = "application/vnd.openxmlformats-officedocument.presentationml.";
    // Relationship ids are local to the part that owns them: rId1 is the master in the
    // presentation's list but the layout in the slide's. The chain a placeholder follows is slide,
    // layout, master, theme. A part's relationships sit in a _rels folder beside it, so renaming a
    // part means changing its entry, its .rels name, its Override and each Target that points to
    // it.
    std::vector<std::pair<std::string, std::string>> entries = {
        { "[Content_Types].xml",
            kInheritDecl + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                + "<Default Extension=\"rels\" "
                  "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                + "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                + "<Override PartName=\"/ppt/presentation.xml\" ContentType=\"" + pml + "presentation.main+xml\"/>"
                + "<Override PartName=\"/ppt/slides/slide1.xml\" ContentType=\"" + pml + "slide+xml\"/>"
                + "<Override PartName=\"/ppt/slideLayouts/slideLayout1.xml\" ContentType=\"" + pml
                + "slideLayout+xml\"/><Override PartName=\"/ppt/slideMasters/slideMaster1.xml\" ContentType=\"" + pml
                + "slideMaster+xml\"/><Override PartName=\"/ppt/theme/theme1.xml\" "
                  "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/></Types>" },
        { "_rels/.rels", InheritRels(InheritRel("rId1", "officeDocument", "ppt/presentation.xml")) },
        { "ppt/presentation.xml",
            kInheritDecl + "<p:presentation" + kInheritNs
                + "><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>"
                  "<p:sldIdLst><p:sldId id=\"256\" r:id=\"rId2\"/></p:sldIdLst>"
                  "<p:sldSz cx=\"9144000\" cy=\"6858000\"/></p:presentation>" },
        { "ppt/_rels/presentation.xml.rels",
            InheritRels(InheritRel("rId1", "slideMaster", "slideMasters/slideMaster1.xml")
                + InheritRel("rId2", "slide", "slides/slide1.xml") + InheritRel("rId3", "theme", "theme/theme1.xml")) },
        { "ppt/slides/slide1.xml", slide },
        { "ppt/slides/_rels/slide1.xml.rels",
            InheritRels(InheritRel("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml")) },
        { "ppt/slideLayouts/slideLayout1.xml", layout },
        { "ppt/slideLayouts/_rels/slideLayout1.xml.rels",
            InheritRels(InheritRel("rId1", "slideMaster", "../slideMasters/slideMaster1.xml")) },
        { "ppt/slideMasters/slideMaster1.xml", master },
        { "ppt/slideMasters/_rels/slideMaster1.xml.rels",
            InheritRels(InheritRel("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml")
                + InheritRel("rId2", "theme", "../theme/theme1.xml")) },
        { "ppt/theme/theme1.xml", theme },
    };
    Ref<MutableArray> files = MutableArray::Create();
    for (const auto& [name, text] : entries) {
        // The span only borrows the characters of text, which is a reference into entries; entries
        // outlives both this loop and the zip writing after it.
        std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        files->Add(RefPtr<Object>(ZipHelper::CreateZippedFile(String::CreateFromUTF8Lossy(name).get(), bytes, true)));
    }
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1 << 16);
    ZipHelper::WriteZipFileToStream(stream.get(), files.get());
    uint32_t length = 0;
    // GetBytes also fills in length, so it has to run before the span is made, and the stream must
    // still be alive at that point.
    const uint8_t* bytes = stream->GetBytes(&length);
    return Data::Create(std::span<const uint8_t>(bytes, length));
}

// The deck is built once, before the loop, so its construction is not timed. The presentation and
// the error object are local to an iteration, so releasing them is part of the measured time.
void BM_OpenPlaceholders(benchmark::State& state)
{
    int count = static_cast<int>(state.range(0));
    Ref<Data> deck = PlaceholderDeck(count);
    for (auto _ : state) {
        Ref<ErrorOb> error = ErrorOb::Create();
        RefPtr<PresentationDocument> presentation
            = PPTXReaderWriter::PresentationFromPPTXData(deck.get(), error.get(), nullptr);
        // A null result and a presentation without slides both count as failure, as an empty deck
        // would give a meaninglessly fast time. SkipWithError does not leave the loop by itself,
        // hence the break.
        if (!presentation || presentation->GetSlides().empty()) {
            state.SkipWithError("deck not read");
            break;
        }
        benchmark::DoNotOptimize(presentation.get());
    }
    // The rate flag multiplies count by the iterations and divides by the time; the invert flag
    // turns that into seconds per placeholder. With 50 placeholders at 10 ms an open, 5,000 per
    // second becomes 0.0002 s each. At count 1 the fixed cost of opening the package falls on a
    // single placeholder.
    state.counters["per_placeholder"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenPlaceholders)->Arg(1)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// Both Agile benchmarks take their path from here, so they work on the same file. The fallback
// folder is relative to the working directory.
std::string AgileDeckPath()
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    return std::string(shared ? shared : "../shared") + "/corpus/generated/gen-enc-agile-officecrypto.pptx";
}

void BM_OpenAgileDeck(benchmark::State& state)
{
    std::ifstream in(AgileDeckPath(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened yields no characters, so this one test covers both a missing
    // and an empty file.
    if (bytes.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    Ref<Data> data = Data::Create(std::move(bytes));
    Ref<PresentationUIInfo> info = PresentationUIInfo::Create();
    // The peer's command line holds the same password literal, so the two must change together.
    info->SetPassword(String::Create(u"secret"));
    for (auto _ : state) {
        Ref<ErrorOb> error = ErrorOb::Create();
        RefPtr<PresentationDocument> presentation
            = PPTXReaderWriter::PresentationFromPPTXData(data.get(), error.get(), info.get());
        if (!presentation) {
            state.SkipWithError("not opened");
            break;
        }
        benchmark::DoNotOptimize(presentation.get());
    }
}
BENCHMARK(BM_OpenAgileDeck)->Unit(benchmark::kMillisecond);

// The command is built once, and each iteration starts a new process. The peer decrypts into a
// memory buffer and builds no presentation, whereas BM_OpenAgileDeck also reads the decrypted
// deck. The single quotes around the path keep one with spaces as a single argument.
void BM_OpenAgileDeckPeerMsoffcrypto(benchmark::State& state)
{
    std::string command
        = "/usr/bin/python3 -c \"import io,msoffcrypto,sys; o=msoffcrypto.OfficeFile(open(sys.argv[1],'rb')); "
          "o.load_key(password='secret', verify_password=False); o.decrypt(io.BytesIO())\" '"
        + AgileDeckPath() + "'";
    for (auto _ : state) {
        // A non-zero status covers a missing interpreter, a missing module and a failed decryption
        // alike. The work happens in a child process, so compare the wall-clock column; the CPU
        // column counts this process.
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("msoffcrypto-tool missing or failed");
            break;
        }
    }
}
BENCHMARK(BM_OpenAgileDeckPeerMsoffcrypto)->Unit(benchmark::kMillisecond);

} // namespace

// Defines main, which runs the benchmarks registered above, so a program linking this file must
// not define another.
BENCHMARK_MAIN();
