// The shape and table choosers' picks through the panel host on corpus
// documents in their page view: a shape pick inserts a copy of the example
// (two picks, two independent objects; a thousand picks, a thousand copies
// and steps, the example unchanged), a table pick restyles the table under
// the caret; each is one undo step, undone back to the document before; a
// read-only document or a caret in no table is refused with one message
// and no step. On a corpus deck and workbook the copies go to the slide or
// sheet on show, one step each of their own histories.

#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/UI/Choosers/PanelHost.h"
#include "App/Classes/UI/Choosers/ShapeChooserView.h"
#include "App/Classes/UI/Choosers/TableChooserView.h"
#include "CorpusSupport.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Base/Drawing/KelmoColor.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

// Paths are relative to the corpus root. The table document needs a first table of at least two
// rows and four columns, because the restyling test reads cells (0, 3) and (1, 1), and it must end
// outside a table for the refusal test.
constexpr const char* kPickSections = "generated/gen-docx-pydocx-sections.docx";
constexpr const char* kPickTable = "poi/document/TestTableColumns.docx";

// Holds a document and its page view in a harness window. Members are destroyed in reverse order,
// so the view and document references go before the window does. openCorpus must have returned
// true before the other methods are used, since they follow the document pointer unchecked.
struct PickSession {
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<Document1> document;
    RefPtr<CoreTextScrollView> view;

    bool openCorpus(const char* path)
    {
        RefPtr<Data> bytes = FileManager::ReadFileData((test::CorpusRoot() / path).string(), uint64_t(1) << 26);
        if (!bytes)
            return false;
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
        document = DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), ui.get());
        // A document without content counts as not opened, because the object helpers below read
        // the content directly.
        if (!document || !document->GetDocumentContent())
            return false;
        view
            = DocumentScreens::pageView(*document, { .frame = harness.window().bounds(), .parent = &harness.window() });
        harness.advance(0.5);
        return view != nullptr;
    }
    // Tests compare this count before and after an action, so a pick that records nothing and one
    // that records two steps both show up.
    uint32_t steps() const { return document->GetUndoManager()->GetUndoActionCount(); }
    size_t objects() const { return document->GetDocumentContent()->GetObjectAnchors().size(); }
    // The index must be below objects(). An anchor without a floating item gives nullptr, which
    // the callers assert against.
    KelmoObjectBase* graphic(size_t i) const
    {
        FloatingItem* item = document->GetDocumentContent()->GetObjectAnchors()[i]->GetFloatingItem();
        return item ? item->GetGraphic() : nullptr;
    }
};

// Refers to the chooser's own example, not a copy, so the chooser must outlive the reference. The
// index is not checked.
KelmoObjectBase& ChooserExample(ShapeChooserView& chooser, size_t index)
{
    return *chooser.examples()[index]->GetDorvelObjectBase();
}

