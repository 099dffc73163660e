// The containers' band records, which drawing and lookups by y read instead
// of walking every child above the view: after every kind of edit, undo, a
// zoom and a relayout, the record equals the children's bands summed again,
// the lookups answer as a walk does, and a frame drawn far down equals the
// same frame of a view over the saved text opened anew.

#include "PlainTextEditorSupport.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Fonts/PlatformDocumentView.h"
#include "App/Classes/WordProcessor/Table.h"

#include <cctype>
#include <fstream>
#include <random>
#include <sstream>

namespace kelmo::ptetest {
namespace {

using wp::Document;
using wp::DocumentObject;
using wp::DocumentObjectContainer;
using wp::Paragraph;

// The bytes are copied into the string, so the result outlives the Data. The first test reads
// these bytes back into a second document to compare with.
std::string Saved(Document& document)
{
    Ref<Data> data = WPDocumentToTextData(document, nullptr, nullptr, wp::TextSave::AsRead);
    return std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length());
}

// The bands walked one child at a time, as the record must hold them.
std::vector<double> WalkedBefore(DocumentObjectContainer& container)
{
    // Margins are multiplied by the view's scale below while height() is added as it stands, so
    // the sum takes height() to be in view units already.
    const double s = container.GetViewScaleFactor();
    std::vector<double> before;
    double sum = 0;
    for (const Ref<wp::BaseChildObject>& node : container.objects()) {
        // The running sum is pushed before the cast is tried, so a child that is no DocumentObject
        // still gets an entry, with a band of no height. Entry i therefore belongs to child i;
        // bands of 10 and 20 give 0, 10 and, from the push after the loop, 30.
        before.push_back(sum);
        if (auto* child = DynamicCast<DocumentObject>(node.get()))
            sum += child->topMargin * s + child->height() + child->bottomMargin * s;
    }
    // The closing entry is the total height, which makes the list one longer than the children; an
    // empty container gives a single 0.
    before.push_back(sum);
    return before;
}

// Gives the first child whose lower edge lies strictly past y. With bands of 10 and 20, a distance
// of 10 gives the second child, a negative one the first, and 30 or more gives null.
DocumentObject* WalkedFromY(DocumentObjectContainer& container, double y)
{
    const double s = container.GetViewScaleFactor();
    // The caller's y counts from the top level, while the sum starts at this container's own top;
    // for a table cell the two differ.
    const double d = y - container.YOffsetFromTopLevel();
    double sum = 0;
    for (const Ref<wp::BaseChildObject>& node : container.objects()) {
        auto* child = DynamicCast<DocumentObject>(node.get());
        if (!child)
            continue;
        sum += child->topMargin * s + child->height() + child->bottomMargin * s;
        if (sum > d)
            return child;
    }
    return nullptr;
}

// The record the container holds now (not made again) against the walk,
// and the lookups at a spread of heights, in the document and each table
// cell.
void ExpectRecordsMatchTheWalk(DocumentObjectContainer& container, std::mt19937& random)
{
    const std::vector<double> walked = WalkedBefore(container);
    const DocumentObjectContainer::Bands& bands = container.bands();
    // The loop below indexes the record by the walk's length, so a shorter record has to stop the
    // helper here.
    ASSERT_EQ(bands.before.size(), walked.size());
    for (size_t i = 0; i < walked.size(); ++i)
        ASSERT_NEAR(bands.before[i], walked[i], 1e-6) << "child " << i;
    const double top = container.YOffsetFromTopLevel();
    const double total = walked.back();
    for (int probe = 0; probe < 40; ++probe) {
        // The probes run from 5 above the container to nearly 5 below it. For a total of 100 they
        // lie between top - 5 and top + 104.89, so both the first child's answer from above and
        // the null past the end can come up.
        const double y = top - 5 + double(random() % 1000) / 1000.0 * (total + 10);
        ASSERT_EQ(container.documentObjectFromY(y), WalkedFromY(container, y)) << "at y " << y;
    }
    for (size_t i = 0; i < container.objectCount(); ++i) {
        auto* child = DynamicCast<DocumentObject>(container.objectAtIndex(int64_t(i)));
        if (!child)
            continue;
        // The walk has an entry for each child, so the child's index picks its own top from it.
        ASSERT_NEAR(container.YFromDocumentObject(child), top + walked[i], 1e-6);
        if (auto* table = DynamicCast<wp::Table>(child)) {
            // Cells are containers with records of their own. Calling the helper on them also
            // reaches tables nested inside cells, and the one generator passed by reference goes
            // on with new heights instead of repeating them.
            for (const Ref<wp::BaseChildObject>& row : table->objects())
                for (const Ref<wp::BaseChildObject>& cell : row->objects())
                    if (auto* inner = DynamicCast<DocumentObjectContainer>(cell.get()))
                        ExpectRecordsMatchTheWalk(*inner, random);
        }
    }
}

Ref<GraphicsContext> DrawDocumentLayer(DocumentView& view)
{
    const GraphicsRect f = view.frame();
    Ref<GraphicsContext> image = *GraphicsContext::CreateImageContext({ f.width, f.height }, 1);
    // Opaque white everywhere first, so parts that the drawing leaves alone compare equal between
    // two images.
    image->Clear({ 1, 1, 1, 1 });
    const GraphicsPoint o = view.contentOffset();
    // Moves the document point at the content offset to the image's corner: with an offset of 500,
    // document y 500 lands on row 0. The rectangle handed to drawDocument stays in document
    // coordinates.
    image->TranslateCTM(-o.x, -o.y);
    // drawDocument is given no context, so the image is made the current one around the call; the
    // push and the pop must stay paired.
    GraphicsContext::PushCurrent(*image);
    view.drawDocument(*view.document123(), { o.x, o.y, f.width, f.height });
    GraphicsContext::PopCurrent();
    return image;
}

// Counts a pixel once however many of its channels differ, and leaves alpha out. The loops run
// over the size of a, so b must be at least as large; the callers draw both from views with equal
// frames.
int DifferentPixels(const GraphicsContext& a, const GraphicsContext& b)
{
    int differ = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) {
            const GraphicsPixel p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            differ += p.red != q.red || p.green != q.green || p.blue != q.blue;
        }
    return differ;
}

