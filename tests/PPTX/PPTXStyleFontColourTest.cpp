// A shape style's font colour (its fontRef) against the colours the text
// inherits: it stands above the master's other-text style, below the
// shape's own runs and levels.
#include "CorpusSupport.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

namespace kelmo::pptxtest {
namespace {

// The colour of the first run holding marker on a slide, 0xRRGGBBAA.
std::optional<uint32_t> ColourOfRunWith(PresentationDocument& deck, size_t slide, std::u16string_view marker)
{
    KelmoObjectGroup* objects = slide < deck.GetSlides().size() ? deck.GetSlides()[slide]->GetObjects() : nullptr;
    for (uint32_t i = 0; objects && i < objects->GetSubObjectCount(); ++i) {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(objects->GetObjectAtIndex(i));
        RefPtr<KelmoDocumentObject> body = shape ? shape->GetEmbeddedText(false) : nullptr;
        auto* text = body ? DynamicCast<EmbeddedDocument>(body->GetEmbeddedDocument()) : nullptr;
        auto* section = text ? DynamicCast<Section1>(text->GetDocumentContent()->GetObject(0)) : nullptr;
        for (uint32_t p = 0; section && p < section->GetObjectCount(); ++p) {
            auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(p));
            for (uint32_t r = 0; paragraph && r < paragraph->GetObjectCount(); ++r) {
                auto* run = DynamicCast<TextRun>(paragraph->GetObject(r));
                if (run && run->GetText_() && run->GetText_()->View().find(marker) != std::u16string_view::npos
                    && run->GetCharacterStyle()) {
                    uint32_t colour = 0;
                    if (run->GetCharacterStyle()->GetTextColorInternal(&colour))
                        return colour;
                    return std::nullopt;
                }
            }
        }
    }
    return std::nullopt;
}

TEST(PPTXStyleFontColour, AShapesFontReferenceStandsAboveTheMastersOtherText)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    std::ifstream in(kelmo::test::CorpusRoot() / "poi/slideshow/themes.pptx", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    Ref<Data> data = Data::Create(std::move(bytes));
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<PresentationDocument> deck = PPTXReaderWriter::PresentationFromPPTXData(data.get(), error.get(), nullptr);
    ASSERT_TRUE(deck);
    struct Case {
        size_t slide;
        const char16_t* marker;
        uint32_t colour;
    } cases[] = {
        // Boxes whose style's font colour is lt1, over a master other-text
        // style of tx1: white.
        { 0, u"Text: white", 0xFFFFFFFFu },
        { 3, u"autoshape", 0xFFFFFFFFu },
        // A title without a style keeps its title style's accent colour.
        { 3, u"Austin Theme", 0x94C600FFu },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slide));
        std::optional<uint32_t> colour = ColourOfRunWith(*deck, c.slide, c.marker);
        ASSERT_TRUE(colour);
        EXPECT_EQ(*colour, c.colour);
    }
}

} // namespace
} // namespace kelmo::pptxtest
