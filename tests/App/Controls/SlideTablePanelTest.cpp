// The table chooser's picks on a deck through the panel host: the first
// pick inserts a table in the record's look and binds it, later picks
// restyle it, a cell is typed; each one step of the deck's history. What
// cannot be done (a read-only deck, a record of no cells, a bound shape that
// is no table, a cell not there, a PPT deck) is refused with one message and
// no step; so is a shape pick on a sheet whose drawing part is full or does
// not read.

#include "App/Classes/UI/Choosers/PanelHost.h"
#include "App/Classes/UI/Choosers/ShapeChooserView.h"
#include "App/Classes/UI/Choosers/TableChooserView.h"
#include "App/Classes/WordProcessor/TableProperties.h"
#include "CorpusSupport.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationTableEdits.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "XLSX/XLSXTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

// Gives null when the corpus is absent, which the tests turn into a skip or an early return. The
// full path serves as both the file to open and the request's name.
RefPtr<ServiceDocument> OpenCorpus(const char* path)
{
    if (!test::CorpusPresent())
        return nullptr;
    const std::string file = (test::CorpusRoot() / path).string();
    DocumentService::OpenRequest request;
    request.name = file;
    return DocumentService::OpenFile(file, request).document;
}

// Looks only at the slide's top-level objects, in their order; a slide without an object group
// gives an empty list. The pointers are borrowed from the slide, so fetch them again after an undo
// rather than keeping them.
std::vector<KelmoTable*> TablesOf(Slide& slide)
{
    std::vector<KelmoTable*> tables;
    KelmoObjectGroup* objects = slide.GetObjects();
    for (uint32_t i = 0; objects && i < objects->GetSubObjectCount(); ++i)
        if (auto* table = DynamicCast<KelmoTable>(objects->GetObjectAtIndex(i)))
            tables.push_back(table);
    return tables;
}

// The row and the column must exist, as neither is checked here. A cell without a rectangle or a
// fill style reads as 0. Callers shift the result right by 8 so that the lowest byte takes no part
// in the comparison.
uint32_t CellFill(KelmoTable& table, uint32_t row, uint32_t column)
{
    KelmoGraphicObjectBase* cell = table.GetRow(row)->GetCell(column)->GetRectangle();
    return cell && cell->GetFillStyle() ? cell->GetFillStyle()->GetColor() : 0;
}

