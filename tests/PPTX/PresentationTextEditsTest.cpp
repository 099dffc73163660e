// Text edits of a read deck by paragraph: through the model while its
// slides are the package's one for one, into the slide XML once a slide
// change was made in the package alone; the same paragraphs counted and
// the same edits refused either way.

#include "PPTXTestSupport.h"

#include "Engine/PPTX/PPTXPresentation.h"
#include "Engine/PPTXReaderWriter/PPTXModifier.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/PresentationTextEdits.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelmo::pptxtest {
namespace {

// Every slide's paragraphs as the package's XML holds them, in its order.
std::vector<std::string> PackageTexts(PPTXDocument& package)
{
    std::vector<std::string> texts;
    PPTXPresentation& parts = *package.GetPresentation();
    for (uint32_t i = 0; i < parts.GetSlideCount(); ++i) {
        for (const PPTXTextParagraph& paragraph :
            PPTXModifier::GetSlideParagraphs(package, static_cast<PPTXSlide&>(*parts.GetSlide(i)), true))
            texts.push_back(String::Create(PPTXModifier::GetParagraphText(*paragraph.paragraph))->UTF8());
    }
    return texts;
}

// The model's paragraphs in the edits' order.
std::vector<std::string> ModelTexts(PresentationDocument& presentation)
{
    std::vector<std::string> texts;
    for (const PresentationParagraphPlace& place : PresentationTextEdits::GetParagraphPlaces(presentation))
        texts.push_back(String::Create(PresentationTextEdits::GetParagraphText(place))->UTF8());
    return texts;
}

using Strings = std::vector<std::string>;

TEST(PresentationTextEdits, TheModelWhileItFollowsThePackageThenTheXML)
{
    Ref<PPTXDocument> package = ReadDeck(MakeZip(MakeDeck({ { "256", "257" } })));
    Ref<PresentationDocument> presentation = PPTXReaderWriter::PresentationFromPPTXDocument(*package);
    ASSERT_TRUE(presentation->m_pPPTXMirror);
    EXPECT_TRUE(presentation->m_pPPTXMirror->ModelFollowsPackage(*presentation));
    ASSERT_EQ(ModelTexts(*presentation), (Strings { "Slide 1", "Slide 2" }));

    // Through the model, mirrored into the slide XML.
    std::string reason;
    ASSERT_TRUE(PresentationTextEdits::ReplaceParagraphText(*presentation, 0, 6, 1, u"One", &reason)) << reason;
    ASSERT_TRUE(PresentationTextEdits::ReplaceText(*presentation, u"Slide", u"Page", &reason)) << reason;
    EXPECT_EQ(ModelTexts(*presentation), (Strings { "Page One", "Page 2" }));
    EXPECT_EQ(PackageTexts(*package), (Strings { "Page One", "Page 2" }));

    // A slide moved in the package alone: the model no longer stands for
    // it, so the edits go into the XML, counted in the package's order.
    ASSERT_TRUE(package->GetPresentation()->MoveSlide(0, 2));
    EXPECT_FALSE(presentation->m_pPPTXMirror->ModelFollowsPackage(*presentation));
    ASSERT_TRUE(PresentationTextEdits::ReplaceParagraphText(*presentation, 0, 5, 1, u"Two", &reason)) << reason;
    ASSERT_TRUE(PresentationTextEdits::ReplaceText(*presentation, u"Page", u"Slide", &reason)) << reason;
    EXPECT_EQ(PackageTexts(*package), (Strings { "Slide Two", "Slide One" }));
    EXPECT_EQ(ModelTexts(*presentation), (Strings { "Page One", "Page 2" }));
}

TEST(PresentationTextEdits, BothWaysRefuseTheSameEdits)
{
    struct Case {
        uint32_t paragraph, offset, length;
        const char* why;
    } const cases[] = {
        { 2, 0, 0, "there is no paragraph 2 (2 paragraphs)" },
        { 0, 8, 0, "paragraph 0 has 7 characters" },
        { 1, 6, 2, "the range runs past the paragraph's end" },
    };
    for (bool follows : { true, false }) {
        Ref<PPTXDocument> package = ReadDeck(MakeZip(MakeDeck({ { "256", "257" } })));
        Ref<PresentationDocument> presentation = PPTXReaderWriter::PresentationFromPPTXDocument(*package);
        if (!follows) {
            ASSERT_TRUE(package->GetPresentation()->MoveSlide(0, 2));
        }
        ASSERT_EQ(presentation->m_pPPTXMirror->ModelFollowsPackage(*presentation), follows);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.why) + (follows ? " (model)" : " (XML)"));
            std::string reason;
            EXPECT_FALSE(PresentationTextEdits::ReplaceParagraphText(
                *presentation, c.paragraph, c.offset, c.length, u"x", &reason));
            EXPECT_EQ(reason, c.why);
        }
        std::string reason;
        EXPECT_FALSE(PresentationTextEdits::ReplaceText(*presentation, u"absent", u"x", &reason));
        EXPECT_EQ(reason, "the text does not occur");
        EXPECT_FALSE(PresentationTextEdits::ReplaceText(*presentation, u"", u"x", &reason));
        EXPECT_EQ(reason, "OLD is empty");
        EXPECT_EQ(
            PackageTexts(*package), follows ? (Strings { "Slide 1", "Slide 2" }) : (Strings { "Slide 2", "Slide 1" }));
    }

    // A model without a package to write into refuses.
    Ref<PresentationDocument> bare = PresentationDocument::Create();
    std::string reason;
    EXPECT_FALSE(PresentationTextEdits::ReplaceParagraphText(*bare, 0, 0, 0, u"x", &reason));
    EXPECT_EQ(reason, "the deck has no PPTX package to write into");
    EXPECT_FALSE(PresentationTextEdits::SetNotesText(*bare, 0, u"x", &reason));
    EXPECT_EQ(reason, "the deck has no PPTX package to write into");
}

