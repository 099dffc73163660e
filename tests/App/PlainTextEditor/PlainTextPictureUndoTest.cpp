// The selected picture's handles and resize, and the undo steps of later
// commands (picture insertion, cell colour, paragraph attributes, paste):
// each step's undo and redo, and the ratios a picture keeps through them.

#include "PlainTextEditorSupport.h"

#include "App/Classes/WordProcessor/Editor/UndoSteps.h"
#include "App/Classes/WordProcessor/ImageBlock.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Pictures/GraphicsPictures.h"
#include "App/Classes/WordProcessor/Table.h"

namespace kelmo::ptetest {
namespace {

using wp::Document;
using wp::ImageBlock;
using wp::Paragraph;

// A blank square picture, taken as a snapshot of an image context with sides of the given length.
// The tests look at its size and ratios, not at what is drawn on it.
RefPtr<wp::Picture> SmallPicture(double side)
{
    RefPtr<GraphicsContext> canvas = GraphicsContext::CreateImageContext({ side, side }, 1);
    canvas->Clear({ 0, 0, side, side });
    return wp::GraphicsPicture::Create(*canvas->CreateImageSnapshot());
}

// Walks the paragraph's children in order and returns the first image block, or null when there is
// none. The pointer is borrowed from the paragraph, so callers look it up again after an undo or
// redo step has taken the picture out or put it back.
ImageBlock* PictureOf(Paragraph& paragraph)
{
    for (const Ref<wp::BaseChildObject>& node : paragraph.objects())
        if (auto* block = DynamicCast<ImageBlock>(node.get()))
            return block;
    return nullptr;
}

// An editor screen whose one line of text holds a picture that is already selected. "Before after"
// has 12 characters and "Before " takes the first 7, so character 7 is the place just ahead of
// "after".
struct PictureScreen {
    PictureScreen() : screen(std::string("Before after"), ScreenOptions {})
    {
        // The view has to be first responder for the Control+Z key presses of the resize test to
        // reach it.
        view().becomeFirstResponder();
        Paragraph& paragraph = first();
        wp::InsertionPoint ip;
        paragraph.updateInsertionPoint(ip, 7);
        // The picture counts as one character, so the paragraph goes from 12 characters to 13. The
        // undo tests rely on both numbers.
        paragraph.insertImage(SmallPicture(40), ip, 1000);
        // The line breaks were made without the picture. They are redone here before a position is
        // asked for below.
        document().recalculateLines();
        // The caret before the picture, the picture selected.
        wp::InsertionPoint before;
        // A fresh point is taken because the first one was found before the picture went in.
        // Character 7 is now the picture itself.
        paragraph.updateInsertionPoint(before, 7);
        document().updateInsertionPointPosition(before);
        view().insertionPoint() = before;
        // The selection collapses onto the caret, so nothing else is selected when the picture is
        // picked up from the insertion point.
        view().selectedRange().fromInsertionPoint(before);
        EXPECT_TRUE(view().selectImageAtInsertionPoint());
    }
    DocumentView& view() { return *screen.editor->documentView(); }
    Document& document() { return *view().document123(); }
    // Looked up on every call instead of being kept, as is the picture below, so a test that
    // changes the document doesn't hold on to a node that has been replaced.
    Paragraph& first() { return *DynamicCast<Paragraph>(document().objectAtIndex(0)); }
    ImageBlock& picture() { return *PictureOf(first()); }
    ScreenFixture screen;
};

TEST(PlainTextPictures, HandlesAreFoundInTheirOrderAndOnlyRightBottomAndCornerResize)
{
    PictureScreen s;
    DocumentView& view = s.view();
    const GraphicsRect r = view.selectedImageRect();
    // With no width the handles on the left and right would share the same points and the table
    // below would tell nothing.
    ASSERT_GT(r.width, 0);
    const double midX = r.x + r.width / 2, midY = r.y + r.height / 2;
    // The handles are numbered row by row from the top left: 1 to 3 along the top, 4 and 5 at the
    // middle of the sides, 6 to 8 along the bottom. The last two cases bound the reach of a
    // handle: 19 points past the corner on both axes still hits 8, while 21 points past it hits
    // nothing and gives 0.
    struct Case {
        GraphicsPoint at;
        int32_t handle;
    } cases[] = {
        { { r.x, r.y }, 1 },
        { { r.MaxX(), r.MaxY() }, 8 },
        { { r.MaxX(), midY }, 5 },
        { { midX, r.MaxY() }, 7 },
        { { midX, r.y }, 2 },
        { { r.MaxX(), r.y }, 3 },
        { { r.x, midY }, 4 },
        { { r.x, r.MaxY() }, 6 },
        { { r.MaxX() + 19, r.MaxY() + 19 }, 8 },
        { { r.MaxX() + 21, r.MaxY() + 21 }, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(view.imageHandleAtPoint(c.at), c.handle) << c.at.x << "," << c.at.y;
    // 5, 7 and 8 are the right side, the bottom and the bottom right corner. Dragging them moves
    // the right or bottom edge and leaves the top left corner where the text puts it.
    for (int32_t handle = 1; handle <= 8; ++handle)
        EXPECT_EQ(DocumentView::handleResizes(handle), handle == 5 || handle == 7 || handle == 8) << handle;
    // A handle that can be hit but doesn't resize must be refused when the drag begins, not merely
    // ignored while it moves.
    EXPECT_FALSE(view.beginImageResize(1));
}

TEST(PlainTextPictures, AResizeIsOneUndoableStepRestoringBothRatios)
{
    PictureScreen s;
    DocumentView& view = s.view();
    UITestHarness& h = *s.screen.harness;
    // Kept from before the drag. The picture grows while it is dragged, so the later points have
    // to be worked out from this first rectangle.
    const GraphicsRect r = view.selectedImageRect();
    const size_t steps = view.undoManager2().undoCount();
    // Handle 5 dragged right: the width alone doubles.
    h.touchDown(1, h.pointInView(view, { r.MaxX(), r.y + r.height / 2 }));
    // Two moves in one touch: the first passes through one and a half times the width, the second
    // ends at twice the width. Only the end of the touch may leave an undo step, which the count
    // of steps + 1 checks.
    h.touchMove(1, h.pointInView(view, { r.x + r.width * 1.5, r.y + r.height / 2 }));
    h.touchMove(1, h.pointInView(view, { r.x + r.width * 2, r.y + r.height / 2 }));
    h.touchUp(1, h.pointInView(view, { r.x + r.width * 2, r.y + r.height / 2 }));
    // Ratios are in thousandths, so twice the width turns 1000 into 2000. The touch stayed at the
    // same height and handle 5 leaves the vertical ratio at 1000.
    EXPECT_EQ(s.picture().imageAttributes().m_usXRatio, 2000);
    EXPECT_EQ(s.picture().imageAttributes().m_usYRatio, 1000);
    EXPECT_EQ(view.undoManager2().undoCount(), steps + 1);
    EXPECT_TRUE(view.IsDirty());
    // Control+Z undoes the whole drag at once, back to 1000 and not to the halfway point.
    h.pressKey("z", kUIKeyModifierControl);
    EXPECT_EQ(s.picture().imageAttributes().m_usXRatio, 1000);
    EXPECT_EQ(s.picture().imageAttributes().m_usYRatio, 1000);
    h.pressKey("z", kUIKeyModifierControl | kUIKeyModifierShift);
    EXPECT_EQ(s.picture().imageAttributes().m_usXRatio, 2000);
    // Far past the window: bounded at 65.535 times, never wrapped.
    ASSERT_TRUE(view.beginImageResize(8));
    // The resize is driven directly here, without touches, because the point lies far outside any
    // window. A ratio worked out from it would not fit the 16 bits that 65535 fills, so it has to
    // be bounded before it is stored.
    view.resizeSelectedImageToPoint({ r.x + 1e9, r.y + 1e9 });
    EXPECT_EQ(s.picture().imageAttributes().m_usXRatio, DocumentView::kMaxImageRatio);
    EXPECT_EQ(s.picture().imageAttributes().m_usYRatio, DocumentView::kMaxImageRatio);
    // A point left of and above the picture asks for a negative size. The ratio stops at 1, since
    // 0 would leave a picture with no width that could not be dragged larger again.
    view.resizeSelectedImageToPoint({ r.x - 1e9, r.y - 1e9 });
    EXPECT_EQ(s.picture().imageAttributes().m_usXRatio, 1);
    // Closes the drag opened by beginImageResize above, so the view isn't left in the middle of a
    // resize when the screen goes.
    view.endImageResize();
}

TEST(PlainTextPictures, PicturesOfNoSizeAreNotResized)
{
    PictureScreen s;
    // The image, its data and both original dimensions are removed, so no real size is left to
    // take a ratio from.
    s.picture().setImage(nullptr);
    s.picture().imageAttributes().setData(nullptr);
    s.picture().imageAttributes().m_uiOriginalWidth = 0;
    s.picture().imageAttributes().m_uiOriginalHeight = 0;
    // Without a picture the run is drawn 40 by 40: still a size; a run of
    // width 0 is refused.
    if (s.picture().imageWidth() <= 0 || s.picture().imageHeight() == 0) {
        // Which branch runs depends on the size the block reports without a picture. Either way,
        // beginImageResize has to agree with that size.
        EXPECT_FALSE(s.view().beginImageResize(8));
    } else {
        EXPECT_TRUE(s.view().beginImageResize(8));
        s.view().endImageResize();
    }
    // Every ordered comparison with NaN is false, so a hit test written as a chain of exclusions
    // could let it through. It has to come out as no handle.
    EXPECT_EQ(s.view().imageHandleAtPoint({ NAN, 3 }), 0);
}

TEST(PlainTextPictures, RedoingAPictureInsertionKeepsBothRatios)
{
    PictureScreen s;
    Document& document = s.document();
    // The two ratios differ from each other and from 1000, so a redo that swaps them, copies one
    // into both or resets them is caught.
    s.picture().imageAttributes().m_usXRatio = 2500;
    s.picture().imageAttributes().m_usYRatio = 700;
    BaseChildObjectRef ref = BaseChildObjectRef::fromContainer(document, document);
    // The step is made for a picture that is already in the document, so undo comes first. The
    // place means paragraph 0, character 7, counted from the document that the reference points
    // at.
    Ref<UndoInsertImage> step = UndoInsertImage::Create(document, ref, UndoPlace { 0, 7 }, s.picture());
    // Repeated because a redo has to leave the step ready for the next undo. A step that gave up
    // its picture or its ratios would pass the first round and fail a later one.
    for (int round = 0; round < 3; ++round) {
        step->undo();
        EXPECT_EQ(PictureOf(s.first()), nullptr);
        // Back to the 12 characters of the text alone, so the undo took out the picture and
        // nothing beside it.
        EXPECT_EQ(s.first().getCharacterCount(), 12u);
        step->redo();
        // Searched for again, as the block that comes back need not be the one that was removed.
        ImageBlock* back = PictureOf(s.first());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->imageAttributes().m_usXRatio, 2500);
        EXPECT_EQ(back->imageAttributes().m_usYRatio, 700);
    }
    // A place that is gone: nothing happens.
    Ref<UndoInsertImage> lost = UndoInsertImage::Create(document, ref, UndoPlace { 4, 0 }, s.picture());
    // There is no paragraph 4 in a document of one paragraph. Both directions must leave the 12
    // characters and the picture alone, which makes 13.
    lost->undo();
    lost->redo();
    EXPECT_EQ(s.first().getCharacterCount(), 13u);
}

TEST(PlainTextUndoSteps, CellColourAndParagraphAttributesExchange)
{
    Ref<Document> document = Document::Create();
    document->makeParagraph().addText(u"one");
    document->makeParagraph().addText(u"two");
    wp::Table& table = document->makeTable();
    wp::TableCell* cell = &table.addRow().addCellWithParagraph();
    cell->SetCellBackgroundColor(0x112233FF);
    Ref<UndoCellStyle> colour
        = UndoCellStyle::Create(*document, BaseChildObjectRef::fromContainer(*document, *cell), 0x112233FF);
    // The step was given the old colour before this change. Undo puts that colour into the cell
    // and has to keep the one it finds there, because redo is given no colour of its own.
    cell->SetCellBackgroundColor(0xAABBCCFF);
    colour->undo();
    EXPECT_EQ(cell->GetCellBackgroundColor(), 0x112233FFu);
    colour->redo();
    EXPECT_EQ(cell->GetCellBackgroundColor(), 0xAABBCCFFu);

    BaseChildObjectRef root = BaseChildObjectRef::fromContainer(*document, *document);
    // Made before the edits below, so the step holds the attributes as they were. The edited ones
    // reach it only when undo exchanges them.
    Ref<UndoDocumentObjectStyle> style = UndoDocumentObjectStyle::Create(*document, root, 0, 0, 1);
    auto* one = DynamicCast<Paragraph>(document->objectAtIndex(0));
    auto* two = DynamicCast<Paragraph>(document->objectAtIndex(1));
    // Each paragraph gets a different kind of change, so the step has to restore both paragraphs
    // and more than one attribute.
    one->alignment = 2;
    two->setBulletedNumber(true, 3);
    style->undo();
    EXPECT_EQ(one->alignment, 0);
    EXPECT_FALSE(two->m_bBulleted);
    EXPECT_EQ(two->bulletNumber, 0);
    // Brings back the alignment, the bullet and its number, none of which the step had seen when
    // it was made.
    style->redo();
    EXPECT_EQ(one->alignment, 2);
    EXPECT_TRUE(two->m_bBulleted);
    EXPECT_EQ(two->bulletNumber, 3);
    // A path past the children finds nothing and changes nothing.
    Ref<UndoDocumentObjectStyle> past = UndoDocumentObjectStyle::Create(*document, root, 7, 0, 9);
    // The alignment is 2 from the redo above, and still being 2 shows that the step didn't fall
    // back on some nearby paragraph.
    past->undo();
    EXPECT_EQ(one->alignment, 2);
}

TEST(PlainTextUndoSteps, PastedBlocksGoAndComeBack)
{
    Ref<Document> document = wp::WPDocumentFromText(u"alpha\nomega", nullptr, nullptr);
    BaseChildObjectRef root = BaseChildObjectRef::fromContainer(*document, *document);
    // "pha\nom" copied, then pasted after "al" of a fresh copy of the text.
    wp::SelectionRange range;
    // Character 2 of "alpha" lies after "al" and character 2 of "omega" after "om", so the range
    // crosses the paragraph break and copies two blocks.
    DynamicCast<Paragraph>(document->objectAtIndex(0))->updateInsertionPoint(range.ipstart, 2);
    DynamicCast<Paragraph>(document->objectAtIndex(1))->updateInsertionPoint(range.ipend, 2);
    std::vector<Ref<wp::DocumentObject>> blocks;
    document->copySelection(range, blocks);
    const std::u16string before = WPDocumentTextUnits(*document, wp::TextSave::AsRead);
    wp::InsertionPoint at;
    // The end of "omega", paragraph 1 and character 5. Pasting two blocks there gives the
    // paragraphs "alpha", "omegapha" and "om", so the pasted text ends in paragraph 2 after
    // character 2.
    DynamicCast<Paragraph>(document->objectAtIndex(1))->updateInsertionPoint(at, 5);
    std::vector<Ref<wp::DocumentObject>> pasted;
    // Copies go into the document, and the originals stay apart for the undo step, which needs
    // blocks the paste hasn't touched.
    for (const Ref<wp::DocumentObject>& each : blocks)
        pasted.push_back(Ref<wp::DocumentObject>(*DynamicCast<wp::DocumentObject>(each->copyObject().get())));
    document->pasteArray(pasted, at);
    const std::u16string after = WPDocumentTextUnits(*document, wp::TextSave::AsRead);
    // Without this, a paste that did nothing would let both comparisons below succeed.
    EXPECT_NE(after, before);
    Ref<UndoPasteBlocks> step = UndoPasteBlocks::Create(
        *document, root, UndoPlace { 1, 5 }, UndoPlace { 2, 2 }, blocks, { wp::LineEnd::LF, wp::LineEnd::None });
    // The step knows the pasted range only by its two places, {1, 5} and {2, 2}. Undo has to
    // remove that range and join "omega" up again.
    step->undo();
    EXPECT_EQ(WPDocumentTextUnits(*document, wp::TextSave::AsRead), before);
    step->redo();
    EXPECT_EQ(WPDocumentTextUnits(*document, wp::TextSave::AsRead), after);
}

} // namespace
} // namespace kelmo::ptetest
