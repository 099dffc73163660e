// The panel host over a corpus deck and workbook: a shape's pick is one
// step of the deck's history and its undo gives the shape's fill back; the
// selected cells' fill is one step of the workbook's stack; read-only
// files, objects past the last, shapes whose format writes no drawing
// back, selections outside the sheet or too large for one step are refused
// with one message and change nothing; a workbook's shape read from the
// file takes a pick as one step of the workbook's stack.

#include "App/Classes/UI/Choosers/PanelHost.h"
#include "CorpusSupport.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

RefPtr<ServiceDocument> OpenCorpus(const char* path)
{
    if (!test::CorpusPresent())
        return nullptr;
    const std::string file = (test::CorpusRoot() / path).string();
    DocumentService::OpenRequest request;
    request.name = file;
    return DocumentService::OpenFile(file, request).document;
}

struct DeckFill {
    int type;
    uint32_t colour;
};

DeckFill FillOf(const PanelHost& host)
{
    const KelmoFillStyle* fill = host.boundShape() ? host.boundShape()->GetFillStyle() : nullptr;
    return fill ? DeckFill { fill->GetFillType(), fill->GetColor_() } : DeckFill { -1, 0 };
}

TEST(PanelHostDeck, ShapePicksAreOneStepEachAndUndoGivesTheFillBack)
{
    RefPtr<ServiceDocument> opened = OpenCorpus("poi/slideshow/prProps.pptx");
    if (!opened || !opened->GetPresentation())
        GTEST_SKIP() << "corpus deck not found";
    PresentationDocument& deck = *opened->GetPresentation();
    std::vector<std::string> said;
    PanelHost host(
        deck, [&deck]() { return deck.FindSlideByIndex(0); }, false);
    host.refused = [&said](const std::string& message) { said.push_back(message); };

    // Past the last of the slide's three shapes, and negative: refused.
    EXPECT_FALSE(host.bindObject(3));
    EXPECT_FALSE(host.bindObject(-1));
    EXPECT_EQ(said.size(), 2u);
    EXPECT_NE(host.lastRefusal().find("no drawing object"), std::string::npos);
    ASSERT_TRUE(host.bindObject(1));
    EXPECT_EQ(FillOf(host).colour, 0xFDC204FFu);

    OfficeUndoManager& history = *deck.GetUndoManager();
    const uint32_t before = history.GetUndoActionCount();
    ASSERT_TRUE(host.apply(PanelReport::ObjectFill(0xFF0000FF)));
    EXPECT_EQ(history.GetUndoActionCount(), before + 1);
    ASSERT_TRUE(host.apply(PanelReport::ObjectFill(0xFFFFFF00)));
    EXPECT_EQ(history.GetUndoActionCount(), before + 2);
    EXPECT_EQ(FillOf(host).type, KelmoFillStyle::kFillNone);
    // The same pick again is no step.
    ASSERT_TRUE(host.apply(PanelReport::ObjectFill(0xFFFFFF00)));
    EXPECT_EQ(history.GetUndoActionCount(), before + 2);

    ASSERT_TRUE(host.undo());
    EXPECT_EQ(FillOf(host).type, KelmoFillStyle::kFillSolid);
    EXPECT_EQ(FillOf(host).colour, 0xFF0000FFu);
    ASSERT_TRUE(host.undo());
    EXPECT_EQ(FillOf(host).colour, 0xFDC204FFu);
    EXPECT_FALSE(host.undo());
    ASSERT_TRUE(host.redo());
    EXPECT_EQ(FillOf(host).colour, 0xFF0000FFu);
    EXPECT_TRUE(said.size() == 2u);

    // Text and cell reports have nothing to change on a deck.
    EXPECT_FALSE(host.apply(PanelReport::TextColor(0x00FF00FF)));
    EXPECT_FALSE(host.apply(PanelReport::CellFill(0x00FF00FF)));
    EXPECT_FALSE(host.apply(PanelReport::ParagraphShading(0x00FF00FF)));
    EXPECT_EQ(said.size(), 5u);
}

