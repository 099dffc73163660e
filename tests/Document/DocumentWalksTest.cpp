// Document walks: the DOC text of small trees and the property runs, field
// table and lists built over it, checked to cover the text exactly; the
// search text against the search's own; the setting walks; the break
// offset cache.

#include "Engine/DOC/DOCWriterWalks.h"
#include "Engine/Document/Editing/DocSearchResults.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentIterator1.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/ParagraphObject.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/TextRun.h"

#include "Document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

using Bytes = std::vector<uint8_t>;

// With mark false the paragraph writes no end character. WalkField relies on this: its
// instructions and result sit inside the line of an outer paragraph, and a mark there would put a
// 0D in the middle of the field.
Ref<Paragraph1> WalkParagraph(std::initializer_list<RefPtr<BaseChildObject1>> objects, bool mark = true)
{
    Ref<Paragraph1> paragraph = Paragraph1::Create(mark);
    for (const RefPtr<BaseChildObject1>& object : objects)
        paragraph->AddObject_(object, kEnd);
    return paragraph;
}

// Returns the base type so that cells can be listed directly in OneRowTable's braces. A cell may
// be given no children, as the search text test does.
Ref<BaseChildObject1> Cell(std::initializer_list<RefPtr<BaseChildObject1>> children)
{
    Ref<TableCell1> cell = TableCell1::Create();
    for (const RefPtr<BaseChildObject1>& child : children)
        cell->AddObject_(child, kEnd);
    return cell;
}

// The result can itself be a child of Cell, which is how the tests nest tables: OneRowTable inside
// Cell inside OneRowTable.
Ref<BaseChildObject1> OneRowTable(std::initializer_list<RefPtr<BaseChildObject1>> cells)
{
    Ref<TableRow1> row = TableRow1::Create();
    for (const RefPtr<BaseChildObject1>& cell : cells)
        row->AddObject_(cell, kEnd);
    Ref<Table1> table = Table1::Create();
    table->AddObject_(row.get(), kEnd);
    return table;
}

// A null result leaves the field without a result part, and the writer then leaves out the 0x14
// separator. An empty string would not do the same, since the test is on the pointer: it would
// still create the part.
Ref<Quv_Field> WalkField(std::u16string_view instructions, const char16_t* result, int32_t type = 0)
{
    Ref<Quv_Field> field = Quv_Field::Create();
    field->GetOrCreateInstructions_()->AddObject_(WalkParagraph({ TextRun::Create(instructions) }, false), kEnd);
    if (result)
        field->GetOrCreateResult_()->AddObject_(WalkParagraph({ TextRun::Create(result) }, false), kEnd);
    field->SetFieldType_(type);
    return field;
}

// A document whose sections hold the given children.
struct WalkDocument {
    // Starts without a section, so the expected texts hold just what AddSection puts in.
    Ref<Document1> document = Document1::CreateEmpty();
    DocumentContent& Content() { return *document->GetDocumentContent(); }
    // The children are added straight to the section, so the content's cache is cleared
    // afterwards; lengths and offsets worked out earlier would no longer fit the tree. Code that
    // adds more to the returned section has to clear the cache again.
    Section1& AddSection(std::initializer_list<RefPtr<BaseChildObject1>> children)
    {
        Section1* section = Content().NewSection_(kEnd);
        for (const RefPtr<BaseChildObject1>& child : children)
            section->AddObject_(child, kEnd);
        Content().ClearCache();
        return *section;
    }
};

// Everything the writer's walks make of one tree.
struct DOCWalks {
    bool unicode = false;
    Bytes text;
    std::vector<Ref<CHPX>> chpxs;
    std::vector<Ref<PAPX>> papxs;
    DOCWriterTables tables;
};

// File offset of the first character. Being nonzero, it exposes code that confuses file offsets
// with character positions: in 8-bit text cp 3 lies at 0x403, in 16-bit text at 0x406.
constexpr uint32_t kTextFC = 0x400;

// The order matters. The length walk comes first because it decides between 8-bit and 16-bit text,
// and the buffer and both property walks depend on that. The list walk comes after the PAPX walk,
// which leaves each paragraph's PAPX on it as its save cookie. The expectations in between check
// that the separate walks count the same number of characters.
DOCWalks RunDOCWalks(BaseChildObject1& root)
{
    DOCWalks walks;
    TextLengthDocumentIterator1 length;
    DocumentIterator1::Iterate(root, length);
    walks.unicode = length.m_bUnicode;
    // The length is in characters, so 16-bit text needs twice as many bytes; the cast comes before
    // the multiplication to keep it out of 32 bits. Filling with 0xAA makes a byte the copy walk
    // skipped stand out in the comparison, where a zero could pass for the high byte of a
    // character.
    walks.text.assign(static_cast<size_t>(length.m_ulTextLength) * (walks.unicode ? 2 : 1), 0xAA);
    TextCopyDocumentIterator1 copy(walks.unicode, walks.text.data(), walks.text.size());
    DocumentIterator1::Iterate(root, copy);
    EXPECT_FALSE(copy.Failed());
    EXPECT_EQ(copy.GetOffset(), length.m_ulTextLength);
    // No font list is passed here, so the font index has its own check in
    // CharacterAndParagraphProperties, which runs the walk with a list.
    CHPXDocumentIterator1 chpx(walks.chpxs, kTextFC, walks.unicode, nullptr);
    DocumentIterator1::Iterate(root, chpx);
    EXPECT_EQ(chpx.GetCP(), length.m_ulTextLength);
    PAPXDocumentIterator1 papx(walks.papxs, kTextFC, walks.unicode);
    DocumentIterator1::Iterate(root, papx);
    FieldSetupDocumentIterator1 fields(walks.tables);
    DocumentIterator1::Iterate(root, fields);
    // Called once the walk is over. ExpectConsistent later requires the table's end cp to equal
    // the length of the text in characters.
    fields.Finish();
    ListFormattingDocumentIterator1 lists(walks.tables);
    DocumentIterator1::Iterate(root, lists);
    return walks;
}

