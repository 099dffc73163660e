// Node copies, content copies and their re-insertion, and the node form
// (the clipboard payload and what undo keeps of deleted content).

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/CopyParams.h"
#include "Engine/Document/Tree/DocSerializeHelper.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/NoteContent.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Placeholders.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Shapes/KelmoCallout.h"

#include "Document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace kelmo;

namespace nodeform_test {

// Returns the form without a leading kind byte, so whoever reads it back must know the kind. The
// false passed to Create makes a writing context, where ReadForm passes true. A failed write is
// recorded as a test failure but doesn't stop the caller, which goes on with whatever bytes there
// are.
std::vector<uint8_t> FormOf(BaseChildObject1& node, DocumentBase* document = nullptr)
{
    Ref<DocSerializeHelper> context = DocSerializeHelper::Create(document, false);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(DocSerializeHelper::WriteNode(node, *context, bytes));
    return bytes;
}

// Gives null when the bytes don't read as one whole form of that kind; bytes left over count as a
// failure too. Kind 0 stands for a plain node here. A fresh context is made for each call, so one
// read can't affect the next.
RefPtr<BaseChildObject1> ReadForm(const std::vector<uint8_t>& bytes, uint8_t kind)
{
    Ref<DocSerializeHelper> context = DocSerializeHelper::Create(nullptr, true);
    return DocSerializeHelper::ReadNode(bytes.data(), bytes.size(), kind, *context);
}

// Appends the objects in list order. With the mark, the paragraph's end adds one glyph, a "\r" in
// the text: a run "xyz" gives a glyph length of 4. Without it the text stands alone.
Ref<Paragraph1> ParagraphOf(std::initializer_list<RefPtr<BaseChildObject1>> objects, bool mark = true)
{
    Ref<Paragraph1> paragraph = Paragraph1::Create(mark);
    for (const RefPtr<BaseChildObject1>& object : objects)
        paragraph->AddObject_(object, kEnd);
    return paragraph;
}

// Kind names and texts of a subtree, depth first, for comparisons.
std::string Outline(BaseChildObject1* node)
{
    // The outline holds structure and run text, not styles, page set-up or drawings. Tests that
    // care about those compare bytes or read the values as well. An empty slot shows as "-", so a
    // node with one empty slot ends in "[-]" and differs from a node without slots, which gets no
    // brackets.
    if (!node)
        return "-";
    std::string out = NodeKindName(node->GetKind());
    // The cast goes to the common base, so hidden runs print their text too, as in
    // HiddenTextRun'h'. A TextRunPlaceholder prints its kind name alone.
    if (auto* run = dynamic_cast<TextRunBase*>(node))
        out += "'" + run->GetText_()->UTF8() + "'";
    // A missing mark is shown because two paragraphs that differ in nothing else would give the
    // same outline.
    if (node->IsParagraph() && !node->HasEndMarker())
        out += "(no mark)";
    if (node->GetChildSlotCount()) {
        out += "[";
        for (uint32_t i = 0; i < node->GetChildSlotCount(); ++i)
            out += (i ? "," : "") + Outline(node->GetChildSlot(i));
        out += "]";
    }
    return out;
}

// A section with every field of its set-up away from the defaults, a
// paragraph and two of its six containers.
Ref<Section1> FullSection()
{
    Ref<Section1> section = Section1::Create();
    section->NewParagraph(kEnd)->AddObject_(TextRun::Create(u"body"), kEnd);
    PaperInfo* paper = section->GetOrCreatePaperInfo();
    paper->SetWidth_(8.5);
    paper->SetHeight_(11);
    // The orientation goes against the measures, 8.5 wide and 11 high but not portrait, so the
    // flag has to be carried as stored and can't be worked out again from the size.
    paper->SetPortrait_(false);
    section->GetMarginInfoForWriting()->SetTopMargin_(1.25);
    section->SetGutterMargin_(0.25);
    section->SetHeaderDistance_(0.4);
    section->SetFooterDistance_(0.3);
    // Two containers are filled and the other slots stay empty, so a round trip must bring back
    // text in the right slots and also leave the rest empty.
    section->GetOrCreateDefaultHeader()->NewParagraph(kEnd)->AddObject_(TextRun::Create(u"head"), kEnd);
    section->GetOrCreateEvenFooter()->NewParagraph(kEnd)->AddObject_(TextRun::Create(u"even foot"), kEnd);
    section->SetBreakType_(Section1::kOddPage);
    section->SetColumnCount_(3);
    section->SetColumnSpacing_(0.75);
    section->SetPageNumberRestart_(true);
    section->SetPageNumber_(7);
    section->SetShowEndNotes_(false);
    // Not in the node form, kept by Copy_.
    section->SetDifferentFirstPage_(true);
    section->SetColumnSep_(true);
    section->SetPageBorderOffsetType_(2);
    section->SetPageBorderDisplayType_(1);
    // The border line and the grid are objects of their own, so a copy can be checked for equal
    // values and also for not sharing the source's object.
    Ref<BorderLineInfo> line = BorderLineInfo::Create(nullptr);
    line->SetStyle_(143);
    section->SetTopPageBorderLineInfo_(line);
    Ref<SectionGridInfo> grid = SectionGridInfo::Create();
    grid->SetGridType_(2);
    grid->SetLinePitch_(18);
    section->SetGridInfo_(grid);
    return section;
}

// A HYPERLINK field with instructions and a result.
Ref<Quv_Field> HyperlinkField()
{
    Ref<Quv_Field> field = Quv_Field::Create();
    // No field type is set by hand. Setting these instructions is what makes the field a
    // hyperlink, and the tests below rely on that when they assert kHyperlink. The result text
    // plays no part in it.
    field->SetInstructionsText_(*String::Create(u" HYPERLINK \"http://example.org/\" "));
    // The result paragraph has no end mark, so the field's text is "site" and its glyph length 4.
    field->SeparatorRead()->NewParagraphEx(kEnd, false)->AddObject_(TextRun::Create(u"site"), kEnd);
    return field;
}

// The page set-up of a section, one value per line.
std::string PageSetUpOf(Section1& section, bool withFormless)
{
    std::string out;
    // Flags and enum values go through double as well, so 3 columns print as "columns=3.000000"
    // and a set flag as 1.000000. The strings are meant for comparing with each other, not for
    // reading back.
    auto add = [&out](const char* key, double value) { out += std::string(key) + "=" + std::to_string(value) + "\n"; };
    PaperInfo* paper = section.GetPaperInfo_();
    // Packs three values into one number. The paper of FullSection gives 8.5 * 100 + 11 = 861, and
    // a portrait sheet of that size would give 861.5. A section without paper info gives -1.
    add("paper", paper ? paper->GetWidth() * 100 + paper->GetHeight() + (paper->GetPortrait() ? 0.5 : 0) : -1);
    add("top", section.GetMarginInfo_() ? section.GetMarginInfo_()->GetTopMargin_() : -1);
    add("gutter", section.GetGutterMargin());
    add("header", section.GetHeaderDistance());
    add("footer", section.GetFooterDistance());
    // An empty slot prints "-", which keeps it apart from a container that exists but has no text.
    for (int32_t slot = 0; slot < Section1::kSlotCount; ++slot) {
        HeaderFooter1* container = section.GetHeaderFooter(slot);
        out += "slot" + std::to_string(slot) + "=" + (container ? container->GetText()->UTF8() : "-") + "\n";
        if (container) {
            // Checked while printing, so a section that was read or cloned is also tested for
            // containers that point to it and not to the section they came from.
            EXPECT_EQ(container->GetParent(), &section);
        }
    }
    add("break", section.GetBreakType());
    add("columns", section.GetColumnCount());
    add("spacing", section.GetColumnSpacing());
    add("restart", section.GetPageNumberRestart());
    add("page", section.GetPageNumber());
    add("endnotes", section.GetShowEndNotes());
    // These lines must stay last. SectionFieldAndNoteKeepTheirFields takes the string made with
    // true and cuts off the length of the one made with false, which works only while the shorter
    // string is a prefix of the longer.
    if (withFormless) {
        add("firstpage", section.GetDifferentFirstPage());
        add("sep", section.GetColumnSep());
        add("offsettype", section.GetPageBorderOffsetType());
        add("displaytype", section.GetPageBorderDisplayType());
        add("topline", section.GetTopPageBorderLineInfo() ? section.GetTopPageBorderLineInfo()->GetStyle() : -1);
        // Type and pitch are packed together: type 2 with a pitch of 18 gives 218, and no grid
        // gives -1.
        add("grid",
            section.GetGridInfo() ? section.GetGridInfo()->GetGridType() * 100 + section.GetGridInfo()->GetLinePitch()
                                  : -1);
    }
    return out;
}

} // namespace nodeform_test

