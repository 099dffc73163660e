// The selection and spelling marks of the plain-text screen, rendered on
// the pad and the phone: a selection inside one line, over three lines,
// from a paragraph into a table (no end handle), with a picture selected
// (no handles), the coloured ranges, the marked-text outline and the dashed
// red underline of misspelled words; each checked by its pixels and against
// its golden (KELMO_UPDATE_GOLDENS=1 writes them anew). And the search from
// the caret.

#include "PlainTextEditorSupport.h"

#include "App/Classes/WordProcessor/ImageBlock.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Pictures/GraphicsPictures.h"
#include "App/Classes/WordProcessor/Table.h"
#include "Platform/Text/Spelling/SpellChecker.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UIPasteboard.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace kelmo::ptetest {
namespace selectiondrawing {

using wp::Paragraph;

// Compares the render with golden/<name>.png, or writes that file and compares nothing when the
// variable is set, whatever its value. A failed ASSERT leaves this function but not the test that
// called it, so the caller's loop goes on to its next pass.
void ExpectGolden(GraphicsContext& image, const std::string& name)
{
    const std::string path = std::string(testdirs::TestSourceDir()) + "/App/PlainTextEditor/golden/" + name + ".png";
    if (std::getenv("KELMO_UPDATE_GOLDENS")) {
        ASSERT_TRUE(image.WritePNG(path));
        return;
    }
    RefPtr<GraphicsContext> golden = GraphicsContext::CreateFromPNGFile(path);
    ASSERT_TRUE(golden) << path << " is missing (KELMO_UPDATE_GOLDENS=1 makes it)";
    // The sizes must match before the loop: it reads both images at the same x and y and takes the
    // share from the image's own area.
    ASSERT_EQ(golden->GetWidth(), image.GetWidth());
    ASSERT_EQ(golden->GetHeight(), image.GetHeight());
    int64_t differing = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            // A pixel counts once, if red, green or blue is off by 17 or more; a difference of 16
            // still passes. Alpha is not compared.
            const GraphicsPixel a = image.GetPixel(x, y), b = golden->GetPixel(x, y);
            if (std::abs(int(a.red) - b.red) > 16 || std::abs(int(a.green) - b.green) > 16
                || std::abs(int(a.blue) - b.blue) > 16)
                ++differing;
        }
    // Up to 0.5 percent may differ: an image of 320 by 480 has 153600 pixels, so 768 pass and 769
    // fail.
    EXPECT_LE(100.0 * double(differing) / double(image.GetWidth() * image.GetHeight()), 0.5)
        << name << ": " << differing << " pixels differ";
}

// Pixels in the rect (window points at scale 1) tinted blue by a highlight:
// blue well above red.
int Tinted(const GraphicsContext& image, GraphicsRect rect)
{
    // The rect is cut to the image, so parts outside it add nothing and a rect wholly outside
    // gives 0. Edges are truncated to whole pixels: x 10.7 with width 8 covers columns 10 to 17.
    int n = 0;
    for (int y = std::max(0, int(rect.y)); y < std::min(image.GetHeight(), int(rect.y + rect.height)); ++y)
        for (int x = std::max(0, int(rect.x)); x < std::min(image.GetWidth(), int(rect.x + rect.width)); ++x) {
            // White, grey and black have equal blue and red and do not count. The handle blue 51,
            // 77, 204 does, with a difference of 153, so this finds the discs as well as the
            // highlight.
            const GraphicsPixel p = image.GetPixel(x, y);
            if (int(p.blue) - int(p.red) > 25)
                ++n;
        }
    return n;
}

// Pixels of the given colour (within 24 per channel) in the rect.
int Coloured(const GraphicsContext& image, GraphicsRect rect, int r, int g, int b)
{
    // Same clipping and truncation as Tinted, but each channel must be near its own target: for
    // 31, 31, 31 each may run from 7 to 55.
    int n = 0;
    for (int y = std::max(0, int(rect.y)); y < std::min(image.GetHeight(), int(rect.y + rect.height)); ++y)
        for (int x = std::max(0, int(rect.x)); x < std::min(image.GetWidth(), int(rect.x + rect.width)); ++x) {
            const GraphicsPixel p = image.GetPixel(x, y);
            if (std::abs(p.red - r) <= 24 && std::abs(p.green - g) <= 24 && std::abs(p.blue - b) <= 24)
                ++n;
        }
    return n;
}