TEST(ChooserPicks, TwoShapePicksInsertTwoIndependentCopies)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    PickSession session;
    ASSERT_TRUE(session.openCorpus(kPickSections));
    Ref<ShapeChooserView> chooser = ShapeChooserView::initWithFrame({ 0, 0, 320, 460 });
    // Index 47 is the sun, as the preset name read from the inserted copy confirms below.
    KelmoObjectBase& sun = ChooserExample(*chooser, 47);
    PanelHost host(*session.document, session.view.get(), false);
    // The corpus document may already hold floating objects and history, so all later expectations
    // are relative to these two numbers.
    const size_t before = session.objects();
    const uint32_t steps = session.steps();
    ASSERT_TRUE(host.insertShape(sun)) << host.lastRefusal();
    ASSERT_TRUE(host.insertShape(sun)) << host.lastRefusal();
    EXPECT_EQ(session.steps(), steps + 2);
    ASSERT_EQ(session.objects(), before + 2);
    // New anchors land at the end of the list, so the old count is the index of the first copy and
    // the next index is the second.
    KelmoObjectBase* first = session.graphic(before);
    KelmoObjectBase* second = session.graphic(before + 1);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, &sun);
    EXPECT_NE(second, &sun);
    EXPECT_NE(first, second);
    auto* shape = DynamicCast<KelmoComplexShape>(first);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->GetPresetShapeType()->UTF8(), "sun");
    // The document's copy changes alone.
    DynamicCast<KelmoGraphicObjectBase>(first)->GetOrCreateFillStyle()->SetColor_(0x123456FF);
    // If copies shared one fill style with the example, the colour just set on the first copy
    // would appear here and in the second copy as well.
    EXPECT_EQ(DynamicCast<KelmoGraphicObjectBase>(&sun)->GetFillStyle()->GetColor_(), 0xFF8000FFu);
    EXPECT_NE(DynamicCast<KelmoGraphicObjectBase>(second)->GetFillStyle()->GetColor_(), 0x123456FFu);
    double l = 0, t = 0, r = 0, b = 0;
    // Placing a copy must not move, resize or adopt the example: it still runs from 10 to 78, a
    // width of 68, and has no parent.
    sun.GetExtent(&l, &t, &r, &b);
    EXPECT_EQ(l, 10);
    EXPECT_EQ(r, 78);
    EXPECT_EQ(sun.GetParent(), nullptr);
    // Undone, the document holds what it held before.
    ASSERT_TRUE(host.undo());
    // Each pick is its own step, so two undos are needed to get back to the starting count.
    ASSERT_TRUE(host.undo());
    EXPECT_EQ(session.objects(), before);
}

TEST(ChooserPicks, AThousandPicksAreAThousandCopiesAndSteps)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    PickSession session;
    ASSERT_TRUE(session.openCorpus(kPickSections));
    Ref<ShapeChooserView> chooser = ShapeChooserView::initWithFrame({ 0, 0, 320, 460 });
    KelmoObjectBase& rectangle = ChooserExample(*chooser, 3);
    // Inserting a shape works without a page view; only restyling a table needs one.
    PanelHost host(*session.document, nullptr, false);
    const size_t before = session.objects();
    for (int i = 0; i < 1000; ++i) {
        // The baseline is read again on each pass, because a history that drops old steps cannot
        // be compared with its starting count.
        const uint32_t steps = session.steps();
        ASSERT_TRUE(host.insertShape(rectangle)) << i << ": " << host.lastRefusal();
        // One step each; the history keeps its newest steps only.
        const uint32_t now = session.steps();
        // The count must rise by one, or stay level once the history holds at least 100 steps. So
        // 7 then 8 passes and 100 then 100 passes, while 42 then 42 or 100 then 102 fails.
        ASSERT_TRUE(now == steps + 1 || (now == steps && now >= 100)) << i << ": " << steps << " then " << now;
    }
    // Dropping old steps from the history must not drop their shapes: all thousand stay in the
    // document.
    EXPECT_EQ(session.objects(), before + 1000);
    EXPECT_EQ(rectangle.GetParent(), nullptr);
    EXPECT_EQ(DynamicCast<KelmoGraphicObjectBase>(&rectangle)->GetFillStyle()->GetColor_(), 0xFF8000FFu);
}