// The character at a cp of the written text.
uint16_t CharAt(const DOCWalks& walks, uint32_t cp)
{
    // Characters are stored low byte first: the bytes 00 01 read back as 0x0100. The cp counts
    // characters, so it is doubled to reach the byte.
    if (walks.unicode)
        return static_cast<uint16_t>(walks.text[2 * cp] | (walks.text[2 * cp + 1] << 8));
    return walks.text[cp];
}

// The runs tile the text's file range: in order, no gap, no overlap.
template <typename Run> void ExpectTiles(const std::vector<Run>& runs, uint32_t end, const char* what)
{
    SCOPED_TRACE(what);
    // Follows the end of one run to the start of the next. For the text a 0D in two runs these are
    // 0x400 to 0x401 and 0x401 to 0x402, and the end must be 0x402. With no runs it stays at the
    // start, so an empty list fails for a text that isn't empty.
    uint32_t fc = kTextFC;
    for (const auto& run : runs) {
        EXPECT_EQ(run->m_fcMin, fc);
        EXPECT_GT(run->m_fcMax, run->m_fcMin);
        // Continues from the end this run really has, so one misplaced run is reported where it
        // happens and doesn't make the following ones fail too.
        fc = run->m_fcMax;
    }
    EXPECT_EQ(fc, end);
}

// Holds for any tree the writer walks, so tests call it beside their own expected values. It needs
// results from RunDOCWalks, since it compares the runs, the field table and the text with each
// other.
void ExpectConsistent(const DOCWalks& walks)
{
    auto end = static_cast<uint32_t>(kTextFC + walks.text.size());
    ExpectTiles(walks.chpxs, end, "CHPX");
    ExpectTiles(walks.papxs, end, "PAPX");
    // Every field mark of the table sits on its character.
    uint32_t width = walks.unicode ? 2 : 1;
    for (const FieldTableEntry& entry : walks.tables.fields) {
        // An assertion, because CharAt reads the text without a range check. On failure it leaves
        // this helper only; the calling test goes on.
        ASSERT_LT(entry.cp, walks.text.size() / width);
        EXPECT_EQ(CharAt(walks, entry.cp), entry.fld.fldch_) << "cp " << entry.cp;
    }
    EXPECT_EQ(walks.tables.fieldTableEndCp, walks.text.size() / width);
}

} // namespace

