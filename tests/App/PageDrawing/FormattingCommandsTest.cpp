// The page view's formatting commands: character traits with their
// tri-state answers, paragraph alignment, spacing, lists, indents and
// columns, named styles, and the table overlay's region commands.

#include "App/PageDrawing/EditSessionSupport.h"
#include "App/Classes/WordProcessor/TableProperties.h"
#include "App/Classes/iPhone/FontManager.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

using testing::EditSession;
using testing::LaidDoc;

Paragraph1& ParagraphAt(EditSession& s, uint32_t offset)
{
    return *s.doc.At(offset)->GetParagraph();
}

// "alpha " plain, "beta" bold at 10.5 points, then " gamma" plain.
EditSession MixedSession()
{
    return EditSession({}, [](LaidDoc& doc, Section1& section) {
        Paragraph1& p = doc.Add(section, u"alpha ");
        TextRun& bold = doc.AddRun(p, u"beta");
        bold.GetOrCreateCharacterStyle()->SetBold(true);
        bold.GetOrCreateCharacterStyle()->SetFontSize(10.5);
        doc.AddRun(p, u" gamma");
        doc.Add(section, u"second paragraph");
    });
}

TEST(FormattingCommands, AnEmptySelectionBoldsOnlyTheNextTypedText)
{
    EditSession s = MixedSession();
    s.select(2, 2);
    const std::u16string before = s.text();
    EXPECT_EQ(s.view->boldFromInsertionPoint(), 0);
    s.view->performBold();
    EXPECT_EQ(s.text(), before);
    EXPECT_EQ(s.view->boldFromInsertionPoint(), 1);
    EXPECT_EQ(s.screen.styleChanges, 1);
    s.view->insertTextAtCurrentInsertionPoint(u"X");
    s.select(2, 3);
    EXPECT_EQ(s.view->boldFromInsertionPoint(), 1);
    // The text around it keeps its weight.
    s.select(0, 2);
    EXPECT_EQ(s.view->boldFromInsertionPoint(), 0);
}

TEST(FormattingCommands, TraitsAnswerMixedAcrossRunsAndParagraphsAndTheCommandUnifiesThem)
{
    EditSession s = MixedSession();
    struct Case {
        uint32_t start, end;
        int32_t bold;
    } cases[] = {
        { 0, 5, 0 }, // plain only
        { 6, 10, 1 }, // bold only
        { 3, 8, -1 }, // plain into bold
        { 7, 14, -1 }, // bold into plain
        // From the bold run into the plain second paragraph.
        { 8, 22, -1 },
    };
    for (const Case& c : cases) {
        s.select(c.start, c.end);
        EXPECT_EQ(s.view->boldFromInsertionPoint(), c.bold) << c.start << ".." << c.end;
    }
    s.select(3, 8);
    s.view->performBold();
    EXPECT_EQ(s.view->boldFromInsertionPoint(), 1);
    // Bold again takes it off; italic and underline toggle on their own.
    s.view->performBold();
    EXPECT_EQ(s.view->boldFromInsertionPoint(), 0);
    s.view->performItalic();
    s.view->performUnderline();
    EXPECT_EQ(s.view->italicFromInsertionPoint(), 1);
    EXPECT_EQ(s.view->underlineFromInsertionPoint(), 1);
    EXPECT_EQ(s.view->boldFromInsertionPoint(), 0);
    // Undo brings the bold run back as it was, the plain head of the
    // range's first run lending it nothing.
    OfficeUndoManager& undo = *s.doc.document->GetUndoManager();
    s.doc.document->StopUndoTethering(nullptr);
    while (undo.CanUndo())
        undo.Undo(nullptr);
    s.select(6, 10);
    EXPECT_EQ(s.view->boldFromInsertionPoint(), 1);
    EXPECT_EQ(s.view->italicFromInsertionPoint(), 0);
    s.select(0, 6);
    EXPECT_EQ(s.view->boldFromInsertionPoint(), 0);
}

TEST(FormattingCommands, SizeFontAndColourGettersReadWhatTheSettersWrote)
{
    EditSession s = MixedSession();
    s.select(6, 10);
    // A 10.5-point run answers its whole points.
    EXPECT_EQ(s.view->fontSizeFromInsertionPoint(), 10);
    s.select(0, 5);
    s.view->setFontSize(17.5);
    s.view->setTextColor(0x11223344);
    s.view->setTextBackgroundColor(0x00FF00FF);
    EXPECT_EQ(s.view->fontSizeFromInsertionPoint(), 17);
    EXPECT_EQ(s.view->textColorFromInsertionPoint(), 0x11223344u);
    EXPECT_EQ(s.view->backgroundColorFromInsertionPoint(), 0x00FF00FFu);
    const int32_t index = FontManager::indexOfFontFamilyName(String::Create(u"Courier").get());
    s.view->setFontIndex(index);
    EXPECT_EQ(s.view->fontIndexFromInsertionPoint(), index);
    // Sizes that are no size change nothing.
    s.view->setFontSize(-4);
    s.view->setFontSize(std::nan(""));
    EXPECT_EQ(s.view->fontSizeFromInsertionPoint(), 17);
}

