// A paragraph's own bullet character or number wins over a picture bullet
// its layout's level names: aptia.pptx's layout gives level two an orange
// picture dot, its slides' paragraphs name Wingdings arrows and arabic
// numbers of their own.

#include "App/Frames/SlideTestDecks.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Lists/ParagraphListNumbering.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationGraphicWrapper.h"
#include "Engine/Presentation/PresentationUIInfo.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/FileManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace kelmo::slidebulletoverrides {
namespace {

using frametest::CorpusDeck;

// The paragraphs of the slide's own objects' text, in object order.
std::vector<Paragraph1*> ParagraphsOfSlide(Slide& slide)
{
    std::vector<Paragraph1*> out;
    for (uint32_t i = 0; i < slide.GetObjectCount(); ++i) {
        RefPtr<PresentationGraphicWrapper> entry = slide.GetObjectAtIndex(i);
        auto* shape
            = entry && entry->IsFromSlide() ? DynamicCast<KelmoGraphicObjectBase>(entry->GetGraphic()) : nullptr;
        RefPtr<KelmoDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
        auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
        DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
        auto* section = content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr;
        for (uint32_t p = 0; section && p < section->GetObjectCount(); ++p)
            if (auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(p)))
                out.push_back(paragraph);
    }
    return out;
}

TEST(SlideBulletOverrides, AParagraphsOwnCharacterOrNumberReplacesItsLayoutsPictureBullet)
{
    struct Case {
        uint32_t slide; // 0-based
        std::vector<std::string> labels; // of the level-two paragraphs, in order
    } const cases[] = {
        // "Common issues": nine Wingdings arrows ("Ø"), not picture dots.
        { 2, std::vector<std::string>(9, "\xC3\x98") },
        // "Steps in award stage": numbered 1. to 8.
        { 5, { "1.", "2.", "3.", "4.", "5.", "6.", "7.", "8." } },
    };
    RefPtr<PresentationDocument> deck = CorpusDeck("aptia.pptx");
    if (!deck)
        GTEST_SKIP() << "the corpus is not at hand";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slide " << c.slide + 1);
        Slide* slide = deck->FindSlideByIndex(c.slide);
        ASSERT_TRUE(slide);
        ParagraphListNumbering numbering;
        std::vector<std::string> labels;
        for (Paragraph1* paragraph : ParagraphsOfSlide(*slide)) {
            ParagraphStyleBase* style = paragraph->GetParagraphStyle();
            auto* level = style ? DynamicCast<NonDocumentListLevelStyle>(style->GetListLevelStyle()) : nullptr;
            if (!level || style->GetListIndentLevel() != 1 || paragraph->GetGlyphLength() <= 1)
                continue;
            EXPECT_FALSE(level->HasBulletImage()) << "the layout's picture dot is replaced";
            RefPtr<TextRun> label = numbering.GetListBulletOrNumberTextRun(*paragraph);
            labels.push_back(label && label->GetText_() ? label->GetText_()->UTF8() : std::string("(none)"));
        }
        EXPECT_EQ(labels, c.labels);
    }
}

} // namespace
} // namespace kelmo::slidebulletoverrides