// Gives the exact bytes for each small tree, with the number of character runs. The run count is
// checked separately because runs could tile the text and still be split or merged in the wrong
// places.
TEST(DocumentWalks, DOCTextOfSmallTrees)
{
    struct Case {
        const char* name;
        std::function<void(WalkDocument&)> build;
        Bytes text;
        bool unicode;
        size_t chpxCount;
    };
    const std::u16string nothing;
    const Case cases[] = {
        { "one empty paragraph", [](WalkDocument& d) { d.AddSection({ WalkParagraph({}) }); }, { 0x0D }, false, 1 },
        { "two sections",
            [](WalkDocument& d) {
                // No character of its own separates the two sections: each paragraph ends in 0D
                // and the second section's text follows directly.
                d.AddSection({ WalkParagraph({ TextRun::Create(u"a") }) });
                d.AddSection({ WalkParagraph({ TextRun::Create(u"b") }) });
            },
            { 'a', 0x0D, 'b', 0x0D }, false, 4 },
        { "paragraphs of one section",
            [](WalkDocument& d) {
                d.AddSection({ WalkParagraph({ TextRun::Create(u"ab") }), WalkParagraph({ TextRun::Create(u"c") }) });
            },
            { 'a', 'b', 0x0D, 'c', 0x0D }, false, 4 },
        { "top-level table of one row, two cells",
            [](WalkDocument& d) {
                // The last paragraph of a cell ends in 07 in place of 0D, and the row adds a 07 of
                // its own: two cells and a row make three. The closing 0D has no paragraph in this
                // tree; it is written because the document would otherwise end with a table.
                d.AddSection({ OneRowTable({ Cell({ WalkParagraph({}) }), Cell({ WalkParagraph({}) }) }) });
            },
            { 0x07, 0x07, 0x07, 0x0D }, false, 4 },
        { "the same table nested in a cell",
            [](WalkDocument& d) {
                // Inside another table the cell and row ends are written as 0D, so the inner table
                // gives three of them. The two 07 belong to the outer cell and row, and the last
                // 0D ends the document.
                d.AddSection({ OneRowTable(
                    { Cell({ OneRowTable({ Cell({ WalkParagraph({}) }), Cell({ WalkParagraph({}) }) }) }) }) });
            },
            { 0x0D, 0x0D, 0x0D, 0x07, 0x07, 0x0D }, false, 6 },
        { "U+00E9 keeps 8-bit text",
            [](WalkDocument& d) { d.AddSection({ WalkParagraph({ TextRun::Create(u"\u00E9") }) }); }, { 0xE9, 0x0D },
            false, 2 },
        { "U+0100 makes the whole text 16-bit",
            [](WalkDocument& d) {
                // The 'a' needs only 8 bits but is widened as well, because the width is chosen
                // once for the whole text. The bytes double while the run count stays at four.
                d.AddSection(
                    { WalkParagraph({ TextRun::Create(u"a") }), WalkParagraph({ TextRun::Create(u"\u0100") }) });
            },
            { 'a', 0, 0x0D, 0, 0x00, 0x01, 0x0D, 0 }, true, 4 },
        { "objects and breaks",
            [](WalkDocument& d) {
                // Four of the five objects write a character. Deleted content writes none and gets
                // no run, which leaves five runs with the paragraph's mark.
                d.AddSection({ WalkParagraph({ InlineItem::Create(), ObjectAnchor::Create(), PageBreak::Create(),
                    ColumnBreak::Create(), DeletedContent::Create() }) });
            },
            { 0x01, 0x08, 0x0C, 0x0E, 0x0D }, false, 5 },
        { "a field with a result",
            [](WalkDocument& d) {
                // Each field mark gets a run of its own, so the seven runs are x, 13, PAGE, 14, 3,
                // 15 and 0D.
                d.AddSection({ WalkParagraph({ TextRun::Create(u"x"), WalkField(u"PAGE", u"3", 4) }) });
            },
            { 'x', 0x13, 'P', 'A', 'G', 'E', 0x14, '3', 0x15, 0x0D }, false, 7 },
        { "a field without a result has no separator",
            [](WalkDocument& d) { d.AddSection({ WalkParagraph({ WalkField(u"TOC", nullptr) }) }); },
            { 0x13, 'T', 'O', 'C', 0x15, 0x0D }, false, 4 },
        { "a nested field",
            [](WalkDocument& d) {
                Ref<Quv_Field> outer = WalkField(u"A", u"r");
                // Placed in the paragraph that holds the outer instructions, so the inner field's
                // marks come before the outer separator. The inner field has no result, hence the
                // single 0x14 in the expected bytes.
                outer->GetInstructions()->GetObject(0)->AddObject_(WalkField(u"B", nullptr), kEnd);
                d.AddSection({ WalkParagraph({ outer }) });
            },
            { 0x13, 'A', 0x13, 'B', 0x15, 0x14, 'r', 0x15, 0x0D }, false, 9 },
        { "hidden text keeps its characters",
            [](WalkDocument& d) {
                // The hidden characters stay in the text and are marked by a property on their run
                // instead, so 'a' and 'bc' can't share a run.
                d.AddSection({ WalkParagraph({ TextRun::Create(u"a"), HiddenTextRun::Create(u"bc") }) });
            },
            { 'a', 'b', 'c', 0x0D }, false, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case, so no text, runs or cached lengths carry over from the
        // one before.
        WalkDocument d;
        c.build(d);
        DOCWalks walks = RunDOCWalks(d.Content());
        EXPECT_EQ(walks.text, c.text);
        EXPECT_EQ(walks.unicode, c.unicode);
        EXPECT_EQ(walks.chpxs.size(), c.chpxCount);
        ExpectConsistent(walks);
    }
}

TEST(DocumentWalks, FieldTableAndSpecialCharacters)
{
    WalkDocument d;
    d.AddSection({ WalkParagraph({ TextRun::Create(u"x"), WalkField(u"PAGE", u"3", Quv_Field::_FT_PAGE_NUMBER),
                       InlineItem::Create() }),
        WalkParagraph({ WalkField(u"TOC", nullptr, Quv_Field::kTableOfContents) }) });
    DOCWalks walks = RunDOCWalks(d.Content());
    ASSERT_EQ(walks.tables.fields.size(), 5u);
    // Positions in the text: x is 0, the first field begins at 1, PAGE fills 2 to 5, the separator
    // is at 6, the result at 7 and the end at 8. The picture and the paragraph mark take 9 and 10,
    // so the second field begins at 11 and, lacking a separator, ends at 15. The second byte of a
    // begin mark depends on the field's type; both end marks carry the same one.
    const FieldTableEntry expected[] = { { 1, { 0x13, 0x21 } }, { 6, { 0x14, 0xFF } }, { 8, { 0x15, 0x8C } },
        { 11, { 0x13, 0x0D } }, { 15, { 0x15, 0x8C } } };
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(walks.tables.fields[i].cp, expected[i].cp) << i;
        EXPECT_EQ(walks.tables.fields[i].fld.fldch_, expected[i].fld.fldch_) << i;
        EXPECT_EQ(walks.tables.fields[i].fld.grffld, expected[i].fld.grffld) << i;
    }
    // Counts fields, not marks: the five entries above come from two fields.
    FieldCountDocumentIterator1 count;
    DocumentIterator1::Iterate(d.Content(), count);
    EXPECT_EQ(count.m_uiFieldCount, 2u);
    // Field marks and the picture character are special characters.
    for (const Ref<CHPX>& chpx : walks.chpxs) {
        // The difference is a character position only because this text is 8-bit, with one byte to
        // a character.
        uint32_t cp = chpx->m_fcMin - kTextFC;
        uint16_t ch = CharAt(walks, cp);
        bool special = ch == 0x13 || ch == 0x14 || ch == 0x15 || ch == 0x01;
        // With a null value pointer the call just tells whether the property is present. Comparing
        // that with the flag checks both directions: special characters have it and ordinary text
        // doesn't.
        EXPECT_EQ(DocHelper::GetSPRMValue(chpx->m_pSPRMs, 0x0855, nullptr), special) << "cp " << cp;
        if (special) {
            // A special character must be alone in its run; in a longer run the property would
            // cover ordinary text next to it as well.
            EXPECT_EQ(chpx->m_fcMax - chpx->m_fcMin, 1u);
        }
    }
}