TEST(PanelHostDeck, BinaryDeckShapePickIsUndone)
{
    // A PPT deck's records keep no properties element: undo writes the
    // fill before through the setters.
    RefPtr<ServiceDocument> opened = OpenCorpus("poi/slideshow/38256.ppt");
    if (!opened || !opened->GetPresentation())
        GTEST_SKIP() << "corpus deck not found";
    PresentationDocument& deck = *opened->GetPresentation();
    PanelHost host(
        deck, [&deck]() { return deck.FindSlideByIndex(0); }, false);
    ASSERT_TRUE(host.bindObject(2)) << host.lastRefusal();
    const DeckFill before = FillOf(host);
    ASSERT_TRUE(host.apply(PanelReport::ObjectFill(0x3366FFFF)));
    EXPECT_EQ(FillOf(host).type, KelmoFillStyle::kFillSolid);
    EXPECT_EQ(FillOf(host).colour, 0x3366FFFFu);
    ASSERT_TRUE(host.undo());
    // Saved and read again, the shape's fill is the source's (the
    // master's, where it had none of its own), not a fill of none.
    DocumentSaveResult written = DocumentService::Write(*opened, DocumentWriteFormat::Same);
    ASSERT_TRUE(written.bytes);
    DocumentService::OpenRequest request;
    request.name = "again.ppt";
    RefPtr<ServiceDocument> again = DocumentService::OpenData(Ref<Data>(*written.bytes), request).document;
    ASSERT_TRUE(again && again->GetPresentation());
    PresentationDocument& reread = *again->GetPresentation();
    PanelHost readBack(
        reread, [&reread]() { return reread.FindSlideByIndex(0); }, true);
    ASSERT_TRUE(readBack.bindObject(2));
    EXPECT_EQ(FillOf(readBack).type, before.type);
    EXPECT_EQ(FillOf(readBack).colour, before.colour);
    // A picture is no plain fill: the chooser leaves it.
    ASSERT_TRUE(host.bindObject(0));
    EXPECT_FALSE(host.apply(PanelReport::ObjectFill(0x3366FFFF)));
    EXPECT_NE(host.lastRefusal().find("plain"), std::string::npos);
}

TEST(PanelHostDeck, ManyPicksKeepTheHistoryBoundedAndTheLastPickShown)
{
    RefPtr<ServiceDocument> opened = OpenCorpus("poi/slideshow/prProps.pptx");
    if (!opened || !opened->GetPresentation())
        GTEST_SKIP() << "corpus deck not found";
    PresentationDocument& deck = *opened->GetPresentation();
    PanelHost host(
        deck, [&deck]() { return deck.FindSlideByIndex(0); }, false);
    ASSERT_TRUE(host.bindObject(0));
    OfficeUndoManager& history = *deck.GetUndoManager();
    for (uint32_t i = 0; i < 10000; ++i) {
        const uint32_t colour = ((i * 2654435761u) & 0xFFFFFF00u) | 0xFF;
        ASSERT_TRUE(host.apply(PanelReport::ObjectFill(colour == FillOf(host).colour ? colour ^ 0x100 : colour)));
        ASSERT_LE(history.GetUndoActionCount(), history.GetMaxUndoCount());
    }
    EXPECT_EQ(history.GetUndoActionCount(), history.GetMaxUndoCount());
}

TEST(PanelHostDeck, ReadOnlyDeckRefusesWithOneMessageAndNoStep)
{
    RefPtr<ServiceDocument> opened = OpenCorpus("poi/slideshow/prProps.pptx");
    if (!opened || !opened->GetPresentation())
        GTEST_SKIP() << "corpus deck not found";
    PresentationDocument& deck = *opened->GetPresentation();
    int refusals = 0;
    PanelHost host(
        deck, [&deck]() { return deck.FindSlideByIndex(0); }, true);
    host.refused = [&refusals](const std::string&) { ++refusals; };
    ASSERT_TRUE(host.bindObject(2));
    // A chooser that edited the fill in place is taken back.
    KelmoFillStyle* fill = host.boundFillStyle();
    ASSERT_NE(fill, nullptr);
    fill->SetColor_(0x123456FF);
    EXPECT_FALSE(host.commitObjectFill());
    EXPECT_EQ(FillOf(host).colour, 0xFF6600FFu);
    EXPECT_FALSE(host.apply(PanelReport::ObjectFill(0x00FF00FF)));
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(deck.GetUndoManager()->GetUndoActionCount(), 0u);
}

