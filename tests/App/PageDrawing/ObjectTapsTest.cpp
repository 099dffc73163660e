// Taps that select objects on the page view: tables with their overlay
// record and its delegate's row and column sizing, breaks, misspellings
// with the checker's guesses.

#include "App/PageDrawing/EditSessionSupport.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelmo {
namespace {

using testing::EditSession;
using testing::LaidDoc;

// "before", a table of three columns and the rows, "after".
struct TableDoc {
    explicit TableDoc(uint32_t rows = 2)
    {
        Ref<DocumentPosition> at = s.doc.At(6);
        table = s.doc.document->CreateTable(*at, 3, rows);
        s.view->invalidateAllPages();
        s.view->relayoutVisiblePages();
    }
    EditSession s { { u"before", u"after" } };
    Table1* table = nullptr;
    CoreTextPageInfo& page(int64_t index = 0) { return *s.info().pageInfoForPage(index); }
    TableFrame* frame(int64_t index = 0) { return table ? page(index).tableFrameFromTable(*table) : nullptr; }
    std::vector<double> widths()
    {
        std::vector<double> out;
        for (uint32_t c = 0; c < table->GetColumnCount(); ++c)
            out.push_back(table->GetColumnWidth(c));
        return out;
    }
    void select()
    {
        s.view->selectTable(*frame(), *s.doc.At(table->GetGlyphOffset() + 1));
        ASSERT_TRUE(s.view->TableSelectionOverlayVisible());
    }
};

TEST(ObjectTaps, ATapSelectsATableWithItsOverlayAndADoubleTapEntersIt)
{
    TableDoc t;
    ASSERT_NE(t.table, nullptr);
    ASSERT_NE(t.frame(), nullptr);
    const GraphicsRect cell = t.frame()->rect;
    t.s.harness.tap(t.s.windowPoint({ cell.x + 10, cell.y + 6 }));
    ASSERT_TRUE(t.s.view->TableSelectionOverlayVisible());
    ASSERT_NE(t.s.view->selectedTable(), nullptr);
    EXPECT_EQ(t.s.view->selectedTable()->table(), t.table);
    EXPECT_FALSE(t.s.view->isFirstResponder());
    // 25 view units outside the table on every side.
    const GraphicsRect r = t.s.view->textRectToPixelRect(cell);
    const GraphicsRect overlay = t.s.view->tableOverlayRect();
    EXPECT_NEAR(overlay.x, r.x + t.s.view->pageViewsOffset() - 25, 1e-6);
    EXPECT_NEAR(overlay.y, r.y + t.s.view->yFromPage(0) - 25, 1e-6);
    EXPECT_NEAR(overlay.width, r.width + 50, 1e-6);
    EXPECT_NEAR(overlay.height, r.height + 50, 1e-6);

    // The overlay's double tap enters the table at its point.
    t.s.view->tableSelectionOverlayViewShouldStartEditingAtPoint({ 25 + 10, 25 + 6 });
    EXPECT_FALSE(t.s.view->TableSelectionOverlayVisible());
    ASSERT_NE(t.s.view->tableBeingEdited(), nullptr);
    EXPECT_EQ(t.s.view->tableBeingEdited()->table(), t.table);
    const int64_t caret = t.s.info().insertionPoint().GetGlyphOffset();
    EXPECT_GE(caret, t.table->GetGlyphOffset());
    EXPECT_LT(caret, t.table->GetGlyphOffset() + t.table->GetGlyphLength());
    // Later taps in it place the caret.
    t.s.harness.advance(1);
    t.s.harness.tap(t.s.windowPoint({ cell.x + 10, cell.y + 6 }));
    EXPECT_FALSE(t.s.view->TableSelectionOverlayVisible());
    EXPECT_NE(t.s.view->tableBeingEdited(), nullptr);
    // A tap outside the table clears both.
    t.s.harness.advance(1);
    t.s.tapAt(2);
    EXPECT_EQ(t.s.view->selectedTable(), nullptr);
    EXPECT_EQ(t.s.view->tableBeingEdited(), nullptr);
}

TEST(ObjectTaps, ColumnDragsKeepTheTableWidthAndStopAtTheFloor)
{
    const double unit = 72; // view units per inch at scale 1
    TableDoc t;
    t.select();
    const std::vector<double> start = t.widths();
    ASSERT_EQ(start.size(), 3u);
    const double total = start[0] + start[1] + start[2];
    // Widened by d, the right neighbour narrows by d.
    const double d = 0.25;
    EXPECT_TRUE(t.s.view->setWidth((start[1] + d) * unit, 1));
    std::vector<double> now = t.widths();
    EXPECT_NEAR(now[1], start[1] + d, 0.002);
    EXPECT_NEAR(now[2], start[2] - d, 0.002);
    EXPECT_NEAR(now[0] + now[1] + now[2], total, 0.003);
    // Refused: the neighbour would reach the floor, the column itself would,
    // widths of 0, below 0 and not a number, columns past the last.
    const double refused[][2] = {
        { (now[1] + now[2] - 0.1) * unit, 1 },
        { (now[1] + now[2] + 1) * unit, 1 },
        { 0.1 * unit, 0 },
        { 0, 0 },
        { -50, 1 },
        { std::nan(""), 0 },
        { 72, 3 },
        { 72, 4000 },
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(t.s.view->setWidth(r[0], uint32_t(r[1]))) << r[0] << " @" << r[1];
        EXPECT_EQ(t.widths(), now) << r[0] << " @" << r[1];
    }
    // Every width stays above the floor after all that.
    for (double w : t.widths())
        EXPECT_GT(w, 0.1);
}

TEST(ObjectTaps, TheLastColumnMovesOnlyWithFixedCellsAndNeverPastTheFloor)
{
    const double unit = 72;
    TableDoc t;
    t.select();
    const std::vector<double> start = t.widths();
    // Cells not all of fixed width: the last column stays, and the
    // percentage width is left as it was.
    for (uint32_t r = 0; r < t.table->GetRowCount(); ++r)
        for (uint32_t c = 0; c < 3; ++c)
            t.table->GetRow(r)->GetCellAt(c)->SetWidth_(true, false, int32_t(std::lround(start[c] * 1440)), 0);
    TableCell1* cell = t.table->GetRow(0)->GetCellAt(2);
    cell->SetWidth_(true, true, 0, 0.3);
    ASSERT_FALSE(t.table->AllCellsFixedWidth());
    EXPECT_FALSE(t.s.view->setWidth((start[2] - 0.2) * unit, 2));
    EXPECT_TRUE(cell->GetWidthIsPercentage());
    EXPECT_EQ(t.widths(), start);

    cell->SetWidth_(true, false, int32_t(std::lround(start[2] * 1440)), 0);
    ASSERT_TRUE(t.table->AllCellsFixedWidth());
    EXPECT_TRUE(t.s.view->setWidth((start[2] - 0.2) * unit, 2));
    EXPECT_NEAR(t.widths()[2], start[2] - 0.2, 0.002);
    // Far wider than the page: clamped to what the table may take, and
    // never to the floor or below.
    t.s.view->setWidth(100 * unit, 2);
    EXPECT_GT(t.widths()[2], 0.1);
    EXPECT_LE(t.widths()[0] + t.widths()[1] + t.widths()[2], 6.5 + 0.01);
}

TEST(ObjectTaps, RowsAndColumnsComeAndGoThroughTheOverlayEvenOnAContinuedTable)
{
    TableDoc t(60);
    ASSERT_NE(t.table, nullptr);
    // The second page shows the table's later rows.
    TableFrame* later = t.frame(1);
    ASSERT_NE(later, nullptr);
    t.s.view->selectTable(*later, *t.s.doc.At(later->startPosition()->GetGlyphOffset()));
    ASSERT_TRUE(t.s.view->TableSelectionOverlayVisible());
    t.s.view->rowAddedFromtableSelectorOverlayView();
    EXPECT_EQ(t.table->GetRowCount(), 61u);
    t.s.view->columnAddedFromtableSelectorOverlayView();
    EXPECT_EQ(t.table->GetColumnCount(), 4u);
    t.s.view->lastColumnDeletedFromtableSelectorOverlayView();
    t.s.view->lastRowDeletedFromtableSelectorOverlayView();
    EXPECT_EQ(t.table->GetColumnCount(), 3u);
    EXPECT_EQ(t.table->GetRowCount(), 60u);
    // Rows outside the frame, heights that are none.
    t.s.view->setHeight(40, 5000);
    t.s.view->setHeight(-3, 0);
    t.s.view->setHeight(std::nan(""), 0);
    TableFrame* frame = t.s.view->tableOverlayFrame();
    ASSERT_NE(frame, nullptr);
    TableRow1* row = frame->rows()[0]->row;
    t.s.view->setHeight(72, 0);
    EXPECT_NEAR(row->GetHeight(), 1.0, 0.01);
}

TEST(ObjectTaps, TapsAfterAPageBreakOrAtASectionEndSelectTheBreak)
{
    EditSession s({ u"one", u"two", u"three" });
    Ref<DocumentPosition> at = s.doc.At(3);
    ASSERT_TRUE(s.doc.document->AddPageBreak(*at));
    // "one", the break, its mark, then "two" at 5.
    Ref<DocumentPosition> section = s.doc.At(8);
    ASSERT_NE(s.doc.document->AddSectionBreak(*section, 1), nullptr);
    s.view->invalidateAllPages();
    s.view->relayoutVisiblePages();
    CoreTextPageInfo& first = *s.info().pageInfoForPage(0);
    // Just after the page break: its glyph.
    EXPECT_FALSE(s.view->selectObjectAtDocumentPosition(*s.doc.At(4), first));
    EXPECT_TRUE(s.view->isBreakSelected());
    EXPECT_EQ(s.info().GetSelectionRange().GetStart()->GetGlyphOffset(), 3);
    EXPECT_EQ(s.info().GetSelectionRange().GetEnd()->GetGlyphOffset(), 4);
    EXPECT_FALSE(s.view->selectionRangeController().GetVisible() && !s.view->isBreakSelected());
    // At the end of a section that is not the last: the one-glyph break.
    uint32_t end = 0;
    for (uint32_t o = 5; o + 1 < s.doc.document->GetGlyphLength(); ++o)
        if (s.doc.At(o)->IsAtEndOfSection()) {
            end = o;
            break;
        }
    ASSERT_GT(end, 0u);
    CoreTextPageInfo* page = s.info().pageContainingDocumentPosition(end, true);
    ASSERT_NE(page, nullptr);
    s.view->selectObjectAtDocumentPosition(*s.doc.At(end), *page);
    EXPECT_TRUE(s.view->isBreakSelected());
    EXPECT_EQ(s.info().GetSelectionRange().GetStart()->GetGlyphOffset(), end);
    EXPECT_EQ(s.info().GetSelectionRange().GetEnd()->GetGlyphOffset(), end + 1);
    // Plain text selects nothing.
    s.view->selectObjectAtDocumentPosition(*s.doc.At(1), first);
    EXPECT_FALSE(s.view->isBreakSelected());
}

TEST(ObjectTaps, SpellingMenusBindTheFirstSevenGuessesOrSayThereAreNone)
{
    std::vector<std::u16string> nine;
    for (char16_t c = u'a'; c < u'a' + 9; ++c)
        nine.push_back(std::u16string(3, c));
    const std::vector<UIMenuItem> items = CoreTextScrollView::spellMenuItemsForGuesses(nine);
    ASSERT_EQ(items.size(), 9u);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].title, std::string(3, char('a' + i)));
        EXPECT_EQ(items[i].action, i < 7 ? "spellCorrectionChosen" + std::to_string(i) : std::string());
    }
    const std::vector<UIMenuItem> none = CoreTextScrollView::spellMenuItemsForGuesses({});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].title, "No Replacements Found");
    EXPECT_EQ(none[0].action, "noReplacementsFound");
}