// A screen showing one fixed document, whose indices the tests rely on: paragraphs at 0, 1 and 2,
// a table of two by two cells at 3, a last paragraph at 4. Changing a text or the order shifts the
// character offsets, the expected matches and the goldens.
struct Marks {
    explicit Marks(bool pad) : screen(std::string("x"), Options(pad)), document(wp::Document::Create())
    {
        document->addDocumentObject(Paragraph::paragraphWithText(u"One line with a few words in it."));
        document->addDocumentObject(Paragraph::paragraphWithText(u"Second paragraph of the text."));
        document->addDocumentObject(Paragraph::paragraphWithText(u"Third paragraph, shorter."));
        wp::Table& table = document->makeTable();
        for (int r = 0; r < 2; ++r) {
            wp::TableRow& row = table.addRow();
            for (int c = 0; c < 2; ++c) {
                wp::TableCell& cell = row.addCell();
                cell.addDocumentObject(Paragraph::paragraphWithText(r == 0 ? u"Cell text" : u"More"));
            }
            // Called once both cells are in the row, so that the widths take in the whole row.
            row.updateCellWidths();
        }
        // Holds two misspelled words on purpose, "tabel" and "mispeled"; the spelling test expects
        // exactly two errors here and the menu test cuts "tabel,".
        document->addDocumentObject(Paragraph::paragraphWithText(u"After the tabel, a mispeled word."));
        view().setDocument(document.get());
        screen.harness->advance(0.1);
    }
    // Static because the constructor calls it to build screen, before any member exists.
    static ScreenOptions Options(bool pad)
    {
        ScreenOptions options;
        options.pad = pad;
        return options;
    }
    DocumentView& view() { return *screen.editor->documentView(); }
    // Builds the insertion point in two steps: the paragraph sets it for the character, then the
    // container updates its position, which window() reads from pt. The paragraph index counts
    // within the container given, be it the document or a cell. An index that is no paragraph,
    // such as 3 in the document, fails the test and gives back a default point; EXPECT is used
    // since ASSERT cannot leave a function that returns a value.
    wp::InsertionPoint at(wp::DocumentObjectContainer& container, int64_t paragraph, uint32_t character)
    {
        auto* p = DynamicCast<Paragraph>(container.objectAtIndex(paragraph));
        EXPECT_NE(p, nullptr);
        wp::InsertionPoint ip;
        if (p) {
            p->updateInsertionPoint(ip, character);
            container.updateInsertionPointPosition(ip);
        }
        return ip;
    }
    // Row and column are 0 or 1. The table is looked up by its index 3, so nothing may be inserted
    // in the document before it.
    wp::TableCell& cell(int row, int column)
    {
        auto* table = DynamicCast<wp::Table>(document->objectAtIndex(3));
        return *DynamicCast<wp::TableCell>(table->objectAtIndex(row)->objectAtIndex(column));
    }
    // Writes the range straight into the view and marks it selected, with no touch or gesture
    // involved, then asks for a redraw. Callers pass the two ends in document order.
    void select(const wp::InsertionPoint& a, const wp::InsertionPoint& b)
    {
        view().selectedRange() = wp::SelectionRange(a, b);
        view().selectedRange().selected = true;
        view().setNeedsDisplay();
    }
    // The view's point in the rendered window.
    GraphicsPoint window(const wp::InsertionPoint& ip)
    {
        // A null target view means the window's coordinates.
        return view().convertPointToView({ ip.pt.x, ip.pt.y }, nullptr);
    }
    // Lets the harness run a little so that pending changes are taken up, then draws at scale 1,
    // where one window point is one pixel. The pixel counters depend on that scale.
    RefPtr<GraphicsContext> render()
    {
        screen.harness->advance(0.05);
        return screen.harness->render(1);
    }
    // Takes the document off the view first: members are destroyed in reverse order, so document
    // lets go of its reference while the screen and its view still exist.
    ~Marks() { view().setDocument(nullptr); }
    ScreenFixture screen;
    Ref<wp::Document> document;
};

// Pad and phone have separate goldens: "selection_line" becomes selection_line_pad or
// selection_line_phone.
const char* Idiom(bool pad)
{
    return pad ? "_pad" : "_phone";
}