using namespace nodeform_test;

// Pins the byte layout the other tests build on: a four-byte little-endian child count, then for
// each child its kind byte and its form, then the node's own payload. A change here breaks forms
// written before it.
TEST(NodeForm, FramingOfSmallForms)
{
    // A childless node: its count alone.
    EXPECT_EQ(FormOf(*BaseChildObject1::Create()), (std::vector<uint8_t> { 0, 0, 0, 0 }));
    // A page break inside a plain node: count 1, kind 12, its 4 zero bytes.
    Ref<BaseChildObject1> holder = BaseChildObject1::Create();
    holder->AddObject_(PageBreak::Create(), kEnd);
    EXPECT_EQ(FormOf(*holder), (std::vector<uint8_t> { 1, 0, 0, 0, 12, 0, 0, 0, 0 }));
    // An empty slot is its kind byte alone, and reads back as one.
    Ref<BaseChildObject1> slots = BaseChildObject1::Create();
    slots->AddObject_(nullptr, kEnd);
    slots->AddObject_(ColumnBreak::Create(), kEnd);
    std::vector<uint8_t> bytes = FormOf(*slots);
    // The count of 2 includes the empty slot. Its single 0 is followed straight away by 13, the
    // column break's kind, and that node's own count of 0.
    EXPECT_EQ(bytes, (std::vector<uint8_t> { 2, 0, 0, 0, 0, 13, 0, 0, 0, 0 }));
    // At the top, kind 0 asks for a plain node, while a 0 in front of a child means an empty slot.
    RefPtr<BaseChildObject1> back = ReadForm(bytes, 0);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetChildSlotCount(), 2u);
    EXPECT_EQ(back->GetChildSlot(0), nullptr);
    EXPECT_TRUE(back->GetChildSlot(1)->IsKind(NodeKind::ColumnBreak));

    // A paragraph with one run: count 1, kind 6, the run's form (count 0,
    // byte length 4, "hi" in UTF-16LE, no style), then the paragraph's
    // payload (no style, mark).
    Ref<Paragraph1> paragraph = ParagraphOf({ TextRun::Create(u"hi") });
    // The whole form is 20 bytes. Of the last three, the first 0 is the run's absent style and
    // closes the run; the next 0 is the paragraph's absent style and the 1 its mark.
    EXPECT_EQ(
        FormOf(*paragraph), (std::vector<uint8_t> { 1, 0, 0, 0, 6, 0, 0, 0, 0, 4, 0, 0, 0, 'h', 0, 'i', 0, 0, 0, 1 }));
    // A placeholder has no kind: it is written as an empty slot.
    Ref<BaseChildObject1> withPlaceholder = BaseChildObject1::Create();
    withPlaceholder->AddObject_(TextRunPlaceholder::Create(), kEnd);
    // So a placeholder doesn't survive the form: reading these bytes gives an empty slot in its
    // place.
    EXPECT_EQ(FormOf(*withPlaceholder), (std::vector<uint8_t> { 1, 0, 0, 0, 0 }));
}