TEST(SlideTablePanel, APickInsertsATableLaterPicksRestyleItAndCellsAreTyped)
{
    RefPtr<ServiceDocument> opened = OpenCorpus("poi/slideshow/SampleShow.pptx");
    if (!opened || !opened->GetPresentation())
        GTEST_SKIP() << "corpus deck not found";
    PresentationDocument& deck = *opened->GetPresentation();
    Slide& slide = *deck.FindSlideByIndex(0);
    Ref<TableChooserView> chooser = TableChooserView::init();
    const std::vector<ExampleTable*> previews = chooser->previews();
    // The picks below index this list at 0 and 20, so a wrong length has to stop the test here.
    ASSERT_EQ(previews.size(), 24u);
    // The host gets the current slide through the callback, not as a fixed pointer. The last
    // argument is the read-only flag.
    PanelHost host(
        deck, [&deck]() { return deck.FindSlideByIndex(0); }, false);
    std::vector<std::string> said;
    host.refused = [&said](const std::string& message) { said.push_back(message); };
    OfficeUndoManager& history = *deck.GetUndoManager();
    // The deck comes with objects of its own, so every count below is relative to these two
    // starting values.
    const uint32_t steps = history.GetUndoActionCount();
    const uint32_t objects = slide.GetObjects()->GetSubObjectCount();

    const wp::TableProperties& first = previews[0]->tableProperties();
    ASSERT_TRUE(host.applyTableStyle(first)) << host.lastRefusal();
    ASSERT_EQ(TablesOf(slide).size(), 1u);
    // This reference serves only up to the first undo; after that the table is looked up again
    // through TablesOf.
    KelmoTable& table = *TablesOf(slide)[0];
    EXPECT_EQ(host.boundShape(), &table);
    // Header, normal and footer rows all count, while columns have only header and normal ones.
    // CellCounts gives one entry for each row, so comparing it with rows copies of columns also
    // proves the grid is rectangular.
    const uint32_t rows = uint32_t(first.numberOfHeaderRows + first.numberOfNormalRows + first.numberOfFooterRows);
    const uint32_t columns = uint32_t(first.numberOfHeaderColumns + first.numberOfNormalColumns);
    EXPECT_EQ(PresentationTableEdits::CellCounts(table), std::vector<uint32_t>(rows, columns));
    // Cell 0, 0 lies in the header row, so its fill shows which record's look the table wears.
    EXPECT_EQ(CellFill(table, 0, 0) >> 8, first.headerRowColor >> 8);
    // Centred on the slide.
    EXPECT_NEAR(table.GetPositionX_() + table.GetWidth() / 2, deck.GetSlideWidth() / 2, 1e-3);

    // A later pick restyles the same table; a cell typed; one step each.
    const wp::TableProperties& other = previews[20]->tableProperties();
    ASSERT_TRUE(host.applyTableStyle(other)) << host.lastRefusal();
    ASSERT_EQ(TablesOf(slide).size(), 1u);
    EXPECT_EQ(CellFill(*TablesOf(slide)[0], 0, 0) >> 8, other.headerRowColor >> 8);
    ASSERT_TRUE(host.setTableCellText(1, 1, "typed"));
    // Three steps: the insertion, the restyle and the typed text. The object count grows by one
    // only, which shows that the second pick did not add another table.
    EXPECT_EQ(history.GetUndoActionCount(), steps + 3);
    EXPECT_EQ(slide.GetObjects()->GetSubObjectCount(), objects + 1);
    EXPECT_TRUE(said.empty());

    // The record stays the chooser's.
    EXPECT_EQ(previews[20]->tableProperties().headerRowColor, other.headerRowColor);

    // Undone: the text, the restyle (the first look again), the table.
    ASSERT_TRUE(host.undo());
    // The first undo took back the typed text; this one takes back the restyle, so the table is
    // still there in its first look.
    ASSERT_TRUE(host.undo());
    ASSERT_EQ(TablesOf(slide).size(), 1u);
    EXPECT_EQ(CellFill(*TablesOf(slide)[0], 0, 0) >> 8, first.headerRowColor >> 8);
    // The host finds the table read again after the undo.
    ASSERT_TRUE(host.applyTableStyle(other)) << host.lastRefusal();
    // The restyle just made goes first, then the insertion, which leaves the slide with the object
    // count it started with.
    ASSERT_TRUE(host.undo());
    ASSERT_TRUE(host.undo());
    EXPECT_TRUE(TablesOf(slide).empty());
    EXPECT_EQ(slide.GetObjects()->GetSubObjectCount(), objects);
}

