// A slide the package alone copied, read into the model by itself: the
// model then holds what a whole read of the package gives, slide for
// slide, and follows the package again.

#include "CorpusSupport.h"
#include "PPTXTestSupport.h"

#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/PPTX/PPTXPresentation.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/PresentationPackageEditor.h"
#include "Engine/Presentation/PresentationTextEdits.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Presentation/SlideNotes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <typeinfo>

namespace kelmo::pptxtest {
namespace {

RefPtr<PresentationDocument> ReadBytes(const Data& bytes)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    return PPTXReaderWriter::PresentationFromPPTXData(&bytes, error.get(), nullptr);
}

RefPtr<Data> CorpusBytes(const char* name)
{
    std::ifstream in(kelmo::test::CorpusRoot() / name, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.empty() ? nullptr : RefPtr<Data>(Data::Create(std::move(bytes)));
}

// What a reader makes of each slide: hidden flag, layout type and name,
// its objects' kinds, placeholder types, ends and the placeholders they
// follow, background, notes,
// and every paragraph's text.
std::vector<std::string> Summary(PresentationDocument& deck)
{
    std::vector<std::string> lines;
    for (const Ref<Slide>& slide : deck.GetSlides()) {
        std::string line = slide->GetHidden() ? "hidden " : "shown ";
        if (auto* layout = DynamicCast<LayoutSlide>(slide->GetParentSlide()))
            line += "layout " + std::to_string(layout->GetSlideType()) + " "
                + (layout->GetName() ? layout->GetName()->UTF8() : std::string("-"));
        KelmoObjectGroup* objects = slide->GetObjects();
        for (uint32_t i = 0; objects && i < objects->GetSubObjectCount(); ++i) {
            KelmoObjectBase* object = objects->GetObjectAtIndex(i);
            line += std::string(" [") + typeid(*object).name();
            if (auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object)) {
                line += " type " + std::to_string(graphic->GetShapeType_()) + " to "
                    + std::to_string(int(graphic->GetEndX_() * 100)) + ","
                    + std::to_string(int(graphic->GetEndY_() * 100)) + " placeholder of "
                    + (graphic->GetPlaceholderParent() ? std::to_string(graphic->GetPlaceholderParent()->GetShapeType_())
                                                       : std::string("none"));
            }
            line += "]";
        }
        line += slide->GetBackground() ? " background" : "";
        line += slide->GetSlideNotes()->GetNotesSlide() ? " notes" : "";
        lines.push_back(line);
    }
    for (const PresentationParagraphPlace& place : PresentationTextEdits::GetParagraphPlaces(deck))
        lines.push_back(
            std::to_string(deck.FindSlideIndex(dynamic_cast<Slide*>(place.page))) + ": "
            + String::Create(PresentationTextEdits::GetParagraphText(place))->UTF8());
    return lines;
}

// Line by line, so a difference names its line.
void ExpectSameLines(const std::vector<std::string>& ours, const std::vector<std::string>& read)
{
    EXPECT_EQ(ours.size(), read.size());
    for (size_t i = 0; i < std::min(ours.size(), read.size()); ++i)
        EXPECT_EQ(ours[i], read[i]) << "line " << i;
}

TEST(PresentationSlideRead, ACopyReadAloneEqualsTheWholeDeckReadAgain)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    struct Case {
        const char* deck;
        uint32_t slide;
    } const cases[] = {
        { "poi/slideshow/themes.pptx", 2 },
        { "poi/slideshow/45541_Footer.pptx", 0 },
        { "poi/slideshow/45541_Footer.pptx", 10 },
        { "poi/slideshow/layouts.pptx", 4 },
        { "poi/slideshow/SampleShow.pptx", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.deck) + " slide " + std::to_string(c.slide));
        RefPtr<Data> bytes = CorpusBytes(c.deck);
        ASSERT_TRUE(bytes);
        RefPtr<PresentationDocument> deck = ReadBytes(*bytes);
        ASSERT_TRUE(deck);
        PresentationPPTXMirror& mirror = *deck->m_pPPTXMirror;
        PresentationPackageEditor* editor = mirror.GetPackageEditor();
        ASSERT_TRUE(editor);
        const uint32_t count = deck->GetSlideCount();
        ASSERT_LT(c.slide, count);
        ASSERT_TRUE(editor->DuplicateSlide(c.slide));
        EXPECT_FALSE(mirror.ModelFollowsPackage(*deck));
        // The source's own place is the model's already; past the end is no slide.
        EXPECT_FALSE(mirror.ReadSlideFromPackage(*deck, c.slide));
        EXPECT_FALSE(mirror.ReadSlideFromPackage(*deck, count + 1));
        EXPECT_EQ(deck->GetSlideCount(), count);
        deck->SetClean(true);
        Slide* copy = mirror.ReadSlideFromPackage(*deck, c.slide + 1);
        ASSERT_TRUE(copy);
        EXPECT_TRUE(deck->IsDirty());
        EXPECT_EQ(deck->GetSlideCount(), count + 1);
        EXPECT_EQ(deck->FindSlideIndex(copy), int(c.slide + 1));
        EXPECT_TRUE(mirror.ModelFollowsPackage(*deck));
        EXPECT_EQ(copy->GetParentSlide(), deck->GetSlides()[c.slide]->GetParentSlide());

        auto* package = DynamicCast<PPTXDocument>(deck->m_pPPTXDocument.get());
        ASSERT_TRUE(package);
        RefPtr<Data> saved = package->SaveToData();
        ASSERT_TRUE(saved);
        RefPtr<PresentationDocument> again = ReadBytes(*saved);
        ASSERT_TRUE(again);
        ExpectSameLines(Summary(*deck), Summary(*again));
        // An edit of the copy goes through the model into the copy's part.
        std::vector<PresentationParagraphPlace> places = PresentationTextEdits::GetParagraphPlaces(*deck);
        size_t first = 0;
        while (first < places.size() && places[first].page != copy)
            ++first;
        if (first < places.size() && places[first].document) {
            std::string reason;
            ASSERT_TRUE(PresentationTextEdits::ReplaceParagraphText(
                *deck, uint32_t(first), 0, 0, u"Copied ", &reason))
                << reason;
            RefPtr<PresentationDocument> edited = ReadBytes(*package->SaveToData());
            ASSERT_TRUE(edited);
            ExpectSameLines(Summary(*deck), Summary(*edited));
        }
    }
}

} // namespace
} // namespace kelmo::pptxtest