TEST(NodeForm, EveryKindRoundTrips)
{
    Ref<Document1> document = Document1::Create();
    // The kinds are written as plain numbers, not taken from the helper's constants, so
    // renumbering a kind shows up here even if writer and reader still agree with each other.
    // Nodes are built when a case runs, not when the table is set up.
    struct Case {
        const char* what;
        uint8_t kind;
        std::function<Ref<BaseChildObject1>()> build;
    };
    const Case cases[] = {
        { "section", 1, [] { return Ref<BaseChildObject1>(*FullSection()); } },
        { "paragraph with a style and no mark", 2,
            [] {
                Ref<Paragraph1> p = ParagraphOf({ TextRun::Create(u"a") }, false);
                p->GetOrCreateParagraphStyle()->SetFirstLineOffset_(0.5);
                return Ref<BaseChildObject1>(*p);
            } },
        { "table", 3,
            [] {
                Ref<Table1> table = Table1::Create();
                table->NewRow_(kEnd)->NewCell_(kEnd)->NewParagraph(kEnd)->AddObject_(TextRun::Create(u"c"), kEnd);
                return Ref<BaseChildObject1>(*table);
            } },
        { "row", 4, [] { return Ref<BaseChildObject1>(*TableRow1::Create()); } },
        { "cell", 5, [] { return Ref<BaseChildObject1>(*TableCell1::Create()); } },
        { "run with a style and a surrogate pair", 6,
            [] {
                // The text is four UTF-16 units, since U+1F600 takes two, so its byte length in
                // the form is 8. A length counted in characters would come out as 3.
                Ref<TextRun> run = TextRun::Create(u"x\U0001F600\u00e9");
                run->GetOrCreateCharacterStyle()->SetBold(true);
                return Ref<BaseChildObject1>(*run);
            } },
        { "inline item", 7, [] { return Ref<BaseChildObject1>(*InlineItem::Create()); } },
        { "field", 8, [] { return Ref<BaseChildObject1>(*HyperlinkField()); } },
        { "empty field", 8, [] { return Ref<BaseChildObject1>(*Quv_Field::Create()); } },
        { "endnote with its text", 9,
            [] {
                Ref<FootEndNote> note = FootEndNote::Create(true);
                note->SetText_(*String::Create(u"note"));
                return Ref<BaseChildObject1>(*note);
            } },
        { "comment reference", 11, [] { return Ref<BaseChildObject1>(*CommentReference::Create()); } },
        { "page break", 12, [] { return Ref<BaseChildObject1>(*PageBreak::Create()); } },
        { "column break", 13, [] { return Ref<BaseChildObject1>(*ColumnBreak::Create()); } },
        { "short line", 14, [] { return Ref<BaseChildObject1>(*Line1::Create(false)); } },
        { "object anchor", 15, [] { return Ref<BaseChildObject1>(*ObjectAnchor::Create()); } },
        { "header/footer", 16,
            [] {
                Ref<HeaderFooter1> header = HeaderFooter1::Create(nullptr);
                header->NewParagraph(kEnd)->AddObject_(TextRun::Create(u"head"), kEnd);
                return Ref<BaseChildObject1>(*header);
            } },
        { "field content", 17, [] { return Ref<BaseChildObject1>(*FieldContent::Create()); } },
        { "hidden run", 18, [] { return Ref<BaseChildObject1>(*HiddenTextRun::Create(u"gone")); } },
        { "deleted content", 19, [] { return Ref<BaseChildObject1>(*DeletedContent::Create()); } },
        { "document content", 20,
            [] {
                Ref<DocumentContent> content = DocumentContent::Create(nullptr);
                content->NewSection_(kEnd)->NewParagraph(kEnd)->AddObject_(TextRun::Create(u"body"), kEnd);
                return Ref<BaseChildObject1>(*content);
            } },
        { "data anchor", 21, [] { return Ref<BaseChildObject1>(*DataAnchor::Create()); } },
    };
    // The fuzz target's seeds are these forms: KELMO_WRITE_NODE_SEEDS=DIR
    // writes one file per kind (the kind byte, then the node's form).
    const char* seeds = std::getenv("KELMO_WRITE_NODE_SEEDS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<BaseChildObject1> node = c.build();
        EXPECT_EQ(DocSerializeHelper::KindOf(node.get()), c.kind);
        // Off in a plain run, where the variable is unset and getenv gives null. The stream
        // creates the file but not its directory, so the directory must be there beforehand.
        if (seeds) {
            std::vector<uint8_t> form = FormOf(*node, document.get());
            std::string name = "/kind" + std::to_string(c.kind);
            // Kind 8 occurs twice in the table. Without the suffix the empty field would overwrite
            // the file of the filled one, so the two go to kind8 and kind8_empty.
            if (std::string(c.what).starts_with("empty"))
                name += "_empty";
            std::ofstream out(std::string(seeds) + name, std::ios::binary);
            out.put(static_cast<char>(c.kind));
            out.write(reinterpret_cast<const char*>(form.data()), static_cast<std::streamsize>(form.size()));
        }
        // Inside a paragraph-like holder, so the kind byte is exercised too.
        Ref<BaseChildObject1> holder = BaseChildObject1::Create();
        holder->AddObject_(node, kEnd);
        // Written with a document as context, while the second write below has none. Equal bytes
        // therefore also show that the document leaves no trace in the forms of these nodes.
        std::vector<uint8_t> bytes = FormOf(*holder, document.get());
        RefPtr<BaseChildObject1> back = ReadForm(bytes, 0);
        ASSERT_TRUE(back);
        // The outline pins kinds, order and text. What it leaves out, such as styles, is covered
        // by the byte comparison that follows.
        EXPECT_EQ(Outline(back.get()), Outline(holder.get()));
        // What was read writes the same bytes.
        EXPECT_EQ(FormOf(*back), bytes);
    }
}

