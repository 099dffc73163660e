// The strings the page layout measures: paragraph settings, character
// looks, capitals, inline-object room and page-number fields.

#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "DocumentLayoutView.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/DocumentHelper.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Tree/NoteContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/Framesetter.h"
#include "Platform/Text/RunDelegate.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/Text/TextAttributes.h"
#include "Platform/Text/TextLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kelmo {
namespace attributed_strings {

// Builds small documents, lays them out and checks the attributed strings made from their
// paragraphs: text, fonts, paragraph styles, and the run delegates that reserve room for pictures,
// note marks and page fields. Doc creates the model and Layout() turns it into a DocumentInfo,
// from which StringOf takes one paragraph's string as it stands on the first page; FontAt and
// DelegateAt then read single positions. The model has to be complete before Layout() is called.
// Nearly every index in the checks rests on one rule: a string has one unit for each glyph of its
// paragraph, the closing paragraph mark included.
constexpr uint32_t kAppend = BaseChildObject1::kAppend;

// A document with one section to which the tests add paragraphs. Fonts are set explicitly, so the
// sizes expected below do not hang on the document's defaults.
struct Doc {
    Ref<Document1> document = Document1::CreateEmpty();
    // Belongs to document's content, so it is good only as long as document is held.
    Section1* section = nullptr;

