// Slide tables made and edited as steps of a corpus deck's history: the
// frame written into the slide's XML, the slide's table read again from
// it, the saved deck read back, and undo giving back the source's parts.

#include "PPTXTestSupport.h"

#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/PresentationTableEdits.h"
#include "Engine/Presentation/Slide.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kelmo::pptxtest {
namespace {

// Runs table insertions and edits on decks read from a shared corpus and checks them at three
// levels: the model's objects, the undo history and the parts of the saved package. InsertTable
// and EditTable hand a callback the cells to change, and return the resulting table, or null with
// a reason. An edit reads the table again from its XML, so the pointer returned has to replace the
// one passed in. Tests skip when their corpus deck cannot be opened.
RefPtr<Data> CorpusBytes(const std::string& name)
{
    std::ifstream in(SharedDir() + "/corpus/poi/slideshow/" + name, std::ios::binary);
    if (!in)
        return nullptr;
    return Data::Create(std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

RefPtr<PresentationDocument> Open(const Data& bytes)
{
    return PPTXReaderWriter::PresentationFromPPTXData(&bytes, nullptr, nullptr);
}

// Saves the whole deck and unpacks it by part name. A failed save is recorded and gives an empty
// map, so later lookups find empty text and do not crash.
std::map<std::string, std::string> Saved(PresentationDocument& deck)
{
    RefPtr<Data> bytes = PPTXReaderWriter::PresentationToPPTXData(&deck, nullptr, nullptr);
    EXPECT_TRUE(bytes);
    return bytes ? EntriesOf(*bytes) : std::map<std::string, std::string>();
}

// Looks at the slide's top-level objects only, in their drawing order. The pointers go stale once
// an edit replaces a table, so callers ask again after edits and undo.
std::vector<KelmoTable*> TablesOf(Slide& slide)
{
    std::vector<KelmoTable*> tables;
    KelmoObjectGroup* objects = slide.GetObjects();
    for (uint32_t i = 0; objects && i < objects->GetSubObjectCount(); ++i)
        if (auto* table = DynamicCast<KelmoTable>(objects->GetObjectAtIndex(i)))
            tables.push_back(table);
    return tables;
}

// Counts matches that do not overlap. The text sought must not be empty, or the search would never
// move on.
size_t Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// Sets the kind and the cell; colour, width, text and flags are left to the caller.
PresentationTableCellEdit Edit(PresentationTableCellEdit::Kind kind, uint32_t row, uint32_t column)
{
    PresentationTableCellEdit edit;
    edit.kind = kind;
    edit.row = row;
    edit.column = column;
    return edit;
}

// Each part of after is the source's own bytes.
void ExpectSourceParts(
    const std::map<std::string, std::string>& source, const std::map<std::string, std::string>& after)
{
    // Equal sizes together with every source part being found rule out added parts too.
    EXPECT_EQ(after.size(), source.size());
    for (const auto& [name, bytes] : source) {
        auto found = after.find(name);
        ASSERT_NE(found, after.end()) << name;
        // Comparing inside EXPECT_TRUE reports just the part's name on a mismatch, not the bytes
        // of both sides.
        EXPECT_TRUE(found->second == bytes) << name;
    }
}

TEST(SlideTables, ANewTableIsOneStepReadBackAndUndoneToTheSourceParts)
{
    RefPtr<Data> bytes = CorpusBytes("SampleShow.pptx");
    if (!bytes)
        GTEST_SKIP() << "no shared corpus";
    const std::map<std::string, std::string> source = EntriesOf(*bytes);
    RefPtr<PresentationDocument> deck = Open(*bytes);
    ASSERT_TRUE(deck);
    Slide& slide = *deck->GetSlides()[0];
    const uint32_t before = slide.GetObjects()->GetSubObjectCount();
    OfficeUndoManager& history = *deck->GetUndoManager();
    // Counts before the edit are the baseline, so the checks do not depend on what the deck holds
    // at the start.
    const uint32_t steps = history.GetUndoActionCount();

    std::string reason;
    // The numbers are 3 rows, 4 columns, left 1, top 2, width 4.8 and height 1.2.
    KelmoTable* table = PresentationTableEdits::InsertTable(
        slide, 3, 4, 1, 2, 4.8, 1.2,
        [](PresentationTableCells& cells, std::string*) {
            // Row 3 is one past the last row and reports 0 columns.
            bool done = cells.rows() == 3 && cells.columns(0) == 4 && cells.columns(3) == 0;
            for (uint32_t c = 0; c < cells.columns(0); ++c) {
                PresentationTableCellEdit fill = Edit(PresentationTableCellEdit::Kind::kFill, 0, c);
                fill.color = 0xFF8000FF;
                PresentationTableCellEdit look = Edit(PresentationTableCellEdit::Kind::kCharacters, 0, c);
                // The set flags say which properties to write and stand apart from the values, so
                // a value alone changes nothing by itself.
                look.setBold = look.bold = look.setColor = true;
                look.color = 0xFFFFFFFF;
                // done comes last, so a failed cell does not keep the later ones from being tried,
                // yet still makes the result false.
                done = cells.edit(fill) && cells.edit(look) && done;
            }
            // A cell past the row's end is refused.
            return done && !cells.edit(Edit(PresentationTableCellEdit::Kind::kFill, 0, 4));
        },
        &reason);
    ASSERT_TRUE(table) << reason;
    // Making the table and the eight cell edits together count as one step.
    EXPECT_EQ(history.GetUndoActionCount(), steps + 1);
    EXPECT_EQ(slide.GetObjects()->GetSubObjectCount(), before + 1);
    EXPECT_EQ(PresentationTableEdits::CellCounts(*table), (std::vector<uint32_t> { 4, 4, 4 }));
    // The model's cells follow the frame: the header cells' own fill.
    KelmoGraphicObjectBase* corner = table->GetRow(0)->GetCell(0)->GetRectangle();
    ASSERT_TRUE(corner && corner->GetFillStyle());
    // Shifting by 8 drops the alpha byte: 0xFF8000FF becomes 0xFF8000.
    EXPECT_EQ(corner->GetFillStyle()->GetColor() >> 8, 0xFF8000u);

    PresentationTableCellEdit typed = Edit(PresentationTableCellEdit::Kind::kText, 1, 2);
    typed.text = u"Typed\nsecond line";
    // The result is stored back into table because the object passed in is replaced by one read
    // from the changed frame.
    table = PresentationTableEdits::EditTable(
        slide, *table, [&typed](PresentationTableCells& cells, std::string*) { return cells.edit(typed); }, &reason);
    ASSERT_TRUE(table) << reason;
    EXPECT_EQ(history.GetUndoActionCount(), steps + 2);
    EXPECT_EQ(TablesOf(slide).size(), 1u) << "the table read again replaces the old one";

    // Saved and read back: one frame, its grid, its fills and its text.
    std::map<std::string, std::string> saved = Saved(*deck);
    const std::string& part = saved["ppt/slides/slide1.xml"];
    EXPECT_EQ(Count(part, "<p:graphicFrame>"), 1u);
    EXPECT_EQ(Count(part, "<a:gridCol "), 4u);
    EXPECT_EQ(Count(part, "<a:tr "), 3u);
    // 3 rows of 4 cells make 12. The fill is counted 4 times, once for each cell of the first row.
    EXPECT_EQ(Count(part, "<a:tc>"), 12u);
    EXPECT_EQ(Count(part, "<a:srgbClr val=\"FF8000\"/>"), 4u);
    // The newline in the typed text splits it, so the two lines stand in separate a:t elements.
    EXPECT_EQ(Count(part, "<a:t>Typed</a:t>"), 1u);
    EXPECT_EQ(Count(part, "<a:t>second line</a:t>"), 1u);
    {
        RefPtr<Data> whole = PPTXReaderWriter::PresentationToPPTXData(deck.get(), nullptr, nullptr);
        ASSERT_TRUE(whole);
        RefPtr<PresentationDocument> reread = Open(*whole);
        ASSERT_TRUE(reread);
        std::vector<KelmoTable*> tables = TablesOf(*reread->GetSlides()[0]);
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_EQ(PresentationTableEdits::CellCounts(*tables[0]), (std::vector<uint32_t> { 4, 4, 4 }));
        EXPECT_EQ(tables[0]->GetColumnWidths().size(), 4u);
    }

    // Undone: the text, then the table; every part the source's own.
    ASSERT_TRUE(history.Undo(nullptr));
    EXPECT_EQ(Count(Saved(*deck)["ppt/slides/slide1.xml"], "Typed"), 0u);
    ASSERT_TRUE(history.Undo(nullptr));
    EXPECT_TRUE(TablesOf(slide).empty());
    EXPECT_EQ(slide.GetObjects()->GetSubObjectCount(), before);
    // The comparison covers all parts, so nothing that the insertion added to the package may stay
    // behind.
    ExpectSourceParts(source, Saved(*deck));

    // Redone: the same table and text again.
    ASSERT_TRUE(history.Redo(nullptr));
    // Two steps were undone, so two are redone, the table first and then its text.
    ASSERT_TRUE(history.Redo(nullptr));
    ASSERT_EQ(TablesOf(slide).size(), 1u);
    const std::string redone = Saved(*deck)["ppt/slides/slide1.xml"];
    EXPECT_EQ(Count(redone, "<a:t>Typed</a:t>"), 1u);
    EXPECT_EQ(Count(redone, "<a:srgbClr val=\"FF8000\"/>"), 4u);
}

TEST(SlideTables, ACorpusTableIsRestyledInPlaceAndUndoneToItsBytes)
{
    RefPtr<Data> bytes = CorpusBytes("table-with-theme.pptx");
    if (!bytes)
        GTEST_SKIP() << "no shared corpus";
    const std::map<std::string, std::string> source = EntriesOf(*bytes);
    RefPtr<PresentationDocument> deck = Open(*bytes);
    ASSERT_TRUE(deck);
    Slide& slide = *deck->GetSlides()[0];
    std::vector<KelmoTable*> tables = TablesOf(slide);
    ASSERT_EQ(tables.size(), 1u);
    const std::vector<uint32_t> cells = PresentationTableEdits::CellCounts(*tables[0]);
    // The table's index is its place in the drawing order. Replacing the object by appending the
    // new one would change it.
    const uint32_t place = uint32_t(slide.GetObjects()->GetObjectIndex(tables[0]));
    std::string reason;
    KelmoTable* table = PresentationTableEdits::EditTable(
        slide, *tables[0],
        [](PresentationTableCells& each, std::string*) {
            PresentationTableCellEdit fill = Edit(PresentationTableCellEdit::Kind::kFill, 0, 0);
            fill.color = 0x123456FF;
            PresentationTableCellEdit lines = Edit(PresentationTableCellEdit::Kind::kBorders, 0, 0);
            lines.color = 0x000080FF;
            // The width is in points: 2 * 12,700 EMU gives the w="25400" looked for below.
            lines.width = 2;
            return each.edit(fill) && each.edit(lines);
        },
        &reason);
    ASSERT_TRUE(table) << reason;
    EXPECT_EQ(PresentationTableEdits::CellCounts(*table), cells);
    EXPECT_EQ(uint32_t(slide.GetObjects()->GetObjectIndex(table)), place) << "read again in its place";
    std::map<std::string, std::string> saved = Saved(*deck);
    const std::string& part = saved["ppt/slides/slide1.xml"];
    EXPECT_EQ(Count(part, "<a:srgbClr val=\"123456\"/>"), 1u);
    EXPECT_EQ(Count(part, "<a:lnL w=\"25400\">"), 1u);
    EXPECT_EQ(Count(part, "{69012ECD-51FC-41F1-AA8D-1B2483CD663E}"), 1u) << "the table keeps its style";
    ASSERT_TRUE(deck->GetUndoManager()->Undo(nullptr));
    // The comparison is byte for byte, so undo must bring back the part's exact text and not just
    // equal content.
    ExpectSourceParts(source, Saved(*deck));
    ASSERT_EQ(TablesOf(slide).size(), 1u);
    // Undo replaces the table object again, so it is looked up afresh before its index is
    // compared.
    EXPECT_EQ(uint32_t(slide.GetObjects()->GetObjectIndex(TablesOf(slide)[0])), place);
}

// The editor commits a cell's text by handing the cell's shape its text:
// it reaches the cell's own element, the other cells keep theirs.
TEST(SlideTables, ACellsTextCommittedByItsEditorReachesTheFile)
{
    RefPtr<Data> bytes = CorpusBytes("table-with-theme.pptx");
    if (!bytes)
        GTEST_SKIP() << "no shared corpus";
    RefPtr<PresentationDocument> deck = Open(*bytes);
    ASSERT_TRUE(deck);
    std::vector<KelmoTable*> tables = TablesOf(*deck->GetSlides()[0]);
    ASSERT_EQ(tables.size(), 1u);
    // The test edits row 1, so the deck needs at least two rows.
    ASSERT_GE(tables[0]->GetRowCount(), 2u);
    KelmoGraphicObjectBase* cell = tables[0]->GetRow(1)->GetCell(0)->GetRectangle();
    ASSERT_TRUE(cell);
    EmbeddedDocument* text = PresentationHelper::GetOrCreateShapeDocument(*cell);
    ASSERT_TRUE(text);
    RefPtr<DocumentPosition> start = text->GetOffsetPosition(0);
    ASSERT_TRUE(start && text->InsertText(*start, u"Edited "));
    // Inserting into the document changes the model alone; handing the document to the cell's
    // shape is what carries it to the XML.
    cell->GetEmbeddedText(false)->SetEmbeddedDocument(text);
    const std::string part = Saved(*deck)["ppt/slides/slide1.xml"];
    EXPECT_EQ(Count(part, "Edited "), 1u);
    EXPECT_EQ(Count(part, "<a:t>Abc</a:t>"), 1u) << "the header cell keeps its text";
    // Edited in place: the cell's runs keep their own properties (no colour
    // or size of the reading written into them).
    EXPECT_EQ(Count(part, "<a:t>Edited def</a:t>"), 1u);
    // Defaults worked out while reading, such as size 1800 or black, must not be written as if the
    // cell had set them. The one yellow colour of the source stays.
    EXPECT_EQ(Count(part, "sz=\"1800\""), 0u);
    EXPECT_EQ(Count(part, "<a:srgbClr val=\"000000\"/>"), 0u);
    EXPECT_EQ(Count(part, "<a:srgbClr val=\"FFFF00\"/>"), 1u);
    // Read back: the cell's text, in the one table.
    RefPtr<Data> whole = PPTXReaderWriter::PresentationToPPTXData(deck.get(), nullptr, nullptr);
    ASSERT_TRUE(whole);
    RefPtr<PresentationDocument> reread = Open(*whole);
    ASSERT_TRUE(reread);
    ASSERT_EQ(TablesOf(*reread->GetSlides()[0]).size(), 1u);
    const size_t at = part.find("Edited ");
    // rfind gives npos, the largest size_t, when no cell opens before the text, and the check then
    // fails.
    EXPECT_LT(part.rfind("<a:tc", at), at);
    EXPECT_GT(part.find("</a:tc>", at), at);
}

// Undo finds a frame by its drawing id: a table whose id an earlier object
// of the slide also has is refused, the first of the two is edited.
TEST(SlideTables, ATableSharingItsDrawingIdIsRefused)
{
    RefPtr<Data> bytes = CorpusBytes("table-with-theme.pptx");
    if (!bytes)
        GTEST_SKIP() << "no shared corpus";
    std::map<std::string, std::string> entries = EntriesOf(*bytes);
    std::string& part = entries["ppt/slides/slide1.xml"];
    // The closing tag is 17 characters long, so end lies just past it.
    const size_t start = part.find("<p:graphicFrame>"), end = part.find("</p:graphicFrame>") + 17;
    ASSERT_NE(start, std::string::npos);
    // The copy follows directly after its source and has the same drawing id, which makes it the
    // later of the two.
    part.insert(end, part.substr(start, end - start));
    RefPtr<PresentationDocument> deck = Open(*MakeZip(Entries(entries.begin(), entries.end())));
    ASSERT_TRUE(deck);
    Slide& slide = *deck->GetSlides()[0];
    std::vector<KelmoTable*> tables = TablesOf(slide);
    ASSERT_EQ(tables.size(), 2u);
    auto fill = [](PresentationTableCells& cells, std::string*) {
        PresentationTableCellEdit edit = Edit(PresentationTableCellEdit::Kind::kFill, 0, 0);
        edit.color = 0x00FF00FF;
        return cells.edit(edit);
    };
    const std::string before = Saved(*deck)["ppt/slides/slide1.xml"];
    std::string reason;
    // A search by id would stop at the first frame, so a step recorded for the second could not be
    // undone correctly.
    EXPECT_FALSE(PresentationTableEdits::EditTable(slide, *tables[1], fill, &reason));
    EXPECT_NE(reason.find("drawing id"), std::string::npos) << reason;
    // The refusal comes without leaving a step in the history.
    EXPECT_FALSE(deck->GetUndoManager()->CanUndo());
    EXPECT_EQ(Saved(*deck)["ppt/slides/slide1.xml"], before);
    ASSERT_TRUE(PresentationTableEdits::EditTable(slide, *TablesOf(slide)[0], fill, &reason)) << reason;
    // Both frames have the same content, so a count of 1 shows that just one was written to.
    EXPECT_EQ(Count(Saved(*deck)["ppt/slides/slide1.xml"], "<a:srgbClr val=\"00FF00\"/>"), 1u);
    ASSERT_TRUE(deck->GetUndoManager()->Undo(nullptr));
    EXPECT_EQ(Saved(*deck)["ppt/slides/slide1.xml"], before);
}

TEST(SlideTables, RefusalsChangeNothing)
{
    RefPtr<Data> bytes = CorpusBytes("SampleShow.pptx");
    if (!bytes)
        GTEST_SKIP() << "no shared corpus";
    RefPtr<PresentationDocument> deck = Open(*bytes);
    ASSERT_TRUE(deck);
    Slide& slide = *deck->GetSlides()[0];
    // All cases share this deck and this baseline, which works because none of them may change
    // anything.
    const std::string part = Saved(*deck)["ppt/slides/slide1.xml"];
    const uint32_t objects = slide.GetObjects()->GetSubObjectCount();
    struct Case {
        uint32_t rows, columns;
        double width;
        bool editsPass;
    };
    // The first five have a size that is refused: no rows, no columns, 1001 rows, 64 columns, and
    // a NaN width. The last has a good size and is refused because its callback returns false.
    for (const Case& c : { Case { 0, 3, 4, true }, Case { 3, 0, 4, true }, Case { 1001, 2, 4, true },
             Case { 2, 64, 4, true }, Case { 2, 2, std::nan(""), true }, Case { 2, 2, 4, false } }) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
        std::string reason;
        KelmoTable* made = PresentationTableEdits::InsertTable(
            slide, c.rows, c.columns, 1, 1, c.width, 1,
            [&c](PresentationTableCells&, std::string* why) {
                *why = "refused by the edits";
                return c.editsPass;
            },
            &reason);
        EXPECT_FALSE(made);
        EXPECT_FALSE(reason.empty());
        // An empty history shows that no half-made step was recorded, even when the callback had
        // already been called.
        EXPECT_FALSE(deck->GetUndoManager()->CanUndo());
        EXPECT_EQ(slide.GetObjects()->GetSubObjectCount(), objects);
        EXPECT_EQ(Saved(*deck)["ppt/slides/slide1.xml"], part);
    }
}

} // namespace
} // namespace kelmo::pptxtest