TEST(ChooserPicks, ReadOnlyOrNoTableIsRefusedWithOneMessageAndNoStep)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    PickSession session;
    ASSERT_TRUE(session.openCorpus(kPickTable));
    Ref<ShapeChooserView> chooser = ShapeChooserView::initWithFrame({ 0, 0, 320, 460 });
    Ref<TableChooserView> tables = TableChooserView::init();
    // Declared before both hosts because their callbacks hold a reference to it, so it must
    // outlive them.
    std::vector<std::string> messages;
    {
        // The last argument makes the host read-only. The block ends this host before a writable
        // one is built on the same document.
        PanelHost host(*session.document, session.view.get(), true);
        host.refused = [&messages](const std::string& message) { messages.push_back(message); };
        const uint32_t steps = session.steps();
        const size_t before = session.objects();
        EXPECT_FALSE(host.insertShape(ChooserExample(*chooser, 5)));
        // The total is checked after each call, 1 and then 2, so a refusal that speaks twice or
        // stays silent is caught at the call that caused it.
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_FALSE(host.applyTableStyle(tables->previews()[0]->tableProperties()));
        EXPECT_EQ(messages.size(), 2u);
        EXPECT_EQ(session.steps(), steps);
        EXPECT_EQ(session.objects(), before);
    }
    // Cleared so that the single message expected below can come only from the writable host.
    messages.clear();
    PanelHost host(*session.document, session.view.get(), false);
    host.refused = [&messages](const std::string& message) { messages.push_back(message); };
    // The host is given the view, not a position; moving the caret in the view's document info is
    // what decides which table, if any, a style pick reaches.
    DocumentInfo& info = *session.view->documentInfo();
    // The last paragraph mark: a document ends outside its tables.
    info.setInsertionPoint(DocumentPosition::Create(
        session.document->GetDocumentContent(), int32_t(session.document->GetGlyphLength() - 1)));
    const uint32_t steps = session.steps();
    EXPECT_FALSE(host.applyTableStyle(tables->previews()[0]->tableProperties()));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(session.steps(), steps);
    // Without a page view there is no table to restyle.
    const uint32_t now = session.steps();
    // No refusal callback is set here, so this also covers a refusal with nobody listening.
    PanelHost bare(*session.document, nullptr, false);
    EXPECT_FALSE(bare.applyTableStyle(tables->previews()[0]->tableProperties()));
    EXPECT_EQ(session.steps(), now);
}

// Gives 0 when the cell, its shading or its colour is missing or the colour is automatic.
// Otherwise the low byte is forced to FF, so a real fill can never read as 0: a black stored as
// 0x00000000 becomes 0x000000FF.
uint32_t PickedCellFill(Table1& table, uint32_t row, uint32_t column)
{
    TableCell1* cell = table.GetCell(row, column);
    DocumentShading* shading = cell ? cell->GetBackgroundShading_() : nullptr;
    const KelmoColor* back = shading ? shading->GetBackgroundColor() : nullptr;
    return back && !back->GetIsAuto() ? back->GetColor_() | 0xFF : 0;
}

// Tries each glyph position from the start and climbs from its paragraph through the parents. The
// first table met is the innermost one around that position. The offset is written only on
// success, and the table stays owned by the document.
Table1* FirstPickedTable(Document1& document, uint32_t* offset)
{
    for (uint32_t at = 0; at < document.GetGlyphLength(); ++at) {
        Ref<DocumentPosition> probe = DocumentPosition::Create(document.GetDocumentContent(), int32_t(at));
        for (BaseChildObject1* node = probe->GetParagraph(); node; node = node->GetParent())
            if (auto* table = dynamic_cast<Table1*>(node)) {
                *offset = at;
                return table;
            }
    }
    return nullptr;
}

TEST(ChooserPicks, TableStyleRestylesTheTableUnderTheCaretAsOneStep)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    PickSession session;
    ASSERT_TRUE(session.openCorpus(kPickTable));
    uint32_t offset = 0;
    Table1* table = FirstPickedTable(*session.document, &offset);
    ASSERT_TRUE(table);
    // The caret goes to the first position found inside the table, so the host's lookup from the
    // caret arrives at the same table the fills are read from.
    session.view->documentInfo()->setInsertionPoint(
        DocumentPosition::Create(session.document->GetDocumentContent(), int32_t(offset)));
    session.view->relayoutVisiblePages(true);
    session.harness.advance(0.5);
    Ref<TableChooserView> tables = TableChooserView::init();
    // A reference into the chooser's preview, so the chooser must stay alive while the style is
    // applied and checked again afterwards.
    const wp::TableProperties& style = tables->previews()[20]->tableProperties();
    PanelHost host(*session.document, session.view.get(), false);
    // May be 0 when the cell has no fill of its own; undo must bring back exactly this value,
    // including the absence of a fill.
    const uint32_t before = PickedCellFill(*table, 0, 0);
    const uint32_t steps = session.steps();
    ASSERT_TRUE(host.applyTableStyle(style)) << host.lastRefusal();
    EXPECT_EQ(session.steps(), steps + 1);
    // The first and fourth cells of row 0 must match, which shows that the header colour runs
    // along the row and is not set just in the caret's cell.
    EXPECT_EQ(PickedCellFill(*table, 0, 0), 0xFF8000FFu);
    EXPECT_EQ(PickedCellFill(*table, 0, 3), 0xFF8000FFu);
    // The header column of the body row, then its other cells.
    EXPECT_EQ(PickedCellFill(*table, 1, 0), 0xFF8000FFu);
    // An ordinary body cell takes the style's row colour, the same white that the record is
    // checked for below.
    EXPECT_EQ(PickedCellFill(*table, 1, 1), 0xFFFFFFFFu);
    // The chooser's record is as built.
    EXPECT_EQ(style.rowColor, 0xFFFFFFFFu);
    ASSERT_TRUE(host.undo());
    EXPECT_EQ(PickedCellFill(*table, 0, 0), before);
    // Undoing takes the step off the count again, even though many cells were changed by the one
    // pick.
    EXPECT_EQ(session.steps() + 0, steps + 0);
}