TEST(FormattingCommands, ParagraphCommandsSetWhatTheGettersAnswer)
{
    EditSession s({ u"one", u"two", u"three" });
    struct Align {
        void (CoreTextScrollView::*command)();
        int32_t value;
    } aligns[] = {
        { &CoreTextScrollView::centerAlign, 1 },
        { &CoreTextScrollView::rightAlign, 2 },
        { &CoreTextScrollView::justifyAlign, 3 },
        { &CoreTextScrollView::leftAlign, 0 },
    };
    // A range from the first paragraph to the very start of the third
    // leaves the third out.
    for (const Align& a : aligns) {
        s.select(1, 8);
        (s.view.get()->*a.command)();
        EXPECT_EQ(s.view->textAlignmentFromInsertionPoint(), a.value);
        s.select(5, 5);
        EXPECT_EQ(s.view->textAlignmentFromInsertionPoint(), a.value);
    }
    s.select(1, 8);
    s.view->centerAlign();
    s.select(9, 9);
    EXPECT_EQ(s.view->textAlignmentFromInsertionPoint(), 0);

    s.select(0, 0);
    // The paragraphs were made with exact spacing.
    EXPECT_DOUBLE_EQ(s.view->lineSpacingMultiplierFromInsertionPoint(), 1.0);
    s.view->setLineSpacingMultiplier(1.5);
    EXPECT_DOUBLE_EQ(s.view->lineSpacingMultiplierFromInsertionPoint(), 1.5);
    s.view->setParagraphTopMargin(12);
    s.view->setParagraphBottomMargin(6);
    EXPECT_NEAR(s.view->paragraphTopMarginFromInsertionPoint(), 12, 1e-9);
    EXPECT_NEAR(s.view->paragraphBottomMarginFromInsertionPoint(), 6, 1e-9);

    const double before = ParagraphAt(s, 0).GetOrCreateParagraphStyle()->GetEffectiveLeftMargin();
    s.view->indentRight();
    s.view->indentRight();
    EXPECT_NEAR(ParagraphAt(s, 0).GetOrCreateParagraphStyle()->GetEffectiveLeftMargin(), before + 1.0, 1e-6);
    s.view->indentLeft();
    EXPECT_NEAR(ParagraphAt(s, 0).GetOrCreateParagraphStyle()->GetEffectiveLeftMargin(), before + 0.5, 1e-6);

    EXPECT_EQ(s.view->columnCountAtInsertionPoint(), 1u);
    s.view->setColumnCountAtInsertionPoint(3);
    EXPECT_EQ(s.view->columnCountAtInsertionPoint(), 3u);
}

TEST(FormattingCommands, BulletAndNumberingToggleAnyListOffAndUndoBringsItBack)
{
    EditSession s({ u"one", u"two" });
    s.select(0, 0);
    EXPECT_EQ(s.view->GetListStyle(), 0);
    s.view->numbering();
    EXPECT_EQ(s.view->GetListStyle(), 2);
    // Bullet on a numbered paragraph removes the list rather than switching.
    s.view->bullet();
    EXPECT_EQ(s.view->GetListStyle(), 0);
    s.view->bullet();
    EXPECT_EQ(s.view->GetListStyle(), 1);
    // A tap between closes the step, as a lift of the finger does.
    s.view->SetUndoBoundary();
    s.view->clearBulleting();
    EXPECT_EQ(s.view->GetListStyle(), 0);
    // The list is cleared only by the undoable edit, so undo restores it.
    s.doc.document->StopUndoTethering(nullptr);
    ASSERT_TRUE(s.doc.document->GetUndoManager()->Undo(nullptr));
    s.select(0, 0);
    EXPECT_EQ(s.view->GetListStyle(), 1);
}

TEST(FormattingCommands, NamedStylesApplyTheirCharacterStyleOnlyWhenTheyHaveOne)
{
    EditSession s({ u"first words", u"second" });
    Ref<NamedStyle> plain = NamedStyle::Create(s.doc.document.get());
    s.select(2, 2);
    s.view->paragraphStyleChooserViewDidChooseNamedStyle(plain.get());
    s.view->paragraphStyleChooserViewDidChooseNamedStyle(nullptr);
    EXPECT_EQ(s.screen.styleChanges, 0);
    EXPECT_EQ(s.view->italicFromInsertionPoint(), 0);

    Ref<NamedStyle> emphasis = NamedStyle::Create(s.doc.document.get());
    Ref<CharacterStyle> italic = CharacterStyle::Create();
    italic->SetItalic(true);
    emphasis->SetCharacterStyle(italic);
    s.view->paragraphStyleChooserViewDidChooseNamedStyle(emphasis.get());
    // An empty selection takes the caret's whole paragraph.
    s.select(0, 11);
    EXPECT_EQ(s.view->italicFromInsertionPoint(), 1);
    s.select(12, 18);
    EXPECT_EQ(s.view->italicFromInsertionPoint(), 0);
}