TEST(PlainTextSelectionDrawing, AOneLineRangeIsOneRectangleWithBothHandles)
{
    for (bool pad : { false, true }) {
        Marks m(pad);
        // Characters 4 to 13 of the first paragraph are "line with".
        const wp::InsertionPoint a = m.at(*m.document, 0, 4), b = m.at(*m.document, 0, 13);
        m.select(a, b);
        RefPtr<GraphicsContext> image = m.render();
        ASSERT_TRUE(image);
        const GraphicsPoint pa = m.window(a), pb = m.window(b);
        // The strip inside the selection is 10 rows high and inset by 2 points at each end. It
        // needs more than 4 tinted pixels per column, which leaves room for the glyphs: a
        // selection 60 wide gives 56 columns, so over 224 of 560.
        const double h = 14;
        // Tinted between the ends, not before the start nor after the end.
        EXPECT_GT(Tinted(*image, { pa.x + 2, pa.y + 2, pb.x - pa.x - 4, h - 4 }), int((pb.x - pa.x - 4) * 4));
        // This strip and the next stay 6 points clear of the ends, so that the handles' bars and
        // soft edges are not taken for highlight.
        EXPECT_EQ(Tinted(*image, { pa.x - 30, pa.y + 3, 24, h - 6 }), 0);
        EXPECT_EQ(Tinted(*image, { pb.x + 6, pa.y + 3, 24, h - 6 }), 0);
        // The blue discs: above the start, below the end.
        EXPECT_GT(Coloured(*image, { pa.x - 5, pa.y - 11, 10, 10 }, 51, 77, 204)
                + Tinted(*image, { pa.x - 4, pa.y - 10, 8, 8 }),
            10);
        // The disc is looked for in a square of 8 by 8 that starts 2 points under the line, clear
        // of the highlight itself.
        EXPECT_GT(Tinted(*image, { pb.x - 4, pb.y + h + 2, 8, 8 }), 10);
        ExpectGolden(*image, std::string("selection_line") + Idiom(pad));
    }
}

TEST(PlainTextSelectionDrawing, ARangeOverThreeParagraphsTintsTheLinesBetween)
{
    for (bool pad : { false, true }) {
        Marks m(pad);
        // From "words" in the first paragraph to just after "Third" in the third, so both outer
        // lines are selected in part.
        const wp::InsertionPoint a = m.at(*m.document, 0, 20), b = m.at(*m.document, 2, 5);
        m.select(a, b);
        RefPtr<GraphicsContext> image = m.render();
        ASSERT_TRUE(image);
        const GraphicsPoint pa = m.window(a), pb = m.window(b);
        // Only a position to measure from; asking for it leaves the selection as it is.
        const wp::InsertionPoint middle = m.at(*m.document, 1, 0);
        const GraphicsPoint pm = m.window(middle);
        // The whole middle line, the first line from the start, the last up
        // to the end.
        EXPECT_GT(Tinted(*image, { pm.x + 2, pm.y + 3, 100, 8 }), 400);
        // Here and for the other lines about half of the strip must be tinted, the rest being left
        // to the glyphs: 30 by 8 is 240 pixels, of which more than 120.
        EXPECT_GT(Tinted(*image, { pa.x + 2, pa.y + 3, 30, 8 }), 120);
        EXPECT_EQ(Tinted(*image, { pa.x - 40, pa.y + 3, 30, 8 }), 0);
        EXPECT_GT(Tinted(*image, { pb.x - 30, pb.y + 3, 26, 8 }), 100);
        // Lies over the unselected rest of the last line, after "Third".
        EXPECT_EQ(Tinted(*image, { pb.x + 8, pb.y + 3, 40, 8 }), 0);
        ExpectGolden(*image, std::string("selection_three") + Idiom(pad));
    }
}