TEST(SlideTablePanel, RefusalsSayOnceAndMakeNoStep)
{
    RefPtr<ServiceDocument> opened = OpenCorpus("poi/slideshow/SampleShow.pptx");
    if (!opened || !opened->GetPresentation())
        GTEST_SKIP() << "corpus deck not found";
    PresentationDocument& deck = *opened->GetPresentation();
    Slide& slide = *deck.FindSlideByIndex(0);
    Ref<TableChooserView> chooser = TableChooserView::init();
    const wp::TableProperties& record = chooser->previews()[0]->tableProperties();
    // Captures the deck by reference; the deck outlives every host built with it in this test.
    auto onShow = [&deck]() { return deck.FindSlideByIndex(0); };
    const uint32_t objects = slide.GetObjects()->GetSubObjectCount();
    const uint32_t steps = deck.GetUndoManager()->GetUndoActionCount();
    wp::TableProperties empty;
    // The bad records are copies, so the chooser's own record stays valid for the cases that need
    // a good one.
    wp::TableProperties huge = record;
    // 1 << 30 is 1,073,741,824 rows: the pick must be refused on the count, before any cell is
    // built.
    huge.numberOfNormalRows = 1 << 30;
    wp::TableProperties negative = record;
    // The columns add up to -5 + 0 = -5, which would become a huge number if it were converted to
    // unsigned before the check.
    negative.numberOfHeaderColumns = -5;
    negative.numberOfNormalColumns = 0;
    struct Case {
        const char* what;
        bool readOnly;
        // Index of the slide object to bind before the pick, or -1 to leave the host unbound.
        int64_t bind;
        const wp::TableProperties* picked;
    };
    // Each case has one reason to fail. The read-only and bound title cases use the good record,
    // so only the flag or the bound shape can be what refuses them.
    for (const Case& c : { Case { "read-only", true, -1, &record }, Case { "no cells", false, -1, &empty },
             Case { "too many rows", false, -1, &huge }, Case { "no columns", false, -1, &negative },
             Case { "a bound title", false, 0, &record } }) {
        SCOPED_TRACE(c.what);
        // A new host for each case, so that no binding or message carries over from the one
        // before.
        PanelHost host(deck, onShow, c.readOnly);
        std::vector<std::string> said;
        host.refused = [&said](const std::string& message) { said.push_back(message); };
        if (c.bind >= 0) {
            ASSERT_TRUE(host.bindObject(c.bind));
        }
        EXPECT_FALSE(host.applyTableStyle(*c.picked));
        EXPECT_FALSE(host.setTableCellText(0, 0, "x"));
        // One message for the refused pick and one for the refused text make two; a refusal
        // reported twice would show as three or more.
        EXPECT_EQ(said.size(), 2u);
        EXPECT_EQ(slide.GetObjects()->GetSubObjectCount(), objects);
        EXPECT_EQ(deck.GetUndoManager()->GetUndoActionCount(), steps);
    }
    // A cell the table has not.
    PanelHost host(deck, onShow, false);
    // This pick succeeds and binds the new table, so the step count is read after it and the calls
    // below can fail only on the cell's position.
    ASSERT_TRUE(host.applyTableStyle(record));
    const uint32_t after = deck.GetUndoManager()->GetUndoActionCount();
    // A negative row, a column past the end and a row past the end. The indices are signed, so -1
    // reaches the host as it is.
    for (const auto& [row, column] : std::vector<std::pair<int64_t, int64_t>> { { -1, 0 }, { 0, 99 }, { 99, 0 } })
        EXPECT_FALSE(host.setTableCellText(row, column, "x"));
    EXPECT_EQ(deck.GetUndoManager()->GetUndoActionCount(), after);

    // A PPT deck keeps no new tables.
    RefPtr<ServiceDocument> binary = OpenCorpus("poi/slideshow/38256.ppt");
    // Returns instead of skipping, because the checks above have already run and their result
    // should stand.
    if (!binary || !binary->GetPresentation())
        return;
    PresentationDocument& old = *binary->GetPresentation();
    PanelHost ppt(
        old, [&old]() { return old.FindSlideByIndex(0); }, false);
    const uint32_t before = old.FindSlideByIndex(0)->GetObjects()->GetSubObjectCount();
    EXPECT_FALSE(ppt.applyTableStyle(record));
    // The message has to name the format that would take the table, not merely say that it failed.
    EXPECT_NE(ppt.lastRefusal().find("PPTX"), std::string::npos) << ppt.lastRefusal();
    EXPECT_EQ(old.FindSlideByIndex(0)->GetObjects()->GetSubObjectCount(), before);
    // The deck was only opened, so any step in its history could come only from the refused pick.
    EXPECT_FALSE(old.GetUndoManager()->CanUndo());
}