// Two rows of three cells and one row of one: a column index past a short
// row's cells skips that row.
struct TableSession {
    Table1* table = nullptr;
    EditSession s { { u"before" }, [this](LaidDoc& doc, Section1& section) {
                       Ref<Table1> made = Table1::Create();
                       for (int r = 0; r < 2; ++r) {
                           TableRow1* row = made->NewRow_(testing::kEnd);
                           for (int c = 0; c < 3; ++c)
                               doc.Add(*row->NewCell_(testing::kEnd), c ? u"cell" : u"head");
                       }
                       doc.Add(*made->NewRow_(testing::kEnd)->NewCell_(testing::kEnd), u"short");
                       section.AddObject_(made, testing::kEnd);
                       doc.Add(section, u"after");
                       table = made.get();
                   } };
    TableFrame& frame()
    {
        return *s.info().pageInfoForPage(0)->tableFrameFromDocumentPosition(
            *s.doc.At(table->GetGlyphOffset() + 1), true);
    }
    void overlay(CoreTextScrollView::TableOverlayRegion region)
    {
        s.view->showSelectionOverlayForTable(frame(), *s.info().pageInfoForPage(0));
        s.view->setSelectedRegion(region);
    }
    bool bold(uint32_t row, uint32_t column)
    {
        TableCell1* cell = table->GetRow(row)->GetCellAt(column);
        Ref<DocumentPosition> at = s.doc.At(cell->GetGlyphOffset() + 1);
        return at->GetCharacterStyle() && at->GetCharacterStyle()->GetBold();
    }
};

TEST(FormattingCommands, OverlayRegionsReachTheirCellsAndIndexesOutsideTheFrameDoNothing)
{
    TableSession t;
    ASSERT_NE(t.table, nullptr);
    EXPECT_EQ(t.s.view->GetHeaderRowCount(), 0u);
    using Region = CoreTextScrollView::TableOverlayRegion;
    struct Case {
        Region region;
        std::vector<std::pair<uint32_t, uint32_t>> bolded;
    } cases[] = {
        { { 1, 2, 1, 1, false, false }, { { 1, 2 } } },
        { { 0, -1, 1, 3, true, false }, { { 0, 0 }, { 0, 1 }, { 0, 2 } } },
        // The short third row has no third cell.
        { { -1, 2, 3, 1, false, true }, { { 0, 2 }, { 1, 2 } } },
        { { 7, 0, 1, 1, false, false }, {} },
        { { 9, -1, 1, 3, true, false }, {} },
        { { -5, -1, 1, 3, true, false }, {} },
        { { -1, 40, 3, 1, false, true }, {} },
        { { 0, -3, 1, 1, false, false }, {} },
    };
    for (const Case& c : cases) {
        TableSession fresh;
        fresh.overlay(c.region);
        EXPECT_EQ(fresh.s.view->boldFromInsertionPoint(), c.bolded.empty() ? -1 : 0);
        fresh.s.view->performBold();
        int bolded = 0;
        for (uint32_t r = 0; r < 3; ++r)
            for (uint32_t col = 0; col < fresh.table->GetRow(r)->GetCellCount(); ++col)
                bolded += fresh.bold(r, col);
        EXPECT_EQ(bolded, int(c.bolded.size())) << c.region.row << "," << c.region.column;
        for (auto [r, col] : c.bolded)
            EXPECT_TRUE(fresh.bold(r, col)) << r << "," << col;
    }
}

TEST(FormattingCommands, HeaderAndFooterCountsGoThroughTheTableStyle)
{
    TableSession t;
    t.overlay({ 0, 0, 1, 1, false, false });
    t.s.view->SetHeaderRowCount(1);
    t.s.view->SetFooterRowCount(1);
    t.s.view->SetHeaderColumnCount(1);
    t.overlay({ 0, 0, 1, 1, false, false });
    EXPECT_EQ(t.s.view->GetHeaderRowCount(), 1u);
    EXPECT_EQ(t.s.view->GetFooterRowCount(), 1u);
    EXPECT_EQ(t.s.view->GetHeaderColumnCount(), 1u);
    t.s.view->hideSelectionOverlayForTable(false);
    EXPECT_EQ(t.s.view->GetHeaderRowCount(), 0u);
}

} // namespace
} // namespace kelmo