std::string Licence()
{
    std::ifstream in("/usr/share/common-licenses/GPL-3", std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // A file that can't be opened leaves the buffer empty, and the text made below takes its
    // place. The cut at 12000 bytes may fall inside a line.
    std::string text = buffer.str().substr(0, 12000);
    // Paragraphs 0, 3, 6 and so on are short and the others long, so the bands differ in height.
    if (text.empty())
        for (int i = 0; i < 200; ++i)
            text += "Paragraph " + std::to_string(i) + (i % 3 ? " with words enough to wrap on a phone once.\n" : "\n");
    return text;
}

// Sixty steps go six times through ten kinds of edit. After each step the records are checked
// against the walk, then a frame far from the edit is drawn and compared: in the first thirty
// steps with a fresh view, afterwards with the same view once its record is remade.
TEST(PlainTextBands, TheRecordFollowsEveryEditAndFarFramesEqualAFreshView)
{
    // The app's fonts before the first read, as at the app's start: the
    // text read again below takes the same font indexes.
    wp::RegisterAppFontList();
    ScreenFixture screen(Licence(), ScreenOptions {});
    DocumentView& view = *screen.editor->documentView();
    view.becomeFirstResponder();
    Document& document = *view.document123();
    UITestHarness& harness = *screen.harness;
    // The fixed seed repeats the same edits on each run, so the step number in a failure's trace
    // leads back to the same case.
    std::mt19937 random(7);
    // Gives 0 to n - 1; n must be above zero, since the remainder by zero is undefined.
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    auto caretAt = [&](int64_t index, uint32_t character) {
        auto* p = DynamicCast<Paragraph>(document.objectAtIndex(index));
        if (!p)
            return;
        wp::InsertionPoint ip;
        // A random column past the paragraph's end becomes its end, so short paragraphs are edited
        // at their last position.
        p->updateInsertionPoint(ip, std::min(character, uint32_t(p->getCharacterCount())));
        document.updateInsertionPointPosition(ip);
        RefPtr<UITextRange> range = UITextInputSelectionRange::Create(ip, ip, &view);
        view.setSelectedTextRange(range.get());
    };
    int compared = 0;
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Edits near the top, where every band below moves. Margins and
        // zooms come in the second half only: the saved text keeps neither,
        // so a view over it is compared with the first half's frames.
        const bool late = step >= 30;
        // Picks among the first twelve children at most: with 5 children the result is 0 to 4. The
        // lower bound of 1 keeps pick from dividing by zero if the edits leave the document empty.
        const int64_t paragraph = pick(std::max<int>(1, std::min<int>(int(document.objectCount()), 12)));
        caretAt(paragraph, uint32_t(pick(60)));
        switch (step % 10) {
        case 0:
            harness.typeText("some words typed here to make the line wrap once more ");
            break;
        case 1:
            harness.pressKey(UIKey::kReturn);
            break;
        case 2:
            harness.pressKey(UIKey::kBackSpace);
            break;
        case 3:
            view.selectParagraphAtInsertionPoint();
            harness.pressKey(UIKey::kBackSpace);
            break;
        case 4:
            view.selectWordAtInsertionPoint();
            view.performCopy();
            // Setting the caret replaces the word's selection, so the paste goes in at the start
            // of the following paragraph instead of over the copied word.
            caretAt(paragraph + 1, 0);
            view.paste();
            break;
        case 5:
            harness.pressKey("z", kUIKeyModifierControl);
            break;
        case 6:
            harness.pressKey("z", kUIKeyModifierControl | kUIKeyModifierShift);
            break;
        case 7:
            if (late) {
                // A margin changed in the model alone, negative ones too:
                // no layout pass of the document follows.
                wp::InsertionPoint ip = view.insertionPoint();
                // Margins from -10 to 29. A negative one can make a band's end lie above its
                // start.
                document.setParagraphTopMargin(double(pick(40)) - 10, ip);
            } else {
                harness.typeText("x");
            }
            break;
        case 8:
            // Step 38 passes true, 48 false and 58 true, because step / 10 is 3, 4 and 5.
            if (late)
                screen.zoomStep({ 100, 100 }, (step / 10) % 2 == 1);
            else
                harness.pressKey(UIKey::kDelete);
            break;
        default:
            harness.pressKey(UIKey::kDelete);
            break;
        }
        harness.advance(0.05);
        ExpectRecordsMatchTheWalk(document, random);
        // A failed ASSERT inside the helper returns from the helper alone; this check ends the
        // test at the first step that goes wrong.
        ASSERT_FALSE(HasFailure());
        // A frame far below the edit.
        const double height = view.contentSize().height;
        // Between 20 and 79 hundredths of the content height, cut to a whole number: a height of
        // 5001 at 37 gives 1850. Whole offsets keep both drawings on the same pixel grid.
        view.setContentOffset({ 0, std::trunc(height * double(20 + pick(60)) / 100.0) });
        // Drawn with the record as the edit left it, so this has to come before the branch below
        // that has the record made again.
        Ref<GraphicsContext> drawn = DrawDocumentLayer(view);
        if (!late) {
            // The same frame of a view over the saved text opened anew.
            const std::string bytes = Saved(document);
            Ref<Document> reread = wp::WPDocumentFromTextData(
                *Data::Create(std::vector<uint8_t>(bytes.begin(), bytes.end())), nullptr, nullptr);
            Ref<DocumentView> fresh = DocumentView::initWithFrame(view.frame());
            fresh->setDocumentViewDelegate(view.documentViewDelegate());
            fresh->setDocument(reread.get());
            // Scale, width, line counts and heights are compared ahead of the pixels, so a
            // difference in layout is reported by paragraph and not just as a number of pixels.
            ASSERT_EQ(fresh->scaleFactor(), view.scaleFactor());
            ASSERT_EQ(reread->width, document.width);
            ASSERT_EQ(reread->objectCount(), document.objectCount());
            for (size_t i = 0; i < document.objectCount(); ++i) {
                auto* a = DynamicCast<Paragraph>(document.objectAtIndex(int64_t(i)));
                auto* b = DynamicCast<Paragraph>(reread->objectAtIndex(int64_t(i)));
                ASSERT_TRUE(a && b);
                ASSERT_EQ(a->lines().size(), b->lines().size()) << "paragraph " << i;
                ASSERT_DOUBLE_EQ(a->height(), b->height()) << "paragraph " << i;
            }
            ASSERT_DOUBLE_EQ(fresh->contentSize().height, height);
            fresh->setContentOffset(view.contentOffset());
            EXPECT_EQ(DifferentPixels(*drawn, *DrawDocumentLayer(*fresh)), 0) << "at " << view.contentOffset().y;
            fresh->setDocument(nullptr);
            ++compared;
        } else {
            // The record made again from nothing draws the same frame.
            wp::BaseChildObject::LayoutMayHaveMoved();
            EXPECT_EQ(DifferentPixels(*drawn, *DrawDocumentLayer(view)), 0) << "at " << view.contentOffset().y;
        }
        ASSERT_FALSE(HasFailure());
    }
    // Steps 0 to 29 take the comparison with a fresh view; the count shows that none of them
    // passed it by.
    EXPECT_EQ(compared, 30);
}

