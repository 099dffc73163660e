/*
 * Builds small document trees (content, sections, tables, paragraphs, runs) through the engine's
 * factories and checks two parallel measures of every kind of node: glyphs, which are what is
 * shown, and DOC lengths, which also count hidden text, field marks and deleted content. The tree
 * helpers add nodes from the bottom up and hand back raw pointers, so a test can probe a node that
 * the tree owns. Lengths and offsets are cached and filled when read, so many tests read once,
 * edit, then read again to catch a stale value. Later tests replace the DOC or DOCX backing with
 * recorders, and put the tree through very deep nesting, counts near the 32-bit limit and runs of
 * zero-length children.
 */
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Engine/DOCXReaderWriter/DOCXDocumentModifier.h"
#include "Engine/Document/Undo/DocSetRTLUndoAction.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Placeholders.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tree/TextRun.h"

#include "Document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// A document whose only section holds paragraphs filled by the caller.
struct TreeDocument {
    // A new document already has its content and a first section. That section yields an empty
    // paragraph if it is read before anything is added, so the order of adding and reading matters
    // in the tests.
    Ref<Document1> document = Document1::Create();
    DocumentContent& Content() { return *document->GetDocumentContent(); }
    // The cast relies on the first child of the content being a section, so tests must not put
    // anything else in slot 0.
    Section1& FirstSection() { return *static_cast<Section1*>(Content().GetChildSlot(0)); }
};

// Appends a paragraph holding the given objects. With a mark it counts one glyph more than its
// objects, so "ab" makes 3; without one it makes 2, as needed inside a field or at the end of a
// section that is followed by another.
Paragraph1* AddParagraph(
    BaseChildObject1& container, std::initializer_list<RefPtr<BaseChildObject1>> objects, bool mark = true)
{
    Ref<Paragraph1> paragraph = Paragraph1::Create(mark);
    for (const RefPtr<BaseChildObject1>& object : objects)
        paragraph->AddObject_(object, kEnd);
    // Taken before the move, which leaves the local reference empty. The result stays usable as
    // long as the container keeps the paragraph.
    Paragraph1* raw = paragraph.get();
    container.AddObject_(std::move(paragraph), kEnd);
    return raw;
}

Ref<TextRun> TextOf(std::u16string_view text)
{
    return TextRun::Create(text);
}

// A field with instructions and, when given, a result paragraph (no mark:
// the result sits inside its paragraph).
Ref<Quv_Field> Field(std::u16string_view instructions, const std::u16string* result)
{
    // Null leaves the result part out, which differs from an empty result: the field then has no
    // separator to count. Both parts are created on demand by their getters.
    Ref<Quv_Field> field = Quv_Field::Create();
    AddParagraph(*field->GetOrCreateInstructions_(), { TextOf(instructions) }, false);
    if (result)
        AddParagraph(*field->GetOrCreateResult_(), { TextOf(*result) }, false);
    return field;
}

} // namespace

// ---- Lengths ----