TEST(DocumentWalks, CharacterAndParagraphProperties)
{
    WalkDocument d;
    Ref<TextRun> styled = TextRun::Create(u"bold");
    CharacterStyle* style = styled->GetOrCreateCharacterStyle();
    style->SetBold_(true);
    style->SetItalic_(false);
    style->SetTextColor_(0xFF0000FF);
    style->SetFontSize_(12, 1);
    // Spelled in lower case on purpose: it has to match "Arial" in the font list below whatever
    // the case, and the run then stores that entry's index, 2.
    Ref<String> arial = String::Create(u"arial");
    style->SetFontName_(arial.get());
    Ref<Paragraph1> paragraph = WalkParagraph({ styled, HiddenTextRun::Create(u"gone") });
    paragraph->GetOrCreateParagraphStyle()->SetAlignment_(2);
    paragraph->SetRTL_(true);
    d.AddSection({ paragraph, WalkParagraph({}) });
    // The walks are run by hand here because RunDOCWalks passes no font list.
    DOCWalks walks;
    TextLengthDocumentIterator1 length;
    DocumentIterator1::Iterate(d.Content(), length);
    const std::vector<std::u16string> fonts { u"Times New Roman", u"Symbol", u"Arial" };
    CHPXDocumentIterator1 chpx(walks.chpxs, kTextFC, false, &fonts);
    DocumentIterator1::Iterate(d.Content(), chpx);
    ASSERT_GE(walks.chpxs.size(), 2u);
    const SPRMList& run = walks.chpxs[0]->m_pSPRMs;
    uint32_t value = 0;
    EXPECT_TRUE(DocHelper::GetSPRMValue(run, 0x0835, &value) && value == 1);
    // A value the run sets off is written off, not left to a style.
    EXPECT_TRUE(DocHelper::GetSPRMValue(run, 0x0836, &value) && value == 0);
    EXPECT_TRUE(DocHelper::GetSPRMValue(run, 0x2A42, &value) && value == 6);
    // The model keeps red in the top byte and alpha in the lowest. The written value has red in
    // the lowest byte and no alpha, so 0xFF0000FF becomes 0x0000FF.
    EXPECT_TRUE(DocHelper::GetSPRMValue(run, 0x6870, &value) && value == 0x0000FF);
    // Sizes are written in half points: 12 becomes 24.
    EXPECT_TRUE(DocHelper::GetSPRMValue(run, 0x4A43, &value) && value == 24);
    EXPECT_TRUE(DocHelper::GetSPRMValue(run, 0x4A4F, &value) && value == 2);
    EXPECT_TRUE(DocHelper::GetSPRMValue(walks.chpxs[1]->m_pSPRMs, 0x0800, nullptr));

    PAPXDocumentIterator1 papx(walks.papxs, kTextFC, false);
    DocumentIterator1::Iterate(d.Content(), papx);
    ASSERT_EQ(walks.papxs.size(), 2u);
    // The PAPX walk leaves a plain pointer to the PAPX on the paragraph, through which a later
    // step can find the paragraph's properties. It is valid only as long as the PAPX list holds
    // the object.
    EXPECT_EQ(paragraph->GetSaveLoadCookie(), walks.papxs[0].get());
    // The alignment is written as it was set, 2, even though the paragraph also runs right to
    // left.
    EXPECT_TRUE(DocHelper::GetSPRMValue(walks.papxs[0]->m_pSPRMs, 0x2461, &value) && value == 2);
    EXPECT_TRUE(DocHelper::GetSPRMValue(walks.papxs[0]->m_pSPRMs, 0x2441, &value) && value == 1);
    // The first paragraph's run covers the four letters of "bold", the four hidden ones of "gone"
    // and the mark, nine bytes in all.
    EXPECT_EQ(walks.papxs[0]->m_fcMax, kTextFC + 9);
}