TEST(PlainTextBands, TypingInATableCellMovesTheBandsBelowTheTable)
{
    std::string text;
    for (int i = 0; i < 80; ++i)
        text += "Line " + std::to_string(i) + " of the text below the table, long enough to wrap once on a phone.\n";
    ScreenFixture screen(text, ScreenOptions {});
    DocumentView& view = *screen.editor->documentView();
    view.becomeFirstResponder();
    Document& document = *view.document123();
    // A table of two rows of two cells after the second paragraph.
    Ref<Document> scratch = Document::Create();
    wp::Table& made = scratch->makeTable();
    for (int r = 0; r < 2; ++r) {
        wp::TableRow& row = made.addRow();
        for (int c = 0; c < 2; ++c)
            row.addCellWithParagraph();
        row.updateCellWidths();
    }
    // made refers to a table that the scratch document holds. This Ref keeps it alive when the
    // next line takes it out of there.
    Ref<wp::Table> table(made);
    scratch->removeObjectAtIndex(0);
    document.insertDocumentObject(table, 2);
    view.relayoutView();
    document.layoutDocumentObjects();
    std::mt19937 random(11);
    ExpectRecordsMatchTheWalk(document, random);
    // Children 0 and 1 are paragraphs and 2 is the table, so child 3 is the first one below it.
    // Its top is the measure for both the growth and the undo.
    const double below = document.YFromDocumentObject(DynamicCast<DocumentObject>(document.objectAtIndex(3)));
    auto* cell = DynamicCast<wp::TableCell>(table->objectAtIndex(1)->objectAtIndex(0));
    ASSERT_NE(cell, nullptr);
    auto* first = DynamicCast<Paragraph>(cell->firstDocumentObject());
    ASSERT_NE(first, nullptr);
    wp::InsertionPoint ip;
    first->updateInsertionPoint(ip, 0);
    // The position is worked out by the cell, which holds the paragraph, where the first test asks
    // the document.
    cell->updateInsertionPointPosition(ip);
    RefPtr<UITextRange> range = UITextInputSelectionRange::Create(ip, ip, &view);
    view.setSelectedTextRange(range.get());
    for (int i = 0; i < 4; ++i) {
        screen.harness->typeText("words that wrap in a narrow cell");
        screen.harness->pressKey(UIKey::kReturn);
        screen.harness->advance(0.05);
        ExpectRecordsMatchTheWalk(document, random);
        ASSERT_FALSE(HasFailure());
    }
    // The cell grew, and with it everything below the table.
    EXPECT_GT(document.YFromDocumentObject(DynamicCast<DocumentObject>(document.objectAtIndex(3))), below + 40);
    // The cell began with one paragraph and four Returns each split off another, which makes 5.
    EXPECT_EQ(cell->objectCount(), 5u);
    // Runs until nothing is left to undo, so the check does not depend on how the typing was
    // grouped into steps.
    while (view.undoManager2().canUndo())
        view.performUndo();
    screen.harness->advance(0.05);
    ExpectRecordsMatchTheWalk(document, random);
    EXPECT_NEAR(document.YFromDocumentObject(DynamicCast<DocumentObject>(document.objectAtIndex(3))), below, 1e-6);
}

