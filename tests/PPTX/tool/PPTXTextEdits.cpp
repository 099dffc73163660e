// Writes decks for tests/readers/pptx_fields_links_lxml.py: kelmo_pptx_text_edits
// IN OUT URL opens the deck IN, centres every paragraph of the slides' own
// top-level shapes that holds a field and makes its field runs bold (so
// the paragraph is written again from the model), links the first plain
// run of slide 1's first text to URL, and saves OUT. Prints the number of
// paragraphs written again and whether the link was set.

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/PPTX/PPTXPresentationMirror.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/PresentationHyperlink.h"
#include "Engine/Presentation/PresentationMirror.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Data.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace kelmo;

// Null when the shape gives no text object or when its embedded document is of another type; main
// skips such shapes.
EmbeddedDocument* TextOf(KelmoGraphicObjectBase& shape)
{
    RefPtr<KelmoDocumentObject> text = shape.GetEmbeddedText(false);
    return text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
}

// Looks at the first object of the content and takes the Paragraph1 objects directly inside it, in
// order; other objects are left out. The result is empty when there is no content or that object
// is no Section1. The pointers are borrowed from the document.
std::vector<Paragraph1*> ParagraphsOf(EmbeddedDocument& document)
{
    std::vector<Paragraph1*> paragraphs;
    DocumentContent* content = document.GetDocumentContent();
    auto* section = content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr;
    for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i) {
        if (auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(i)))
            paragraphs.push_back(paragraph);
    }
    return paragraphs;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: kelmo_pptx_text_edits IN OUT URL\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<Data> data = Data::Create(std::move(bytes));
    RefPtr<PresentationDocument> deck = PPTXReaderWriter::PresentationFromPPTXData(data.get(), nullptr, nullptr);
    PPTXDocument* package = deck ? PPTXReaderWriter::GetPPTXDocument(deck.get()) : nullptr;
    // All three are needed further on: the model to edit, the package to save, and the mirror that
    // carries the edits from one to the other.
    if (!deck || !package || !deck->m_pPPTXMirror) {
        std::fprintf(stderr, "%s: not opened\n", argv[1]);
        return 1;
    }
    // GetTextField, which tells field runs from plain ones, is called on this concrete mirror
    // type.
    auto* mirror = DynamicCast<PPTXPresentationMirror>(deck->m_pPPTXMirror.get());
    if (!mirror)
        return 1;
    size_t rewritten = 0;
    // Declared outside the slide loop so that one link at most is set in the whole deck.
    bool linked = false;
    const auto& slides = deck->GetSlides();
    for (size_t s = 0; s < slides.size(); ++s) {
        Slide& slide = *slides[s];
        // Objects that are no KelmoGraphicObjectBase or have no text are skipped, and the loop
        // does not descend into nested groups.
        KelmoObjectGroup* objects = slide.GetObjects();
        for (uint32_t i = 0; objects && i < objects->GetSubObjectCount(); ++i) {
            auto* shape = DynamicCast<KelmoGraphicObjectBase>(objects->GetObjectAtIndex(i));
            EmbeddedDocument* text = shape ? TextOf(*shape) : nullptr;
            if (!text)
                continue;
            bool changed = false;
            // The model edits below run with internal calls allowed. The former setting is kept
            // and put back afterwards, so a document that already allowed them stays that way.
            bool previous = text->SetInternalCallsAllowed(true);
            for (Paragraph1* paragraph : ParagraphsOf(*text)) {
                // Set by the first field run and read once the runs are done, so a paragraph with
                // three fields is centred and counted once.
                bool field = false;
                for (uint32_t r = 0; r < paragraph->GetObjectCount(); ++r) {
                    auto* run = DynamicCast<TextRun>(paragraph->GetObject(r));
                    if (run && mirror->GetTextField(*run)) {
                        run->GetOrCreateCharacterStyle()->SetBold_(true);
                        field = true;
                    } else if (run && s == 0 && !linked && run->GetTextLength() > 0 && !run->GetHyperlink()) {
                        // Reached by a non-empty run of the first slide that is no field and has
                        // no link yet, while nothing has been linked.
                        Ref<PresentationHyperlink> link
                            = PresentationHyperlink::Create(PresentationHyperlink::kTypeURL);
                        link->SetURL(String::CreateFromUTF8Lossy(argv[3]).get());
                        run->SetHyperlink(link.get());
                        // The shape is marked changed but the paragraph is not counted: a deck
                        // without fields can print "rewritten 0 linked 1".
                        linked = changed = true;
                    }
                }
                if (field) {
                    paragraph->GetOrCreateParagraphStyle()->SetAlignment_(1);
                    ++rewritten;
                    changed = true;
                }
            }
            text->SetInternalCallsAllowed(previous);
            // The model edits reach the slide XML through this call, one shape at a time. Shapes
            // without an edit are not passed on, so their XML is not written again from here.
            if (changed)
                deck->m_pPPTXMirror->SetShapeText(
                    shape->m_pXMLGroupOrShapeTag.get(), slide.m_pPPTXSlideBase.get(), text);
        }
    }
    // Comes after the last SetShapeText, since it is the package that is serialised and not the
    // model.
    RefPtr<Data> saved = package->SaveToData();
    if (!saved)
        return 1;
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(saved->Bytes()), static_cast<std::streamsize>(saved->Length()));
    std::printf("rewritten %zu linked %d\n", rewritten, linked ? 1 : 0);
    return out ? 0 : 1;
}