TEST(DocumentWalks, PropertiesComeThroughTheNamedStyle)
{
    // A named style's weight, size and alignment reach runs and
    // paragraphs that set none of their own: a file without the model's
    // named styles still shows them.
    WalkDocument d;
    Ref<String> name = String::Create(u"Heading 1");
    NamedStyle* heading = d.document->AddNamedStyle(*name, NamedStyle::kParagraph);
    Ref<String> strongName = String::Create(u"Strong");
    NamedStyle* strong = d.document->AddNamedStyle(*strongName, NamedStyle::kCharacter);
    ASSERT_TRUE(heading && strong);
    Ref<CharacterStyle> characters = CharacterStyle::Create(strong);
    characters->SetBold_(true);
    characters->SetFontSize_(16, 1);
    // The style object is filled first and then replaces the named style's own; the run reaches it
    // later through its parent link.
    strong->SetCharacterStyle(characters);
    Ref<DocumentParagraphStyle> paragraphs = DocumentParagraphStyle::Create(heading);
    paragraphs->SetAlignment_(1);
    heading->SetParagraphStyle(paragraphs);
    Ref<TextRun> title = TextRun::Create(u"Title");
    // Two separate links: the run gets weight and size from Strong, the paragraph its alignment
    // from Heading 1. Neither sets a value directly, so what is found below must have come through
    // a named style.
    title->GetOrCreateCharacterStyle()->SetParentNamedStyle(strong);
    Ref<Paragraph1> paragraph = WalkParagraph({ title });
    paragraph->GetOrCreateParagraphStyle()->SetParentNamedStyle(heading);
    d.AddSection({ paragraph, WalkParagraph({ TextRun::Create(u"body") }) });
    DOCWalks walks = RunDOCWalks(d.Content());
    ASSERT_GE(walks.chpxs.size(), 2u);
    uint32_t value = 0;
    EXPECT_TRUE(DocHelper::GetSPRMValue(walks.chpxs[0]->m_pSPRMs, 0x0835, &value) && value == 1);
    EXPECT_TRUE(DocHelper::GetSPRMValue(walks.chpxs[0]->m_pSPRMs, 0x4A43, &value) && value == 32);
    EXPECT_TRUE(DocHelper::GetSPRMValue(walks.papxs[0]->m_pSPRMs, 0x2461, &value) && value == 1);
    // The next paragraph, of no style, stays plain and left.
    EXPECT_FALSE(DocHelper::GetSPRMValue(walks.chpxs.back()->m_pSPRMs, 0x0835, &value) && value == 1);
    // The default alignment is still written out, as 0, so the property must be present and not
    // merely missing.
    EXPECT_TRUE(DocHelper::GetSPRMValue(walks.papxs[1]->m_pSPRMs, 0x2461, &value) && value == 0);
}

TEST(DocumentWalks, TableParagraphsCarryTableMarks)
{
    WalkDocument d;
    // The first cell ends in an empty paragraph and the second in a table, the two ways a cell can
    // close here. The paragraph after the table supplies the last 0D itself, so no extra one is
    // added.
    d.AddSection({ OneRowTable({ Cell({ WalkParagraph({ TextRun::Create(u"a") }), WalkParagraph({}) }),
                       Cell({ OneRowTable({ Cell({ WalkParagraph({}) }) }) }) }),
        WalkParagraph({}) });
    DOCWalks walks = RunDOCWalks(d.Content());
    ExpectConsistent(walks);
    // a 0D 07 | 0D 0D | 07 07 | 0D
    EXPECT_EQ(walks.text, (Bytes { 'a', 0x0D, 0x07, 0x0D, 0x0D, 0x07, 0x07, 0x0D }));
    uint32_t value = 0;
    // Seven runs for eight characters: the letter a shares the first with its paragraph mark, and
    // each later character has its own.
    ASSERT_EQ(walks.papxs.size(), 7u);
    // The cell's two paragraphs, level 1.
    for (int i : { 0, 1 })
        EXPECT_TRUE(DocHelper::GetSPRMValue(walks.papxs[i]->m_pSPRMs, 0x6649, &value) && value == 1) << i;
    // The nested cell's paragraph and row end, level 2.
    EXPECT_TRUE(DocHelper::GetSPRMValue(walks.papxs[2]->m_pSPRMs, 0x6649, &value) && value == 2);
    // Nested cell and row ends are plain 0D characters, so the text alone can't tell them from
    // ordinary paragraph ends. These two properties, one for the cell and one for the row, make
    // the difference.
    EXPECT_TRUE(DocHelper::GetSPRMValue(walks.papxs[2]->m_pSPRMs, 0x244B, nullptr));
    EXPECT_TRUE(DocHelper::GetSPRMValue(walks.papxs[3]->m_pSPRMs, 0x244C, nullptr));
    // The outer cell ends after a table: a PAPX of its own; then the row.
    EXPECT_TRUE(DocHelper::GetSPRMValue(walks.papxs[4]->m_pSPRMs, 0x6649, &value) && value == 1);
    EXPECT_TRUE(DocHelper::GetSPRMValue(walks.papxs[5]->m_pSPRMs, 0x2417, nullptr));
    // The paragraph after the table must not carry a table property over from the row end before
    // it.
    EXPECT_FALSE(DocHelper::GetSPRMValue(walks.papxs[6]->m_pSPRMs, 0x2416, nullptr));
}