TEST(PlainTextBands, AWholeDocumentSelectionTintsEveryLineOfAFarFrame)
{
    wp::RegisterAppFontList();
    ScreenFixture screen(Licence(), ScreenOptions {});
    DocumentView& view = *screen.editor->documentView();
    view.becomeFirstResponder();
    view.selectDocument();
    ASSERT_TRUE(view.selectedRange().selected);
    Document& document = *view.document123();
    for (double share : { 0.3, 0.6, 0.85 }) {
        SCOPED_TRACE(share);
        view.setContentOffset({ 0, std::trunc(view.contentSize().height * share) });
        const GraphicsRect f = view.frame();
        const GraphicsPoint o = view.contentOffset();
        Ref<GraphicsContext> image = *GraphicsContext::CreateImageContext({ f.width, f.height }, 1);
        image->Clear({ 1, 1, 1, 1 });
        image->TranslateCTM(-o.x, -o.y);
        GraphicsContext::PushCurrent(*image);
        // Draws the selection without the text, so a bluish pixel on the white ground can come
        // from the tint alone.
        view.drawSelection();
        GraphicsContext::PopCurrent();
        // Each line wholly in the frame is tinted at its middle row.
        int checked = 0;
        for (const Ref<wp::BaseChildObject>& node : document.objects()) {
            auto* paragraph = DynamicCast<Paragraph>(node.get());
            if (!paragraph)
                continue;
            for (const Ref<wp::Line>& line : paragraph->lines()) {
                const double y = document.YFromLine(line.get()) - o.y;
                // Lines cut by the frame's edge are left out because their middle row may lie
                // outside the image, and lines narrower than 20 because they may be too short for
                // the pixel count below.
                if (y < 0 || y + line->height > f.height || line->width < 20)
                    continue;
                const int row = int(y + line->height / 2);
                int tinted = 0;
                for (int x = 0; x < image->GetWidth(); ++x) {
                    const GraphicsPixel p = image->GetPixel(x, row);
                    // White has equal blue and red and adds nothing; a pixel with blue 255 and red
                    // 180 adds one.
                    tinted += int(p.blue) > int(p.red) + 40;
                }
                EXPECT_GT(tinted, 10) << "line at " << y;
                ++checked;
            }
        }
        // Without this, a frame in which no line qualified would pass with nothing checked.
        EXPECT_GT(checked, 10);
    }
}