    // Paper 8.5 inches wide and `height` high with inch margins.
    explicit Doc(double height = 11)
    {
        section = document->GetDocumentContent()->NewSection_(kAppend);
        PaperInfo* paper = section->GetOrCreatePaperInfo();
        paper->SetWidth_(8.5);
        // The margins take 2 inches of the height. The default 11 leaves 648 units for text, and
        // the 3.5 used for pictures leaves 108.
        paper->SetHeight_(height);
        MarginInfo* margins = section->GetMarginInfoForWriting();
        margins->SetLeftMargin_(1);
        margins->SetRightMargin_(1);
        margins->SetTopMargin_(1);
        margins->SetBottomMargin_(1);
    }
    // Adds a paragraph to a section, a header or footer, or the content of a note. The font goes
    // on the paragraph's own character style, which is separate from the style of its runs.
    Paragraph1& Add(BaseChildObject1& container, std::u16string_view text)
    {
        // The cast is not checked at run time, so the caller must pass an object that really is a
        // DocumentObjectContainer1.
        Paragraph1* paragraph = static_cast<DocumentObjectContainer1&>(container).NewParagraphEx(kAppend, true);
        paragraph->GetOrCreateCharacterStyle()->SetFontName(String::Create(u"Liberation Serif").get());
        paragraph->GetOrCreateCharacterStyle()->SetFontSize(12);
        // Empty text adds no run at all. Tests use that to put in runs, pictures or fields of
        // their own, with nothing before them but the start of the paragraph.
        if (!text.empty())
            Run(*paragraph, text);
        return *paragraph;
    }
    // Gives the run its own font and size, which therefore win over the paragraph's. Callers
    // change single looks afterwards through the returned run.
    static TextRun& Run(Paragraph1& paragraph, std::u16string_view text)
    {
        TextRun* run = paragraph.NewTextRun(kAppend);
        run->SetText_(*String::Create(text));
        run->GetOrCreateCharacterStyle()->SetFontName(String::Create(u"Liberation Serif").get());
        run->GetOrCreateCharacterStyle()->SetFontSize(12);
        return *run;
    }
    // Returns a new layout at 72 units to the inch, so lengths in the checks can be read as
    // points. Changes made to the model after this call belong in a new layout.
    Ref<DocumentInfo> Layout()
    {
        document->GetDocumentContent()->ClearCache();
        return DocumentLayoutHelper::documentInfoFromDocument(*document, 72);
    }
};

// The string of a whole paragraph as laid out on the first page.
Ref<MutableAttributedString> StringOf(DocumentInfo& info, Paragraph1& paragraph, double width = 468)
{
    CoreTextPageInfo* page = info.pageInfoForPage(0);
    // The range runs from the paragraph's first glyph over its whole glyph length, which counts
    // the mark: "words" gives a string of 6 units.
    const uint32_t at = paragraph.GetGlyphOffset();
    // The rectangle is the text area of a Letter page with inch margins: 6.5 inches are 468 units
    // wide and 9 inches are 648 high, starting 72 in from the left and top.
    return info.attributedStringFromDocumentRange(
        paragraph, at, at + paragraph.GetGlyphLength(), page, { 72, 72, width, 648 }, nullptr, nullptr, false);
}

Font& FontAt(const MutableAttributedString& text, uint32_t index)
{
    auto* font = dynamic_cast<Font*>(text.AttributeAt(index, kFontAttributeName));
    EXPECT_TRUE(font) << "no font at " << index;
    // Static, so that the returned reference outlives the call. At 1 point it also fails the size
    // checks that follow.
    static Ref<Font> none = Font::SystemFont(1);
    return font ? *font : *none;
}

TEST(AttributedStrings, SettingMakersFollowTheParagraphsValues)
{
    // Line heights: exact spacing fixes both bounds; bad multiples make none.
    const struct {
        // For each kind of spacing, the values put in, whether a setting is made, and the multiple
        // and bounds expected. A bound of 0 means there is none: "at least 12" has a minimum of 12
        // and no maximum.
        int32_t type;
        double multiple, points;
        bool made;
        double multipleOut, minimum, maximum;
    } heights[] = {
        { LineSpacing::kExactly, 0, 12, true, 0, 12, 12 },
        { LineSpacing::kAtLeast, 0, 12, true, 0, 12, 0 },
        { LineSpacing::kMultiple, 1.5, 0, true, 1.5, 0, 0 },
        { LineSpacing::kMultiple, 0, 0, false, 0, 0, 0 },
        { LineSpacing::kMultiple, -2, 0, false, 0, 0, 0 },
        { LineSpacing::kMultiple, NAN, 0, false, 0, 0, 0 },
    };
    for (const auto& c : heights) {
        ParagraphStyleSettings settings;
        // The result tells whether a line height was set. It is false for a multiple of 0, -2 or
        // NaN.
        EXPECT_EQ(SetupLineHeightSetting(settings, c.type, c.multiple, c.points), c.made);
        // The second maker runs after the first on the same settings, even when the first one
        // refused, and must then leave the bounds at 0.
        SetupAdditionalLineHeightConstraint(settings, c.type, c.points);
        // A refused multiple leaves 0 here. NaN is not equal to itself or to 0, so this would also
        // fail if NaN had been stored.
        EXPECT_EQ(settings.lineHeightMultiple, c.multipleOut) << c.type << " " << c.multiple;
        EXPECT_EQ(settings.minimumLineHeight, c.minimum) << c.type;
        EXPECT_EQ(settings.maximumLineHeight, c.maximum) << c.type;
        // Exact lines carry their text four fifths down, whatever the face.
        EXPECT_EQ(settings.fixedHeightAscentShare, c.type == LineSpacing::kExactly ? 0.8 : 0) << c.type;
    }
    // Alignment is read relative to the writing direction.
    const struct {
        // 0 is the side where a line starts and 2 the side where it ends, so right-to-left text
        // swaps them: 0 becomes right and 2 becomes left. 1 centres in either direction, and 3 and
        // 4 both justify.
        int32_t alignment;
        bool rightToLeft;
        TextAlignment expected;
    } alignments[] = {
        { 0, false, TextAlignment::kLeft },
        { 0, true, TextAlignment::kRight },
        { 2, false, TextAlignment::kRight },
        { 2, true, TextAlignment::kLeft },
        { 1, true, TextAlignment::kCenter },
        { 3, false, TextAlignment::kJustified },
        { 4, true, TextAlignment::kJustified },
    };
    for (const auto& c : alignments) {
        ParagraphStyleSettings settings;
        SetupAlignmentSetting(settings, c.alignment, c.rightToLeft);
        EXPECT_EQ(settings.alignment, c.expected) << c.alignment << (c.rightToLeft ? " rtl" : " ltr");
    }
    // A hanging list number leaves the text at the head indent.
    ParagraphStyleSettings list;
    // The first-line indent of -18 would start the line at 36 - 18 = 18. For a list that room is
    // the number's, so the first line of text stays at 36.
    SetupHeadIndentSettings(list, 36, -18, true, false, 1);
    EXPECT_EQ(list.headIndent, 36);
    EXPECT_EQ(list.firstLineHeadIndent, 36);
    ParagraphStyleSettings plain;
    // The same indents outside a list: the first line does hang out to 18.
    SetupHeadIndentSettings(plain, 36, -18, false, false, 1);
    EXPECT_EQ(plain.firstLineHeadIndent, 18);
    // Tails: a negative right margin runs the text past it; a rect too
    // narrow for the indents keeps an 11-point band; right to left has none.
    const struct {
        // A positive tail is a line width from the left edge, a negative one a distance from the
        // right. A margin of -36 in 400 gives 400 + 36 = 436, and 36 gives -36. Indents of 72 + 36
        // do not fit in 100, so the 11-point band is centred: (100 - 11) / 2 = 44.5 on each side.
        double head, right, width;
        bool rightToLeft;
        double first, headOut, tail;
    } tails[] = {
        { 0, -36, 400, false, 0, 0, 436 },
        { 0, 36, 400, false, 0, 0, -36 },
        { 72, 36, 100, false, 0, 44.5, -44.5 },
        { 0, 36, 400, true, 0, 0, 0 },
    };
    for (const auto& c : tails) {
        ParagraphStyleSettings settings;
        SetupHeadIndentSettings(settings, c.head, 0, false, false, 1);
        // The tail maker has to run second: it alone is told the width and the right margin, so it
        // is the one that cuts a head indent of 72 back to 44.5.
        SetupTailIndentSetting(settings, c.right, c.width, c.rightToLeft);
        EXPECT_EQ(settings.firstLineHeadIndent, c.first) << c.right << " in " << c.width;
        EXPECT_EQ(settings.headIndent, c.headOut) << c.right << " in " << c.width;
        EXPECT_EQ(settings.tailIndent, c.tail) << c.right << " in " << c.width;
    }
}

TEST(AttributedStrings, ParagraphStylesCarryTheSpaceAfterOnTheLastUnitOnly)
{
    Doc doc;
    Paragraph1& paragraph = doc.Add(*doc.section, u"words");
    // A quarter of an inch, 18 units at 72 to the inch, which is the spacing expected on the last
    // unit.
    paragraph.GetOrCreateParagraphStyle()->GetMarginInfoForWriting()->SetBottomMargin_(0.25);
    paragraph.GetOrCreateParagraphStyle()->GetLineSpacingForWriting()->SetLineSpacingPointSize_(12, true);
    Ref<DocumentInfo> info = doc.Layout();
    Ref<MutableAttributedString> text = StringOf(*info, paragraph);
    // Five letters and the paragraph mark, so index 5 below is the mark.
    ASSERT_EQ(text->Length(), 6u);
    auto* body = dynamic_cast<ParagraphStyle*>(text->AttributeAt(0, kParagraphStyleAttributeName));
    auto* last = dynamic_cast<ParagraphStyle*>(text->AttributeAt(5, kParagraphStyleAttributeName));
    ASSERT_TRUE(body && last);
    EXPECT_EQ(body->settings().paragraphSpacing, 0);
    EXPECT_EQ(last->settings().paragraphSpacing, 18);
    // The line height, unlike the space after, is needed on the body as well; exact spacing gives
    // equal bounds.
    EXPECT_EQ(body->settings().minimumLineHeight, 12);
    EXPECT_EQ(body->settings().maximumLineHeight, 12);
}

// A line of blanks alone stands in the paragraph's own face and size: its
// style carries that face, whatever its blanks' and its mark's, and the
// laid-out line takes its height.
TEST(AttributedStrings, ALineOfBlanksTakesTheParagraphsFace)
{
    Doc doc;
    // The paragraph's own size becomes 10 while its run of two blanks is set at 24, so the line's
    // height shows which of the two was used.
    Paragraph1& blanks = doc.Add(*doc.section, u"");
    blanks.GetOrCreateCharacterStyle()->SetFontSize(10);
    Doc::Run(blanks, u"  ").GetOrCreateCharacterStyle()->SetFontSize(24);
    Paragraph1& words = doc.Add(*doc.section, u"after");
    Ref<DocumentInfo> info = doc.Layout();
    Ref<MutableAttributedString> text = StringOf(*info, blanks);
    ASSERT_EQ(text->Length(), 3u);
    // The blanks keep their 24-point font in the string. It is the paragraph style's blankLineFont
    // that gives the line its smaller height.
    EXPECT_NEAR(FontAt(*text, 0).pointSize(), 24, 1e-9);
    auto* style = dynamic_cast<ParagraphStyle*>(text->AttributeAt(0, kParagraphStyleAttributeName));
    ASSERT_TRUE(style && style->settings().blankLineFont);
    // The same face at the paragraph's size, made apart from the layout to supply the expected
    // metrics.
    Ref<Font> ten = Font::CreateWithUTF8("Liberation Serif", 10);
    EXPECT_NEAR(style->settings().blankLineFont->pointSize(), 10, 1e-9);
    EXPECT_NEAR(style->settings().blankLineFont->ascent(), ten->ascent(), 1e-9);
    // The line of blanks is the 10 pt face's line, not the 24 pt blanks'.
    CoreTextPageInfo* page = info->pageInfoForPage(0);
    ASSERT_TRUE(page);
    std::vector<ParagraphFrame*> frames = DocumentLayoutHelper::paragraphFramesOfPage(*page);
    ParagraphFrame* first = nullptr;
    ParagraphFrame* second = nullptr;
    for (ParagraphFrame* frame : frames) {
        // A frame without a start position cannot be matched to a paragraph.
        if (!frame->startPosition())
            continue;
        // A frame belongs to a paragraph here if it starts at that paragraph's first glyph; a
        // frame continuing a paragraph would start further on and match neither.
        const int64_t at = frame->startPosition()->GetGlyphOffset();
        if (at == blanks.GetGlyphOffset())
            first = frame;
        if (at == words.GetGlyphOffset())
            second = frame;
    }
    ASSERT_TRUE(first && second);
    // The descent is subtracted because fonts here give it as a negative number, so the sum is the
    // full line: above the baseline, below it, and the leading.
    EXPECT_NEAR(first->rect.height, ten->ascent() - ten->descent() + ten->leading(), 1e-6);
}

TEST(AttributedStrings, CharacterLooksCapitalsAndHiddenText)
{
    Doc doc;
    Paragraph1& paragraph = doc.Add(*doc.section, {});
    Doc::Run(paragraph, u"x");
    // Style 1 raises the character; the subscript test uses 2.
    Doc::Run(paragraph, u"2").GetOrCreateCharacterStyle()->SetSuperSubscriptStyle_(1);
    Doc::Run(paragraph, u"Abcd").GetOrCreateCharacterStyle()->SetSmallCaps_(true);
    // Capitals that would change the text's length stay as they are.
    Doc::Run(paragraph, u"\u00DF\u0149\u0390\uFB01q").GetOrCreateCharacterStyle()->SetAllCaps_(true);
    Doc::Run(paragraph, u"hide!").GetOrCreateCharacterStyle()->SetHidden_(true);
    Ref<DocumentInfo> info = doc.Layout();
    Ref<MutableAttributedString> text = StringOf(*info, paragraph);
    // Letters whose capitals are longer must not stretch the string. The sharp s becomes "SS" in
    // full capitals, for instance, which would shift every later position away from its glyph
    // offset.
    ASSERT_EQ(text->Length(), paragraph.GetGlyphLength());
    // The 15 units are x, 2, ABCD, the four letters left unchanged, Q, and four of the five hidden
    // characters. Each hidden character is replaced by a zero-width space, so it keeps its
    // position but takes no room. The plain q beside the four letters shows that the rest of the
    // run is still capitalised.
    EXPECT_EQ(std::u16string(text->Text().substr(0, 15)), u"x2ABCD\u00DF\u0149\u0390\uFB01Q\u200B\u200B\u200B\u200B");

    Font& normal = FontAt(*text, 0);
    Font& raised = FontAt(*text, 1);
    // A raised character is set at five eighths of its size: 12 * 0.625 = 7.5.
    EXPECT_DOUBLE_EQ(raised.pointSize(), 7.5);
    auto* offset = dynamic_cast<Number*>(text->AttributeAt(1, kBaselineOffsetAttributeName));
    ASSERT_TRUE(offset);
    // Lifting the small font by the difference of the two ascents brings its top level with the
    // top of the normal text.
    EXPECT_NEAR(offset->DoubleValue(), normal.ascent() - raised.ascent(), 1e-9);
    EXPECT_GT(offset->DoubleValue(), 0);

    // Small capitals: the capital at the full size, the others at 0.75.
    EXPECT_DOUBLE_EQ(FontAt(*text, 2).pointSize(), 12);
    // Positions 3 to 5 are the letters typed small, drawn as capitals at 12 * 0.75 = 9.
    for (uint32_t i = 3; i < 6; ++i)
        EXPECT_DOUBLE_EQ(FontAt(*text, i).pointSize(), 9) << i;
    // Three answers: 1 for a capital typed as such, 0 for one made from a small letter, and -1
    // where the attribute is missing because the text is not in small capitals.
    auto upper = [&](uint32_t i) {
        auto* flag = dynamic_cast<Number*>(text->AttributeAt(i, kKelmoSmallCapsIsUpper));
        return flag ? flag->BoolValue() ? 1 : 0 : -1;
    };
    EXPECT_EQ(upper(2), 1);
    EXPECT_EQ(upper(4), 0);
    EXPECT_EQ(upper(0), -1);
    // Hidden text keeps its font.
    EXPECT_DOUBLE_EQ(FontAt(*text, 12).pointSize(), 12);
    // Ligatures and pair kerning are off everywhere.
    for (uint32_t i : { 0u, text->Length() - 1 }) {
        // The two positions checked are the first letter and the paragraph mark, so the mark has
        // to carry these attributes too.
        auto* ligature = dynamic_cast<Number*>(text->AttributeAt(i, kLigatureAttributeName));
        ASSERT_TRUE(ligature);
        EXPECT_EQ(ligature->DoubleValue(), 0);
        auto* kern = dynamic_cast<Number*>(text->AttributeAt(i, kKernAttributeName));
        ASSERT_TRUE(kern);
        EXPECT_EQ(kern->DoubleValue(), 0);
    }

    // One font object per name and size.
    const uint64_t misses = info->fontCacheMisses;
    Ref<Font> first = info->LookupOrCreateFontFromName(String::Create(u"Liberation Serif").get(), 12);
    Ref<Font> second = info->LookupOrCreateFontFromName(String::Create(u"Liberation Serif").get(), 12);
    EXPECT_EQ(first.get(), second.get());
    // The cached object is the very one the string carries, not an equal copy.
    EXPECT_EQ(first.get(), &normal);
    EXPECT_EQ(info->fontCacheMisses, misses);
}

// A symbol face's codes (U+F020-U+F0FF) are laid out as the characters
// they draw, which the faces installed for them have: a check mark in a
// table cell is not lost. Other faces' private codes stay as they are.
TEST(AttributedStrings, SymbolFaceCodesBecomeTheirCharacters)
{
    struct Case {
        const char16_t* face;
        std::u16string text;
        std::u16string laid;
    };
    // The second case writes the face's name in lower case and puts plain letters around the code:
    // the name is matched without regard to case, and a and b are left alone.
    const Case cases[] = {
        { u"Wingdings", u"\uF0FC\uF0FB", u"\u2713\u2717" },
        { u"wingdings", u"a\uF0FCb", u"a\u2713b" },
        { u"Symbol", u"\uF061\uF062", u"\u03B1\u03B2" },
        // No counterpart: the code is kept.
        { u"Wingdings", u"\uF024", u"\uF024" },
        { u"Liberation Serif", u"\uF0FC", u"\uF0FC" },
    };
    for (const Case& c : cases) {
        // Copying 16-bit units into a narrow string is enough here because the face names are
        // plain ASCII.
        SCOPED_TRACE(std::string(c.face, c.face + std::char_traits<char16_t>::length(c.face)));
        Doc doc;
        Paragraph1& paragraph = doc.Add(*doc.section, {});
        // The face is set on the run alone; the paragraph's own style stays at Liberation Serif,
        // so the run's face is what decides.
        Doc::Run(paragraph, c.text).GetOrCreateCharacterStyle()->SetFontName(String::Create(c.face).get());
        Ref<DocumentInfo> info = doc.Layout();
        Ref<MutableAttributedString> text = StringOf(*info, paragraph);
        ASSERT_EQ(text->Length(), paragraph.GetGlyphLength());
        // Compares as many units as the expected text has, which leaves out the paragraph mark.
        EXPECT_EQ(std::u16string(text->Text().substr(0, c.laid.size())), c.laid);
    }
}

// A run asking for kerning from a size gets the font's pair kerning once
// its own size reaches it, whether it asks itself or through its
// paragraph's mark; everything else stays unkerned.
TEST(AttributedStrings, RunsGetPairKerningFromTheirThreshold)
{
    // The run's threshold is looked at first and the mark's only if the run has none. So 0 on the
    // run turns kerning off despite the mark's 1, and 24 on the run keeps 20-point text unkerned
    // although the mark's 10 would allow it. A size equal to the threshold is enough.
    const struct {
        const char* what;
        double size;
        double runThreshold; // < 0: not set on the run
        double markThreshold; // < 0: not set on the mark
        bool kerned;
    } cases[] = {
        { "none asked", 20, -1, -1, false },
        { "size reaches the threshold", 20, 20, -1, true },
        { "size below it", 19.5, 20, -1, false },
        { "zero turns it off", 20, 0, 1, false },
        { "from the paragraph mark", 20, -1, 10, true },
        { "the run's own wins", 20, 24, 10, false },
    };
    // Carlito kerns "AV" by 89 of 2048 units.
    auto width = [](const MutableAttributedString& text) { return TextLine::Create(text)->typographicBounds().width; };
    for (const auto& c : cases) {
        Doc doc;
        Paragraph1& paragraph = doc.Add(*doc.section, {});
        // The mark gets the kerned face as well, at the 12 points Add gave it. Where its own
        // threshold is 10 it would qualify by size, which gives the later check on the mark its
        // point.
        paragraph.GetOrCreateCharacterStyle()->SetFontName(String::Create(u"Carlito").get());
        if (c.markThreshold >= 0)
            paragraph.GetOrCreateCharacterStyle()->SetKernMinimumSize_(c.markThreshold);
        CharacterStyle* style = Doc::Run(paragraph, u"AV").GetOrCreateCharacterStyle();
        style->SetFontName(String::Create(u"Carlito").get());
        style->SetFontSize(c.size);
        if (c.runThreshold >= 0)
            style->SetKernMinimumSize_(c.runThreshold);
        Ref<DocumentInfo> info = doc.Layout();
        Ref<MutableAttributedString> text = StringOf(*info, paragraph);
        ASSERT_EQ(text->Length(), 3u) << c.what;
        auto* kern = dynamic_cast<Number*>(text->AttributeAt(0, kKernAttributeName));
        ASSERT_TRUE(kern) << c.what;
        // The attribute is present in each case; a value other than 0 stands for pair kerning
        // being on.
        EXPECT_EQ(kern->IntegerValue() != 0, c.kerned) << c.what;
        // The paragraph mark is never kerned.
        auto* mark = dynamic_cast<Number*>(text->AttributeAt(2, kKernAttributeName));
        ASSERT_TRUE(mark) << c.what;
        EXPECT_EQ(mark->IntegerValue(), 0) << c.what;
        // The same string with kerning switched off throughout gives the width to compare with. It
        // is changed on a copy, so the laid-out string can still be measured.
        Ref<MutableAttributedString> plain = text->Copy();
        plain->SetAttribute(0, plain->Length(), kKernAttributeName, Number::CreateInteger(0));
        // At 20 points the pair moves closer by 89 / 2048 * 20, about 0.87 points. Without kerning
        // the two widths must agree.
        EXPECT_NEAR(width(*plain) - width(*text), c.kerned ? 89.0 / 2048 * c.size : 0, 1e-3) << c.what;
    }
}

TEST(AttributedStrings, SubscriptIsLoweredByTheDepthDifference)
{
    Doc doc;
    Paragraph1& paragraph = doc.Add(*doc.section, {});
    Doc::Run(paragraph, u"H");
    Doc::Run(paragraph, u"2").GetOrCreateCharacterStyle()->SetSuperSubscriptStyle_(2);
    Ref<DocumentInfo> info = doc.Layout();
    Ref<MutableAttributedString> text = StringOf(*info, paragraph);
    Font& normal = FontAt(*text, 0);
    Font& lowered = FontAt(*text, 1);
    auto* offset = dynamic_cast<Number*>(text->AttributeAt(1, kBaselineOffsetAttributeName));
    ASSERT_TRUE(offset);
    // Here leading minus descent is the depth a font needs below the baseline. The smaller font
    // needs less, so the negated difference moves it down until both reach equally deep.
    EXPECT_NEAR(offset->DoubleValue(),
        -((normal.leading() - normal.descent()) - (lowered.leading() - lowered.descent())), 1e-9);
    EXPECT_LT(offset->DoubleValue(), 0);
}

// Returns null where the text has no delegate, so it serves both to find reserved room and to show
// that ordinary letters have none.
RunDelegate* DelegateAt(const MutableAttributedString& text, uint32_t index)
{
    return dynamic_cast<RunDelegate*>(text.AttributeAt(index, kRunDelegateAttributeName));
}

TEST(AttributedStrings, PicturesTakeTheirHeightHeldToTheTextArea)
{
    // A main text area 1.5 inches high.
    Doc doc(3.5);
    Paragraph1& paragraph = doc.Add(*doc.section, u"ab");
    InlineItem* picture = paragraph.NewInlineItem(kAppend);
    picture->SetWidth_(1);
    picture->SetHeight_(2);
    Doc::Run(paragraph, u"c");
    // A header picture of the same size, to show that the limit of the main text area does not
    // apply to it.
    HeaderFooter1& header = *doc.section->GetOrCreateHeaderFooter(Section1::kDefaultHeader);
    Paragraph1& headed = doc.Add(header, {});
    InlineItem* inHeader = headed.NewInlineItem(kAppend);
    inHeader->SetWidth_(1);
    inHeader->SetHeight_(2);
    Ref<DocumentInfo> info = doc.Layout();
    Ref<MutableAttributedString> text = StringOf(*info, paragraph);
    // The picture is one U+FFFC unit at index 2, between the runs before and after it.
    ASSERT_EQ(std::u16string(text->Text().substr(0, 4)), u"ab\uFFFCc");
    RunDelegate* image = DelegateAt(*text, 2);
    ASSERT_TRUE(image);
    EXPECT_TRUE(dynamic_cast<InlineImageInfo*>(image->reference()));
    // The 2-inch picture asks for 144 units, but the text area has 108, and 98 percent of that is
    // 105.84.
    EXPECT_NEAR(image->ascent(), 105.84, 1e-9);
    EXPECT_EQ(image->descent(), 0);
    // The width stays at the full inch: holding the height down does not scale the width with it.
    EXPECT_EQ(image->width(), 72);
    EXPECT_FALSE(DelegateAt(*text, 1));
    Ref<MutableAttributedString> headerText = StringOf(*info, headed);
    RunDelegate* headerImage = DelegateAt(*headerText, 0);
    ASSERT_TRUE(headerImage);
    EXPECT_EQ(headerImage->ascent(), 144);

    // A 1-inch picture: divided by a multiple spacing, kept under exact.
    const struct {
        // A line multiple would enlarge the picture's room again, so 72 / 1.5 = 48 is reserved.
        // Multiples of 0 and -1 cannot be divided by usefully and leave 72. Heights of 0 and -3
        // become 1 unit, and a huge height is held to 108 * 0.98.
        int32_t type;
        double value;
        double height;
        double ascent;
    } cases[] = {
        { LineSpacing::kMultiple, 1.5, 1, 48 },
        { LineSpacing::kExactly, 12, 1, 72 },
        { LineSpacing::kMultiple, 0, 1, 72 },
        { LineSpacing::kMultiple, -1, 1, 72 },
        { LineSpacing::kMultiple, 1, 0, 1 },
        { LineSpacing::kMultiple, 1, -3, 1 },
        { LineSpacing::kMultiple, 1, 1e9, 108 * 0.98 },
    };
    for (const auto& c : cases) {
        Doc one(3.5);
        Paragraph1& holder = one.Add(*one.section, {});
        LineSpacing* spacing = holder.GetOrCreateParagraphStyle()->GetLineSpacingForWriting();
        // Exact spacing is given in points and multiple spacing as a factor, through different
        // setters, so the case's type picks the call.
        if (c.type == LineSpacing::kExactly)
            spacing->SetLineSpacingPointSize_(c.value, true);
        else
            spacing->SetLineSpacingMultiplier_(c.value, 0);
        InlineItem* item = holder.NewInlineItem(kAppend);
        item->SetWidth_(1);
        item->SetHeight_(c.height);
        Ref<DocumentInfo> laid = one.Layout();
        Ref<MutableAttributedString> held = StringOf(*laid, holder);
        RunDelegate* delegate = DelegateAt(*held, 0);
        ASSERT_TRUE(delegate);
        EXPECT_NEAR(delegate->ascent(), c.ascent, 1e-9) << c.type << " " << c.value << " height " << c.height;
    }
}

TEST(AttributedStrings, NoteMarksAreMeasuredAtTheSizeTheyAreDrawn)
{
    Doc doc;
    Paragraph1& paragraph = doc.Add(*doc.section, u"text");
    // The flag tells the two kinds apart: false makes a footnote, numbered in digits, and true an
    // endnote, numbered in small roman numerals, so 4 reads "iv".
    FootEndNote* footnote = paragraph.NewFootEndNote(false);
    footnote->SetNumber_(12);
    FootEndNote* endnote = paragraph.NewFootEndNote(true);
    endnote->SetNumber_(4);
    EXPECT_EQ(NoteLabel(*footnote), u"12");
    EXPECT_EQ(NoteLabel(*endnote), u"iv");
    Ref<DocumentInfo> info = doc.Layout();
    Ref<MutableAttributedString> text = StringOf(*info, paragraph);
    // The font expected for the marks: ArialMT at the text's 12 points times the scale for note
    // references.
    Ref<Font> font = Font::CreateWithUTF8("ArialMT", 12 * kNoteReferenceScale);
    const struct {
        uint32_t index;
        // "text" fills positions 0 to 3, and each note takes one unit whatever the length of its
        // label, so the notes stand at 4 and 5.
        const char16_t* label;
    } marks[] = { { 4, u"12" }, { 5, u"iv" } };
    for (const auto& mark : marks) {
        RunDelegate* delegate = DelegateAt(*text, mark.index);
        ASSERT_TRUE(delegate) << mark.index;
        EXPECT_NEAR(delegate->width(), StringDrawing::SizeOnOneLine(*font, mark.label).width, 1e-9);
        // The full height of the label's font, ascent and depth together, is reserved above the
        // baseline.
        EXPECT_NEAR(delegate->ascent(), font->ascent() - font->descent(), 1e-9);
    }
    // The note area's labels: "12. " for a footnote, "iv " for an endnote.
    EXPECT_EQ(std::u16string(info->attributedStringFromFootnote(*footnote, nullptr)->Text().substr(0, 4)), u"12. ");
    EXPECT_EQ(std::u16string(info->attributedStringFromFootnote(*endnote, nullptr)->Text().substr(0, 3)), u"iv ");
    // In the note area the label is set at 9 points, although the paragraph holding the reference
    // is at 12.
    EXPECT_DOUBLE_EQ(FontAt(*info->attributedStringFromFootnote(*footnote, nullptr), 0).pointSize(), 9);
}

TEST(AttributedStrings, ANoteLabelTakesItsParagraphsStyle)
{
    // The line layout reads a paragraph's style at its first unit, the
    // label's: the note's own line height and alignment must reach it.
    Doc doc;
    Paragraph1& paragraph = doc.Add(*doc.section, u"text");
    FootEndNote* footnote = paragraph.NewFootEndNote(false);
    // GetNoteContent(true) would start the note with an empty paragraph.
    footnote->SetNoteContent_(NoteContent::Create());
    // The content was created empty just above, so this paragraph is the note's first and the
    // label is joined to it.
    Paragraph1& note = doc.Add(*footnote->GetNoteContent(false), u"note words");
    note.GetOrCreateParagraphStyle()->GetLineSpacingForWriting()->SetLineSpacingPointSize_(30, true);
    note.GetOrCreateParagraphStyle()->SetAlignment_(1);
    Ref<DocumentInfo> info = doc.Layout();
    Ref<MutableAttributedString> text = info->attributedStringFromFootnote(*footnote, nullptr);
    // The number is 1 without being set here. The label takes three units, so the note's own words
    // start at index 3.
    ASSERT_EQ(std::u16string(text->Text().substr(0, 3)), u"1. ");
    auto* label = dynamic_cast<ParagraphStyle*>(text->AttributeAt(0, kParagraphStyleAttributeName));
    auto* words = dynamic_cast<ParagraphStyle*>(text->AttributeAt(3, kParagraphStyleAttributeName));
    ASSERT_TRUE(label && words);
    // Label and words share one style object, so the alignment and the other settings reach the
    // label along with the line height.
    EXPECT_EQ(label, words);
    EXPECT_EQ(label->settings().minimumLineHeight, 30);
    // Laid out, the one line is 30 units high, as the paragraph asks.
    Ref<Framesetter> setter = Framesetter::Create(*text);
    // The height passed in is 0 and sets no limit, so the result is the height the text itself
    // needs.
    EXPECT_NEAR(setter->suggestFrameSize({ 0, 0 }, { 468, 0 }).height, 30, 0.01);
}

TEST(AttributedStrings, PageNumberFieldsShowTheirOwnPage)
{
    // Numbers from 9: page 2 shows "10", longer than the stored result.
    Doc doc;
    doc.section->SetPageNumberRestart_(true);
    // Numbering starts at 9, so the second page gets 10. That number has two digits where the
    // stored result "7" has one, and a width taken from the stored text would be too small.
    doc.section->SetPageNumber_(9);
    HeaderFooter1& footer = *doc.section->GetOrCreateHeaderFooter(Section1::kDefaultFooter);
    Paragraph1& footed = doc.Add(footer, u"page ");
    Ref<Quv_Field> field = Quv_Field::Create();
    field->SetInstructionsText_(*String::Create(u"PAGE"));
    // The separator side of the field holds the stored result, the text last shown for it; the
    // instructions say what the field is.
    field->SeparatorRead()->NewParagraphEx(kAppend, false)->NewTextRun(kAppend)->SetText_(*String::Create(u"7"));
    footed.AddObject_(field, kAppend);
    // Eighty lines do not fit on one page, so the footer is laid out on a second one.
    for (int i = 0; i < 80; ++i)
        doc.Add(*doc.section, u"line");
    Ref<DocumentInfo> info = doc.Layout();
    ASSERT_TRUE(info->pageInfoForPage(1));
    // The layout written out as text, in which the next checks look for the number each page
    // shows.
    const std::string out = tool::DumpDocumentLayout(*info, 0, false, true);
    for (const char* number : { "9", "10" }) {
        const size_t at = out.find(std::string(" number \"") + number + "\"");
        ASSERT_NE(at, std::string::npos) << number;
        // The search starts at the page's own number, and the footer text has to come before that
        // page's "column 0", so a match on a later page does not count. If the text is missing,
        // find gives npos, which is not less than anything, and the check fails.
        const size_t footerLine = out.find(std::string("\"page ") + number + "\"", at);
        EXPECT_LT(footerLine, out.find("column 0", at)) << "page " << number;
        EXPECT_NE(out.find(std::string("page-number \"") + number + "\"", at), std::string::npos);
    }
    // The field's first glyph takes the room of the whole number.
    ASSERT_TRUE(info->pageInfos()[1]->pageNumberAsMutableAttributedString);
    const MutableAttributedString& shown = *info->pageInfos()[1]->pageNumberAsMutableAttributedString;
    EXPECT_EQ(std::u16string(shown.Text()), u"10");
    const auto* font = dynamic_cast<Font*>(shown.AttributeAt(0, kFontAttributeName));
    ASSERT_TRUE(font);
    CoreTextPageInfo& second = *info->pageInfos()[1];
    const uint32_t at = footed.GetGlyphOffset();
    // StringOf asks for the first page, so the footer's string for the second page is taken here
    // with that page passed in.
    Ref<MutableAttributedString> onSecond = info->attributedStringFromDocumentRange(
        footed, at, at + footed.GetGlyphLength(), &second, { 72, 72, 468, 648 }, nullptr, nullptr, false);
    // "page " fills positions 0 to 4, which puts the field's first glyph at 5.
    RunDelegate* room = DelegateAt(*onSecond, 5);
    ASSERT_TRUE(room);
    EXPECT_NEAR(room->width(), StringDrawing::SizeOnOneLine(*font, u"10").width, 1e-9);
    EXPECT_TRUE(dynamic_cast<PageNumberReference*>(onSecond->AttributeAt(5, JubPageNumberAttributeName)));
}

TEST(AttributedStrings, PageNumberFieldsWriteTheirFormat)
{
    // Front pages numbered in the section's format, a field's own switch
    // over it; the next section counts again in digits.
    struct Case {
        const char* name;
        const char16_t* instructions;
        int32_t sectionFormat;
        // The third entry tells the two sources of a format apart: the second section has no
        // format of its own, so it falls back to digits unless the field carries a switch.
        const char16_t* shown[3]; // pages 1 and 2, then the next section's first
    };
    // MERGEFORMAT is a switch but names no number format, so the section's letters stay. ROMAN,
    // alphabetic and Arabic do name one and win over the section's setting, and the case of the
    // word decides between capitals and small letters.
    const Case cases[] = {
        { "digits", u" PAGE ", Section1::kDecimalPageNumbers, { u"1", u"2", u"1" } },
        { "the section's roman numerals", u" PAGE ", DocumentHelper::kListTypeLowerRoman, { u"i", u"ii", u"1" } },
        { "the section's capitals", u"PAGE \\* MERGEFORMAT", DocumentHelper::kListTypeUpperLetter,
            { u"A", u"B", u"1" } },
        { "the field's switch over the section's", u"PAGE \\* ROMAN", DocumentHelper::kListTypeLowerLetter,
            { u"I", u"II", u"I" } },
        { "the field's letters", u"PAGE \\* alphabetic", Section1::kDecimalPageNumbers, { u"a", u"b", u"a" } },
        { "the field asks for digits", u"PAGE \\* Arabic", DocumentHelper::kListTypeUpperRoman, { u"1", u"2", u"1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc doc;
        Section1* second = doc.document->GetDocumentContent()->NewSection_(kAppend);
        second->GetOrCreatePaperInfo()->SetWidth_(8.5);
        second->GetOrCreatePaperInfo()->SetHeight_(11);
        // Without the restart at 1 the numbering would run on from the first section, and the
        // third page would show 3.
        second->SetPageNumberRestart_(true);
        second->SetPageNumber_(1);
        doc.section->SetPageNumberFormat_(c.sectionFormat);
        for (int s = 0; s < 2; ++s) {
            Section1* section = s ? second : doc.section;
            Paragraph1& footed = doc.Add(*section->GetOrCreateHeaderFooter(Section1::kDefaultFooter), u"");
            Ref<Quv_Field> field = Quv_Field::Create();
            field->SetInstructionsText_(*String::Create(c.instructions));
            field->SeparatorRead()
                ->NewParagraphEx(kAppend, false)
                ->NewTextRun(kAppend)
                ->SetText_(*String::Create(u"9"));
            footed.AddObject_(field, kAppend);
            // Eighty lines carry the first section over to a second page, and ten keep the next
            // section to one. Page index 2 is therefore where the second section starts.
            for (int i = 0; i < (s ? 10 : 80); ++i)
                doc.Add(*section, u"line");
        }
        Ref<DocumentInfo> info = doc.Layout();
        // Asks for the third page before the numbers of the first two are read, so that all three
        // have been laid out.
        ASSERT_TRUE(info->pageInfoForPage(2));
        for (int page = 0; page < 3; ++page) {
            ASSERT_TRUE(info->pageInfos()[page]->pageNumberAsMutableAttributedString) << page;
            EXPECT_EQ(
                std::u16string(info->pageInfos()[page]->pageNumberAsMutableAttributedString->Text()), c.shown[page])
                << "page " << page + 1;
        }
    }
}

TEST(AttributedStrings, PageCountFieldsShowTheLaidOutCounts)
{
    // Two sections, each with a footer "N / S" of a document count and a
    // section count stored as 1234: only the first page is laid out before
    // a count is asked for.
    Doc doc;
    Section1* second = doc.document->GetDocumentContent()->NewSection_(kAppend);
    second->GetOrCreatePaperInfo()->SetWidth_(8.5);
    second->GetOrCreatePaperInfo()->SetHeight_(11);
    Paragraph1* footers[2] = {};
    for (int s = 0; s < 2; ++s) {
        Section1* section = s ? second : doc.section;
        Paragraph1& footed = doc.Add(*section->GetOrCreateHeaderFooter(Section1::kDefaultFooter), u"");
        // Both fields have "1234" stored, a width that the counts found later will not have.
        for (const char16_t* instructions : { u" NUMPAGES ", u" SECTIONPAGES " }) {
            Ref<Quv_Field> field = Quv_Field::Create();
            field->SetInstructionsText_(*String::Create(instructions));
            field->SeparatorRead()
                ->NewParagraphEx(kAppend, false)
                ->NewTextRun(kAppend)
                ->SetText_(*String::Create(u"1234"));
            footed.AddObject_(field, kAppend);
            Doc::Run(footed, u" / ");
        }
        footers[s] = &footed;
        for (int i = 0; i < (s ? 60 : 120); ++i)
            doc.Add(*section, u"line");
    }
    Ref<DocumentInfo> info = doc.Layout();
    ASSERT_TRUE(info->pageInfoForPage(0));
    // -1 means the number of pages is not known yet: nothing has asked for more than the first
    // page.
    ASSERT_EQ(DocumentLayoutHelper::knownPageCount(*info), -1);
    // Builds a footer's string for the given page and returns the field reference at a position
    // with the width reserved there, or -1.0 if no room is reserved. The reference is held by a
    // RefPtr because the string it comes from is gone when the lambda returns.
    const auto referenceAt = [&](Paragraph1& footed, CoreTextPageInfo& page, uint32_t index) {
        const uint32_t at = footed.GetGlyphOffset();
        Ref<MutableAttributedString> text = info->attributedStringFromDocumentRange(
            footed, at, at + footed.GetGlyphLength(), &page, { 72, 72, 468, 648 }, nullptr, nullptr, false);
        auto* reference = dynamic_cast<PageNumberReference*>(text->AttributeAt(index, JubPageNumberAttributeName));
        RunDelegate* room = DelegateAt(*text, index);
        return std::make_pair(RefPtr<PageNumberReference>(reference), room ? room->width() : -1.0);
    };
    // Unknown yet: the stored result's room.
    auto [count, provisional] = referenceAt(*footers[0], *info->pageInfos()[0], 0);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->shows, PageNumberReference::Shows::PageCount);
    // The font comes from the text the reference would show, so the widths compared below are
    // measured with the font really used.
    const auto* font = dynamic_cast<Font*>(count->shown->AttributeAt(0, kFontAttributeName));
    ASSERT_TRUE(font);
    EXPECT_NEAR(provisional, StringDrawing::SizeOnOneLine(*font, u"1234").width, 1e-9);
    // An editor's page drawn before the count is known shows the stored
    // result and lays nothing out for it.
    EXPECT_EQ(DocumentLayoutHelper::pageFieldText(*count, info.get(), false), u"1234");
    EXPECT_EQ(DocumentLayoutHelper::knownPageCount(*info), -1);
    // pageCount() gives the pages known so far and so is 1 here, while knownPageCount() holds back
    // with -1 until the total is certain.
    EXPECT_EQ(info->pageCount(), 1);

    // Without the false argument the call may lay out the rest of the document to find the total,
    // so pageCount() is read after it.
    const std::u16string total = DocumentLayoutHelper::pageFieldText(*count, info.get());
    const int64_t pages = info->pageCount();
    ASSERT_GE(pages, 4);
    EXPECT_EQ(DocumentLayoutHelper::knownPageCount(*info), pages);
    // Builds the expected text from one digit, which holds while the document has fewer than ten
    // pages.
    EXPECT_EQ(total, std::u16string(u"") + static_cast<char16_t>(u'0' + pages));
    // The pages laid out only to be counted gave their layouts back.
    EXPECT_TRUE(info->pageInfos()[0]->isSetup);
    // The later pages stay in the list, so they are still counted, but they are no longer set up.
    // A page needed again has to be laid out again.
    for (int64_t i = 1; i < pages; ++i)
        EXPECT_TRUE(!info->pageInfos()[i]->isSetup && info->pageInfos()[i]->layoutReleased()) << i;
    // Each section counts its own pages; together they are the document's.
    auto [sectionCount, sectionRoom] = referenceAt(*footers[0], *info->pageInfos()[0], 7);
    // The section field stands at 7: the first field takes the four units of its stored "1234" and
    // " / " takes three.
    ASSERT_TRUE(sectionCount);
    EXPECT_EQ(sectionCount->shows, PageNumberReference::Shows::SectionPageCount);
    // The first argument is a page index and picks the section: page 0 lies in the first, the last
    // page in the second.
    const int64_t firstSection = DocumentLayoutHelper::sectionPageCount(0, *info);
    const int64_t lastSection = DocumentLayoutHelper::sectionPageCount(pages - 1, *info);
    EXPECT_GE(firstSection, 2);
    EXPECT_GE(lastSection, 1);
    EXPECT_EQ(firstSection + lastSection, pages);
    EXPECT_EQ(DocumentLayoutHelper::pageFieldText(*sectionCount, info.get()),
        std::u16string(1, static_cast<char16_t>(u'0' + firstSection)));
    // Known now: the last page's fields take the count's own room.
    CoreTextPageInfo* last = DocumentLayoutHelper::ensurePageCountRoom(pages - 1, *info);
    ASSERT_TRUE(last);
    EXPECT_FALSE(last->countRoomProvisional);
    auto [lastCount, lastRoom] = referenceAt(*footers[1], *last, 0);
    ASSERT_TRUE(lastCount);
    // The width is now that of the real total, not of the stored "1234" which the first page was
    // laid out with.
    EXPECT_NEAR(lastRoom, StringDrawing::SizeOnOneLine(*font, total).width, 1e-9);
    // The first page, laid out before, is laid out again with that room.
    EXPECT_TRUE(info->pageInfos()[0]->countRoomProvisional);
    // The first page still has the provisional width. This call lays it out anew and clears the
    // mark, and the count of pages must not change by it.
    CoreTextPageInfo* first = DocumentLayoutHelper::ensurePageCountRoom(0, *info);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->countRoomProvisional);
    EXPECT_EQ(info->pageCount(), pages);
}

TEST(AttributedStrings, FieldResultsTakeTheLooksOfTheParagraphHoldingThem)
{
    // A field's result paragraph has no style of its own: its runs, the
    // page number drawn in place of one too, are set in the face and size
    // of the paragraph the field stands in, not the document's defaults.
    const struct {
        const char* name;
        bool page;
        bool ownStyle; // the result's run has a style giving only bold
    } cases[] = {
        { "page number, plain result", true, false },
        { "page number, bold result", true, true },
        { "other field, plain result", false, false },
        { "other field, bold result", false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Doc doc;
        HeaderFooter1& footer = *doc.section->GetOrCreateHeaderFooter(Section1::kDefaultFooter);
        // The page field stands in the footer and the other field in the body, so the inherited
        // font is checked in both places.
        BaseChildObject1& story = c.page ? static_cast<BaseChildObject1&>(footer) : *doc.section;
        Paragraph1& host = doc.Add(story, u"");
        // Replaces the font that Add set. Face and size both differ from those the other tests
        // use, so a result at 17 points in Liberation Sans can only have come from this paragraph.
        host.GetOrCreateCharacterStyle()->SetFontName(String::Create(u"Liberation Sans").get());
        host.GetOrCreateCharacterStyle()->SetFontSize(17);
        // The run is made directly and not through Doc::Run, which would give it a font of its own
        // and hide what it inherits.
        TextRun* before = host.NewTextRun(kAppend);
        before->SetText_(*String::Create(u"at "));
        Ref<Quv_Field> field = Quv_Field::Create();
        field->SetInstructionsText_(*String::Create(c.page ? u"PAGE" : u"AUTHOR"));
        TextRun* result = field->SeparatorRead()->NewParagraphEx(kAppend, false)->NewTextRun(kAppend);
        result->SetText_(*String::Create(u"7"));
        // The run now has a style object, but one without face or size. Those two must still be
        // looked up in the paragraph around the field.
        if (c.ownStyle)
            result->GetOrCreateCharacterStyle()->SetBold(true);
        host.AddObject_(field, kAppend);
        if (!c.page)
            doc.Add(footer, u"foot");
        // Checked in the model before any layout: the lookup has to pass from the result's run,
        // out of the field, to the paragraph holding it.
        ASSERT_TRUE(result->GetCharacterStyleEx(true));
        EXPECT_EQ(result->GetCharacterStyleEx(true)->GetFontSize(), 17);
        Ref<DocumentInfo> info = doc.Layout();
        CoreTextPageInfo& page = *info->pageInfoForPage(0);
        Ref<MutableAttributedString> text = StringOf(*info, host);
        // Three units for "at ", one for the field and one for the mark. Position 0 is the plain
        // run and position 3 the field's result.
        ASSERT_EQ(text->Length(), 5u);
        for (uint32_t at : { 0u, 3u }) {
            SCOPED_TRACE(at);
            EXPECT_EQ(FontAt(*text, at).pointSize(), 17);
            EXPECT_EQ(FontAt(*text, at).familyName(), "Liberation Sans");
        }
        if (c.page) {
            ASSERT_TRUE(page.pageNumberAsMutableAttributedString);
            // The page's number is kept in a string of its own, so its font is checked apart from
            // that of the footer text.
            EXPECT_EQ(FontAt(*page.pageNumberAsMutableAttributedString, 0).pointSize(), 17);
            EXPECT_EQ(FontAt(*page.pageNumberAsMutableAttributedString, 0).familyName(), "Liberation Sans");
        }
    }
}

TEST(AttributedStrings, HostileTextKeepsOneUnitPerGlyph)
{
    // A long chain of accents on one letter: the layout has to get through it and keep a unit for
    // every mark.
    std::u16string marks(100000, u'\u0301');
    const struct {
        const char* what;
        std::u16string text;
        int caps; // 0 none, 1 small, 2 all
    } cases[] = {
        { "an absolute tab", u"a\u008Ab", 0 },
        { "placeholders and zero-width spaces", u"\uFFFC\u200Bx", 2 },
        { "lone surrogates", std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00), 1 },
        { "combining marks", u"e" + marks, 2 },
        { "capitals of another length", u"\u00DF\u0149\u0390\uFB01", 1 },
    };
    for (const auto& c : cases) {
        Doc doc;
        Paragraph1& paragraph = doc.Add(*doc.section, {});
        CharacterStyle* style = Doc::Run(paragraph, c.text).GetOrCreateCharacterStyle();
        if (c.caps == 1)
            style->SetSmallCaps_(true);
        if (c.caps == 2)
            style->SetAllCaps_(true);
        Ref<DocumentInfo> info = doc.Layout();
        ASSERT_TRUE(info->pageInfoForPage(0)) << c.what;
        Ref<MutableAttributedString> text = StringOf(*info, paragraph);
        // Replacing, capitalising or hiding may change a unit but must not add or drop one, since
        // positions in the string are used as glyph offsets.
        EXPECT_EQ(text->Length(), paragraph.GetGlyphLength()) << c.what;
    }
    // The absolute tab is laid out as a tab and noted for the tab stops.
    Doc doc;
    Paragraph1& paragraph = doc.Add(*doc.section, u"a\u008Ab");
    Ref<DocumentInfo> info = doc.Layout();
    Ref<MutableAttributedString> text = StringOf(*info, paragraph);
    // The stored code for the absolute tab, U+008A, gives way to an ordinary tab in the same
    // place, so the length stays the same.
    EXPECT_EQ(text->Text()[1], u'\t');
    // The string alone no longer tells this tab from a plain one, so the layout keeps the fact in
    // this flag.
    EXPECT_TRUE(info->absolutePositionedTabFoundInParagraph);
}

} // namespace attributed_strings
} // namespace kelmo