// A sheet whose drawing part does not read, or whose largest object id
// leaves none for a new object: a shape pick says so once, inserts nothing
// and makes no step.
TEST(SheetDrawingPanel, AFullOrUnreadableDrawingPartRefusesAPick)
{
    using namespace xlsxtest;
    // One anchored rectangle whose object id is the text ID. That must stay the first "ID" in the
    // string, since withId replaces the first match.
    const std::string anchors
        = R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">)"
          R"(<xdr:oneCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx="914400" cy="914400"/>)"
          R"(<xdr:sp><xdr:nvSpPr><xdr:cNvPr id="ID" name="S"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></xdr:spPr></xdr:sp><xdr:clientData/></xdr:oneCellAnchor></xdr:wsDr>)";
    // Works on a copy, so the template can be filled in again for the next case.
    auto withId = [&anchors](const std::string& id) {
        std::string text = anchors;
        text.replace(text.find("ID"), 2, id);
        return text;
    };
    struct Case {
        const char* what;
        std::string drawing;
        bool taken;
    };
    // The chooser is held for the whole test because the ellipse below is a borrowed reference to
    // one of its examples.
    Ref<ShapeChooserView> chooser = ShapeChooserView::initWithFrame({ 0, 0, 320, 460 });
    KelmoObjectBase& ellipse = *chooser->examples()[5]->GetDorvelObjectBase();
    // The boundary from both sides: with 2147483645 in use a shape still gets an id, while with
    // 2147483646 in use the next would be 2147483647, the largest signed 32-bit value, and the
    // pick is refused. The third text breaks off with its elements unclosed.
    for (const Case& c : { Case { "room for one more", withId("2147483645"), true },
             Case { "full", withId("2147483646"), false }, Case { "not XML", "<xdr:wsDr><xdr:sp>", false } }) {
        SCOPED_TRACE(c.what);
        Entries entries = MakeWorkbookEntries({ { "S", R"(<sheetData/><drawing r:id="rD"/>)" } });
        // The sheet's drawing element names rD, and this part maps rD to drawing1.xml. The two ids
        // must match, or the sheet would have no drawing and the cases would test nothing.
        entries.push_back({ "xl/worksheets/_rels/sheet1.xml.rels",
            std::string(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)")
                + "<Relationship Id=\"rD\" Type=\"" + kRel
                + "/drawing\" Target=\"../drawings/drawing1.xml\"/></Relationships>" });
        entries.push_back({ "xl/drawings/drawing1.xml", c.drawing });
        DocumentService::OpenRequest request;
        request.name = "fixture.xlsx";
        RefPtr<ServiceDocument> opened = DocumentService::OpenData(MakeZip(entries), request).document;
        ASSERT_TRUE(opened && opened->GetWorkbook());
        Workbook& book = *opened->GetWorkbook();
        // Undo is switched on for the workbook before the pick, so that the step can be counted at
        // the end.
        book.EnableUndo(true);
        Worksheet* sheet = book.FindWorksheetByIndex(0);
        ASSERT_TRUE(sheet);
        // Adds up the wrappers of all the sheet's drawings each time it is called, so it counts
        // the same way before and after the pick, whichever drawing takes the shape.
        auto count = [sheet]() {
            uint32_t n = 0;
            for (uint32_t i = 0; i < sheet->GetDrawingCount(); ++i)
                n += sheet->GetDrawing(i)->GetGraphicWrapperCount();
            return n;
        };
        const uint32_t before = count();
        // Declared before the host, whose callback refers to it, so it is destroyed after the
        // host.
        PanelSheetSelection selection { sheet, WorksheetRegion(1, 1, 1, 1, 1) };
        PanelHost host(
            book, [&selection]() { return selection; }, false);
        std::vector<std::string> said;
        host.refused = [&said](const std::string& message) { said.push_back(message); };
        EXPECT_EQ(host.insertShape(ellipse), c.taken);
        EXPECT_EQ(said.size(), c.taken ? 0u : 1u);
        EXPECT_EQ(count(), before + (c.taken ? 1 : 0));
        EXPECT_EQ(book.GetUndoCount(), c.taken ? 1u : 0u);
        // The example must still have no parent in all three cases: the sheet gets an object of
        // its own and the chooser's ellipse can be picked again.
        EXPECT_EQ(ellipse.GetParent(), nullptr);
    }
}

} // namespace
} // namespace kelmo