TEST(PlainTextSelectionDrawing, TheEditMenuShowsBelowASelectionNearThePadsTopAndAboveItOtherwise)
{
    for (bool pad : { false, true }) {
        Marks m(pad);
        UIMenuController& menu = UIMenuController::sharedMenuController();
        // The menu and the pasteboard are shared by the whole process, so each pass starts from a
        // clean state. With the pasteboard emptied, the text found at the end can only come from
        // this pass's cut.
        menu.reset();
        UIPasteboard::generalPasteboard().setItems({});
        // The far selection must come last: it is the one still selected when Cut is tapped after
        // the loop.
        for (bool far : { false, true }) {
            // The first line, then the paragraph after the table.
            const wp::InsertionPoint a = far ? m.at(*m.document, 4, 10) : m.at(*m.document, 0, 4);
            const wp::InsertionPoint b = far ? m.at(*m.document, 4, 16) : m.at(*m.document, 0, 13);
            m.select(a, b);
            m.view().showMenu();
            UIView* callout = menu.calloutView();
            ASSERT_NE(callout, nullptr) << pad << far;
            const GraphicsRect f = callout->frame();
            // The expected centre is the middle of the two ends, but no less than half the
            // callout's width plus 4. A callout 200 wide over a middle of 60 is thus expected at
            // 104, its left edge 4 points into the window.
            const GraphicsPoint pa = m.window(a), pb = m.window(b);
            // Near the top: below the line (the pad's arrow up; the phone's
            // menu has no room above it there).
            if (!far)
                EXPECT_GE(f.y, pa.y + 12) << "below the selected line";
            else
                EXPECT_LE(f.MaxY(), pa.y + 1) << "above the selection, far " << far;
            // Centred over the selection where the window allows.
            EXPECT_NEAR(f.x + f.width / 2, std::clamp((pa.x + pb.x) / 2, f.width / 2 + 4, 1e9), 1.0);
            RefPtr<GraphicsContext> image = m.render();
            ASSERT_TRUE(image);
            // Two strips, 6 and 4 rows high, are added up, and one dark pixel per point of width
            // is enough, as the titles cover part of them. At a width of 200 that is more than 200
            // of 1800.
            EXPECT_GT(Coloured(*image, { f.x + 10, f.y + 14, f.width - 20, 6 }, 31, 31, 31)
                    + Coloured(*image, { f.x + 10, f.y + 24, f.width - 20, 4 }, 31, 31, 31),
                int(f.width))
                << "the dark bar";
            ExpectGolden(*image, std::string(far ? "menu_above" : "menu_top") + Idiom(pad));
        }
        // The first item drawn is Cut: a tap on it cuts the selected word
        // and takes the menu away.
        ASSERT_EQ(menu.visibleItems().front().title, "Cut");
        const GraphicsRect f = menu.calloutView()->frame();
        // 14 points from the left edge at half the height lies in the first item, which the line
        // above has made sure is Cut.
        m.screen.harness->tap({ f.x + 14, f.y + UIMenuController::kCalloutHeight / 2 });
        EXPECT_FALSE(menu.isMenuVisible());
        EXPECT_EQ(menu.calloutView(), nullptr);
        // Characters 10 to 16 of the last paragraph, the comma included.
        EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "tabel,");
        menu.reset();
    }
}

TEST(PlainTextSelectionDrawing, IntoATableTheTableIsTintedAndNoEndHandleShows)
{
    for (bool pad : { false, true }) {
        Marks m(pad);
        const wp::InsertionPoint a = m.at(*m.document, 2, 6);
        // The end lies in the second row, after "Mo" of "More", while the start is in the
        // paragraph above the table.
        const wp::InsertionPoint b = m.at(m.cell(1, 0), 0, 2);
        m.select(a, b);
        RefPtr<GraphicsContext> image = m.render();
        ASSERT_TRUE(image);
        const GraphicsPoint pb = m.window(b);
        // The strip is placed from the table's own offsets and not from the selection's end, so it
        // tests the tint of the table as such.
        auto* table = DynamicCast<wp::Table>(m.document->objectAtIndex(3));
        const GraphicsPoint top = m.view().convertPointToView(
            { table->XOffsetFromTopLevel() + 25 + 10, table->YOffsetFromTopLevel() + 25 + 4 }, nullptr);
        EXPECT_GT(Tinted(*image, { top.x, top.y, 40, 8 }), 200);
        // No blob under the end in the table.
        EXPECT_EQ(Coloured(*image, { pb.x - 6, pb.y + 14, 12, 14 }, 51, 77, 204), 0);
        ExpectGolden(*image, std::string("selection_table") + Idiom(pad));
    }
}

