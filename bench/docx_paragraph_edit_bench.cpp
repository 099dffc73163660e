// The element layer's paragraph edits, whose offset lookups are linear
// walks of the paragraph: one-character insertions at the end of a long
// paragraph, and a first-line indent written on many paragraphs of a
// package. The peer is bench/docx_paragraph_edit_peer.py (python-docx over
// lxml making the same edits).

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXParagraph.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

using namespace kelmo;

namespace {

// Binds the w prefix. Both the single-paragraph tree and the package's main part splice it into
// their root tag; without it their w: names would have no namespace.
constexpr const char* kWNS = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

// Builds a body with a single paragraph. Odd runs are bold "abc" and even runs are plain "def"
// with a tab, so neighbouring runs always differ. 5,000 runs give 2,500 of each kind.
Ref<XMLDocument> ParagraphOfRuns(int runs)
{
    std::string text = std::string("<w:document ") + kWNS + "><w:body><w:p>";
    for (int i = 0; i < runs; ++i)
        text += i % 2 ? "<w:r><w:rPr><w:b/></w:rPr><w:t>abc</w:t></w:r>" : "<w:r><w:t>def</w:t><w:tab/></w:r>";
    text += "</w:p></w:body></w:document>";
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    return XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(text.data()), text.size(), *options)
        .releaseNonNull();
}

// 10,000 insertions of one character at the paragraph's end.
void BM_InsertAtEnd(benchmark::State& state)
{
    const int runs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The insertions lengthen the paragraph, so each iteration parses a new tree. On a reused
        // one, the second iteration would start with 10,000 more characters. Parsing and measuring
        // the length stay out of the time.
        state.PauseTiming();
        Ref<XMLDocument> tree = ParagraphOfRuns(runs);
        // Child 0 of the root is the body and child 0 of the body is the paragraph. These fixed
        // indexes rely on the generated markup having nothing before either tag.
        XMLTag* body = tree->GetRootTag()->GetSubTag(0);
        Ref<DOCXParagraph> paragraph = DOCXParagraph::Create(tree.get(), body->GetSubTag(0));
        uint32_t end = paragraph->GetGlyphLength();
        state.ResumeTiming();
        // The end offset is read once and then advanced by hand. With a starting length L the
        // insertions go to L, L + 1, L + 2, each at the end left by the previous one, so no length
        // query is timed.
        for (int i = 0; i < 10000; ++i)
            benchmark::DoNotOptimize(paragraph->InsertText_(u"x", end++, nullptr));
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_InsertAtEnd)->Arg(5000)->Unit(benchmark::kMillisecond);

// Writes a three-entry package in memory and reads it back: the content types, the root
// relationship that leads to word/document.xml, and that part itself.
Ref<DOCXDocument> PackageOfParagraphs(int count)
{
    std::string body;
    // Each paragraph already has a pPr with a justification, so the indent is written to a
    // paragraph that has properties.
    for (int i = 0; i < count; ++i)
        body += "<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr><w:r><w:t>paragraph text</w:t></w:r></w:p>";
    std::vector<std::pair<std::string, std::string>> entries = {
        { "[Content_Types].xml",
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
            "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
            "ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "</Types>" },
        { "_rels/.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
            "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"word/document.xml\"/></Relationships>" },
        { "word/document.xml", std::string("<w:document ") + kWNS + "><w:body>" + body + "</w:body></w:document>" },
    };
    Ref<MutableArray> files = MutableArray::Create();
    for (const auto& [name, text] : entries) {
        Ref<String> path = String::CreateFromLatin1(name);
        // The span points into the strings of entries, which live until the function returns and
        // so outlast the writing of the zip.
        files->Add(RefPtr<Object>(ZipHelper::CreateZippedFile(
            path.get(), std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), true)));
    }
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1024);
    ZipHelper::WriteZipFileToStream(stream.get(), files.get());
    Ref<DOCXDocument> package = DOCXDocument::Create();
    package->ReadFromData(stream->TakeData().releaseNonNull());
    return package;
}

// A first-line indent on each of 1,000 paragraphs.
void BM_FirstLineIndentOnParagraphs(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // A new package for each iteration, since after one pass every paragraph already carries
        // the indent.
        Ref<DOCXDocument> package = PackageOfParagraphs(count);
        DOCXPart* part = package->GetMainDocumentPart();
        XMLTag* body = part->Find(part->GetRootTag(), u"body");
        state.ResumeTiming();
        // The generated body holds only paragraphs, so every child can be wrapped without checking
        // its name. The indent goes inside a paragraph and leaves the body's child count as it
        // was.
        for (uint32_t i = 0; i < body->GetSubTagCount(); ++i) {
            // Making the wrapper and giving it its package are part of the measured cost of each
            // edit.
            Ref<DOCXParagraph> paragraph = DOCXParagraph::Create(part->GetXMLDocument(), body->GetSubTag(i));
            paragraph->SetPackage(package.get());
            paragraph->SetFirstLeftMargin(360);
        }
    }
    // Counts paragraphs, so the reported rate is indents per second; BM_InsertAtEnd counts
    // inserted characters in the same way.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FirstLineIndentOnParagraphs)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
