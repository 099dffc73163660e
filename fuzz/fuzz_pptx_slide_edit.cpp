// Slide edits on arbitrary slide XML: the input is slide 1 of a small
// deck. Its paragraphs are edited at the start, middle and end, objects are
// added, formatted, reordered and deleted, and the deck must save and read
// again.
//
// Checked beyond "no crash": an accepted text edit leaves the paragraph's
// text as the old one with the range replaced; a refused one changes
// nothing; a saved deck reads again.

#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXModifier.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>
#include <vector>

using namespace kelmo;

namespace {

// Its argument is evaluated in every build, which the calls below rely on: the zip is written and
// the saved deck read inside a Check.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Starts the four fixed parts of the deck. The slide part goes without it, so its bytes are the
// input's from the first one on.
const char* const kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

// Zips five entries in memory, with the input as the slide part. The reader finds it by a chain
// that must stay in step: _rels/.rels names ppt/presentation.xml, whose sldId uses rId2, which the
// presentation's own relationships resolve to slides/slide1.xml, relative to ppt/.
Ref<Data> DeckAround(const uint8_t* bytes, size_t size)
{
    const std::string r = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string rels = "http://schemas.openxmlformats.org/package/2006/relationships";
    std::vector<std::pair<std::string, std::string>> entries = {
        { "[Content_Types].xml",
            std::string(kDecl)
                + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                  "<Default Extension=\"rels\" "
                  "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                  "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                  "<Override PartName=\"/ppt/presentation.xml\" ContentType=\"application/"
                  "vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/>"
                  "<Override PartName=\"/ppt/slides/slide1.xml\" ContentType=\"application/"
                  "vnd.openxmlformats-officedocument.presentationml.slide+xml\"/></Types>" },
        { "_rels/.rels",
            std::string(kDecl) + "<Relationships xmlns=\"" + rels + "\"><Relationship Id=\"rId1\" Type=\"" + r
                + "/officeDocument\" Target=\"ppt/presentation.xml\"/></Relationships>" },
        { "ppt/presentation.xml",
            std::string(kDecl)
                + "<p:presentation xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
                + "xmlns:r=\"" + r
                + "\"><p:sldIdLst><p:sldId id=\"256\" r:id=\"rId2\"/></p:sldIdLst></p:presentation>" },
        { "ppt/_rels/presentation.xml.rels",
            std::string(kDecl) + "<Relationships xmlns=\"" + rels + "\"><Relationship Id=\"rId2\" Type=\"" + r
                + "/slide\" Target=\"slides/slide1.xml\"/></Relationships>" },
        { "ppt/slides/slide1.xml", std::string(reinterpret_cast<const char*>(bytes), size) },
    };
    Ref<MutableArray> files = MutableArray::Create();
    // Bound by reference so that each span points into the strings of entries, which live until
    // the function returns; a copy would die at the end of its pass, before the zip is written.
    for (const auto& [name, text] : entries) {
        std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        files->Add(RefPtr<Object>(ZipHelper::CreateZippedFile(String::CreateFromLatin1(name).get(), span, true)));
    }
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1024);
    Check(ZipHelper::WriteZipFileToStream(stream.get(), files.get()));
    uint32_t length = 0;
    const uint8_t* zipped = stream->GetBytes(&length);
    return Data::Create(std::span<const uint8_t>(zipped, length));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    Ref<PPTXDocument> package = PPTXDocument::Create();
    // The tests run left to right: the later ones need a package that read, and GetSlide(0) below
    // needs at least one slide.
    if (!package->ReadFromData(DeckAround(bytes, size)) || !package->GetPresentation()
        || !package->GetPresentation()->GetSlideCount())
        return 0;
    auto& slide = static_cast<PPTXSlide&>(*package->GetPresentation()->GetSlide(0));
    std::vector<PPTXTextParagraph> paragraphs = PPTXModifier::GetSlideParagraphs(*package, slide, true);
    for (size_t i = 0; i < paragraphs.size() && i < 8; ++i) {
        XMLTag& paragraph = *paragraphs[i].paragraph;
        std::u16string before = PPTXModifier::GetParagraphText(paragraph);
        // The three offsets come from the length before any edit, while the text is read anew for
        // each. "abcdef" gives 0, 3 and 6: it becomes "<&>cdef", then "<&><&>ef", then
        // "<&><&><&>".
        size_t length = before.size();
        for (size_t offset : { size_t(0), length / 2, length }) {
            std::u16string text = PPTXModifier::GetParagraphText(paragraph);
            // substr throws when its start lies past the end, so such an offset is skipped.
            if (offset > text.size())
                continue;
            // Clipped to what is left after the offset; at the very end it is 0 and the edit is a
            // pure insertion.
            size_t cut = std::min<size_t>(2, text.size() - offset);
            // These three characters are markup in XML, so they must be escaped in the part and
            // still come back as plain text.
            bool done = PPTXModifier::ReplaceParagraphText(slide, paragraph, offset, cut, u"<&>");
            std::u16string after = PPTXModifier::GetParagraphText(paragraph);
            if (done)
                Check(after == text.substr(0, offset) + u"<&>" + text.substr(offset + cut));
            else
                Check(after == text);
        }
    }
    // Listed before the new rectangle is added, so the formatting loop works on the shapes the
    // input brought. It also relies on these tags staying alive through the addition.
    std::vector<XMLTag*> shapes = PPTXHelper::GetShapeTags(slide, *package);
    PPTXHelper::DoAddShape(slide, *package, u"rect", 1, 1, 1, 1);
    // A position that is not a number must be refused.
    Check(!PPTXHelper::DoAddShape(slide, *package, u"rect", std::nan(""), 1, 1, 1));
    // At most eight shapes are formatted, to bound the work. The results are dropped, as a shape
    // made of odd XML may refuse a change; the changes pile up on the same tag.
    for (size_t i = 0; i < shapes.size() && i < 8; ++i) {
        XMLTag& shape = *shapes[i];
        PPTXHelper::SetShapeFillColorWithOpacity(slide, shape, 0xFF0000FF, 0.5);
        PPTXHelper::SetShapeLineDash(slide, shape, 2);
        PPTXHelper::SetEndArrow(slide, shape, 1, 0.5, 0.5);
        PPTXHelper::SetShapeXFrm(slide, shape, -30, true, false);
        PPTXHelper::SetShapeExtent(slide, shape, -0.5, 0, 1, 1);
        PPTXHelper::SetRoundedRect(slide, shape, 0.25);
        PPTXHelper::SetShapeHidden(slide, shape, true);
        PPTXHelper::SetTextAlignment(slide, shape, 4);
    }
    // Listed again so that the added rectangle can be among them.
    shapes = PPTXHelper::GetShapeTags(slide, *package);
    if (!shapes.empty()) {
        // The vector keeps its order while the slide's changes, so with two or more shapes the one
        // deleted is not the one just moved. With a single shape, front and back are the same tag,
        // first moved and then deleted.
        PPTXHelper::SetShapeIndex(slide, *package, shapes.back(), 0);
        PPTXHelper::DeleteShape(slide, *package, shapes.front());
    }
    PPTXHelper::SetSlideHidden(slide, *package, true);
    PPTXHelper::SetSlideBackgroundColor(slide, *package, 0x00FF00FF);
    RefPtr<Data> saved = package->SaveToData();
    if (!saved)
        return 0;
    // A fresh package, so the check rests on the saved bytes alone and not on what the first one
    // holds in memory.
    Ref<PPTXDocument> again = PPTXDocument::Create();
    Check(again->ReadFromData(Ref<Data>(*saved)));
    return 0;
}