TEST(PanelHostDeck, ShapeDeletedSinceItWasBoundIsRefused)
{
    RefPtr<ServiceDocument> opened = OpenCorpus("poi/slideshow/prProps.pptx");
    if (!opened || !opened->GetPresentation())
        GTEST_SKIP() << "corpus deck not found";
    PresentationDocument& deck = *opened->GetPresentation();
    int refusals = 0;
    PanelHost host(
        deck, [&deck]() { return deck.FindSlideByIndex(0); }, false);
    host.refused = [&refusals](const std::string&) { ++refusals; };
    ASSERT_TRUE(host.bindObject(0));
    Ref<KelmoGraphicObjectBase> shape = *host.boundShape();
    deck.FindSlideByIndex(0)->DeleteObject(shape.get());
    EXPECT_FALSE(host.apply(PanelReport::ObjectFill(0x00FF00FF)));
    shape->GetOrCreateFillStyle()->SetColor_(0x00FF00FF);
    EXPECT_FALSE(host.commitObjectFill());
    EXPECT_EQ(refusals, 2);
    EXPECT_NE(host.lastRefusal().find("deleted"), std::string::npos);
    EXPECT_EQ(deck.GetUndoManager()->GetUndoActionCount(), 0u);
}

TEST(PanelHostWorkbook, CellFillIsOneStepOfTheWorkbookForTheSelectionOnly)
{
    RefPtr<ServiceDocument> opened = OpenCorpus("poi/openxml4j/sample.xlsx");
    if (!opened || !opened->GetWorkbook())
        GTEST_SKIP() << "corpus workbook not found";
    Workbook& book = *opened->GetWorkbook();
    book.EnableUndo(true);
    Worksheet* sheet = book.FindWorksheetByIndex(0);
    ASSERT_NE(sheet, nullptr);
    PanelSheetSelection selection { sheet, WorksheetRegion(1, 1, 2, 2, 1) };
    std::vector<std::string> said;
    PanelHost host(
        book, [&selection]() { return selection; }, false);
    host.refused = [&said](const std::string& message) { said.push_back(message); };

    const uint32_t steps = book.GetUndoCount();
    ASSERT_TRUE(host.apply(PanelReport::CellFill(0xB40000FF)));
    EXPECT_EQ(book.GetUndoCount(), steps + 1);
    for (int32_t col = 0; col < 4; ++col)
        for (int32_t row = 0; row < 4; ++row) {
            const bool inside = col >= 1 && col <= 2 && row >= 1 && row <= 2;
            EXPECT_EQ(sheet->GetCellBackgroundColor_(col, row), inside ? 0xB40000FFu : 0xFFFFFF00u)
                << col << "," << row;
        }
    // A see-through colour is no cell's: it fills opaque.
    ASSERT_TRUE(host.apply(PanelReport::CellFill(0x00B40080)));
    EXPECT_EQ(sheet->GetCellBackgroundColor_(2, 2), 0x00B400FFu);
    ASSERT_TRUE(book.Undo());
    EXPECT_EQ(sheet->GetCellBackgroundColor_(2, 2), 0xB40000FFu);
    ASSERT_TRUE(host.undo());
    EXPECT_EQ(sheet->GetCellBackgroundColor_(1, 1), 0xFFFFFF00u);
    ASSERT_TRUE(host.redo());
    EXPECT_EQ(sheet->GetCellBackgroundColor_(1, 1), 0xB40000FFu);

    // Whole columns: one colour kept per column, put back by undo.
    selection.region = WorksheetRegion(3, 2, true);
    ASSERT_TRUE(host.apply(PanelReport::CellFill(0x0000FFFF)));
    EXPECT_EQ(sheet->GetCellBackgroundColor_(4, 500000), 0x0000FFFFu);
    ASSERT_TRUE(host.undo());
    EXPECT_EQ(sheet->GetCellBackgroundColor_(4, 500000), 0xFFFFFF00u);
    EXPECT_TRUE(said.empty());

    // A step whose sheet was deleted since writes nowhere (the sheet has
    // left its workbook), and the sheet takes no more reports.
    selection.region = WorksheetRegion(0, 0, 1, 1, 1);
    Ref<Worksheet> kept = *sheet;
    ASSERT_TRUE(host.apply(PanelReport::CellFill(0x00FF00FF)));
    const uint32_t count = book.GetUndoCount();
    ASSERT_TRUE(book.DeleteWorksheet(0));
    EXPECT_FALSE(book.Undo());
    EXPECT_EQ(book.GetUndoCount(), count - 1);
    EXPECT_LT(book.FindWorksheetIndex(kept.get()), 0);
    EXPECT_FALSE(host.apply(PanelReport::CellFill(0xFF0000FF)));
    EXPECT_EQ(said.size(), 1u);
}