// Returns null both when the corpus is absent and when the file does not open, and callers skip
// the test in either case. The returned reference keeps the document alive after the open result
// is gone.
RefPtr<ServiceDocument> OpenPickCorpus(const char* path)
{
    if (!test::CorpusPresent())
        return nullptr;
    const std::string file = (test::CorpusRoot() / path).string();
    DocumentService::OpenRequest request;
    request.name = file;
    return DocumentService::OpenFile(file, request).document;
}

// A slide without an object group counts as 0, so the number can serve as a baseline before the
// first shape is inserted.
uint32_t SlideObjects(Slide& slide)
{
    return slide.GetObjects() ? slide.GetObjects()->GetSubObjectCount() : 0;
}

// On a deck: two picks are two new shapes of the slide, neither the
// example; each is one step of the deck, undone and redone; a read-only
// deck refuses with one message and no step.
TEST(ChooserPicks, DeckPicksAreCopiesOnTheSlideOneStepEach)
{
    RefPtr<ServiceDocument> opened = OpenPickCorpus("poi/slideshow/SampleShow.pptx");
    if (!opened || !opened->GetPresentation())
        GTEST_SKIP() << "corpus deck not found";
    // Borrowed from the opened document, which must stay in scope for as long as the deck, its
    // slide and the hosts are in use.
    PresentationDocument& deck = *opened->GetPresentation();
    Slide* slide = deck.FindSlideByIndex(0);
    ASSERT_TRUE(slide);
    Ref<ShapeChooserView> chooser = ShapeChooserView::initWithFrame({ 0, 0, 320, 460 });
    KelmoObjectBase& sun = ChooserExample(*chooser, 47);
    std::vector<std::string> said;
    {
        // The host gets the slide through a callback instead of a pointer, which leaves the choice
        // of the slide on show with the caller.
        PanelHost readOnly(
            deck, [&deck]() { return deck.FindSlideByIndex(0); }, true);
        readOnly.refused = [&said](const std::string& message) { said.push_back(message); };
        const uint32_t objects = SlideObjects(*slide), steps = deck.GetUndoManager()->GetUndoActionCount();
        EXPECT_FALSE(readOnly.insertShape(sun));
        EXPECT_EQ(said.size(), 1u);
        EXPECT_EQ(SlideObjects(*slide), objects);
        EXPECT_EQ(deck.GetUndoManager()->GetUndoActionCount(), steps);
    }
    PanelHost host(
        deck, [&deck]() { return deck.FindSlideByIndex(0); }, false);
    const uint32_t objects = SlideObjects(*slide), steps = deck.GetUndoManager()->GetUndoActionCount();
    ASSERT_TRUE(host.insertShape(sun)) << host.lastRefusal();
    ASSERT_TRUE(host.insertShape(sun)) << host.lastRefusal();
    ASSERT_EQ(SlideObjects(*slide), objects + 2);
    EXPECT_EQ(deck.GetUndoManager()->GetUndoActionCount(), steps + 2);
    // Copies are added at the end of the slide's group, so the old count is the index of the first
    // one.
    KelmoObjectBase* first = slide->GetObjects()->GetObjectAtIndex(objects);
    KelmoObjectBase* second = slide->GetObjects()->GetObjectAtIndex(objects + 1);
    EXPECT_NE(first, &sun);
    EXPECT_NE(first, second);
    EXPECT_EQ(sun.GetParent(), nullptr);
    // Undo takes back only the newest pick and redo restores it, so the surplus over the baseline
    // goes 2, 1, 2 and, after two more undos, 0.
    ASSERT_TRUE(host.undo());
    EXPECT_EQ(SlideObjects(*slide), objects + 1);
    ASSERT_TRUE(host.redo());
    EXPECT_EQ(SlideObjects(*slide), objects + 2);
    ASSERT_TRUE(host.undo());
    ASSERT_TRUE(host.undo());
    EXPECT_EQ(SlideObjects(*slide), objects);
    // No slide on show: refused.
    PanelHost none(
        deck, []() { return static_cast<Slide*>(nullptr); }, false);
    EXPECT_FALSE(none.insertShape(sun));
}