TEST(NodeForm, ItemDrawingsNamedForAnotherClassReadBackAsTheirOwn)
{
    // A callout named "rect" and a preset shape named "hexagon": their names
    // number a rectangle and a polygon, whose forms differ from theirs.
    Ref<KelmoCallout> callout = KelmoCallout::Create(nullptr, KSTR("callout1"));
    // The preset name is set after creation and disagrees with the class of the object. Reading
    // must go by something other than this name to choose the class.
    callout->SetPresetShapeType_(KSTR("rect"));
    Ref<ObjectAnchor> anchor = ObjectAnchor::Create();
    Ref<FloatingItem> floating = FloatingItem::Create(anchor.get());
    floating->SetGraphic_(callout.get());
    anchor->SetFloatingItem_(floating);
    Ref<KelmoComplexShape> preset = KelmoComplexShape::Create(nullptr, KSTR("star5"));
    preset->SetPresetShapeType_(KSTR("hexagon"));
    Ref<InlineItem> item = InlineItem::Create();
    item->SetGraphic_(preset.get());
    struct Case {
        const char* what;
        // A reference, so the anchor and the item above must stay alive for as long as the table
        // is used.
        BaseChildObject1& node;
        uint8_t kind;
        bool callout;
    } cases[] = { { "floating callout", *anchor, 15, true }, { "inline preset shape", *item, 7, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = FormOf(c.node);
        RefPtr<BaseChildObject1> back = ReadForm(bytes, c.kind);
        ASSERT_TRUE(back);
        // Equal bytes alone don't settle which class was built, so the graphic's class and preset
        // name are checked as well.
        EXPECT_EQ(FormOf(*back), bytes);
        // The kind picks the cast, which is unchecked: 15 is an anchor, whose graphic hangs on its
        // floating item, and 7 is an inline item, which holds the graphic directly.
        KelmoObjectBase* graphic = c.kind == 15 ? static_cast<ObjectAnchor&>(*back).GetFloatingItem()->GetGraphic()
                                                : static_cast<InlineItem&>(*back).GetGraphic();
        ASSERT_TRUE(graphic);
        EXPECT_EQ(bool(DynamicCast<KelmoCallout>(graphic)), c.callout);
        // Holds for both cases, since a callout is a complex shape too. The check before this one
        // is what tells the two apart.
        ASSERT_TRUE(DynamicCast<KelmoComplexShape>(graphic));
        EXPECT_EQ(
            DynamicCast<KelmoComplexShape>(graphic)->GetPresetShapeType()->UTF8(), c.callout ? "rect" : "hexagon");
    }
}

TEST(NodeForm, PayloadsSurviveTheTrip)
{
    Ref<Paragraph1> paragraph = ParagraphOf({ TextRun::Create(u"ab") }, false);
    // 0.25 has an exact binary form, so the value read back can be compared without rounding
    // getting in the way.
    paragraph->GetOrCreateParagraphStyle()->SetFirstLineOffset_(0.25);
    auto* run = static_cast<TextRun*>(paragraph->GetChildSlot(0));
    run->GetOrCreateCharacterStyle()->SetItalic(true);
    Ref<FootEndNote> note = FootEndNote::Create(false);
    note->SetText_(*String::Create(u"n1"));
    paragraph->AddObject_(note, kEnd);
    paragraph->AddObject_(Line1::Create(false), kEnd);
    RefPtr<BaseChildObject1> back = ReadForm(FormOf(*paragraph), DocSerializeHelper::kParagraph);
    ASSERT_TRUE(back);
    // The casts from here on are unchecked and rely on the order in which the paragraph was
    // filled: run in slot 0, note in slot 1, line in slot 2.
    auto* read = static_cast<Paragraph1*>(back.get());
    EXPECT_FALSE(read->HasEndMarker());
    ASSERT_TRUE(read->GetParagraphStyle());
    EXPECT_DOUBLE_EQ(read->GetParagraphStyle()->GetFirstLineOffset_(), 0.25);
    auto* readRun = static_cast<TextRun*>(read->GetChildSlot(0));
    ASSERT_TRUE(readRun->GetCharacterStyle());
    EXPECT_TRUE(readRun->GetCharacterStyle()->GetItalic());
    auto* readNote = static_cast<FootEndNote*>(read->GetChildSlot(1));
    ASSERT_TRUE(readNote->GetNoteText(false));
    // The content's parent link isn't something the bytes can hold, so reading has to set it to
    // the new note.
    EXPECT_EQ(readNote->GetNoteContent(false)->GetParent(), readNote);
    // The "\r" is the end mark of the paragraph that SetText_ made around the text "n1".
    EXPECT_EQ(readNote->GetNoteText(false)->GetText()->UTF8(), "n1\r");
    EXPECT_FALSE(static_cast<Line1*>(read->GetChildSlot(2))->GetLong());
}

// A run set in the theme's heading or body font keeps it through the
// form (the copy a shape's edited text becomes), as does a named font;
// none stays none.
TEST(NodeForm, ThemeFontsSurviveTheTrip)
{
    struct Case {
        const char* what;
        // Applied to the style of the run before writing. The "none" case sets italic, so the
        // style has a value to carry while its font settings stay untouched.
        std::function<void(CharacterStyle&)> set;
        bool heading, body;
        const char* name;
    } const cases[] = {
        { "heading", [](CharacterStyle& s) { s.SetUseThemeHeadingFont_(true); }, true, false, nullptr },
        { "body", [](CharacterStyle& s) { s.SetUseThemeBodyFont_(true); }, false, true, nullptr },
        { "named", [](CharacterStyle& s) { s.SetFontName_(String::Create(u"Carlito").get()); }, false, false,
            "Carlito" },
        { "none", [](CharacterStyle& s) { s.SetItalic(true); }, false, false, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Paragraph1> paragraph = ParagraphOf({ TextRun::Create(u"ab") }, false);
        c.set(*static_cast<TextRun*>(paragraph->GetChildSlot(0))->GetOrCreateCharacterStyle());
        RefPtr<BaseChildObject1> back = ReadForm(FormOf(*paragraph), DocSerializeHelper::kParagraph);
        ASSERT_TRUE(back);
        CharacterStyle* read
            = static_cast<TextRun*>(static_cast<Paragraph1*>(back.get())->GetChildSlot(0))->GetCharacterStyle();
        ASSERT_TRUE(read);
        // The getters answer through a pointer, so both flags start out false.
        bool heading = false, body = false;
        read->GetUseThemeHeadingFont(&heading);
        read->GetUseThemeBodyFont(&body);
        EXPECT_EQ(heading, c.heading);
        EXPECT_EQ(body, c.body);
        String* name = read->GetFontName_();
        // A null name turns into an empty string on both sides, so "no font name" compares equal
        // to the null in the table and a null is never dereferenced.
        EXPECT_EQ(name ? name->UTF8() : std::string(), c.name ? std::string(c.name) : std::string());
    }
}

TEST(NodeForm, NoteContentOfSeveralBlocks)
{
    // Two paragraphs and a one-cell table: the block form; one paragraph
    // alone keeps the one-paragraph form.
    Ref<FootEndNote> note = FootEndNote::Create(false);
    Ref<NoteContent> content = NoteContent::Create();
    content->AddObject_(ParagraphOf({ TextRun::Create(u"first") }), kEnd);
    Table1* table = content->NewTable(kEnd);
    TableCell1* cell = table->NewRow_(kEnd)->NewCell_(kEnd);
    cell->NewParagraph(kEnd)->AddObject_(TextRun::Create(u"cell"), kEnd);
    content->AddObject_(ParagraphOf({ TextRun::Create(u"last") }), kEnd);
    note->SetNoteContent_(content.get());
    std::string want = Outline(content.get());
    // The blocks are joined with U+2028, and the table contributes the text of its cell. Paragraph
    // marks don't appear in this text.
    EXPECT_EQ(note->GetContentText(), u"first\u2028cell\u2028last");

    std::vector<uint8_t> form = FormOf(*note);
    // With at least 5 bytes the two cuts at the end of this test are different and not empty: for
    // 5 bytes they would be 4 and 2.
    ASSERT_GT(form.size(), 4u);
    RefPtr<BaseChildObject1> back = ReadForm(form, DocSerializeHelper::kFootEndNote);
    ASSERT_TRUE(back && back->IsKind(NodeKind::FootEndNote));
    auto* read = static_cast<FootEndNote*>(back.get());
    ASSERT_TRUE(read->GetNoteContent(false));
    EXPECT_EQ(read->GetNoteContent(false)->GetParent(), read);
    EXPECT_EQ(Outline(read->GetNoteContent(false)), want);
    // GetNoteText gives the first paragraph alone, although the content has three blocks.
    EXPECT_EQ(read->GetNoteText(false)->GetText()->UTF8(), "first\r");

    // A copy holds a content of its own with every block.
    RefPtr<BaseChildObject1> copy = note->Clone(nullptr);
    auto* copied = static_cast<FootEndNote*>(copy.get());
    ASSERT_TRUE(copied->GetNoteContent(false));
    // The copy must own its content. If it shared the source's, editing one note would change the
    // other.
    EXPECT_NE(copied->GetNoteContent(false), content.get());
    EXPECT_EQ(Outline(copied->GetNoteContent(false)), want);

    // The content is a glyph stream of its own: its blocks count from 0
    // and the note stays one glyph.
    EXPECT_EQ(content->GetObjectEx(0)->GetGlyphOffset(), 0u);
    // "first" is five glyphs and its paragraph mark the sixth, so the table starts at 6.
    EXPECT_EQ(content->GetObjectEx(1)->GetGlyphOffset(), 6u);
    // The length a note takes up in its paragraph doesn't grow with its content.
    EXPECT_EQ(note->GetGlyphLength(), 1u);

    // A truncated block form fails to read.
    for (size_t cut : { form.size() - 1, form.size() / 2 }) {
        // Cuts one byte off the end, then about half the form, so both a nearly complete and a
        // badly shortened form are refused.
        std::vector<uint8_t> part(form.begin(), form.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(ReadForm(part, DocSerializeHelper::kFootEndNote)) << cut;
    }
}

TEST(NodeForm, MalformedFormsFailCleanly)
{
    Ref<Paragraph1> paragraph = ParagraphOf({ TextRun::Create(u"hello"), PageBreak::Create() });
    paragraph->GetOrCreateParagraphStyle()->SetFirstLineOffset_(0.5);
    // The paragraph and the run both get a style so that the prefixes below also end inside style
    // data, not just inside counts and text.
    static_cast<TextRun*>(paragraph->GetChildSlot(0))->GetOrCreateCharacterStyle()->SetBold(true);
    std::vector<uint8_t> good = FormOf(*paragraph);
    // The whole form must read first; otherwise the failures of its prefixes would say nothing
    // about the cut.
    ASSERT_TRUE(ReadForm(good, DocSerializeHelper::kParagraph));
    // Every prefix fails; each sits at the end of an exact-size heap buffer
    // so that a read past it is caught.
    for (size_t size = 0; size < good.size(); ++size) {
        SCOPED_TRACE(size);
        // Size 0 still gets a one-byte buffer, so the reader is handed a real pointer with a
        // length of 0. A vector wouldn't do for the other sizes, as its storage may be larger than
        // its contents.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[size ? size : 1]);
        if (size)
            std::memcpy(exact.get(), good.data(), size);
        Ref<DocSerializeHelper> context = DocSerializeHelper::Create(nullptr, true);
        EXPECT_FALSE(DocSerializeHelper::ReadNode(exact.get(), size, DocSerializeHelper::kParagraph, *context));
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The first count is 0x7FFFFFFF children with one byte left. The text length 3 can't hold
    // two-byte units, and 0xFFFFFFF0 is near the top of 32 bits, where adding it to an offset
    // could wrap round. Kind 99 takes its own byte only, so the four zeros after it remain once
    // the count of 1 is met. In the last case the node ends after its count of 0, and the 7 is
    // left over.
    const Case cases[] = {
        { "a count beyond the bytes left", { 0xFF, 0xFF, 0xFF, 0x7F, 6 } },
        { "an odd text length", { 1, 0, 0, 0, 6, 0, 0, 0, 0, 3, 0, 0, 0, 'h', 0, 'i', 0 } },
        { "a text length beyond the bytes left", { 1, 0, 0, 0, 6, 0, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0xFF, 'h', 0, 0 } },
        { "an unknown kind reads nothing: its payload is left over", { 1, 0, 0, 0, 99, 0, 0, 0, 0 } },
        { "stray bytes after the form", { 0, 0, 0, 0, 7 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ReadForm(c.bytes, 0));
    }
    // An unknown kind, and the unused 10, is an empty slot when the rest
    // still frames.
    for (uint8_t kind : { 10, 99, 255 }) {
        SCOPED_TRACE(kind);
        // The unknown kind uses up one byte, so the next one, 12, is read as the kind of slot 1.
        // The count of 2 is met and nothing remains, which is why this form reads and the one with
        // 99 above doesn't.
        RefPtr<BaseChildObject1> unknown = ReadForm({ 2, 0, 0, 0, kind, 12, 0, 0, 0, 0 }, 0);
        ASSERT_TRUE(unknown);
        EXPECT_EQ(unknown->GetChildSlot(0), nullptr);
        EXPECT_TRUE(unknown->GetChildSlot(1)->IsKind(NodeKind::PageBreak));
    }
}

TEST(NodeForm, NestingIsCapped)
{
    // 1M nested sections: each level is 4 bytes of count 1 and a kind byte.
    const size_t depth = 1000000;
    std::vector<uint8_t> deep;
    // Comes to 5,000,004 bytes: a million levels of five, and four for the closing count.
    deep.reserve(depth * 5 + 4);
    for (size_t i = 0; i < depth; ++i)
        deep.insert(deep.end(), { 1, 0, 0, 0, 1 });
    deep.insert(deep.end(), { 0, 0, 0, 0 });
    EXPECT_FALSE(ReadForm(deep, 0));

    // Just inside and just beyond a lowered cap.
    Ref<BaseChildObject1> root = BaseChildObject1::Create();
    BaseChildObject1* node = root.get();
    // Five nested sections under the root make six levels, since the root counts as one. A cap of
    // 6 lets the tree through and a cap of 5 refuses it.
    for (int i = 0; i < 5; ++i) {
        Ref<Section1> section = Section1::Create();
        // Taken before the move empties the reference; the next section goes inside this one.
        BaseChildObject1* raw = section.get();
        node->AddObject_(std::move(section), kEnd);
        node = raw;
    }
    // Written with the cap left as it is, so both lowered caps read the same complete form.
    std::vector<uint8_t> bytes = FormOf(*root);
    for (uint32_t cap : { 6u, 5u }) {
        SCOPED_TRACE(cap);
        Ref<DocSerializeHelper> reading = DocSerializeHelper::Create(nullptr, true);
        reading->SetMaxDepth(cap);
        EXPECT_EQ(DocSerializeHelper::ReadNode(bytes.data(), bytes.size(), 0, *reading) != nullptr, cap == 6);
        Ref<DocSerializeHelper> writing = DocSerializeHelper::Create(nullptr, false);
        writing->SetMaxDepth(cap);
        std::vector<uint8_t> out;
        // Writing obeys the same cap as reading. A tree that is too deep makes WriteNode return
        // false.
        EXPECT_EQ(DocSerializeHelper::WriteNode(*root, *writing, out), cap == 6);
    }
}

TEST(NodeForm, SectionFieldAndNoteKeepTheirFields)
{
    // A section: the form keeps its blocks, set-up and containers; the
    // different-first-page flag, column separator, page border and grid
    // are not in it (a new section's values come back).
    Ref<Section1> section = FullSection();
    std::vector<uint8_t> sectionForm = FormOf(*section);
    RefPtr<BaseChildObject1> read = ReadForm(sectionForm, DocSerializeHelper::kSection);
    ASSERT_TRUE(read && read->IsKind(NodeKind::Section));
    auto* readSection = static_cast<Section1*>(read.get());
    EXPECT_EQ(PageSetUpOf(*readSection, false), PageSetUpOf(*section, false));
    // The string made with true starts with the one made with false, so cutting that length off
    // leaves just the values the form doesn't carry.
    auto formless = [](Section1& s) { return PageSetUpOf(s, true).substr(PageSetUpOf(s, false).size()); };
    EXPECT_EQ(formless(*readSection), formless(*Section1::Create()));
    // Shows that the comparison before it means something: the source really does differ from a
    // new section in these values.
    EXPECT_NE(formless(*readSection), formless(*section));
    EXPECT_EQ(readSection->GetText()->UTF8(), "body\r");
    EXPECT_EQ(FormOf(*readSection), sectionForm);

    // A field: instructions and result in their roles; type 0 and no
    // hyperlink after the form.
    Ref<Quv_Field> field = HyperlinkField();
    ASSERT_EQ(field->GetFieldType(), Quv_Field::kHyperlink);
    std::vector<uint8_t> fieldForm = FormOf(*field);
    // Base part: a count of 0; then the instruction content's presence.
    ASSERT_GE(fieldForm.size(), 5u);
    // The count is 0 even though a field has two child slots, its instructions and its result.
    // These contents follow as parts of their own, each not counted as a child; the 1 says that
    // instructions are present.
    EXPECT_EQ(std::vector<uint8_t>(fieldForm.begin(), fieldForm.begin() + 5), (std::vector<uint8_t> { 0, 0, 0, 0, 1 }));
    read = ReadForm(fieldForm, DocSerializeHelper::kField);
    ASSERT_TRUE(read && read->IsKind(NodeKind::Field));
    auto* readField = static_cast<Quv_Field*>(read.get());
    ASSERT_TRUE(readField->GetInstructions() && readField->GetResult());
    EXPECT_EQ(readField->GetInstructionsText()->UTF8(), " HYPERLINK \"http://example.org/\" ");
    EXPECT_EQ(readField->GetText()->UTF8(), "site");
    // The length counts the result alone. The instructions, though read back in full, add nothing.
    EXPECT_EQ(readField->GetGlyphLength(), 4u);
    // The type isn't worked out again on reading, even though the instructions still begin with
    // HYPERLINK. Code that needs the type after a read can't take it from here.
    EXPECT_EQ(readField->GetFieldType(), Quv_Field::kOther);
    EXPECT_FALSE(readField->HasHyperlink());
    // Losing the type and the hyperlink doesn't change the bytes, so neither is part of the form.
    EXPECT_EQ(FormOf(*readField), fieldForm);

    // A note: the endnote flag is the last byte of its form.
    for (bool endnote : { false, true }) {
        SCOPED_TRACE(endnote);
        Ref<FootEndNote> note = FootEndNote::Create(endnote);
        note->SetText_(*String::Create(u"text"));
        std::vector<uint8_t> noteForm = FormOf(*note);
        ASSERT_FALSE(noteForm.empty());
        EXPECT_EQ(noteForm.back(), endnote ? 1 : 0);
        read = ReadForm(noteForm, DocSerializeHelper::kFootEndNote);
        ASSERT_TRUE(read && read->IsKind(NodeKind::FootEndNote));
        auto* readNote = static_cast<FootEndNote*>(read.get());
        EXPECT_EQ(readNote->GetEndnote(), endnote);
        // The style name follows from the endnote flag, so it comes back right without being
        // compared as stored text.
        EXPECT_EQ(std::u16string_view(readNote->GetParagraphStyleName()),
            std::u16string_view(endnote ? u"Endnote Text" : u"Footnote Text"));
        EXPECT_EQ(readNote->GetNoteText(false)->GetText()->UTF8(), "text\r");
    }
    // Any non-zero byte reads as an endnote.
    std::vector<uint8_t> noteForm = FormOf(*FootEndNote::Create(false));
    // 0x80 is neither 0 nor 1, so a reader that compared with 1 would take this for a footnote.
    // The changed form is also the one the prefix loop below uses.
    noteForm.back() = 0x80;
    read = ReadForm(noteForm, DocSerializeHelper::kFootEndNote);
    ASSERT_TRUE(read);
    EXPECT_TRUE(static_cast<FootEndNote*>(read.get())->GetEndnote());

    // Every prefix of each form fails, from an exact-size heap buffer.
    struct Form {
        const char* what;
        uint8_t kind;
        std::vector<uint8_t> bytes;
    };
    const Form forms[] = {
        { "section", DocSerializeHelper::kSection, sectionForm },
        { "field", DocSerializeHelper::kField, fieldForm },
        { "note", DocSerializeHelper::kFootEndNote, noteForm },
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.what);
        for (size_t size = 0; size < form.bytes.size(); ++size) {
            std::unique_ptr<uint8_t[]> exact(new uint8_t[size ? size : 1]);
            if (size)
                std::memcpy(exact.get(), form.bytes.data(), size);
            Ref<DocSerializeHelper> context = DocSerializeHelper::Create(nullptr, true);
            // Starts at size 0 and stops one byte short of the whole form, so a form that has lost
            // just its last byte is refused too.
            EXPECT_FALSE(DocSerializeHelper::ReadNode(exact.get(), size, form.kind, *context)) << size;
        }
    }
    // A field whose base part claims children does not read.
    std::vector<uint8_t> withChild = { 1, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0 };
    EXPECT_FALSE(ReadForm(withChild, DocSerializeHelper::kField));
}

TEST(NodeCopy, SectionFieldAndNoteCopiesKeepEveryField)
{
    // A section copy keeps every field, those the node form leaves out
    // included, and clones its containers under the copy.
    Ref<Section1> section = FullSection();
    RefPtr<BaseChildObject1> copy = section->Clone(nullptr);
    ASSERT_TRUE(copy && copy->IsKind(NodeKind::Section));
    auto* copied = static_cast<Section1*>(copy.get());
    // Compared with the formless values included, which is where a copy keeps more than the node
    // form does.
    EXPECT_EQ(PageSetUpOf(*copied, true), PageSetUpOf(*section, true));
    // Equal values would also come from shared objects, so the header, the grid and the border
    // line are checked to be different ones.
    EXPECT_NE(copied->GetDefaultHeader(), section->GetDefaultHeader());
    EXPECT_NE(copied->GetGridInfo(), section->GetGridInfo());
    EXPECT_NE(copied->GetTopPageBorderLineInfo(), section->GetTopPageBorderLineInfo());
    EXPECT_EQ(copied->GetText()->UTF8(), "body\r");
    // Without sub-objects (a content copy) the blocks stay behind but the
    // containers keep their text.
    Ref<CopyParams> bare = CopyParams::Create(false, false, false, true);
    copy = section->Clone(bare.get());
    copied = static_cast<Section1*>(copy.get());
    EXPECT_EQ(copied->GetChildSlotCount(), 0u);
    EXPECT_EQ(PageSetUpOf(*copied, true), PageSetUpOf(*section, true));

    // A content copy of a whole section, put back in place of the deleted
    // section, restores its headers and footers.
    Ref<Document1> document = Document1::Create();
    DocumentContent& content = *document->GetDocumentContent();
    auto* last = static_cast<Section1*>(content.GetChildSlot(0));
    // The section of a new document already has a paragraph, so the text goes into that one.
    static_cast<Paragraph1*>(last->GetObject(0))->AddObject_(TextRun::Create(u"end"), kEnd);
    content.AddObject_(FullSection(), 0);
    // The tree was changed directly, so cached values are dropped before text and offsets are
    // read.
    content.ClearCache();
    // "body" is four glyphs, its paragraph mark the fifth, and the first section's end the sixth.
    // The last section adds no such end. That is why the copy below takes 0 to 6: exactly the
    // first section.
    ASSERT_EQ(content.GetText()->UTF8(), "body\r\rend\r");
    auto* first = static_cast<Section1*>(content.GetChildSlot(0));
    // Kept as a string because the section itself is deleted before the comparison.
    std::string before = PageSetUpOf(*first, true);
    NodeList list;
    content.Copy(*DocumentPosition::Create(&content, 0), *DocumentPosition::Create(&content, 6), list, nullptr);
    ASSERT_EQ(list.size(), 1u);
    // A section covered from end to end comes as a real section with its set-up. A partly covered
    // one comes as a Section1Placeholder, as ContentCopyAndReinsertion shows.
    ASSERT_TRUE(list[0]->IsKind(NodeKind::Section));
    first->DeleteObjectFromParent(true);
    content.ClearCache();
    ASSERT_EQ(content.GetText()->UTF8(), "end\r");
    content.InsertContent(*DocumentPosition::Create(&content, 0), list);
    EXPECT_EQ(content.GetText()->UTF8(), "body\r\rend\r");
    // Fetched again, since the earlier pointer belongs to the deleted section.
    auto* restored = static_cast<Section1*>(content.GetChildSlot(0));
    EXPECT_EQ(PageSetUpOf(*restored, true), before);

    // A field copy keeps type, hyperlink, and both contents in their roles.
    Ref<Quv_Field> field = HyperlinkField();
    copy = field->Clone(nullptr);
    ASSERT_TRUE(copy && copy->IsKind(NodeKind::Field));
    auto* copiedField = static_cast<Quv_Field*>(copy.get());
    // Unlike the node form, a copy keeps the type and the hyperlink.
    EXPECT_EQ(copiedField->GetFieldType(), Quv_Field::kHyperlink);
    ASSERT_TRUE(copiedField->GetHyperlink());
    // The hyperlink is cloned with the field, so changing one field's target leaves the other's
    // alone.
    EXPECT_NE(copiedField->GetHyperlink(), field->GetHyperlink());
    EXPECT_EQ(copiedField->GetHyperlink()->GetURL()->UTF8(), "http://example.org/");
    EXPECT_EQ(copiedField->GetChildSlotCount(), 2u);
    ASSERT_TRUE(copiedField->GetInstructions() && copiedField->GetResult());
    EXPECT_EQ(copiedField->GetInstructions()->GetParent(), copiedField);
    EXPECT_EQ(copiedField->GetResult()->GetParent(), copiedField);
    EXPECT_NE(copiedField->GetResult(), field->GetResult());
    EXPECT_EQ(copiedField->GetInstructionsText()->UTF8(), field->GetInstructionsText()->UTF8());
    EXPECT_EQ(copiedField->GetText()->UTF8(), "site");
    EXPECT_EQ(copiedField->GetGlyphLength(), 4u);
    // With set-up offsets the field's glyph length stays loaded.
    Ref<CopyParams> setup = CopyParams::Create(true, true, false, true);
    copy = field->Clone(setup.get());
    // Asked before the length itself, as reading the length first could load it and hide a copy
    // that came without.
    EXPECT_TRUE(copy->GetGlyphLengthLoaded());
    EXPECT_EQ(copy->GetGlyphLength(), 4u);

    // A note copy keeps its kind, positions and text.
    Ref<FootEndNote> note = FootEndNote::Create(true);
    note->SetText_(*String::Create(u"end"));
    // Index and note index get different values, 4 and 1, so a copy that mixed them up would be
    // noticed.
    note->SetIndex_(4);
    note->SetNoteIndex_(1);
    copy = note->Clone(nullptr);
    ASSERT_TRUE(copy && copy->IsKind(NodeKind::FootEndNote));
    auto* copiedNote = static_cast<FootEndNote*>(copy.get());
    EXPECT_TRUE(copiedNote->GetEndnote());
    EXPECT_EQ(copiedNote->GetIndex(), 4u);
    EXPECT_EQ(copiedNote->GetNoteIndex(), 1u);
    EXPECT_EQ(std::u16string_view(copiedNote->GetParagraphStyleName()), std::u16string_view(u"Endnote Text"));
    ASSERT_TRUE(copiedNote->GetNoteText(false));
    EXPECT_NE(copiedNote->GetNoteText(false), note->GetNoteText(false));
    EXPECT_EQ(copiedNote->GetNoteText(false)->GetText()->UTF8(), "end\r");
}

// ---- Copies ----

TEST(NodeCopy, CloneCopiesFieldsAndChildren)
{
    Ref<Paragraph1> paragraph = ParagraphOf({ TextRun::Create(u"ab"), HiddenTextRun::Create(u"h") }, false);
    paragraph->GetOrCreateParagraphStyle()->SetFirstLineOffset_(1);
    paragraph->GetOrCreateInitialCharacterStyle()->SetBold(true);
    Ref<Quv_TrackChangeInfo> record = Quv_TrackChangeInfo::Create();
    // Set straight on the member, without going through a tracked edit, because the test needs
    // nothing but a record to compare by identity.
    static_cast<TextRun*>(paragraph->GetChildSlot(0))->m_pTrackInsertInfo = record.get();
    RefPtr<BaseChildObject1> copy = paragraph->Clone(nullptr);
    ASSERT_TRUE(copy);
    EXPECT_EQ(Outline(copy.get()), Outline(paragraph.get()));
    // The copy gets a number of its own and remembers the source's, which lets copied content be
    // traced back to the object it came from.
    EXPECT_EQ(copy->GetOriginalObjectNumber(), paragraph->GetObjectNumber());
    EXPECT_NE(copy->GetObjectNumber(), paragraph->GetObjectNumber());
    auto* copied = static_cast<Paragraph1*>(copy.get());
    ASSERT_TRUE(copied->GetParagraphStyle() && copied->GetInitialCharacterStyle());
    EXPECT_NE(copied->GetParagraphStyle(), paragraph->GetParagraphStyle());
    EXPECT_TRUE(copied->GetInitialCharacterStyle()->GetBold());
    // Revision records are shared by the copy.
    EXPECT_EQ(static_cast<TextRun*>(copied->GetChildSlot(0))->m_pTrackInsertInfo.get(), record.get());
    // A hidden run counts as deleted, and its clone does too.
    EXPECT_TRUE(copied->GetChildSlot(1)->IsDeleted());

    // Without sub-objects or styles.
    Ref<CopyParams> bare = CopyParams::Create(false, false, false, false);
    copy = paragraph->Clone(bare.get());
    EXPECT_EQ(copy->GetChildSlotCount(), 0u);
    EXPECT_EQ(static_cast<Paragraph1*>(copy.get())->GetParagraphStyle(), nullptr);

    // Set-up offsets give loaded caches on a source whose caches are not.
    Ref<CopyParams> setup = CopyParams::Create(true, true, false, true);
    // Its glyph length hasn't been asked for, so the loaded state must come from the copying
    // itself. The 4 is "xyz" and the paragraph mark.
    Ref<Paragraph1> fresh = ParagraphOf({ TextRun::Create(u"xyz") });
    copy = fresh->Clone(setup.get());
    EXPECT_TRUE(copy->GetGlyphLengthLoaded());
    EXPECT_EQ(copy->GetGlyphLength(), 4u);

    // A clone of parameters does not keep a cleared parent flag.
    Ref<CopyParams> noParent = CopyParams::Create();
    noParent->m_bCopyParent = false;
    // The second flag is there for contrast: it is carried over by Clone, while the cleared parent
    // flag goes back to true.
    noParent->m_bExcludeDeletedObjects = true;
    Ref<CopyParams> cloned = noParent->Clone();
    EXPECT_TRUE(cloned->m_bCopyParent);
    EXPECT_TRUE(cloned->m_bExcludeDeletedObjects);
}

TEST(NodeCopy, ContentCopyAndReinsertion)
{
    Ref<Document1> document = Document1::Create();
    DocumentContent& content = *document->GetDocumentContent();
    auto* section = static_cast<Section1*>(content.GetChildSlot(0));
    // Offsets used below: "abc" is 0 to 2, "de" 3 and 4, the first mark 5, "fg" 6 and 7, "hij" 8
    // to 10 and the last mark 11.
    auto* first = static_cast<Paragraph1*>(section->GetObject(0));
    first->AddObject_(TextRun::Create(u"abc"), kEnd);
    first->AddObject_(TextRun::Create(u"de"), kEnd);
    Paragraph1* second = section->NewParagraph(kEnd);
    second->AddObject_(TextRun::Create(u"fg"), kEnd);
    second->AddObject_(TextRun::Create(u"hij"), kEnd);
    content.ClearCache();
    ASSERT_EQ(content.GetText()->UTF8(), "abcde\rfghij\r");

    // From "de" to "fg" whole: offsets 3 to 8.
    NodeList list;
    content.Copy(*DocumentPosition::Create(&content, 3), *DocumentPosition::Create(&content, 8), list, nullptr);
    ASSERT_EQ(list.size(), 1u);
    // The section and the paragraphs are covered in part, so they come as placeholders that keep
    // the nesting. The runs lie wholly inside the range and are copied as they are. Two paragraph
    // placeholders record that a paragraph end was inside.
    EXPECT_EQ(Outline(list[0].get()),
        "Section1Placeholder[Paragraph1Placeholder[TextRun'de'],Paragraph1Placeholder[TextRun'fg']]");
    // The placeholder carries the number of the section it stands for.
    EXPECT_EQ(list[0]->GetOriginalObjectNumber(), section->GetObjectNumber());

    // Delete the range as undo would see it, then put it back.
    second->DeleteContent(6, 2, nullptr);
    first->DeleteContent(3, 2, nullptr);
    Paragraph1* joined = first;
    // Takes slot 0 until none is left, so the runs keep their order as they move to the end of the
    // first paragraph.
    while (second->GetChildSlotCount()) {
        RefPtr<BaseChildObject1> moved = second->RemoveObject(0);
        joined->AddObject_(std::move(moved), kEnd);
    }
    // The second paragraph is empty by now and leaves together with its mark, which joins the two
    // lines.
    second->DeleteObjectFromParent(true);
    content.ClearCache();
    ASSERT_EQ(content.GetText()->UTF8(), "abchij\r");
    uint32_t after = content.InsertContent(*DocumentPosition::Create(&content, 3), list);
    // The return value is the offset after the inserted content: 3 plus the five glyphs "de", the
    // paragraph mark and "fg".
    EXPECT_EQ(after, 8u);
    // Putting the list back also splits the joined paragraph again, so "hij" ends up behind "fg"
    // in the second one.
    EXPECT_EQ(content.GetText()->UTF8(), "abcde\rfghij\r");

    // An empty range at a paragraph's start takes that paragraph.
    NodeList empty;
    content.Copy(*DocumentPosition::Create(&content, 6), *DocumentPosition::Create(&content, 6), empty, nullptr);
    ASSERT_EQ(empty.size(), 1u);
    // No run is covered, so a TextRunPlaceholder fills the paragraph's place. Offset 6 is just
    // after the first mark and belongs to the second paragraph.
    EXPECT_EQ(Outline(empty[0].get()), "Section1Placeholder[Paragraph1Placeholder[TextRunPlaceholder]]");
}

TEST(NodeCopy, FieldsAndHiddenRunsInACopy)
{
    struct Case {
        const char* what;
        std::function<void(CopyParams&)> set;
        std::string expected;
    };
    // The field becomes a run with its result text in these cases, and its instructions "PAGE"
    // don't appear. Since a hidden run counts as deleted, leaving out deleted objects drops it,
    // while converting hidden text keeps it as a plain run.
    const Case cases[] = {
        { "defaults: the field as a run, the hidden run as it is", [](CopyParams&) {},
            "TextRun'a',TextRun'42',HiddenTextRun'h',TextRun'b'" },
        { "hidden text made actual", [](CopyParams& p) { p.m_bConvertHiddenToActualText = true; },
            "TextRun'a',TextRun'42',TextRun'h',TextRun'b'" },
        { "deleted objects left out", [](CopyParams& p) { p.m_bExcludeDeletedObjects = true; },
            "TextRun'a',TextRun'42',TextRun'b'" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so one set of parameters can't affect the nodes the next one
        // copies.
        Ref<Quv_Field> field = Quv_Field::Create();
        field->GetOrCreateInstructions_()->NewParagraphEx(kEnd, false)->AddObject_(TextRun::Create(u"PAGE"), kEnd);
        field->GetOrCreateResult_()->NewParagraphEx(kEnd, false)->AddObject_(TextRun::Create(u"42"), kEnd);
        Ref<Paragraph1> paragraph
            = ParagraphOf({ TextRun::Create(u"a"), field, HiddenTextRun::Create(u"h"), TextRun::Create(u"b") });
        Ref<CopyParams> params = CopyParams::Create();
        c.set(*params);
        NodeList list;
        // Copying from a paragraph lists its objects directly, without a placeholder around them,
        // so the outline is made by joining the nodes with commas.
        paragraph->Copy(*DocumentPosition::Create(paragraph.get(), 0), *DocumentPosition::Create(paragraph.get(), 5),
            list, params.get());
        std::string outline;
        for (const RefPtr<BaseChildObject1>& node : list)
            outline += (outline.empty() ? "" : ",") + Outline(node.get());
        EXPECT_EQ(outline, c.expected);
    }
}
