// New decks: making and saving one (NewPresentationForPPTX and the package
// save; the "bytes" counter is the package size), and the standard layout
// a read deck gets on its first new slide against the deck's master count
// (1, 15, 60 masters of two layouts each, opened as a presentation; only
// CreateStandardLayout, the part and the model layout, is timed).
// The peer, LibreOffice converting a one-slide ODP to PPTX, is timed by
// hand (bench/README.md).

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/MasterSlide.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace kelmo;

// These are plain character pointers, so an expression that joins them needs a std::string among
// its first operands, hence the std::string(kBenchDecl) wrappers. kBenchCT ends in a dot and takes
// a suffix such as "slideLayout+xml"; kBenchR has no trailing slash, so its users add one.
constexpr const char* kBenchDecl = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
constexpr const char* kBenchP = "http://schemas.openxmlformats.org/presentationml/2006/main";
constexpr const char* kBenchR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kBenchCT = "application/vnd.openxmlformats-officedocument.presentationml.";

// Builds a package with the given number of masters, two layouts for each and no slides: 15
// masters give 30 layouts. The relationships, content types and presentation strings are opened
// first, grow by some entries for each master, and get their closing tags only after the loop.
Ref<Data> DeckOfMasters(uint32_t masters)
{
    std::vector<std::pair<std::string, std::string>> parts;
    std::string rels = std::string(kBenchDecl)
        + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    std::string types = std::string(kBenchDecl)
        + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
          R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
          R"(<Default Extension="xml" ContentType="application/xml"/>)"
          "<Override PartName=\"/ppt/presentation.xml\" ContentType=\""
        + kBenchCT + "presentation.main+xml\"/>";
    std::string presentation = std::string(kBenchDecl) + "<p:presentation xmlns:p=\"" + kBenchP + "\" xmlns:r=\""
        + kBenchR + "\"><p:sldMasterIdLst>";
    // Counts layouts across all masters, so part names never collide: the first master owns
    // slideLayout1 and slideLayout2, the second slideLayout3 and slideLayout4.
    uint32_t layout = 0;
    for (uint32_t m = 0; m < masters; ++m) {
        std::string n = std::to_string(m + 1);
        // Each master takes a block of three ids, one for itself and two for its layouts. The
        // first uses 2147483648 to 2147483650 and the second starts at 2147483651. The step must
        // grow if a master gets more layouts. The u suffix keeps the sum unsigned.
        presentation += "<p:sldMasterId id=\"" + std::to_string(2147483648u + 3 * m) + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + kBenchR
            + "/slideMaster\" Target=\"slideMasters/slideMaster" + n + ".xml\"/>";
        types += "<Override PartName=\"/ppt/slideMasters/slideMaster" + n + ".xml\" ContentType=\"" + kBenchCT
            + "slideMaster+xml\"/>";
        // The layout list and the master's relationships start afresh for each master, since
        // relationship ids are local to a part: each master has its own rId1 and rId2.
        std::string list;
        std::string masterRels = std::string(kBenchDecl)
            + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
        // Starting at 1 keeps a layout's id off its master's, which is the block's first number.
        // The r:id in the list and the Id in the relationships both come from l, and must agree
        // for the layout to be found.
        for (uint32_t l = 1; l <= 2; ++l) {
            std::string k = std::to_string(++layout);
            list += "<p:sldLayoutId id=\"" + std::to_string(2147483648u + 3 * m + l) + "\" r:id=\"rId"
                + std::to_string(l) + "\"/>";
            masterRels += "<Relationship Id=\"rId" + std::to_string(l) + "\" Type=\"" + kBenchR
                + "/slideLayout\" Target=\"../slideLayouts/slideLayout" + k + ".xml\"/>";
            types += "<Override PartName=\"/ppt/slideLayouts/slideLayout" + k + ".xml\" ContentType=\"" + kBenchCT
                + "slideLayout+xml\"/>";
            parts.push_back({ "ppt/slideLayouts/slideLayout" + k + ".xml",
                std::string(kBenchDecl) + "<p:sldLayout xmlns:p=\"" + kBenchP
                    + "\" type=\"obj\"><p:cSld/></p:sldLayout>" });
        }
        parts.push_back({ "ppt/slideMasters/slideMaster" + n + ".xml",
            std::string(kBenchDecl) + "<p:sldMaster xmlns:p=\"" + kBenchP + "\" xmlns:r=\"" + kBenchR
                + "\"><p:cSld/><p:clrMap bg1=\"lt1\"/><p:sldLayoutIdLst>" + list
                + "</p:sldLayoutIdLst></p:sldMaster>" });
        parts.push_back({ "ppt/slideMasters/_rels/slideMaster" + n + ".xml.rels", masterRels + "</Relationships>" });
    }
    parts.push_back({ "[Content_Types].xml", types + "</Types>" });
    parts.push_back({ "_rels/.rels",
        std::string(kBenchDecl)
            + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="ppt/presentation.xml"/></Relationships>)" });
    parts.push_back({ "ppt/presentation.xml", presentation + "</p:sldMasterIdLst></p:presentation>" });
    parts.push_back({ "ppt/_rels/presentation.xml.rels", rels + "</Relationships>" });
    Ref<MutableArray> files = MutableArray::Create();
    for (const auto& [name, text] : parts) {
        // The span borrows the text held in parts, which stays alive until after the zip is
        // written.
        std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        files->Add(RefPtr<Object>(ZipHelper::CreateZippedFile(String::CreateFromUTF8Lossy(name).get(), bytes, true)));
    }
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(65536);
    ZipHelper::WriteZipFileToStream(stream.get(), files.get());
    uint32_t length = 0;
    // The call sets length as well as returning the pointer, so the span can only be formed
    // afterwards.
    const uint8_t* bytes = stream->GetBytes(&length);
    return Data::Create(std::span<const uint8_t>(bytes, length));
}

// Each iteration makes a new deck and saves it, so the time covers creation, saving and the
// release of both results.
void BM_NewDeckSaved(benchmark::State& state)
{
    size_t size = 0;
    for (auto _ : state) {
        Ref<PresentationDocument> deck = PPTXReaderWriter::NewPresentationForPPTX();
        RefPtr<Data> bytes = PPTXReaderWriter::GetPPTXDocument(deck.get())->SaveToData();
        // A save that returns null is counted as size 0 instead of stopping the run, so a "bytes"
        // counter of 0 means the last save failed. The counter has no flags and is therefore shown
        // as a plain value, not a rate.
        size = bytes ? bytes->Length() : 0;
        benchmark::DoNotOptimize(size);
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_NewDeckSaved)->Unit(benchmark::kMillisecond);

// The package bytes are made once, but the deck is opened anew in each iteration with the clock
// paused. Adding a layout changes the deck, so a reused one would grow from one iteration to the
// next and no longer have the layout count that goes with the argument.
void BM_StandardLayoutOnMasters(benchmark::State& state)
{
    Ref<Data> source = DeckOfMasters(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        RefPtr<PresentationDocument> deck = PPTXReaderWriter::PresentationFromPPTXData(source.get(), nullptr, nullptr);
        // The package and the master are references to objects reached through deck, so deck must
        // stay alive while they are used. Calling front() needs at least one master, which the
        // registered arguments 1, 15 and 60 give.
        PPTXDocument& package = *PPTXReaderWriter::GetPPTXDocument(deck.get());
        MasterSlide& master = *deck->GetMasterSlides_().front();
        state.ResumeTiming();
        benchmark::DoNotOptimize(PPTXReaderWriter::CreateStandardLayout(package, master, 19));
    }
}
// The part alone.
void BM_LayoutPartOnMasters(benchmark::State& state)
{
    Ref<Data> source = DeckOfMasters(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        RefPtr<PresentationDocument> deck = PPTXReaderWriter::PresentationFromPPTXData(source.get(), nullptr, nullptr);
        PPTXDocument& package = *PPTXReaderWriter::GetPPTXDocument(deck.get());
        state.ResumeTiming();
        // Works on the package's own first master, without touching the presentation's
        // MasterSlide. It passes the same 19 as BM_StandardLayoutOnMasters, so at equal arguments
        // the gap between the two shows what the model layout adds.
        benchmark::DoNotOptimize(
            PPTXHelper::AddSlideLayout(19, package, *package.GetPresentation()->GetSlideMaster(0)));
    }
}
BENCHMARK(BM_LayoutPartOnMasters)->Arg(1)->Arg(15)->Arg(60)->Unit(benchmark::kMicrosecond);

// Keep these arguments equal to those of BM_LayoutPartOnMasters, or the two sets of results can no
// longer be compared line by line.
BENCHMARK(BM_StandardLayoutOnMasters)->Arg(1)->Arg(15)->Arg(60)->Unit(benchmark::kMicrosecond);

} // namespace