TEST(DocumentWalks, ListsFromRunsOfListParagraphs)
{
    // Style 1 makes a bulleted paragraph and 2 a numbered one. The text "item" also matters: it
    // makes the paragraph's run longer than one byte, which the loop below uses to tell it from
    // table marks.
    auto listParagraph = [](int32_t listStyle) {
        Ref<Paragraph1> paragraph = WalkParagraph({ TextRun::Create(u"item") });
        paragraph->GetOrCreateParagraphStyle()->SetListStyle_(listStyle);
        return paragraph;
    };
    struct Case {
        const char* name;
        std::function<void(WalkDocument&)> build;
        uint32_t lists;
        // One number for each paragraph in order, counted from 1; 0 stands for a paragraph in no
        // list.
        std::vector<uint32_t> ilfos;
    };
    const Case cases[] = {
        { "three bulleted paragraphs",
            [&](WalkDocument& d) {
                d.AddSection({ listParagraph(1), listParagraph(1), listParagraph(1) });
            },
            1, { 1, 1, 1 } },
        { "a table between bulleted paragraphs",
            [&](WalkDocument& d) {
                // The table ends the list, so the second bulleted paragraph starts list 2 although
                // its style is the same.
                d.AddSection({ listParagraph(1), OneRowTable({ Cell({ WalkParagraph({}) }) }), listParagraph(1) });
            },
            2, { 1, 2 } },
        { "a plain paragraph between",
            [&](WalkDocument& d) {
                // Ordinary text between them ends the list too. The plain paragraph appears as 0
                // among the expected numbers, while the table above adds none.
                d.AddSection({ listParagraph(1), WalkParagraph({ TextRun::Create(u"p") }), listParagraph(1) });
            },
            2, { 1, 0, 2 } },
        { "a numbered paragraph after a bulleted one",
            [&](WalkDocument& d) {
                // No gap is needed for a new list: a change of list style between neighbours
                // starts one.
                d.AddSection({ listParagraph(1), listParagraph(2) });
            },
            2, { 1, 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkDocument d;
        c.build(d);
        DOCWalks walks = RunDOCWalks(d.Content());
        EXPECT_EQ(walks.tables.lstfs.size(), c.lists);
        EXPECT_EQ(walks.tables.lfos.size(), c.lists);
        EXPECT_EQ(walks.tables.listNames.size(), c.lists);
        // The lists share one entry here, whatever their number; its inner array has one element
        // for each list.
        ASSERT_EQ(walks.tables.rgdofr.size(), 1u);
        EXPECT_EQ(walks.tables.rgdofr[0].rglstsf.size(), c.lists);
        std::vector<uint32_t> ilfos;
        for (const Ref<PAPX>& papx : walks.papxs) {
            uint32_t ilfo = 0;
            // The paragraphs of these cases hold at least one letter and a mark, so even "p"
            // reaches two bytes and is kept.
            if (papx->m_fcMax - papx->m_fcMin < 2)
                continue; // cell and row ends of the separating table
            DocHelper::GetSPRMValue(papx->m_pSPRMs, 0x460B, &ilfo);
            ilfos.push_back(ilfo);
            // The paragraph's style index goes with its list membership: 30 inside a list, 0
            // outside.
            EXPECT_EQ(papx->m_usISTD, ilfo ? 30 : 0);
        }
        EXPECT_EQ(ilfos, c.ilfos);
        for (size_t k = 0; k < walks.tables.lstfs.size(); ++k) {
            const LSTF& lstf = walks.tables.lstfs[k];
            // The ids count from 1 in the order of the lists, so the list at index 0 has id 1.
            EXPECT_EQ(lstf.lsid, k + 1);
            // Nine levels are written for each list even though the paragraphs set no level. The
            // checks after the loop index into them.
            ASSERT_EQ(lstf.levels.size(), 9u);
        }
    }
    WalkDocument d;
    d.AddSection({ listParagraph(1), listParagraph(2) });
    DOCWalks walks = RunDOCWalks(d.Content());
    ASSERT_EQ(walks.tables.lstfs.size(), 2u);
    const LVL& bullet = walks.tables.lstfs[0].levels[1];
    EXPECT_EQ(bullet.lvlf.nfc, 23);
    EXPECT_EQ(bullet.xst, u"o");
    // Index 2 is the third level. In its number text the first character, with the value 2, stands
    // for the number of that same level, and the full stop follows it.
    const LVL& number = walks.tables.lstfs[1].levels[2];
    EXPECT_EQ(number.lvlf.nfc, 2);
    EXPECT_EQ(number.xst, std::u16string(u"\x02."));
    uint32_t value = 0;
    // The value starts at 720 for level 0 and grows by 360 a level: 720 + 360 * 2 is 1440 here.
    EXPECT_TRUE(DocHelper::GetSPRMValue(number.grpprlPapx, 0x845E, &value) && value == 720 + 360 * 2);
}

TEST(DocumentWalks, TextCopyChecksItsBuffer)
{
    WalkDocument d;
    d.AddSection({ WalkParagraph({ TextRun::Create(u"abcdef") }) });
    uint8_t buffer[8] = {};
    // Room for three characters, the walk says seven.
    TextCopyDocumentIterator1 copy(false, buffer, 3);
    DocumentIterator1::Iterate(d.Content(), copy);
    EXPECT_TRUE(copy.Failed());
    EXPECT_EQ(copy.GetOffset(), 3u);
    EXPECT_EQ(buffer[3], 0);
    // Five bytes hold two 16-bit characters. The third would need bytes 4 and 5, of which only the
    // first is within the limit, so it is refused whole, not half written.
    TextCopyDocumentIterator1 wide(true, buffer, 5);
    EXPECT_TRUE(wide.AddCharacter(u'a'));
    EXPECT_TRUE(wide.AddCharacter(u'b'));
    EXPECT_FALSE(wide.AddCharacter(u'c'));
}

TEST(DocumentWalks, DeepTreesAndNestedFieldsAgreeAcrossWalks)
{
    WalkDocument d;
    RefPtr<BaseChildObject1> inside = WalkParagraph({ TextRun::Create(u"deep") });
    // Each round adds a table, a row and a cell, so the innermost paragraph ends up some 9000
    // objects deep. Walks that used a call frame for every level would need a very deep stack
    // here.
    for (int level = 0; level < 3000; ++level)
        inside = OneRowTable({ Cell({ inside }) });
    Ref<Quv_Field> field = WalkField(u"X", u"y");
    Quv_Field* innermost = field.get();
    for (int level = 0; level < 100; ++level) {
        Ref<Quv_Field> nested = WalkField(u"X", u"y");
        // The new field goes into the result of the one before it, giving 101 fields inside each
        // other. The parent now holds the field, so the plain pointer kept for the next round
        // stays valid.
        innermost->GetResult()->GetObject(0)->AddObject_(nested.get(), kEnd);
        innermost = nested.get();
    }
    d.AddSection({ inside, WalkParagraph({ field }) });
    DOCWalks walks = RunDOCWalks(d.Content());
    ExpectConsistent(walks);
    // 4 characters, the cell and row ends of each level, five characters
    // of each field up to the nesting cap, the marks of the one at the
    // cap, the document's end.
    EXPECT_EQ(walks.text.size(), 4u + 2 * 3000 + 5 * DOCTextRule::kMaxFieldNesting + 3 + 1);
}

// ---- Search text ----

TEST(DocumentWalks, SearchTextIsOneUnitPerGlyph)
{
    WalkDocument d;
    d.AddSection({ WalkParagraph({ TextRun::Create(u"ab"), HiddenTextRun::Create(u"hidden"), DeletedContent::Create(),
                       WalkField(u"PAGE", u"12"), InlineItem::Create(), TextRun::Create(u"c") }),
        OneRowTable({ Cell({ WalkParagraph({ TextRun::Create(u"x") }) }), Cell({}) }) });
    d.AddSection({ WalkParagraph({ WalkField(u"TOC", nullptr), TextRun::Create(u"end") }) });
    ParagraphBoundaryDocumentIterator walk;
    DocumentIterator1::Iterate(d.Content(), walk);
    // Hidden and deleted content add nothing, a field adds its result but not its instructions,
    // and a picture or a paragraph end adds a space. The first paragraph therefore reads "ab12 c
    // ", seven units long.
    EXPECT_EQ(walk.GetText(), u"ab12 c x    end ");
    // With one unit to a glyph, an index into the search text can be used as a glyph offset in the
    // document without conversion.
    EXPECT_EQ(walk.GetText().size(), d.Content().GetGlyphLength());
    std::vector<uint32_t> offsets;
    Ref<String> searched = DocSearchResults::BuildSearchText(*d.document, &offsets);
    EXPECT_EQ(std::u16string(searched->View()), walk.GetText());
    // Every paragraph's boundary is its glyph offset.
    for (const auto& boundary : walk.GetBoundaries())
        EXPECT_EQ(boundary.textOffset, boundary.paragraph->GetGlyphOffset());
    // The last paragraph begins with a field that has no result. The field adds no unit, so "end"
    // starts right at the paragraph's boundary.
    EXPECT_EQ(walk.GetText().substr(walk.GetBoundaries().back().textOffset, 3), u"end");
}

// ---- Setting walks ----

TEST(DocumentWalks, SettingWalksTouchVisibleRunsOnly)
{
    WalkDocument d;
    Ref<TextRun> plain = TextRun::Create(u"a");
    Ref<TextRun> colored = TextRun::Create(u"b");
    colored->GetOrCreateCharacterStyle()->SetTextColor_(0x00FF00FF);
    Ref<HiddenTextRun> hidden = HiddenTextRun::Create(u"c");
    d.AddSection({ WalkParagraph({ plain, colored, hidden }) });
    SetBoldDocumentIterator bold(true);
    DocumentIterator1::Iterate(d.Content(), bold);
    SetItalicDocumentIterator italic(true);
    DocumentIterator1::Iterate(d.Content(), italic);
    SetTextColorDocumentIterator color(0xFF0000FF);
    // Keeps colours that are already set. The walk gives red to the first run, which has none, and
    // leaves the second one green; the later walk, without this call, replaces it.
    color.SetUpdateIfSet(false);
    DocumentIterator1::Iterate(d.Content(), color);
    uint32_t value = 0;
    for (TextRun* run : { plain.get(), colored.get() }) {
        EXPECT_TRUE(run->GetCharacterStyle()->GetBold_());
        EXPECT_TRUE(run->GetCharacterStyle()->GetItalic_());
    }
    EXPECT_TRUE(plain->GetCharacterStyle()->GetTextColorInternal(&value) && value == 0xFF0000FF);
    EXPECT_TRUE(colored->GetCharacterStyle()->GetTextColorInternal(&value) && value == 0x00FF00FF);
    // The hidden run doesn't even get an empty style: the walks must pass over it without creating
    // one.
    EXPECT_EQ(hidden->GetCharacterStyle(), nullptr);
    SetTextColorDocumentIterator overwrite(0x0000FFFF);
    DocumentIterator1::Iterate(d.Content(), overwrite);
    EXPECT_TRUE(colored->GetCharacterStyle()->GetTextColorInternal(&value) && value == 0x0000FFFF);
}

// ---- Break offsets ----

TEST(DocumentWalks, OffsetCacheLookupsAndGrowth)
{
    OffsetCache cache;
    for (uint32_t offset : { 10u, 20u, 30u })
        cache.AppendOffset(offset);
    struct Case {
        uint32_t from, to, expected;
    };
    // Both ends of the range count, as 10 to 10 shows. The answer is the first entry not below the
    // start, provided it isn't beyond the end: from 15 to 25 that is 20, from 21 to 29 the
    // candidate is 30, so there is none. A range whose end lies before its start finds nothing.
    const Case cases[] = { { 15, 25, 20 }, { 21, 29, OffsetCache::kNone }, { 0, 5, OffsetCache::kNone }, { 10, 10, 10 },
        { 0, 100, 10 }, { 31, 0xFFFFFFFF, OffsetCache::kNone }, { 25, 15, OffsetCache::kNone } };
    for (const Case& c : cases)
        EXPECT_EQ(cache.GetOffsetOfFirstEntryFromOffset(c.from, c.to), c.expected) << c.from << "-" << c.to;

    OffsetCache grown;
    for (uint32_t i = 0; i < 100; ++i)
        grown.AppendOffset(i * 3);
    // The hundred entries fit exactly. Only the next one makes the cache grow, to twice the size,
    // and the loop below checks that the old entries survived the move.
    EXPECT_EQ(grown.GetCapacity(), 100u);
    grown.AppendOffset(300);
    EXPECT_EQ(grown.GetCapacity(), 200u);
    EXPECT_EQ(grown.GetCount(), 101u);
    for (uint32_t i = 0; i < 100; ++i)
        ASSERT_EQ(grown.GetOffsetAt(i), i * 3);
    EXPECT_EQ(grown.GetOffsetAt(100), 300u);
}

TEST(DocumentWalks, BreakOffsetsFromTheTree)
{
    WalkDocument d;
    // By glyph: page break 0, a 1, b 2, column break 3, paragraph mark 4, c 5, page break 6. The
    // marks count, which is why the second page break isn't at 5.
    d.AddSection({ WalkParagraph({ PageBreak::Create(), TextRun::Create(u"ab"), ColumnBreak::Create() }),
        WalkParagraph({ TextRun::Create(u"c"), PageBreak::Create() }) });
    OffsetCache pages;
    OffsetCache::SetupPageBreakOffsets(d.Content(), pages);
    ASSERT_EQ(pages.GetCount(), 2u);
    // A break at glyph 0 is found, and told from none.
    EXPECT_EQ(pages.GetOffsetOfFirstEntryFromOffset(0, 0), 0u);
    EXPECT_EQ(pages.GetOffsetAt(1), 6u);
    // Both page breaks lie just outside the range 1 to 5, one on each side.
    EXPECT_EQ(pages.GetOffsetOfFirstEntryFromOffset(1, 5), OffsetCache::kNone);
    OffsetCache columns;
    OffsetCache::SetupColumnBreakOffsets(d.Content(), columns);
    ASSERT_EQ(columns.GetCount(), 1u);
    EXPECT_EQ(columns.GetOffsetAt(0), 3u);
}

TEST(DocumentWalks, ContentBreakCachesFollowEdits)
{
    WalkDocument d;
    d.AddSection({ WalkParagraph({ TextRun::Create(u"ab"), PageBreak::Create(), ColumnBreak::Create() }) });
    DocumentContent& content = d.Content();
    // These first lookups fill the caches. Without them the later ones would build new lists and
    // couldn't show that an edit drops the old.
    EXPECT_EQ(content.GetOffsetOfFirstPageBreakFromOffset(0, 10), 2u);
    EXPECT_EQ(content.GetOffsetOfFirstColumnBreakFromOffset(0, 10), 3u);
    // An edit before the breaks moves them; the cached lists go with it.
    RefPtr<DocumentPosition> start = d.document->GetOffsetPosition(0);
    ASSERT_TRUE(start);
    ASSERT_TRUE(d.document->InsertText(*start, u"xyz"));
    EXPECT_EQ(content.GetOffsetOfFirstPageBreakFromOffset(0, 10), 5u);
    EXPECT_EQ(content.GetOffsetOfFirstColumnBreakFromOffset(0, 10), 6u);
    // The page break is now at 5, before the range. The column break at 6 lies inside it but is
    // kept in its own list and must not be returned.
    EXPECT_EQ(content.GetOffsetOfFirstPageBreakFromOffset(6, 10), OffsetCache::kNone);
    // Undo changes the tree as an edit does, so it has to drop the cached lists too; otherwise the
    // answer would still be 5.
    EXPECT_TRUE(d.document->GetUndoManager()->Undo(nullptr));
    EXPECT_EQ(content.GetOffsetOfFirstPageBreakFromOffset(0, 10), 2u);
}

TEST(DocumentWalks, ListNumbersStayWithinTheirSixteenBits)
{
    // Alternating bulleted and numbered paragraphs start a list each.
    WalkDocument d;
    Section1& section = d.AddSection({});
    // A hundred paragraphs more than there may be lists, so the last hundred ask for a list number
    // after the numbers have run out.
    const uint32_t paragraphs = ListFormattingDocumentIterator1::kMaxLists + 100;
    for (uint32_t i = 0; i < paragraphs; ++i) {
        Ref<Paragraph1> paragraph = WalkParagraph({});
        paragraph->GetOrCreateParagraphStyle()->SetListStyle_(i % 2 ? 2 : 1);
        section.AddObject_(paragraph.get(), kEnd);
    }
    // AddSection cleared the cache before these paragraphs were added, so it has to be done again
    // before the walks.
    d.Content().ClearCache();
    DOCWalks walks = RunDOCWalks(d.Content());
    EXPECT_EQ(walks.tables.lstfs.size(), ListFormattingDocumentIterator1::kMaxLists);
    uint32_t listed = 0;
    for (const Ref<PAPX>& papx : walks.papxs) {
        uint32_t ilfo = 0;
        // Paragraphs beyond the limit get no list property at all, and are skipped here rather
        // than counted with a wrapped or reused number.
        if (!DocHelper::GetSPRMValue(papx->m_pSPRMs, 0x460B, &ilfo))
            continue;
        ++listed;
        EXPECT_LE(ilfo, ListFormattingDocumentIterator1::kMaxLists);
    }
    // The exact count shows that the limit is reached and not only respected: the paragraphs
    // before it each keep their list.
    EXPECT_EQ(listed, ListFormattingDocumentIterator1::kMaxLists);
}