TEST(DocumentTree, LengthsOfEachKind)
{
    // One tree and the nodes to measure in it. The n-th probe is compared with the n-th expected
    // pair, so the two lists must keep the same order and size.
    struct Case {
        const char* what;
        std::function<void(TreeDocument&, std::vector<BaseChildObject1*>&)> build;
        // glyph length and DOC length of each probed node
        std::vector<std::pair<uint32_t, uint32_t>> expected;
    };
    // Declared outside the table because the field case captures it by reference and runs later,
    // in the loop.
    const std::u16string result = u"12";
    const Case cases[] = {
        { "one section, one empty paragraph",
            [](TreeDocument& t, std::vector<BaseChildObject1*>& probes) {
                probes = { t.FirstSection().GetObject(0), &t.FirstSection(), &t.Content() };
            },
            { { 1, 1 }, { 1, 1 }, { 1, 1 } } },
        { "two sections: the first counts its break, its last paragraph has no mark",
            [](TreeDocument& t, std::vector<BaseChildObject1*>& probes) {
                Paragraph1* last = AddParagraph(t.FirstSection(), { TextOf(u"ab") }, false);
                // Adding a second section is what gives the first one a break: 2 for "ab" plus 1
                // makes 3. The last section has no break and counts 3 for "cde" plus its paragraph
                // mark, 4, so the content totals 7.
                Section1* second = t.Content().NewSection_(kEnd);
                AddParagraph(*second, { TextOf(u"cde") });
                probes = { last, &t.FirstSection(), second, &t.Content() };
            },
            { { 2, 2 }, { 3, 3 }, { 4, 4 }, { 7, 7 } } },
        { "a row of two empty cells",
            [](TreeDocument& t, std::vector<BaseChildObject1*>& probes) {
                // Each cell is left empty and measures 1, the mark of the paragraph it supplies.
                // The row adds its own end, 1 + 1 + 1 = 3, and the table adds nothing to its rows.
                Table1* table = t.FirstSection().NewTable(kEnd);
                TableRow1* row = table->NewRow_(kEnd);
                probes = { row->NewCell_(kEnd), row->NewCell_(kEnd), row, table };
            },
            { { 1, 1 }, { 1, 1 }, { 3, 3 }, { 3, 3 } } },
        { "runs of 2, hidden 5 and 2",
            [](TreeDocument& t, std::vector<BaseChildObject1*>& probes) {
                Ref<TextRun> a = TextOf(u"ab");
                Ref<HiddenTextRun> hidden = HiddenTextRun::Create(u"hidde");
                Ref<TextRun> b = TextOf(u"cd");
                // The probes are raw pointers, and the locals end with this lambda, so the nodes
                // must be handed to the paragraph here to stay alive. Glyphs are 2 + 0 + 2 + 1 = 5
                // and DOC units 2 + 5 + 2 + 1 = 10.
                probes = { a.get(), hidden.get(), b.get(),
                    AddParagraph(t.FirstSection(), { a.get(), hidden.get(), b.get() }) };
            },
            { { 2, 2 }, { 0, 5 }, { 2, 2 }, { 5, 10 } } },
        { "field without a result, field with one, deleted content",
            [&](TreeDocument& t, std::vector<BaseChildObject1*>& probes) {
                // Without a result the DOC length is begin mark, four instruction units and end
                // mark, 6. A result "12" adds a separator and two units, 9, and shows 2 glyphs.
                // With the deleted content, which counts 1 in DOC units, and the paragraph mark,
                // the sum is 6 + 9 + 1 + 1 = 17.
                Ref<Quv_Field> without = Field(u"PAGE", nullptr);
                Ref<Quv_Field> with = Field(u"PAGE", &result);
                Ref<DeletedContent> deleted = DeletedContent::Create();
                probes = { without.get(), with.get(), deleted.get(),
                    AddParagraph(t.FirstSection(), { without.get(), with.get(), deleted.get() }) };
            },
            { { 0, 6 }, { 2, 9 }, { 0, 1 }, { 3, 17 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TreeDocument t;
        std::vector<BaseChildObject1*> probes;
        c.build(t, probes);
        // Stops the test on a mismatch, since the loop below indexes the expected pairs by probe
        // number.
        ASSERT_EQ(probes.size(), c.expected.size());
        for (size_t i = 0; i < probes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(probes[i]->GetGlyphLength(), c.expected[i].first);
            EXPECT_EQ(probes[i]->GetDOCLength(), c.expected[i].second);
        }
    }
}

TEST(DocumentTree, MarksOffsetsAndConversions)
{
    TreeDocument one;
    EXPECT_EQ(one.Content().GetCharacterAtOffset(0), 13);
    EXPECT_EQ(one.Content().GetText()->View(), u"\r");

    // Two sections: the second starts after the first's break.
    TreeDocument two;
    AddParagraph(two.FirstSection(), { TextOf(u"ab") }, false);
    Section1* second = two.Content().NewSection_(kEnd);
    AddParagraph(*second, { TextOf(u"cde") });
    // Both sides are 3: "ab" and the break. The second section therefore holds offsets 3 to 6,
    // which makes offset 4 its second letter.
    EXPECT_EQ(second->GetGlyphOffset(), two.FirstSection().GetGlyphLength());
    EXPECT_EQ(two.Content().GetText()->View(), u"ab\rcde\r");
    EXPECT_EQ(two.Content().GetCharacterAtOffset(2), 13);
    EXPECT_EQ(two.Content().GetCharacterAtOffset(4), u'd');

    // A row ends with 7; an empty cell holds its paragraph's mark.
    TreeDocument table;
    TableRow1* row = table.FirstSection().NewTable(kEnd)->NewRow_(kEnd);
    row->NewCell_(kEnd);
    row->NewCell_(kEnd);
    // Two cell paragraphs give a mark each, and the row end follows them as the third glyph.
    EXPECT_EQ(table.Content().GetTextInRange(0, 3)->View(), u"\r\r\a");

    // Hidden text: cp counted, glyphs skipped, both ways.
    TreeDocument hidden;
    Paragraph1* paragraph
        = AddParagraph(hidden.FirstSection(), { TextOf(u"ab"), HiddenTextRun::Create(u"hidde"), TextOf(u"cd") });
    // Glyph 2 borders on the hidden run, so DOC offsets 2 and 7 could both stand for it. The
    // answer is 7, where the shown "c" is stored, past the five hidden units.
    EXPECT_EQ(paragraph->GlyphOffsetToDOCOffsetRelative(2), 7u);
    EXPECT_EQ(paragraph->DoConvertDOCOffsetToGlyphOffset(7), 2u);
    EXPECT_EQ(paragraph->GlyphOffsetToDOCOffsetRelative(3), 8u);
    // Inside hidden text: the glyph where it sits.
    EXPECT_EQ(paragraph->DoConvertDOCOffsetToGlyphOffset(4), 2u);
    // The run after the hidden one starts at 2 + 5 in DOC units, while its glyph offset is 2.
    EXPECT_EQ(paragraph->GetObject(2)->GetDOCOffset(), 7u);
    EXPECT_EQ(hidden.Content().GetText()->View(), u"abcd\r");

    // A field's result: shown glyphs inside, cp after its marks and codes.
    TreeDocument fields;
    const std::u16string result = u"12";
    Ref<Quv_Field> field = Field(u"PAGE", &result);
    // DOC offsets in this paragraph: x at 0, begin mark 1, PAGE 2 to 5, separator 6, result 7 and
    // 8, end mark 9, y 10. The glyph offsets are x 0, result 1 and 2, y 3.
    Paragraph1* holder = AddParagraph(fields.FirstSection(), { TextOf(u"x"), field.get(), TextOf(u"y") });
    EXPECT_EQ(holder->GetText()->View(), u"x12y\r");
    EXPECT_EQ(holder->GlyphOffsetToDOCOffsetRelative(1), 1u + 1 + 4 + 1);
    EXPECT_EQ(holder->DoConvertDOCOffsetToGlyphOffset(7), 1u);
    EXPECT_EQ(holder->DoConvertDOCOffsetToGlyphOffset(8), 2u);
    EXPECT_EQ(field->GetResult()->GetDOCOffset(), 7u);
    EXPECT_EQ(fields.Content().GetCharacterAtOffset(2), u'2');
    // Glyph 1 lies in two paragraphs at once, the one inside the field's result and the one around
    // the field. The extended lookup with these arguments gives the inner one, the plain lookup
    // the outer one.
    EXPECT_EQ(fields.Content().GetParagraphAtOffsetEx(1, true, 1), field->GetResult()->GetObject(0));
    EXPECT_EQ(fields.Content().GetParagraphAtOffset(1), holder);
}

// ---- DOCX side: the walker and the nodes count the same ----

TEST(DocumentTree, ParagraphContentsCountAsTheDOCXWalkerDoes)
{
    // The same paragraph content in two forms: markup for the walker and a builder for the tree. A
    // new kind of content needs both, and the two must describe the same thing.
    struct Case {
        const char* what;
        const char16_t* xml;
        std::function<void(Paragraph1&)> build;
    };
    const std::u16string result = u"3";
    // A tab and a break count one glyph each, so a, tab, b and break come to 4. A hyperlink adds
    // nothing to the text it wraps, and field codes and tracked deletions add nothing shown.
    const Case cases[] = {
        { "runs", u"<w:r><w:t>Hello</w:t></w:r><w:r><w:t xml:space=\"preserve\"> world</w:t></w:r>",
            [](Paragraph1& p) {
                p.AddObject_(TextOf(u"Hello"), kEnd);
                p.AddObject_(TextOf(u" world"), kEnd);
            } },
        { "tab and break", u"<w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:br/></w:r>",
            [](Paragraph1& p) { p.AddObject_(TextOf(u"a\tb\v"), kEnd); } },
        { "drawing", u"<w:r><w:t>a</w:t></w:r><w:r><w:drawing/></w:r>",
            [](Paragraph1& p) {
                p.AddObject_(TextOf(u"a"), kEnd);
                p.AddObject_(InlineItem::Create(), kEnd);
            } },
        { "hyperlink", u"<w:hyperlink r:id=\"rId1\"><w:r><w:t>link</w:t></w:r></w:hyperlink>",
            [](Paragraph1& p) { p.AddObject_(TextOf(u"link"), kEnd); } },
        { "field with a result",
            u"<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>"
            u"<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>3</w:t></w:r>"
            u"<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>",
            [&](Paragraph1& p) { p.AddObject_(Field(u"PAGE", &result), kEnd); } },
        { "field without a result",
            u"<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>"
            u"<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>",
            [](Paragraph1& p) { p.AddObject_(Field(u"PAGE", nullptr), kEnd); } },
        { "tracked deletion", u"<w:r><w:t>kept</w:t></w:r><w:del><w:r><w:delText>gone</w:delText></w:r></w:del>",
            [](Paragraph1& p) {
                p.AddObject_(TextOf(u"kept"), kEnd);
                // Deleted text stays in the tree as a hidden run, so "kept" alone gives the
                // glyphs: 4, and 5 with the mark.
                p.AddObject_(HiddenTextRun::Create(u"gone"), kEnd);
            } },
        { "tracked deletion without text", u"<w:del><w:r><w:rPr/></w:r></w:del><w:r><w:t>x</w:t></w:r>",
            [](Paragraph1& p) {
                // A deletion without text leaves no units to hide, so a node of its own stands in
                // for it and shows no glyph.
                p.AddObject_(DeletedContent::Create(), kEnd);
                p.AddObject_(TextOf(u"x"), kEnd);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case holds just the inner markup. The root declares the w and r prefixes used there,
        // since a namespace prefix must be bound before a name can use it.
        std::u16string xml = u"<w:p xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                             u"xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            + std::u16string(c.xml) + u"</w:p>";
        Ref<String> text = String::Create(xml);
        RefPtr<XMLDocument> parsed = XMLHelper::ParseXML(text.get(), false, false);
        // Ends the test if parsing gave nothing, because the root tag is needed for the comparison
        // below.
        ASSERT_TRUE(parsed && parsed->GetRootTag());
        TreeDocument t;
        // Added empty and filled afterwards, so the builders also exercise adding to a paragraph
        // that is already in the document.
        Paragraph1* paragraph = AddParagraph(t.FirstSection(), {});
        c.build(*paragraph);
        // The walker counts the content; the paragraph adds its mark.
        EXPECT_EQ(paragraph->GetGlyphLength(), DOCXParagraphWalker::GetLength(parsed->GetRootTag()) + 1);
    }
}

// ---- Lookups and invalidation ----

TEST(DocumentTree, TablesAtOffsetsAndWalksIntoCells)
{
    TreeDocument t;
    AddParagraph(t.FirstSection(), { TextOf(u"before") });
    Table1* outer = t.FirstSection().NewTable(kEnd);
    TableCell1* cell = outer->NewRow_(kEnd)->NewCell_(kEnd);
    AddParagraph(*cell, { TextOf(u"o") });
    Table1* inner = cell->NewTable(kEnd);
    Paragraph1* deep = AddParagraph(*inner->NewRow_(kEnd)->NewCell_(kEnd), { TextOf(u"in") });
    // "before" and its mark take 0 to 6, and "o" with its mark takes 7 and 8, so the nested cell
    // starts at 9. The row ends come after the cell contents and do not move it.
    uint32_t at = deep->GetGlyphOffset();
    EXPECT_EQ(at, 9u);
    EXPECT_EQ(t.Content().GetTableAtOffset(at, BaseChildObject1::kInnermostTable), inner);
    // A level is counted from the outermost table, starting at 1. Asking for a level deeper than
    // the nesting, or at an offset outside the tables, gives null.
    EXPECT_EQ(t.Content().GetTableAtOffset(at, 1), outer);
    EXPECT_EQ(t.Content().GetTableAtOffset(at, 2), inner);
    EXPECT_EQ(t.Content().GetTableAtOffset(at, 3), nullptr);
    EXPECT_EQ(t.Content().GetTableAtOffset(0, BaseChildObject1::kInnermostTable), nullptr);
    EXPECT_EQ(t.Content().GetParagraphAtOffset(at + 1), deep);
    EXPECT_EQ(inner->GetTableLevel(), 2u);
    EXPECT_EQ(deep->GetParentTable(), inner);

    // A section that opens with a table: its first paragraph is in the
    // first cell; the walk back from there leaves the tables.
    TreeDocument opening;
    Section1& section = opening.FirstSection();
    // Added before anything has read the section, so no empty paragraph is supplied in front and
    // the table is the first child.
    Table1* table = section.NewTable(kEnd);
    TableRow1* row = table->NewRow_(kEnd);
    Paragraph1* first = AddParagraph(*row->NewCell_(kEnd), { TextOf(u"c1") });
    Paragraph1* second = AddParagraph(*row->NewCell_(kEnd), { TextOf(u"c2") });
    Paragraph1* after = AddParagraph(section, { TextOf(u"p") });
    // Null asks for the first paragraph below this node, which goes down through the table and row
    // into the first cell.
    EXPECT_EQ(section.GetNextParagraph(nullptr), first);
    // The search starts at the cell but is not confined to it: after the last paragraph of a cell
    // it goes on to the next cell, and from the last cell out to the section.
    EXPECT_EQ(first->GetParent()->GetNextParagraph(first), second);
    EXPECT_EQ(second->GetParent()->GetNextParagraph(second), after);
    EXPECT_EQ(after->GetParent()->GetPrevParagraph(after), second);
    // This walk stays among siblings and takes a table as one object, where the paragraph walk
    // above goes into it. It ends with null after the last sibling.
    EXPECT_EQ(section.GetNextDocumentObject(nullptr), table);
    EXPECT_EQ(after->GetPrevDocumentObject(), table);
    EXPECT_EQ(table->GetNextDocumentObject(), after);
    EXPECT_EQ(after->GetNextDocumentObject(), nullptr);
}

TEST(DocumentTree, DeletingTwiceRestoresLaterOffsets)
{
    TreeDocument t;
    // A paragraph is 4 + 4 + 1 = 9 glyphs, so the second runs start at 4, 13, 22, 31 and 40 and
    // the whole document counts 45.
    std::vector<Paragraph1*> paragraphs;
    for (int i = 0; i < 5; ++i)
        paragraphs.push_back(AddParagraph(t.FirstSection(), { TextOf(u"text"), TextOf(u"more") }));
    std::vector<uint32_t> before;
    // Reading these offsets also fills the caches, so the checks after the edit show whether later
    // ones were refreshed.
    for (Paragraph1* p : paragraphs)
        before.push_back(p->GetObject(1)->GetGlyphOffset());
    BaseChildObject1* run = paragraphs[1]->GetObject(0);
    // The run keeps its place and its text but counts no glyphs. Its paragraph drops from 9 to 5,
    // and the second run of paragraph 3 moves from 31 to 27. Paragraph 0, ahead of the edit, keeps
    // its offset.
    run->SetDeleted(true);
    EXPECT_EQ(paragraphs[1]->GetGlyphLength(), 5u);
    EXPECT_EQ(paragraphs[3]->GetObject(1)->GetGlyphOffset(), before[3] - 4);
    EXPECT_EQ(paragraphs[0]->GetObject(1)->GetGlyphOffset(), before[0]);
    run->SetDeleted(false);
    for (size_t i = 0; i < paragraphs.size(); ++i)
        EXPECT_EQ(paragraphs[i]->GetObject(1)->GetGlyphOffset(), before[i]) << i;
    EXPECT_EQ(t.Content().GetGlyphLength(), 45u);
}

#ifdef KELMO_TREE_PROBE
// This test and the two after it need the counters of the probe, so they are built just when the
// probe macro is defined.
TEST(DocumentTree, ALocalEditRecomputesThePathAndWhatFollows)
{
    TreeDocument t;
    std::vector<Paragraph1*> paragraphs;
    for (int i = 0; i < 10; ++i)
        paragraphs.push_back(AddParagraph(t.FirstSection(), { TextOf(u"abc"), TextOf(u"def") }));
    // Reads the lengths and offsets the test is about, so that whatever is out of date gets
    // measured and counted. The sum merely gives the reads a result.
    auto readAll = [&] {
        uint64_t sum = t.Content().GetGlyphLength();
        for (Paragraph1* p : paragraphs) {
            sum += p->GetGlyphOffset() + p->GetGlyphLength();
            for (uint32_t i = 0; i < p->GetObjectCount(); ++i)
                sum += p->GetObject(i)->GetGlyphOffset();
        }
        return sum;
    };
    // The first pass fills the caches. The second, with the counters reset, must measure nothing,
    // which gives the edit a clean starting count.
    readAll();
    TreeRecomputeProbe::Reset();
    readAll();
    EXPECT_EQ(TreeRecomputeProbe::s_glyphLengths + TreeRecomputeProbe::s_glyphOffsets, 0u);

    // Two units into the first run of paragraph 6, then everything read.
    TreeRecomputeProbe::Reset();
    // The first run grows from 3 to 5 units, so paragraph 6 goes from 7 glyphs to 9 and whatever
    // follows it shifts by 2.
    static_cast<TextRun*>(paragraphs[6]->GetObject(0))->InsertText_(1, u"xy");
    readAll();
    // Lengths: the paragraph alone; the section and the content move by
    // its difference.
    EXPECT_EQ(TreeRecomputeProbe::s_glyphLengths, 1u);
    // Offsets: the run after the edit in its paragraph, then paragraphs 7
    // to 9 and their two runs each.
    EXPECT_EQ(TreeRecomputeProbe::s_glyphOffsets, 1u + 3 * 3);
    // Nine paragraphs of 7 and the two inserted units: 65.
    EXPECT_EQ(paragraphs[9]->GetGlyphOffset(), 9u * 7 + 2);
}

TEST(DocumentTree, AKeystrokeCostsTheSameInALongDocument)
{
    // One unit typed into the first paragraph, then that paragraph and the
    // document's length read: what is measured again must not depend on how
    // many paragraphs follow.
    auto recomputed = [](int paragraphs) {
        // Returns how many lengths and offsets were measured after one typed unit, for a document
        // of the given number of paragraphs. A paragraph here is 3 + 1 = 4 glyphs.
        TreeDocument t;
        std::vector<Paragraph1*> list;
        for (int i = 0; i < paragraphs; ++i)
            list.push_back(AddParagraph(t.FirstSection(), { TextOf(u"abc") }));
        // These two reads settle the total and the offsets up to the last paragraph before the
        // counters are reset. Otherwise the first measuring, which grows with the document, would
        // be counted as the cost of the edit.
        t.Content().GetGlyphLength();
        list.back()->GetObject(0)->GetGlyphOffset();
        TreeRecomputeProbe::Reset();
        static_cast<TextRun*>(list[0]->GetObject(0))->InsertText_(1, u"x");
        EXPECT_EQ(list[0]->GetObject(0)->GetGlyphOffset(), 0u);
        EXPECT_EQ(t.Content().GetGlyphLength(), 4u * paragraphs + 1);
        // Just the next paragraph is read: 4 + 1 = 5. Reading the last one would settle the
        // offsets in between and make the count depend on the size.
        EXPECT_EQ(list[1]->GetGlyphOffset(), 5u);
        return TreeRecomputeProbe::s_glyphLengths + TreeRecomputeProbe::s_glyphOffsets;
    };
    // Compares two sizes and fixes no number, so the cost of an edit may change as long as it does
    // not grow with the document.
    EXPECT_EQ(recomputed(10), recomputed(5000));
}

TEST(DocumentTree, ABreakCostsTheSameInALongDocument)
{
    // A paragraph mark typed inside a paragraph, at its start and at its
    // end. The section keeps its sums and a lookup just past the edit
    // settles only what it passes, so what a break measures again (children
    // summed, offsets filled) must not depend on how many paragraphs
    // follow; every length, offset and lookup must equal what the tree
    // measured from scratch gives.
    struct Case {
        const char* what;
        uint32_t at; // in the paragraph "abcd" edited
    };
    const Case cases[] = { { "inside", 2 }, { "at the start", 0 }, { "at the end", 4 } };
    // Lists the two totals, then four values for each child of the section. Comparing two such
    // lists checks a kept tree against one measured afresh.
    auto measure = [](TreeDocument& t) {
        std::vector<uint32_t> values { t.Content().GetGlyphLength(), t.Content().GetDOCLength() };
        for (uint32_t i = 0; i < t.FirstSection().GetObjectCount(); ++i) {
            BaseChildObject1* p = t.FirstSection().GetObject(i);
            values.insert(
                values.end(), { p->GetGlyphOffset(), p->GetGlyphLength(), p->GetDOCOffset(), p->GetDOCLength() });
        }
        return values;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto recomputed = [&](int paragraphs) {
            TreeDocument t;
            for (int i = 0; i < paragraphs; ++i)
                AddParagraph(t.FirstSection(), { TextOf(u"abcd") });
            t.Content().ClearCache();
            // Settles the whole tree before the edits, so that the counters show what the breaks
            // cause and not the first measuring.
            measure(t);
            // A third of the way in: a search that halves the whole section
            // first lands far past the edit.
            BaseChildObject1* edited = t.FirstSection().GetObject(t.FirstSection().GetObjectCount() / 3);
            // Paragraphs are 5 glyphs long. With 10 of them the edited one is number 3, at offset
            // 15; with 3000 it is number 1000, at 5000.
            uint32_t offset = edited->GetGlyphOffset() + c.at;
            uint64_t terms = 0;
            uint64_t filled = 0;
            std::vector<BaseChildObject1*> found;
            // Three breaks typed one after another, each just past the one before, so the later
            // ones meet offsets the earlier ones left unsettled.
            for (uint32_t breaks = 0; breaks < 3; ++breaks) {
                TreeRecomputeProbe::Reset();
                // Asked for anew on each round because the break before it has changed the
                // paragraphs. The null check comes first in the condition below, so the position
                // is not dereferenced when there is none.
                RefPtr<DocumentPosition> position = t.document->GetOffsetPosition(offset + breaks);
                EXPECT_TRUE(position && t.document->InsertText(*position, u"\r"));
                EXPECT_EQ(t.Content().GetGlyphLength(), 5u * paragraphs + breaks + 1);
                // Looked up with the offsets after the edit not settled yet.
                for (uint32_t near : { offset, offset + breaks + 1, offset + breaks + 7, offset + 20 })
                    found.push_back(t.FirstSection().GetBaseChildObjectAtOffset_(near));
                // Read before the full measurement that follows, which settles the whole section
                // and so would add a cost that grows with the number of paragraphs.
                terms += TreeRecomputeProbe::s_lengthTerms;
                filled += TreeRecomputeProbe::s_glyphOffsets;
            }
            // The values as the edits left them must match those obtained once the caches are
            // dropped.
            std::vector<uint32_t> kept = measure(t);
            t.Content().ClearCache();
            EXPECT_EQ(kept, measure(t));
            // The text is ASCII, so its UTF-8 size equals its glyph count: 5 for each paragraph
            // and 1 for each of the three breaks.
            EXPECT_EQ(t.Content().GetText()->UTF8().size(), 5u * paragraphs + 3);
            t.Content().ClearCache();
            std::vector<BaseChildObject1*> fresh;
            for (uint32_t near : { offset, offset + 3, offset + 9, offset + 20 })
                fresh.push_back(t.FirstSection().GetBaseChildObjectAtOffset_(near));
            // Just the four lookups of the last round are compared, since the earlier ones saw
            // fewer breaks. In that round the round counter is 2, so its offsets were 0, 3, 9 and
            // 20 past the start, the same as the fresh ones.
            std::vector<BaseChildObject1*> last(found.end() - 4, found.end());
            EXPECT_EQ(last, fresh);
            return std::make_pair(terms, filled);
        };
        EXPECT_EQ(recomputed(10), recomputed(3000));
    }
}
#endif

// ---- Right to left ----

namespace {

// Stands in for the DOC backing and writes down each right-to-left call with its arguments instead
// of changing anything. Positions and lengths are DOC units, so hidden text counts. A true value
// is written as 1.
class RecordingDOC final : public DOCDocument {
public:
    static Ref<RecordingDOC> Create() { return adoptRef(new RecordingDOC()); }
    std::vector<std::string> calls;
    void SetSectionRTL(uint32_t cp, uint32_t length, bool value) override
    {
        calls.push_back(
            "SetSectionRTL(" + std::to_string(cp) + "," + std::to_string(length) + "," + std::to_string(value) + ")");
    }
    void SetParagraphRTL(uint32_t cp, uint32_t length, bool value) override
    {
        calls.push_back(
            "SetParagraphRTL(" + std::to_string(cp) + "," + std::to_string(length) + "," + std::to_string(value) + ")");
    }
    void SetTableRTL(uint32_t cp, uint32_t level, uint32_t rows, bool value) override
    {
        calls.push_back("SetTableRTL(" + std::to_string(cp) + "," + std::to_string(level) + "," + std::to_string(rows)
            + "," + std::to_string(value) + ")");
    }
};

// The DOCX counterpart. Calls name an element, not a position, so elements are turned into the
// short names the expected lists use.
class RecordingDOCX final : public DOCXDocument {
public:
    static Ref<RecordingDOCX> Create() { return adoptRef(new RecordingDOCX()); }
    std::vector<std::string> calls;
    // Compares addresses alone. The three elements must be set before any call is recorded,
    // because a null element would match a name that is still unset.
    std::string Name(DOCXDocumentObject* e) const { return e == p1 ? "p1" : e == p2 ? "p2" : e == t1 ? "t1" : "?"; }
    bool SetSectionRTL(DOCXDocumentObject* e, bool v) override
    {
        calls.push_back("SetSectionRTL(" + Name(e) + "," + std::to_string(v) + ")");
        return true;
    }
    bool SetParagraphRTL(DOCXDocumentObject* e, bool v) override
    {
        calls.push_back("SetParagraphRTL(" + Name(e) + "," + std::to_string(v) + ")");
        return true;
    }
    bool SetTableRTL(DOCXDocumentObject* e, bool v) override
    {
        calls.push_back("SetTableRTL(" + Name(e) + "," + std::to_string(v) + ")");
        return true;
    }
    // The two numbers are the start and end glyph of a stretch of text, not a start and a length:
    // the second run of p1 is recorded as 2,4.
    bool SetParagraphTextRTL(DOCXDocumentObject* e, uint32_t s, uint32_t end, bool v) override
    {
        calls.push_back("SetParagraphTextRTL(" + Name(e) + "," + std::to_string(s) + "," + std::to_string(end) + ","
            + std::to_string(v) + ")");
        return true;
    }
    // Borrowed pointers. The test holds the references and must outlast the recorded calls.
    DOCXDocumentObject* p1 = nullptr;
    DOCXDocumentObject* p2 = nullptr;
    DOCXDocumentObject* t1 = nullptr;
};

} // namespace

// Runs the same edits over both kinds of backing. One call on a node must give one undo step, set
// the flag on the nodes below it and pass the change to whichever backing is present.
TEST(DocumentTree, SetRTLRegistersOneStepAndReachesTheBacking)
{
    for (bool docx : { false, true }) {
        SCOPED_TRACE(docx ? "DOCX" : "DOC");
        TreeDocument t;
        Section1& section = t.FirstSection();
        // In DOC units p1 is 2 + 1 + 2 + 1 = 6. The table follows with "x" and its mark, 2, and
        // the row end, 1, so the section is 9 and p2 starts at 6.
        Paragraph1* p1 = AddParagraph(section, { TextOf(u"ab"), HiddenTextRun::Create(u"h"), TextOf(u"cd") });
        Table1* table = section.NewTable(kEnd);
        Paragraph1* p2 = AddParagraph(*table->NewRow_(kEnd)->NewCell_(kEnd), { TextOf(u"x") });
        Ref<RecordingDOC> doc = RecordingDOC::Create();
        Ref<RecordingDOCX> package = RecordingDOCX::Create();
        // Made without content, since the recorder uses them just to tell which node a call is
        // about.
        Ref<DOCXDocumentObject> e1 = DOCXDocumentObject::Create(nullptr, nullptr);
        Ref<DOCXDocumentObject> e2 = DOCXDocumentObject::Create(nullptr, nullptr);
        Ref<DOCXDocumentObject> e3 = DOCXDocumentObject::Create(nullptr, nullptr);
        package->p1 = e1.get(), package->p2 = e2.get(), package->t1 = e3.get();
        p1->m_pDOCXDocumentObject_ = e1.get();
        p2->m_pDOCXDocumentObject_ = e2.get();
        table->m_pDOCXDocumentObject_ = e3.get();
        // Just one backing is attached in each round, so the calls recorded come from the path
        // being tested.
        if (docx)
            t.document->m_pOfficeDocumentModifier = DOCXDocumentModifier::Create(package.get());
        else
            t.document->m_pDOCDocument = doc.get();
        // An inheriting node under a right-to-left parent still records
        // one step.
        section.SetRTL_(true);
        // The raw flag is -1 while a node has none of its own, and the resolved direction then
        // comes from its parents. Setting the section's flag directly, as above, adds no undo step
        // and tells the backing nothing.
        ASSERT_EQ(p1->GetRTLB3(), -1);
        ASSERT_TRUE(p1->GetRTL());
        p1->SetRTL(true);
        OfficeUndoManager& undo = *t.document->GetUndoManager();
        EXPECT_EQ(undo.GetUndoActionCount(), 1u);
        EXPECT_EQ(p1->GetRTLB3(), 1);
        // The flag goes down to the runs as well, so they no longer inherit it.
        EXPECT_EQ(p1->GetObject(0)->GetRTLB3(), 1);
        EXPECT_TRUE(t.document->IsDirty());
        // Setting the value a node already has of its own is no change and must not add a second
        // step.
        p1->SetRTL(true);
        EXPECT_EQ(undo.GetUndoActionCount(), 1u);
        ASSERT_TRUE(undo.GetUndoActionAt(0)->GetDescription());
        EXPECT_EQ(undo.GetUndoActionAt(0)->GetDescription()->UTF8(), "Set Right-To-Left");

        section.SetRTL(false);
        // A node is reported before its children, in document order. The DOCX section call carries
        // p1's element, and text calls cover shown glyphs, so the hidden run leaves no gap between
        // 0,2 and 2,4. The DOC list gives ranges instead: the table call has its start 6, level 1
        // and one row.
        std::vector<std::string> expected = docx
            ? std::vector<std::string> { "SetParagraphRTL(p1,1)", "SetParagraphTextRTL(p1,0,2,1)",
                  "SetParagraphTextRTL(p1,2,4,1)", "SetSectionRTL(p1,0)", "SetParagraphRTL(p1,0)",
                  "SetParagraphTextRTL(p1,0,2,0)", "SetParagraphTextRTL(p1,2,4,0)", "SetTableRTL(t1,0)",
                  "SetParagraphRTL(p2,0)", "SetParagraphTextRTL(p2,0,1,0)" }
            : std::vector<std::string> { "SetParagraphRTL(0,6,1)", "SetSectionRTL(0,9,0)", "SetParagraphRTL(0,6,0)",
                  "SetTableRTL(6,1,1,0)", "SetParagraphRTL(6,2,0)" };
        EXPECT_EQ(docx ? package->calls : doc->calls, expected);
        EXPECT_EQ(undo.GetUndoActionCount(), 2u);
        // Undo gives every node its own flag back: inherited ones inherit
        // again; the backing is told the direction shown before.
        size_t mirrored = (docx ? package->calls : doc->calls).size();
        // The count taken just before marks where the calls made by undo begin in the list.
        undo.Undo(nullptr);
        EXPECT_EQ(section.GetRTLB3(), 1);
        EXPECT_EQ(p2->GetRTLB3(), -1);
        EXPECT_TRUE(p2->GetRTL());
        EXPECT_EQ(p1->GetRTLB3(), 1);
        const std::vector<std::string>& calls = docx ? package->calls : doc->calls;
        // Must hold before the next line indexes the first call made by undo.
        ASSERT_GT(calls.size(), mirrored);
        EXPECT_EQ(calls[mirrored], docx ? "SetSectionRTL(p1,1)" : "SetSectionRTL(0,9,1)");
        undo.Undo(nullptr);
        // The second undo takes back the step on p1. It still shows right to left, now from the
        // section, whose flag was set outside the undo steps.
        EXPECT_EQ(p1->GetRTLB3(), -1);
        EXPECT_EQ(p1->GetObject(0)->GetRTLB3(), -1);
        EXPECT_TRUE(p1->GetRTL());
        // Redo sets the whole subtree again.
        undo.Redo(nullptr);
        // Redo repeats the first step, which set p1 and its runs.
        EXPECT_EQ(p1->GetObject(0)->GetRTLB3(), 1);
    }
}

// ---- Containers ----

TEST(DocumentTree, ContainersMakeParagraphsAndDefaultTables)
{
    // Reading a section with no children gives it one paragraph with a mark, even outside a
    // document. A field's content gets none and stays empty.
    Ref<Section1> section = Section1::Create();
    EXPECT_EQ(section->GetObjectCount(), 1u);
    ASSERT_TRUE(section->GetObject(0)->IsParagraph());
    EXPECT_TRUE(section->GetObject(0)->HasEndMarker());
    EXPECT_EQ(FieldContent::Create()->GetObjectCount(), 0u);

    // The paragraph supplied by the reads above is a real child by now, so the table goes in after
    // it, at index 1.
    Table1* table = section->NewTable(kEnd);
    EXPECT_EQ(section->GetObject(1), table);
    EXPECT_EQ(table->GetRowCount(), 0u);
    ASSERT_TRUE(table->GetTableProperties() && table->GetTableProperties()->GetBorders());
    // A new table has no rows but already has a full set of borders, and each line points back to
    // the set that owns it.
    DocumentTableBorderInfo* borders = table->GetTableProperties()->GetBorders();
    for (uint32_t side = 0; side < DocumentTableBorderInfo::kSideCount; ++side) {
        SCOPED_TRACE(side);
        BorderLineInfo* line = borders->GetLine(side);
        ASSERT_TRUE(line && line->GetColor_());
        EXPECT_EQ(line->GetColor_()->GetColor_(), 0x000000FFu);
        EXPECT_EQ(line->GetOwner(), borders);
    }
    // The sides have colour objects of their own, so changing one side cannot recolour another.
    EXPECT_NE(borders->GetLine(0)->GetColor_(), borders->GetLine(1)->GetColor_());
    // Appending at an index equal to the count appends too.
    Paragraph1* last = section->NewParagraph(section->GetObjectCount());
    EXPECT_EQ(section->GetLastObject(), last);
}

TEST(DocumentTree, HeaderFooterChains)
{
    TreeDocument t;
    Ref<HeaderFooter1> a = HeaderFooter1::Create(&t.FirstSection());
    Ref<HeaderFooter1> b = HeaderFooter1::Create(&t.FirstSection());
    Ref<HeaderFooter1> c = HeaderFooter1::Create(&t.FirstSection());
    // With nothing to inherit from, a header or footer uses itself. Otherwise the links are
    // followed to the end: a to b to c gives c.
    EXPECT_EQ(a->GetHeaderFooterToUse(), a.get());
    a->SetInheritFrom(b.get());
    b->SetInheritFrom(c.get());
    EXPECT_EQ(a->GetHeaderFooterToUse(), c.get());
    // A chain that comes back on itself ends before the repeat.
    c->SetInheritFrom(a.get());
    // The answer depends on where the walk starts: from a it passes b and stops at c, whose link
    // leads back to a; from b it passes c and stops at a.
    EXPECT_EQ(a->GetHeaderFooterToUse(), c.get());
    EXPECT_EQ(b->GetHeaderFooterToUse(), a.get());
    c->SetInheritFrom(c.get());
    EXPECT_EQ(c->GetHeaderFooterToUse(), c.get());

    // Its own glyph stream; its cp start from its story's start and the
    // header subdocument of a DOC backing.
    AddParagraph(*a, { TextOf(u"x") });
    // The first paragraph takes 2 glyphs, "x" and its mark, so this one starts at 2. The header
    // itself starts at 0, apart from the glyphs of the main text.
    Paragraph1* second = AddParagraph(*a, { TextOf(u"head") });
    EXPECT_EQ(second->GetGlyphOffset(), 2u);
    EXPECT_EQ(a->GetGlyphOffset(), 0u);
    EXPECT_EQ(a->GetDocument(), t.document.get());
    Ref<DOCDocument> doc = RecordingDOC::Create();
    static_cast<DOCDocument&>(*doc).SetHeaderDocumentOffset_(100);
    t.document->m_pDOCDocument = doc.get();
    // The header's DOC offset is the start of the subdocument plus that of its story, 100 + 5 =
    // 105. Its second paragraph adds the 2 units ahead of it.
    a->SetStartOffset(5);
    EXPECT_EQ(a->GetDOCOffset(), 105u);
    EXPECT_EQ(second->GetDOCOffset(), 107u);
}

// ---- Hostile shapes ----

TEST(DocumentTree, TablesNestedTenThousandDeep)
{
    TreeDocument t;
    // Built from the outside in while detached (each level enters empty),
    // then put into the document at once: that one entry walks all 30,000
    // nodes below it without recursing.
    Ref<Table1> top = Table1::Create();
    // Moves down one table a level. The raw pointer stays valid because each inner table is held
    // by its cell, and the outermost one by the reference above.
    Table1* table = top.get();
    // Has no condition of its own: the level numbered 9999, the ten thousandth, receives the
    // paragraph and ends the loop.
    for (int level = 0;; ++level) {
        Ref<TableRow1> row = TableRow1::Create();
        Ref<TableCell1> cell = TableCell1::Create();
        table->AddObject_(row.get(), kEnd);
        row->AddObject_(cell.get(), kEnd);
        if (level == 9999) {
            Ref<Paragraph1> paragraph = Paragraph1::Create();
            cell->AddObject_(paragraph.get(), kEnd);
            paragraph->AddObject_(TextOf(u"deep"), kEnd);
            break;
        }
        Ref<Table1> inner = Table1::Create();
        cell->AddObject_(inner.get(), kEnd);
        table = inner.get();
    }
    Paragraph1* innermost = nullptr;
    // Goes down by first slots in a loop, not by recursion, and stops at the first paragraph met.
    for (BaseChildObject1* node = top.get(); node && !innermost; node = node->GetChildSlot(0))
        innermost = dynamic_cast<Paragraph1*>(node);
    ASSERT_NE(innermost, nullptr);
    t.FirstSection().AddObject_(top.get(), kEnd);
    t.Content().ClearCache();
    // Each level adds a row end; the cell holds the paragraph.
    EXPECT_EQ(t.Content().GetGlyphLength(), 5u + 10000);
    EXPECT_EQ(innermost->GetGlyphOffset(), 0u);
    EXPECT_EQ(t.Content().GetParagraphAtOffset(2), innermost);
    EXPECT_EQ(t.Content().GetTableAtOffset(2, BaseChildObject1::kInnermostTable)->GetTableLevel(), 10000u);
    EXPECT_EQ(t.Content().GetCharacterAtOffset(4), 13);
    EXPECT_EQ(t.Content().GetCharacterAtOffset(5), 7);
    EXPECT_EQ(t.Content().GetNextParagraph(nullptr), innermost);
    // Drops what the reads above have cached, so that the DOC length is worked out for the whole
    // depth.
    t.Content().ClearCache();
    EXPECT_EQ(t.Content().GetDOCLength(), 5u + 10000);
    // Sets the flag through the full depth and is checked at the innermost node, the last one
    // reached.
    t.FirstSection().SetRTL(true);
    EXPECT_EQ(innermost->GetRTLB3(), 1);
    EXPECT_EQ(t.Content().GetText()->Length(), 5u + 10000);
    // Freeing the tree must not recurse either (the document goes here).
}

TEST(DocumentTree, CountsSaturateInsteadOfWrapping)
{
    // Placeholders record lengths as given: two near the limit.
    Ref<Paragraph1> paragraph = Paragraph1::Create();
    for (int i = 0; i < 2; ++i) {
        Ref<TextRunPlaceholder> run = TextRunPlaceholder::Create();
        run->SetGlyphLength(0xFFFFFFF0u, true);
        paragraph->AddObject_(run.get(), kEnd);
    }
    Ref<DeletedContent> huge = DeletedContent::Create();
    huge->SetRecordedDOCLength(0xFFFFFFFFu);
    paragraph->AddObject_(huge.get(), kEnd);
    // Two lengths of 0xFFFFFFF0 and a mark would wrap to 0xFFFFFFE1 in 32 bits. The sum stops at
    // the largest value instead, so a long paragraph cannot look shorter than its parts.
    EXPECT_EQ(paragraph->GetGlyphLength(), 0xFFFFFFFFu);
    EXPECT_EQ(paragraph->GetDOCLength(), 0xFFFFFFFFu);
    // One child lies ahead, so this offset is still exact. The next node has both ahead of it and
    // gets the limit.
    EXPECT_EQ(paragraph->GetObject(1)->GetGlyphOffset(), 0xFFFFFFF0u);
    EXPECT_EQ(huge->GetGlyphOffset(), 0xFFFFFFFFu);
    EXPECT_EQ(paragraph->GetGlyphOffsetAfterObject(), 0xFFFFFFFFu);

    // Converting inside a node of no glyphs answers its own offset.
    Ref<Paragraph1> empty = Paragraph1::Create(false);
    empty->AddObject_(HiddenTextRun::Create(u"abc"), kEnd);
    // No mark and nothing but hidden text: 3 DOC units and no glyphs. Converting its end, 3, and a
    // point past it, 10, both give 0.
    EXPECT_EQ(empty->GetGlyphLength(), 0u);
    EXPECT_EQ(empty->DoConvertDOCOffsetToGlyphOffset(3), 0u);
    EXPECT_EQ(empty->DoConvertDOCOffsetToGlyphOffset(10), 0u);
}

TEST(DocumentTree, ManyZeroLengthChildrenAtOneOffset)
{
    // The thousand hidden runs take indexes 1 to 1000 and all start at glyph 2, the same offset as
    // "cd" at index 1001.
    Ref<Paragraph1> paragraph = Paragraph1::Create();
    paragraph->AddObject_(TextOf(u"ab"), kEnd);
    std::vector<BaseChildObject1*> hidden;
    for (int i = 0; i < 1000; ++i) {
        Ref<HiddenTextRun> run = HiddenTextRun::Create(u"h");
        hidden.push_back(run.get());
        paragraph->AddObject_(run.get(), kEnd);
    }
    Ref<TextRun> after = TextOf(u"cd");
    paragraph->AddObject_(after.get(), kEnd);
    // Both modes pass over the zero-length runs when a node with glyphs starts at the same offset.
    EXPECT_EQ(paragraph->GetBaseChildObjectAtOffsetEx(2, nullptr, 1), after.get());
    EXPECT_EQ(paragraph->GetBaseChildObjectAtOffsetEx(2, nullptr, 0), after.get());
    EXPECT_EQ(paragraph->GetBaseChildObjectAtOffsetEx(1, nullptr, 1), paragraph->GetObject(0));
    EXPECT_EQ(paragraph->GetCharacterAtOffset(2), u'c');
    // Starts from the last hidden run and the index after it, and must find "cd" there without
    // going back to the first child at offset 2.
    EXPECT_EQ(paragraph->GetObjectAtOffsetAfter(2, 1001, hidden.back()), after.get());
    // At the end of the text only the zero-length children start: mode 0
    // answers the first of them.
    Ref<Paragraph1> tail = Paragraph1::Create(false);
    tail->AddObject_(TextOf(u"ab"), kEnd);
    Ref<HiddenTextRun> h1 = HiddenTextRun::Create(u"x");
    tail->AddObject_(h1.get(), kEnd);
    tail->AddObject_(HiddenTextRun::Create(u"y"), kEnd);
    // Without a mark the text ends at 2, so no child covers that offset and mode 1 finds nothing.
    EXPECT_EQ(tail->GetBaseChildObjectAtOffsetEx(2, nullptr, 1), nullptr);
    EXPECT_EQ(tail->GetBaseChildObjectAtOffsetEx(2, nullptr, 0), h1.get());
    // An empty slot counts one glyph and is skipped.
    tail->AddObject_(nullptr, 1);
    // The length is measured again with the null slot at index 1: 2 for "ab" and 1 for the slot
    // make 3. The first hidden run is now at index 2 and starts at 3.
    tail->DoClearCache();
    EXPECT_EQ(tail->GetGlyphLength(), 3u);
    EXPECT_EQ(tail->GetObject(2), h1.get());
    EXPECT_EQ(h1->GetGlyphOffset(), 3u);
    EXPECT_EQ(tail->GetBaseChildObjectAtOffsetEx(3, nullptr, 0), h1.get());
}

// ---- Notes, comment references and anchors are listed once ----

TEST(DocumentTree, AnchorsNotesAndReferencesAreListedOnceWhileInTheTree)
{
    TreeDocument t;
    Paragraph1* p1 = AddParagraph(t.FirstSection(), { TextOf(u"one") });
    Paragraph1* p2 = AddParagraph(t.FirstSection(), { TextOf(u"two") });
    DocumentContent& content = t.Content();
    Ref<ObjectAnchor> anchor = ObjectAnchor::Create();
    p1->AddObject_(anchor.get(), kEnd);
    EXPECT_EQ(content.GetObjectAnchors().size(), 1u);
    // Moved by inserting it again before removing it: still once.
    p2->AddObject_(anchor.get(), 0);
    // Slot 1 is the anchor's old place, after the run "one". By now its parent is p2, so emptying
    // this slot must neither unlist it nor clear that parent.
    p1->DeleteObject(1);
    ASSERT_EQ(content.GetObjectAnchors().size(), 1u);
    EXPECT_EQ(anchor->GetParent(), p2);
    // Moved by removing first.
    p2->MoveObject(anchor.get(), 0, p1, 0);
    EXPECT_EQ(content.GetObjectAnchors().size(), 1u);
    EXPECT_EQ(anchor->GetParent(), p1);
    // Gone from the tree: unlisted. A copy put back (as undo does) is
    // listed although it is not a new node.
    anchor->DeleteObjectFromParent(true);
    EXPECT_TRUE(content.GetObjectAnchors().empty());
    Ref<ObjectAnchor> restored = ObjectAnchor::Create();
    // The removed anchor can still be asked for its number because the test holds a reference to
    // it. Recording that number marks the new node as a copy of an earlier one.
    restored->SetOriginalObjectNumber(anchor->GetObjectNumber());
    Ref<Paragraph1> holder = Paragraph1::Create();
    holder->AddObject_(restored.get(), kEnd);
    // Being put into a paragraph outside the document lists nothing. The anchor is listed once the
    // paragraph holding it enters the tree.
    EXPECT_TRUE(content.GetObjectAnchors().empty());
    t.FirstSection().AddObject_(holder.get(), kEnd);
    ASSERT_EQ(content.GetObjectAnchors().size(), 1u);
    EXPECT_EQ(content.GetObjectAnchors()[0].get(), restored.get());

    // Notes in text order, numbered per kind; references in text order.
    Ref<FootEndNote> second = FootEndNote::Create(false);
    Ref<FootEndNote> first = FootEndNote::Create(false);
    Ref<FootEndNote> endnote = FootEndNote::Create(true);
    p2->AddObject_(second.get(), kEnd);
    p1->AddObject_(first.get(), 0);
    p2->AddObject_(endnote.get(), 0);
    // The note is put in at index 1 while still at the end, giving endnote, second, "two", second.
    // Removing the last slot leaves one of it, so three notes are listed in all.
    p2->AddObject_(second.get(), 1);
    p2->DeleteObject(p2->GetObjectCount() - 1);
    ASSERT_EQ(content.GetFootEndNotes().size(), 3u);
    // Numbers follow the order in the text and not the order of creation. Footnotes and endnotes
    // are counted apart, so the endnote is 1 although a footnote comes before it.
    EXPECT_EQ(first->GetNumber(), 1u);
    EXPECT_EQ(second->GetNumber(), 2u);
    EXPECT_EQ(endnote->GetNumber(), 1u);
    Ref<CommentReference> reference = CommentReference::Create();
    p2->AddObject_(reference.get(), kEnd);
    // The same move for a comment reference: in at the front first, then out at the end, and it is
    // still listed once.
    p2->AddObject_(reference.get(), 0);
    p2->DeleteObject(p2->GetObjectCount() - 1);
    EXPECT_EQ(content.GetCommentReferences().size(), 1u);
}
