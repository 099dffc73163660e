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
                    + (graphic->GetPlaceholderParent()
                            ? std::to_string(graphic->GetPlaceholderParent()->GetShapeType_())
                            : std::string("none"));
            }
            line += "]";
        }
        line += slide->GetBackground() ? " background" : "";
        line += slide->GetSlideNotes()->GetNotesSlide() ? " notes" : "";
        lines.push_back(line);
    }
    for (const PresentationParagraphPlace& place : PresentationTextEdits::GetParagraphPlaces(deck))
        lines.push_back(std::to_string(deck.FindSlideIndex(dynamic_cast<Slide*>(place.page))) + ": "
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
        // A picture in a picture placeholder.
        { "poi/slideshow/layouts.pptx", 8 },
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
        // Each object of the copy is what its source's is, placeholders
        // (a picture in one too) following the same layout placeholder.
        KelmoObjectGroup& sourceObjects = *deck->GetSlides()[c.slide]->GetObjects();
        KelmoObjectGroup& copyObjects = *copy->GetObjects();
        ASSERT_EQ(copyObjects.GetSubObjectCount(), sourceObjects.GetSubObjectCount());
        for (uint32_t i = 0; i < copyObjects.GetSubObjectCount(); ++i) {
            auto* from = DynamicCast<KelmoGraphicObjectBase>(sourceObjects.GetObjectAtIndex(i));
            auto* into = DynamicCast<KelmoGraphicObjectBase>(copyObjects.GetObjectAtIndex(i));
            ASSERT_TRUE(from && into);
            EXPECT_EQ(typeid(*into), typeid(*from)) << i;
            EXPECT_EQ(into->IsPlaceholder(), from->IsPlaceholder()) << i;
            EXPECT_EQ(into->GetPlaceholderParent(), from->GetPlaceholderParent()) << i;
        }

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
            ASSERT_TRUE(PresentationTextEdits::ReplaceParagraphText(*deck, uint32_t(first), 0, 0, u"Copied ", &reason))
                << reason;
            RefPtr<PresentationDocument> edited = ReadBytes(*package->SaveToData());
            ASSERT_TRUE(edited);
            ExpectSameLines(Summary(*deck), Summary(*edited));
        }
    }
}

// A deleted slide kept by the package comes back with its shapes, texts
// and notes page, read into the model alone: the deck reads as it did
// before the delete, and as a whole read of its saved package does. The
// delete and the return can happen again.
TEST(PresentationSlideRead, AKeptSlideComesBackAsItWas)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    struct Case {
        const char* deck;
        uint32_t slide;
    } const cases[] = {
        { "poi/slideshow/45541_Footer.pptx", 0 },
        { "poi/slideshow/45541_Footer.pptx", 10 },
        { "poi/slideshow/themes.pptx", 3 },
        { "poi/slideshow/layouts.pptx", 8 },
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
        const std::vector<std::string> before = Summary(*deck);
        RefPtr<Object> kept = editor->KeepSlide(c.slide);
        ASSERT_TRUE(kept);
        EXPECT_FALSE(editor->RestoreSlide(c.slide, kept.get())) << "still in the list";
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            deck->DeleteSlide(c.slide);
            ASSERT_TRUE(mirror.ModelFollowsPackage(*deck));
            ASSERT_TRUE(editor->RestoreSlide(c.slide, kept.get()));
            EXPECT_FALSE(mirror.ModelFollowsPackage(*deck));
            ASSERT_TRUE(mirror.ReadSlideFromPackage(*deck, c.slide));
            EXPECT_TRUE(mirror.ModelFollowsPackage(*deck));
            ExpectSameLines(Summary(*deck), before);
            auto* package = DynamicCast<PPTXDocument>(deck->m_pPPTXDocument.get());
            ASSERT_TRUE(package);
            RefPtr<PresentationDocument> again = ReadBytes(*package->SaveToData());
            ASSERT_TRUE(again);
            ExpectSameLines(Summary(*again), before);
        }
    }
}

// A slide another slide links to is not kept (its delete drops the links);
// a name taken since the delete refuses the return.
TEST(PresentationSlideRead, WhatCannotBeKeptOrPutBack)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<Data> bytes = CorpusBytes("poi/slideshow/shapes.pptx");
    ASSERT_TRUE(bytes);
    RefPtr<PresentationDocument> deck = ReadBytes(*bytes);
    ASSERT_TRUE(deck);
    PresentationPackageEditor& editor = *deck->m_pPPTXMirror->GetPackageEditor();
    int64_t linked = -1;
    for (uint32_t i = 0; i < editor.GetSlideCount(); ++i) {
        auto* part = DynamicCast<PPTXSlideBase>(editor.GetSlide(i));
        if (part && part->GetPartName()->View() == u"ppt/slides/slide2.xml")
            linked = i;
    }
    ASSERT_GE(linked, 0);
    EXPECT_FALSE(editor.KeepSlide(uint32_t(linked)));
    EXPECT_FALSE(editor.KeepSlide(editor.GetSlideCount()));
    EXPECT_FALSE(editor.RestoreSlide(0, deck.get()));

    RefPtr<Data> themes = CorpusBytes("poi/slideshow/themes.pptx");
    ASSERT_TRUE(themes);
    RefPtr<PresentationDocument> other = ReadBytes(*themes);
    ASSERT_TRUE(other);
    PresentationPackageEditor& otherEditor = *other->m_pPPTXMirror->GetPackageEditor();
    const uint32_t last = otherEditor.GetSlideCount() - 1;
    RefPtr<Object> kept = otherEditor.KeepSlide(last);
    ASSERT_TRUE(kept);
    other->DeleteSlide(last);
    // A new slide takes the freed name.
    ASSERT_TRUE(
        other->CreateSlide(other->GetSlideCount(), DynamicCast<LayoutSlide>(other->GetSlides()[0]->GetParentSlide())));
    auto* made = DynamicCast<PPTXSlideBase>(otherEditor.GetSlide(otherEditor.GetSlideCount() - 1));
    ASSERT_TRUE(made);
    if (made->GetPartName()->View() == static_cast<PPTXSlideBase*>(kept.get())->GetPartName()->View()) {
        EXPECT_FALSE(otherEditor.RestoreSlide(last, kept.get()));
    } else {
        EXPECT_TRUE(otherEditor.RestoreSlide(last, kept.get()));
    }
}

} // namespace
} // namespace kelmo::pptxtest