TEST(PlainTextSelectionDrawing, WithAPictureSelectedNoTextHandlesShow)
{
    for (bool pad : { false, true }) {
        Marks m(pad);
        auto* paragraph = DynamicCast<Paragraph>(m.document->objectAtIndex(1));
        RefPtr<GraphicsContext> canvas = GraphicsContext::CreateImageContext({ 30, 20 }, 1);
        // Orange, with far more red than blue, so the picture can pass neither for highlight nor
        // for a handle.
        canvas->Clear({ 0.9, 0.4, 0.1, 1 });
        wp::InsertionPoint end;
        paragraph->moveInsertionPointToEnd(end);
        paragraph->insertImage(wp::GraphicsPicture::Create(*canvas->CreateImageSnapshot()), end, 1000);
        // The picture changes its line, so lines and layout are brought up to date before any
        // position is taken.
        m.document->recalculateLines();
        m.document->layoutDocumentObjects();
        wp::ImageBlock* picture = nullptr;
        // The inserted block is found again by its type among the paragraph's objects; it is the
        // single picture there.
        for (const Ref<wp::BaseChildObject>& node : paragraph->objects())
            if (auto* block = DynamicCast<wp::ImageBlock>(node.get()))
                picture = block;
        ASSERT_NE(picture, nullptr);
        const wp::InsertionPoint a = m.at(*m.document, 0, 4), b = m.at(*m.document, 0, 13);
        m.select(a, b);
        m.view().setSelectedImageBlock(picture);
        RefPtr<GraphicsContext> image = m.render();
        ASSERT_TRUE(image);
        const GraphicsPoint pa = m.window(a), pb = m.window(b);
        // The text range stays selected and tinted beside the picture; just its two handles must
        // go.
        EXPECT_GT(Tinted(*image, { pa.x + 2, pa.y + 2, pb.x - pa.x - 4, 10 }), 100);
        EXPECT_EQ(Coloured(*image, { pa.x - 6, pa.y - 13, 12, 12 }, 51, 77, 204), 0);
        EXPECT_EQ(Coloured(*image, { pb.x - 6, pb.y + 14, 12, 14 }, 51, 77, 204), 0);
        ExpectGolden(*image, std::string("selection_picture") + Idiom(pad));
    }
}

TEST(PlainTextSelectionDrawing, ColouredRangesMarkedTextAndSpellingMarks)
{
    SpellChecker& english = SpellChecker::ForLanguage("en_US");
    for (bool pad : { false, true }) {
        Marks m(pad);
        // An orange range under the text, no handles.
        const wp::InsertionPoint a = m.at(*m.document, 1, 0), b = m.at(*m.document, 1, 6);
        // These ranges are kept apart from selectedRange(), so this one is drawn with no text
        // selected.
        m.view().textSelections().push_back(wp::SelectionRange(a, b));
        m.view().becomeFirstResponder();
        // Marked text at the end of the third paragraph.
        RefPtr<UITextRange> caret
            = UITextInputSelectionRange::Create(m.at(*m.document, 2, 25), m.at(*m.document, 2, 25), &m.view());
        m.view().setSelectedTextRange(caret.get());
        // Puts "kana" in at the caret, where it takes characters 25 to 29; 4 and 0 place the caret
        // after its last letter.
        m.view().setMarkedText(u"kana", 4, 0);
        ASSERT_TRUE(m.view().rangeOfMarkedText());
        // Without a dictionary the spelling part is left out, and so is the golden, which shows
        // the red underlines.
        bool spelling = english.HasDictionary();
        if (spelling) {
            // The checker is a shared object the document does not own, so the deleter does
            // nothing: dropping the pointer must not destroy it.
            m.document->setTextChecker(std::shared_ptr<SpellChecker>(&english, [](SpellChecker*) {}));
            m.view().spellCheckEnabled = true;
            m.view().spellCheck();
        }
        RefPtr<GraphicsContext> image = m.render();
        ASSERT_TRUE(image);
        // The orange has an alpha of 32 in 255. Over white, green falls from 255 to 239 and blue
        // to 223. Plain white is not counted, as its blue is 32 away and the limit is 24.
        const GraphicsPoint pa = m.window(a), pb = m.window(b);
        // 0xFF800020 over white: a light orange.
        EXPECT_GT(Coloured(*image, { pa.x, pa.y, pb.x - pa.x, 14 }, 255, 239, 223), 50);
        // Taken anew after the insertion, since character 29 did not exist before it.
        const wp::InsertionPoint marked = m.at(*m.document, 2, 25), markedEnd = m.at(*m.document, 2, 29);
        const GraphicsPoint pm = m.window(marked), pe = m.window(markedEnd);
        EXPECT_GT(Tinted(*image, { pm.x + 1, pm.y + 1, pe.x - pm.x - 2, 12 }), 20);
        if (spelling) {
            auto* last = DynamicCast<Paragraph>(m.document->objectAtIndex(4));
            ASSERT_EQ(last->spellingErrors.size(), 2u);
            for (const Paragraph::SpellingError& error : last->spellingErrors) {
                const GraphicsPoint from
                    = m.view().convertPointToView({ error.startPoint.x, error.startPoint.y }, nullptr);
                const GraphicsPoint to = m.view().convertPointToView({ error.endPoint.x, error.endPoint.y }, nullptr);
                // Red dashes at the line's foot: on and off along the word.
                const int red = Coloured(*image, { from.x, from.y + 14, to.x - from.x, 6 }, 204, 0, 0);
                // The two bounds tell dashes from a missing or a solid mark. For a word 40 wide
                // the strip has 240 pixels: more than 20 must be red, but fewer than 200.
                EXPECT_GT(red, int(to.x - from.x) / 2);
                EXPECT_LT(red, int(to.x - from.x) * 5);
            }
            // A correct word has none.
            const wp::InsertionPoint after = m.at(*m.document, 4, 0);
            const GraphicsPoint pw = m.window(after);
            EXPECT_EQ(Coloured(*image, { pw.x, pw.y + 14, 30, 6 }, 204, 0, 0), 0);
            ExpectGolden(*image, std::string("selection_marks") + Idiom(pad));
        }
    }
}

