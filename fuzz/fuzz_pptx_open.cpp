// The presentation reader over arbitrary bytes: a package that opens gives
// a presentation whose every slide's text (shape text bodies, table cells,
// notes) can be walked, and whose package still saves.

#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/Slide.h"

#include <cstdint>
#include <cstdlib>
#include <span>

using namespace kelmo;

namespace {

// Follows the chain from shape to embedded document to its first content object, and adds up the
// run lengths of the paragraphs in that section. A link that is null or of another type leaves
// section null, so such a shape counts as 0.
size_t TextLength(KelmoGraphicObjectBase& shape)
{
    RefPtr<KelmoDocumentObject> text = shape.GetEmbeddedText(false);
    auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
    auto* section = document ? DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0)) : nullptr;
    size_t length = 0;
    // The pointer test sits in the loop condition, so a null section or a non-paragraph object
    // gives no passes.
    for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i) {
        auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(i));
        for (uint32_t r = 0; paragraph && r < paragraph->GetObjectCount(); ++r) {
            auto* run = DynamicCast<TextRun>(paragraph->GetObject(r));
            // The whole && is the condition of the ?:, so an object that is no run, or a run
            // without text, adds 0.
            length += run && run->GetText_() ? run->GetText_()->Length() : 0;
        }
    }
    return length;
}

// Sums the text below a group. The casts are tried in order, so a group counts through its members
// and a table through its cells, not through a text body of their own.
size_t WalkObjects(KelmoObjectGroup& group, int depth)
{
    size_t length = 0;
    // Bounds the recursion: slides start at depth 0, and a group reached at depth 256 adds
    // nothing.
    for (uint32_t i = 0; depth < 256 && i < group.GetSubObjectCount(); ++i) {
        KelmoObjectBase* object = group.GetObjectAtIndex(i);
        if (auto* members = DynamicCast<KelmoObjectGroup>(object)) {
            length += WalkObjects(*members, depth + 1);
        } else if (auto* table = DynamicCast<KelmoTable>(object)) {
            for (uint32_t r = 0; r < table->GetRowCount(); ++r) {
                KelmoRow* row = table->GetRow(r);
                for (uint32_t c = 0; row && c < row->GetCellCount(); ++c) {
                    KelmoCell* cell = row->GetCell(c);
                    if (KelmoGraphicObjectBase* box = cell ? cell->GetRectangle() : nullptr)
                        length += TextLength(*box);
                }
            }
        } else if (auto* shape = DynamicCast<KelmoGraphicObjectBase>(object)) {
            length += TextLength(*shape);
        }
    }
    return length;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ref<Data> bytes = Data::Create(std::span<const uint8_t>(data, size));
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<PresentationUIInfo> info = PresentationUIInfo::Create();
    info->SetPassword(String::Create(u"secret"));
    RefPtr<PresentationDocument> presentation
        = PPTXReaderWriter::PresentationFromPPTXData(bytes.get(), error.get(), info.get());
    if (!presentation)
        return 0;
    size_t length = 0;
    for (const Ref<Slide>& slide : presentation->GetSlides()) {
        length += WalkObjects(*slide->GetObjects(), 0);
        if (SlideBase* notes = slide->GetSlideNotes()->GetNotesSlide())
            length += WalkObjects(*notes->GetObjects(), 0);
    }
    // Ties the text walked to the input's size: 100 bytes may show up to 100 * 64 + 1024 = 7424
    // characters, and one more aborts.
    if (length > size * 64 + 1024)
        std::abort();
    // A presentation that opened must have its package behind it, so null aborts here.
    PPTXDocument* package = PPTXReaderWriter::GetPPTXDocument(presentation.get());
    if (!package)
        std::abort();
    package->SaveToData();
    return 0;
}
