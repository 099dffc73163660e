/*
 * Prints small in-memory documents through the text, JSON, tree and style views and compares the
 * output, byte for byte, with golden files or literals written in the test. One builder makes a
 * document of varied content, another makes one whose formatting comes from defaults, named styles
 * and direct settings. The golden tests print their views first, into a table of file name and
 * output, and then compare row by row, so a mismatch is reported under the name of its file.
 */
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "tools/kelmo/DocumentViews.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

using namespace kelmo;

namespace {

// Reads in binary mode so that line ends reach the comparison unchanged. A file that can't be
// opened gives an empty string, not an error of its own, so a missing golden file shows up as a
// mismatch against the printed view.
std::string ReadViewGolden(const char* name)
{
    std::ifstream in(std::string(KELMO_TEST_SOURCE_DIR) + "/Document/golden/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A quote, a hidden run, a break, a two-cell table, a field and a second
// section.
Ref<Document1> ViewsDocument()
{
    Ref<Document1> document = Document1::Create();
    DocumentContent& content = *document->GetDocumentContent();
    // The cast is unchecked and relies on a new document's first child being a section, as the
    // tree printed for an empty document below shows.
    auto& section = *static_cast<Section1*>(content.GetChildSlot(0));
    constexpr uint32_t kEnd = BaseChildObject1::kAppend;
    Paragraph1* first = section.NewParagraph(kEnd);
    // The quotes and the backslash are characters with a meaning in JSON, so this run makes the
    // JSON view escape its text, while the plain text view prints the same run.
    first->AddObject_(TextRun::Create(u"Say \"hi\"\\"), kEnd);
    first->AddObject_(HiddenTextRun::Create(u"secret"), kEnd);
    first->AddObject_(TextRun::Create(u"\tend\v\u00e9"), kEnd);
    Table1* table = section.NewTable(kEnd);
    TableRow1* row = table->NewRow_(kEnd);
    row->NewCell_(kEnd)->NewParagraph(kEnd)->AddObject_(TextRun::Create(u"a1"), kEnd);
    // Two paragraphs in one cell make the views show how they separate paragraphs inside a cell,
    // which the first cell, with its single paragraph, can't show.
    TableCell1* second = row->NewCell_(kEnd);
    second->NewParagraph(kEnd)->AddObject_(TextRun::Create(u"b1"), kEnd);
    second->NewParagraph(kEnd)->AddObject_(TextRun::Create(u"b2"), kEnd);
    Paragraph1* withField = section.NewParagraphEx(kEnd, false);
    withField->AddObject_(TextRun::Create(u"Page "), kEnd);
    // Instructions and result hold different text, PAGE and 7, so the golden files show which of
    // the two a view prints. Both are filled before the field joins its paragraph.
    Ref<Quv_Field> field = Quv_Field::Create();
    field->GetOrCreateInstructions_()->NewParagraphEx(kEnd, false)->AddObject_(TextRun::Create(u"PAGE"), kEnd);
    field->GetOrCreateResult_()->NewParagraphEx(kEnd, false)->AddObject_(TextRun::Create(u"7"), kEnd);
    withField->AddObject_(field.get(), kEnd);
    Section1* last = content.NewSection_(kEnd);
    last->NewParagraph(kEnd)->AddObject_(TextRun::Create(u"The end"), kEnd);
    return document;
}

} // namespace

// The three strings are printed from one document while the table is being initialized. The
// comparison uses EXPECT, so a mismatch in the tree doesn't keep the text and JSON from being
// compared.
TEST(DocumentViews, TreeTextAndJsonMatchTheirGoldenFiles)
{
    Ref<Document1> document = ViewsDocument();
    DocumentContent& content = *document->GetDocumentContent();
    const struct {
        const char* golden;
        std::string printed;
    } views[] = {
        { "views_tree.txt", tool::DumpTree(content) },
        { "views_text.txt", tool::PlainText(content) },
        { "views_text.json", tool::JsonText(content) },
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.golden);
        EXPECT_EQ(view.printed, ReadViewGolden(view.golden));
    }
}

// Even with no text there is a paragraph to print: a lone newline as plain text, one empty string
// as JSON. The tree indents by two spaces a level, so the paragraph, two levels down, starts after
// four.
TEST(DocumentViews, AnEmptyDocumentIsOneEmptyParagraph)
{
    Ref<Document1> document = Document1::Create();
    DocumentContent& content = *document->GetDocumentContent();
    EXPECT_EQ(tool::PlainText(content), "\n");
    EXPECT_EQ(tool::JsonText(content), "{\"paragraphs\": [\"\"], \"tables\": [], \"text_boxes\": []}\n");
    EXPECT_EQ(tool::DumpTree(content),
        "DocumentContent 0 1 1\n  Section1 0 1 1 break=nextPage columns=1 spacing=0.49166666666666664 paper=8x12 "
        "margins=1.25,1.25,1,1 header=0.5 footer=0.5\n    Paragraph1 0 1 1\n");
}

TEST(DocumentViews, AModelRunsLineSeparatorIsALineBreak)
{
    // A DOC file's line break (character 11) is held as U+2028 in a run of
    // the model's own; the views show it as the break a DOCX's w:br reads as.
    Ref<Document1> document = Document1::Create();
    DocumentContent& content = *document->GetDocumentContent();
    auto& section = *static_cast<Section1*>(content.GetChildSlot(0));
    Paragraph1* paragraph = section.NewParagraph(BaseChildObject1::kAppend);
    // The views differ here. The paragraph text turns U+2028 into a newline, which JSON then
    // escapes as \n. Plain text keeps the character as its three UTF-8 bytes, E2 80 A8, so the
    // newline there still stands for the end of the paragraph alone.
    paragraph->AddObject_(TextRun::Create(u"one\u2028two"), BaseChildObject1::kAppend);
    EXPECT_EQ(tool::ParagraphText(*paragraph), "one\ntwo");
    EXPECT_EQ(tool::JsonText(content), "{\"paragraphs\": [\"one\\ntwo\"], \"tables\": [], \"text_boxes\": []}\n");
    EXPECT_EQ(tool::PlainText(content), "one\xE2\x80\xA8two\n");
}

namespace {

// Normal (defaults-based), Heading 1 based on it, a character style, and a
// paragraph in each with runs that add their own formatting.
Ref<Document1> StyledViewsDocument()
{
    Ref<Document1> document = Document1::Create();
    // The defaults lie beneath the named styles. The size 11, the font, the bottom margin and the
    // 1.15 line spacing given here show in a resolved value where neither a named style nor the
    // paragraph or run sets its own.
    Ref<CharacterStyle> characterDefaults = CharacterStyle::Create();
    characterDefaults->SetFontSize_(11, 1);
    characterDefaults->SetFontName_(String::Create(u"Carlito").get());
    document->SetDefaultCharacterStyle(characterDefaults.get());
    Ref<DocumentParagraphStyle> paragraphDefaults = DocumentParagraphStyle::Create();
    paragraphDefaults->GetMarginInfoForWriting()->SetBottomMargin_(0.125);
    paragraphDefaults->GetLineSpacingForWriting()->SetLineSpacingMultiplier_(1.15, 0);
    document->SetDefaultParagraphStyle(paragraphDefaults.get());

    NamedStyle* normal = document->AddNamedStyle(*String::Create(u"Normal"), NamedStyle::kParagraph);
    NamedStyle* heading = document->AddNamedStyle(*String::Create(u"Heading 1"), NamedStyle::kParagraph);
    // Heading 1 sets neither a left margin nor shading. Those are given to Normal further down, so
    // a resolved title can get them only by following this link.
    heading->SetBasedOnStyle(normal);
    heading->SetNextParagraphStyle(normal);
    heading->GetCharacterStyle()->SetBold_(true);
    heading->GetCharacterStyle()->SetFontSize_(16, 1);
    heading->GetCharacterStyle()->SetTextColor_(0x2F5496FF);
    heading->GetParagraphStyle()->SetAlignment_(ParagraphStyleBase::kCentre);
    heading->GetParagraphStyle()->GetMarginInfoForWriting()->SetTopMargin_(0.25);
    heading->GetParagraphStyle()->SetKeepNext_(true);
    Ref<DocumentTextFrameProperties> frame = DocumentTextFrameProperties::Create();
    frame->SetDropCapType(DocumentTextFrameProperties::kDropCapDrop);
    frame->SetLines(3);
    frame->SetWidth(1.5);
    frame->SetHeight(0.5);
    frame->SetX(0.25);
    heading->GetParagraphStyle()->SetTextFrameProperties_(frame.get());
    normal->GetParagraphStyle()->GetMarginInfoForWriting()->SetLeftMargin_(0.5);
    normal->GetParagraphStyle()->SetBackgroundShading_(DocumentShading::Create(0x000000FF, 0xFFFFFFFF, true, true, 2));
    NamedStyle* strong = document->AddNamedStyle(*String::Create(u"Strong"), NamedStyle::kCharacter);
    strong->GetCharacterStyle()->SetBold_(true);

    auto& section = *static_cast<Section1*>(document->GetDocumentContent()->GetChildSlot(0));
    constexpr uint32_t kEnd = BaseChildObject1::kAppend;
    Paragraph1* title = section.NewParagraph(kEnd);
    // Paragraph and character formatting are separate chains, so the title names the heading in
    // both. With the first link alone it would get the alignment and margins but not the heading's
    // bold, size and colour.
    title->GetOrCreateParagraphStyle()->SetParentNamedStyle(heading);
    title->GetOrCreateCharacterStyle()->SetParentNamedStyle(heading);
    Ref<TextRun> titleRun = TextRun::Create(u"Title");
    // Bold from the heading and from Strong: the toggles cancel.
    titleRun->GetOrCreateCharacterStyle()->SetParentNamedStyle(strong);
    title->AddObject_(titleRun.get(), kEnd);

    Paragraph1* body = section.NewParagraph(kEnd);
    ParagraphStyleBase* bodyStyle = body->GetOrCreateParagraphStyle();
    bodyStyle->SetParentNamedStyle(normal);
    bodyStyle->SetAlignment_(ParagraphStyleBase::kJustified);
    bodyStyle->SetFirstLineOffset_(0.25);
    // Direct values compete with the defaults here: 1.5 against 1.15 for line spacing, and below
    // it 6 / 72.0, about 0.083, against 0.125 for the bottom margin. The divisions turn points
    // into inches.
    bodyStyle->GetLineSpacingForWriting()->SetLineSpacingMultiplier_(1.5, 0);
    bodyStyle->GetMarginInfoForWriting()->SetTopMargin_(12 / 72.0);
    bodyStyle->GetMarginInfoForWriting()->SetBottomMargin_(6 / 72.0);
    // Each row pairs a text with the one change that sets it apart, so a wrong value in the golden
    // comparison can be traced to its run by the text.
    const struct {
        const char16_t* text;
        std::function<void(CharacterStyle&)> format;
    } runs[] = {
        { u"plain ", [](CharacterStyle&) {} },
        { u"struck ", [](CharacterStyle& s) { s.SetStrikethroughStyle_(1); } },
        { u"up", [](CharacterStyle& s) { s.SetSuperSubscriptStyle_(1); } },
        { u"down", [](CharacterStyle& s) { s.SetSuperSubscriptStyle_(2); } },
        { u" small", [](CharacterStyle& s) { s.SetSmallCaps_(true); } },
        { u" all", [](CharacterStyle& s) { s.SetAllCaps_(true); } },
        { u" mono",
            [](CharacterStyle& s) {
                s.SetFontName_(String::Create(u"DejaVu Sans Mono").get());
                s.SetItalic_(true);
                s.SetUnderlineStyle_(1);
            } },
    };
    for (const auto& r : runs) {
        Ref<TextRun> run = TextRun::Create(r.text);
        // The style is created even for the plain run, whose function changes nothing, so that run
        // carries a style object with no settings of its own.
        r.format(*run->GetOrCreateCharacterStyle());
        body->AddObject_(run.get(), kEnd);
    }
    return document;
}

} // namespace

TEST(DocumentViews, StylesAndResolvedTreeValuesMatchTheirGoldenFiles)
{
    Ref<Document1> document = StyledViewsDocument();
    const struct {
        const char* golden;
        std::string printed;
    } views[] = {
        { "views_styles.txt", tool::DumpStyles(*document) },
        { "views_tree_styled.txt", tool::DumpTree(*document->GetDocumentContent()) },
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.golden);
        EXPECT_EQ(view.printed, ReadViewGolden(view.golden));
    }
}