TEST(PlainTextSelectionDrawing, SearchFromTheCaretSelectsEachMatchInOrderWithoutWrapping)
{
    Marks m(false);
    wp::InsertionPoint start = m.at(*m.document, 0, 0);
    m.view().insertionPoint() = start;
    std::vector<std::pair<int64_t, uint32_t>> found;
    // The flags after the text are forward, match case and whole words. Each hit moves the place
    // where the next search starts, so the loop ends when no match is left.
    while (m.view().searchForTextFromCurrentPosition(u"paragraph", true, false, false)) {
        ASSERT_TRUE(m.view().selectedRange().selected);
        const wp::InsertionPoint& s = m.view().selectedRange().ipstart;
        found.emplace_back(m.document->indexOfObject(s.paragraph), s.paragraph->charIndexOfInsertionPoint(s));
        // Stops the test if the search wraps round or stays on one match, which would otherwise
        // loop for ever.
        ASSERT_LT(found.size(), 10u);
    }
    // Pairs of document index and character: "Second " is 7 characters long and "Third " is 6. No
    // other paragraph or cell holds the word.
    const std::vector<std::pair<int64_t, uint32_t>> forward { { 1, 7 }, { 2, 6 } };
    EXPECT_EQ(found, forward);
    // Backward from the end: the same two, last first; no wrap.
    found.clear();
    m.view().insertionPoint() = m.at(*m.document, 4, 10);
    // The last forward match is still selected; it is cleared so that the caret alone decides
    // where the backward search starts.
    m.view().selectedRange().selected = false;
    while (m.view().searchForTextFromCurrentPosition(u"PARAGRAPH", false, false, false)) {
        const wp::InsertionPoint& s = m.view().selectedRange().ipstart;
        found.emplace_back(m.document->indexOfObject(s.paragraph), s.paragraph->charIndexOfInsertionPoint(s));
        ASSERT_LT(found.size(), 10u);
    }
    const std::vector<std::pair<int64_t, uint32_t>> backward { { 2, 6 }, { 1, 7 } };
    EXPECT_EQ(found, backward);
    // Case kept: no match; an empty text or a long one finds nothing.
    m.view().insertionPoint() = start;
    m.view().selectedRange().selected = false;
    EXPECT_FALSE(m.view().searchForTextFromCurrentPosition(u"PARAGRAPH", true, true, false));
    EXPECT_FALSE(m.view().searchForTextFromCurrentPosition(u"", true, false, false));
    EXPECT_FALSE(m.view().searchForTextFromCurrentPosition(std::u16string(1 << 20, u'a'), true, false, false));
    // Half of a surrogate pair, which is not valid UTF-16 by itself.
    EXPECT_FALSE(m.view().searchForTextFromCurrentPosition(u"\xD800", true, false, false));
    // None of the failed searches may leave a selection behind.
    EXPECT_FALSE(m.view().selectedRange().selected);
    // Whole words: "text" of "text." matches, "tex" does not.
    EXPECT_FALSE(m.view().searchForTextFromCurrentPosition(u"tex", true, false, true));
    EXPECT_TRUE(m.view().searchForTextFromCurrentPosition(u"text", true, false, true));
}

} // namespace selectiondrawing
} // namespace kelmo::ptetest
