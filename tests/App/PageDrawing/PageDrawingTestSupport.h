/*
 * Builds documents in memory and lays them out with 72 units to the inch, so that layout
 * rectangles can be compared with pixels. A test adds a section, then paragraphs and runs to a
 * container, calls Layout, and finds places in the result by glyph offset through At. The free
 * functions make filler text and count ink in a drawn context.
 */
#pragma once

// Hand-built word-processing documents on letter paper with inch margins
// (a body of 468 x 648 points), 12-point Liberation Serif at exactly 18
// points a line, laid out by the page layout.

#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <string>

namespace kelmo::testing {

// Given as the index, this puts new children last, so content stands in the order a test adds it.
constexpr uint32_t kEnd = BaseChildObject1::kAppend;

struct LaidDoc {
    Ref<Document1> document = Document1::CreateEmpty();
    DocumentContent& Content() { return *document->GetDocumentContent(); }
    Section1& AddSection()
    {
        // Letter paper less an inch a side leaves 6.5 by 9 inches, and 648 points at 18 a line is
        // room for 36 lines.
        Section1* section = Content().NewSection_(kEnd);
        PaperInfo* paper = section->GetOrCreatePaperInfo();
        paper->SetWidth_(8.5);
        paper->SetHeight_(11);
        MarginInfo* margins = section->GetMarginInfoForWriting();
        margins->SetLeftMargin_(1);
        margins->SetRightMargin_(1);
        margins->SetTopMargin_(1);
        margins->SetBottomMargin_(1);
        section->SetColumnCount_(1);
        return *section;
    }
    static void Style(Paragraph1& paragraph)
    {
        paragraph.GetOrCreateCharacterStyle()->SetFontName(String::Create(u"Liberation Serif").get());
        paragraph.GetOrCreateCharacterStyle()->SetFontSize(12);
        paragraph.GetOrCreateParagraphStyle()->GetLineSpacingForWriting()->SetLineSpacingPointSize_(18, true);
    }
    Paragraph1& Add(BaseChildObject1& container, std::u16string_view text)
    {
        // The cast is unchecked: the container must be a section, cell, header, footer or other
        // DocumentObjectContainer1.
        Paragraph1* paragraph = static_cast<DocumentObjectContainer1&>(container).NewParagraphEx(kEnd, true);
        Style(*paragraph);
        // Empty text leaves the paragraph without a run.
        if (!text.empty())
            paragraph->NewTextRun(kEnd)->SetText_(*String::Create(text));
        return *paragraph;
    }
    TextRun& AddRun(Paragraph1& paragraph, std::u16string_view text)
    {
        // The run gets no style here; font and size were set on the paragraph by Add.
        TextRun* run = paragraph.NewTextRun(kEnd);
        run->SetText_(*String::Create(text));
        return *run;
    }
    Ref<DocumentInfo> Layout()
    {
        // Content added since the last pass moves glyph offsets, so cached values are dropped
        // before laying out.
        Content().ClearCache();
        return DocumentLayoutHelper::documentInfoFromDocument(*document, 72);
    }
    Ref<DocumentPosition> At(uint32_t offset)
    {
        Ref<DocumentPosition> position = DocumentPosition::Create(&Content(), 0);
        position->MoveTo(offset);
        return position;
    }
};

// Words enough for n lines of the body.
inline std::u16string Words(int count)
{
    // Gives count words parted by single spaces, starting over at the eighth: Words(8) ends in
    // "window alpha", and 0 gives an empty string.
    static const char16_t* const kWords[] = { u"alpha", u"beta", u"gamma", u"delta", u"river", u"stone", u"window" };
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        if (i)
            text += u' ';
        text += kWords[i % 7];
    }
    return text;
}

// Dark pixels in the rectangle.
inline int InkIn(const GraphicsContext& context, const GraphicsRect& r)
{
    // Edges are cut to whole pixels and the far ones left out: x 10.7 with width 5 covers columns
    // 10 to 14.
    int count = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.MaxY()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.MaxX()); ++x)
            count += context.GetPixel(x, y).red < 128;
    return count;
}

} // namespace kelmo::testing