TEST(ObjectTaps, TappingAMisspellingOffersGuessesAndChoosingOneReplacesTheWord)
{
    EditSession s({ u"the wrold turns slowly" });
    s.info().spellCheckEnabled = true;
    s.view->invalidateAllPages();
    s.view->relayoutVisiblePages();
    CoreTextPageInfo& page = *s.info().pageInfoForPage(0);
    if (!page.spellErrorFromDocumentPosition(*s.doc.At(6)))
        GTEST_SKIP() << "no en_US dictionary installed";
    UIMenuController::sharedMenuController().reset();
    // With text selected a tap neither selects the word nor opens the menu.
    s.select(0, 3);
    s.info().setInsertionPoint(*s.doc.At(6));
    EXPECT_FALSE(s.view->SpellErrorTouchHandled(page, true));
    EXPECT_EQ(s.view->spellErrorSelectionRange(), nullptr);

    s.tapAt(6);
    ASSERT_NE(s.view->spellErrorSelectionRange(), nullptr);
    EXPECT_EQ(s.view->spellErrorSelectionRange()->GetStart()->GetGlyphOffset(), 4);
    const std::vector<UIMenuItem> items = UIMenuController::sharedMenuController().menuItems();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].action, "spellCorrectionChosen0");
    s.harness.advance(0.25);
    EXPECT_TRUE(UIMenuController::sharedMenuController().isMenuVisible());
    s.view->spellCorrectionChosen0();
    EXPECT_EQ(s.text().substr(0, 4 + items[0].title.size()),
        u"the " + std::u16string(items[0].title.begin(), items[0].title.end()));
    EXPECT_EQ(s.view->spellErrorSelectionRange(), nullptr);
    EXPECT_TRUE(s.info().GetSelectionRange().IsEmpty());
    // A choice with nothing selected changes nothing.
    const std::u16string before = s.text();
    s.view->spellCorrectionChosen3();
    s.view->noReplacementsFound();
    EXPECT_EQ(s.text(), before);
    UIMenuController::sharedMenuController().reset();
}

} // namespace
} // namespace kelmo