// Sums over all of the sheet's drawings, so a copy is counted whether it joins an existing drawing
// or comes in a new one. Drawings with 2 and 1 graphics give 3.
uint32_t SheetObjects(Worksheet& sheet)
{
    uint32_t count = 0;
    for (uint32_t i = 0; i < sheet.GetDrawingCount(); ++i)
        count += sheet.GetDrawing(i)->GetGraphicWrapperCount();
    return count;
}

// On a workbook: the copy goes to the sheet on show as one step of the
// workbook's stack; a read-only workbook or no sheet refuses.
TEST(ChooserPicks, WorkbookPicksAreCopiesOnTheSheetOneStepEach)
{
    RefPtr<ServiceDocument> opened = OpenPickCorpus("poi/spreadsheet/45430.xlsx");
    if (!opened || !opened->GetWorkbook())
        GTEST_SKIP() << "corpus workbook not found";
    Workbook& book = *opened->GetWorkbook();
    // Undo is switched on before the first pick, because the undo calls at the end rely on both
    // picks having been recorded.
    book.EnableUndo(true);
    Worksheet* sheet = book.FindWorksheetByIndex(0);
    ASSERT_TRUE(sheet);
    Ref<ShapeChooserView> chooser = ShapeChooserView::initWithFrame({ 0, 0, 320, 460 });
    KelmoObjectBase& ellipse = ChooserExample(*chooser, 5);
    // Both hosts read this through a callback that captures it by reference and returns a copy, so
    // it must outlive them.
    PanelSheetSelection selection { sheet, WorksheetRegion(2, 3, 1, 1, 1) };
    std::vector<std::string> said;
    {
        PanelHost readOnly(
            book, [&selection]() { return selection; }, true);
        readOnly.refused = [&said](const std::string& message) { said.push_back(message); };
        EXPECT_FALSE(readOnly.insertShape(ellipse));
        EXPECT_EQ(said.size(), 1u);
        // The sheet starts without graphics, which is why this test uses plain totals of 0, 1 and
        // 2 instead of a baseline.
        EXPECT_EQ(SheetObjects(*sheet), 0u);
    }
    PanelHost host(
        book, [&selection]() { return selection; }, false);
    ASSERT_TRUE(host.insertShape(ellipse)) << host.lastRefusal();
    ASSERT_TRUE(host.insertShape(ellipse)) << host.lastRefusal();
    EXPECT_EQ(SheetObjects(*sheet), 2u);
    EXPECT_EQ(ellipse.GetParent(), nullptr);
    // Each undo takes back one copy, from 2 to 1 and then to 0, which shows that the two picks
    // were not merged into one step.
    ASSERT_TRUE(host.undo());
    EXPECT_EQ(SheetObjects(*sheet), 1u);
    ASSERT_TRUE(host.undo());
    EXPECT_EQ(SheetObjects(*sheet), 0u);
    // A default selection names no sheet, so there is nowhere to put the copy even though the host
    // is writable.
    PanelHost none(
        book, []() { return PanelSheetSelection {}; }, false);
    EXPECT_FALSE(none.insertShape(ellipse));
}

} // namespace
} // namespace kelmo