TEST(PanelHostWorkbook, BadSelectionsAreRefusedAndSheetShapePicksAreOneStep)
{
    RefPtr<ServiceDocument> opened = OpenCorpus("poi/spreadsheet/57826.xlsx");
    if (!opened || !opened->GetWorkbook())
        GTEST_SKIP() << "corpus workbook not found";
    Workbook& book = *opened->GetWorkbook();
    Worksheet* sheet = book.FindWorksheetByIndex(0);
    ASSERT_NE(sheet, nullptr);
    PanelSheetSelection selection { sheet, WorksheetRegion(0, 0, 16384, 1048576, 1) };
    std::vector<std::string> said;
    PanelHost host(
        book, [&selection]() { return selection; }, false);
    host.refused = [&said](const std::string& message) { said.push_back(message); };
    const uint32_t steps = book.GetUndoCount();

    struct Case {
        WorksheetRegion region;
        const char* why;
    };
    const Case cases[] = {
        { WorksheetRegion(0, 0, 16384, 1048576, 1), "too large" },
        { WorksheetRegion(-1, 0, 2, 2, 1), "outside the sheet" },
        { WorksheetRegion(16383, 0, 5, 1, 1), "outside the sheet" },
        { WorksheetRegion(0, 0, 0, 0, 1), "outside the sheet" },
    };
    for (const Case& each : cases) {
        selection.region = each.region;
        EXPECT_FALSE(host.apply(PanelReport::CellFill(0xFF0000FF))) << each.why;
        EXPECT_NE(host.lastRefusal().find(each.why), std::string::npos) << host.lastRefusal();
    }
    selection.sheet = nullptr;
    EXPECT_FALSE(host.apply(PanelReport::CellFill(0xFF0000FF)));
    EXPECT_EQ(said.size(), 5u);
    // A read-only workbook takes no report, however good.
    selection = { sheet, WorksheetRegion(1, 1, 1, 1, 1) };
    PanelHost readOnly(
        book, [&selection]() { return selection; }, true);
    EXPECT_FALSE(readOnly.apply(PanelReport::CellFill(0xFF0000FF)));
    EXPECT_FALSE(readOnly.lastRefusal().empty());
    EXPECT_EQ(sheet->GetCellBackgroundColor_(1, 1), 0xFFFFFF00u);
    EXPECT_EQ(book.GetUndoCount(), steps);

    // The sheet's text box read from the file: a pick is one step of the
    // workbook's stack written into its drawing part, undone back to the
    // source's properties; the chooser's in-place change is one step too.
    selection.sheet = sheet;
    ASSERT_TRUE(host.bindObject(0)) << host.lastRefusal();
    EXPECT_FALSE(host.bindObject(5));
    ASSERT_TRUE(host.bindObject(0));
    const DeckFill kept = FillOf(host);
    EXPECT_EQ(kept.type, KelmoFillStyle::kFillNone);
    ASSERT_TRUE(host.apply(PanelReport::ObjectFill(0x00FF00FF))) << host.lastRefusal();
    EXPECT_EQ(book.GetUndoCount(), steps + 1);
    EXPECT_EQ(FillOf(host).type, KelmoFillStyle::kFillSolid);
    EXPECT_EQ(FillOf(host).colour, 0x00FF00FFu);
    KelmoFillStyle* fill = host.boundFillStyle();
    ASSERT_NE(fill, nullptr);
    fill->SetFillType_(KelmoFillStyle::kFillSolid);
    fill->SetColor_(0x0000FFFF);
    EXPECT_TRUE(host.commitObjectFill()) << host.lastRefusal();
    EXPECT_EQ(book.GetUndoCount(), steps + 2);
    ASSERT_TRUE(host.undo());
    EXPECT_EQ(FillOf(host).colour, 0x00FF00FFu);
    ASSERT_TRUE(host.undo());
    EXPECT_EQ(FillOf(host).type, kept.type);
    EXPECT_EQ(said.size(), 6u);
}

} // namespace
} // namespace kelmo