TEST(PlainTextBands, SearchOverALicenceSelectsEveryMatchInOrderAndScrollsItIntoView)
{
    // The text that Licence() makes up when the file is missing has no "license" in it, so there
    // would be nothing to find.
    if (!std::ifstream("/usr/share/common-licenses/GPL-3"))
        GTEST_SKIP() << "no Debian licence text";
    wp::RegisterAppFontList();
    const std::string text = Licence();
    ScreenFixture screen(text, ScreenOptions {});
    DocumentView& view = *screen.editor->documentView();
    Document& document = *view.document123();
    // Where each match must be: "license" in any case, paragraph by
    // paragraph (the texts are ASCII), each search on from the last end.
    std::vector<std::pair<int64_t, uint32_t>> expected;
    for (size_t i = 0; i < document.objectCount(); ++i) {
        auto* paragraph = DynamicCast<Paragraph>(document.objectAtIndex(int64_t(i)));
        if (!paragraph)
            continue;
        std::u16string body = paragraph->textFromDocumentObject();
        // tolower is defined just for unsigned char values and EOF, so other characters stay as
        // they are. Each is replaced one for one, which keeps the offsets valid for the paragraph.
        for (char16_t& c : body)
            c = c < 128 ? char16_t(std::tolower(int(c))) : c;
        // Goes on 7 characters later, the length of "license", so matches do not overlap:
        // "licenselicense" gives 0 and 7.
        for (size_t at = body.find(u"license"); at != std::u16string::npos; at = body.find(u"license", at + 7))
            expected.emplace_back(int64_t(i), uint32_t(at));
    }
    ASSERT_GT(expected.size(), 20u);
    std::vector<std::pair<int64_t, uint32_t>> found;
    while (view.searchForTextFromCurrentPosition(u"LICENSE", true, false, false)) {
        const wp::SelectionRange& range = view.selectedRange();
        ASSERT_TRUE(range.selected);
        found.emplace_back(document.indexOfObject(range.ipstart.paragraph.get()),
            range.ipstart.paragraph->charIndexOfInsertionPoint(range.ipstart));
        // Scrolled so that the match shows.
        const double top = view.contentOffset().y, bottom = top + view.frame().height;
        EXPECT_GE(range.ipstart.pt.y, top - 1) << found.size();
        EXPECT_LE(range.ipstart.pt.y, bottom) << found.size();
        // Ends the loop if the search wraps round or finds the same match again, which would
        // otherwise go on without end.
        ASSERT_LE(found.size(), expected.size());
    }
    EXPECT_EQ(found, expected);
}

} // namespace
} // namespace kelmo::ptetest