// Every edit that lands leaves the deck to save, through the model or
// straight into the XML; a refused one leaves it as it was.
TEST(PresentationTextEdits, AnEditThatLandsMarksTheDeckChanged)
{
    using Edit = std::function<bool(PresentationDocument&, std::string*)>;
    struct Case {
        const char* what;
        Edit edit;
        bool lands;
    } const cases[] = {
        { "paragraph",
            [](PresentationDocument& p, std::string* r) {
                return PresentationTextEdits::ReplaceParagraphText(p, 0, 0, 5, u"Page", r);
            },
            true },
        { "replace",
            [](PresentationDocument& p, std::string* r) {
                return PresentationTextEdits::ReplaceText(p, u"Slide", u"Page", r);
            },
            true },
        { "notes",
            [](PresentationDocument& p, std::string* r) {
                return PresentationTextEdits::SetNotesText(p, 1, u"said", r);
            },
            true },
        { "absent",
            [](PresentationDocument& p, std::string* r) {
                return PresentationTextEdits::ReplaceText(p, u"absent", u"x", r);
            },
            false },
        { "past the end",
            [](PresentationDocument& p, std::string* r) {
                return PresentationTextEdits::ReplaceParagraphText(p, 0, 8, 0, u"x", r);
            },
            false },
    };
    for (bool follows : { true, false }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (follows ? " (model)" : " (XML)"));
            Ref<PPTXDocument> package = ReadDeck(MakeZip(MakeDeck({ { "256", "257" } })));
            Ref<PresentationDocument> presentation = PPTXReaderWriter::PresentationFromPPTXDocument(*package);
            if (!follows) {
                ASSERT_TRUE(package->GetPresentation()->MoveSlide(0, 2));
            }
            presentation->SetClean(true);
            std::string reason;
            EXPECT_EQ(c.edit(*presentation, &reason), c.lands) << reason;
            EXPECT_EQ(presentation->IsDirty(), c.lands);
            EXPECT_EQ(presentation->GetLastChange() != nullptr, c.lands);
        }
    }
}

} // namespace
} // namespace kelmo::pptxtest
