/*
 * Tests the text inside shapes: where its view lies in the frame, how it is turned, shrunk and
 * anchored, and how edits get back into the shape. A test makes a shape, inserts it into a
 * container and reads the frame view and its text view, which work on the same embedded text as
 * the shape. Most set text or a style first and then trigger a layout or an anchoring, because
 * positions are worked out in those calls. Expected positions are derived from the measured
 * content height, so they do not depend on the font.
 */
#include "App/Classes/UI/Frames/FloatingItemContainerView.h"
#include "App/Classes/UI/Frames/RectangleFrameView.h"
#include "App/Classes/UI/Frames/ShapeTextHistory.h"
#include "App/Classes/UI/Frames/ShapeTextView.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Shapes/DorvelEllipse.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelmo::shapetext {
namespace {

// Stands in for a number that a damaged shape may carry.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// At scale 72 an inch is 72 view units: a point is one view unit.
Ref<FloatingItemContainerView> Container()
{
    RefPtr<FloatingItemContainerView> c = FloatingItemContainerView::initWithFrame({ 0, 0, 2000, 2000 });
    c->setTopLevelView(true);
    c->setScaleFactor(72);
    return c.releaseNonNull();
}

// A rectangle of w × h points at (72, 72) with the given insets (inches).
Ref<DorvelRectangle> Box(double w, double h, double l = 0, double t = 0, double r = 0, double b = 0)
{
    Ref<DorvelRectangle> box = DorvelRectangle::Create(nullptr, KSTR("rect"));
    // The corner is at 1 inch, which is 72 view units. A width of 100 points ends at 1 + 100 / 72,
    // about 2.39 inches.
    box->SetExtent_(1, 1, 1 + w / 72, 1 + h / 72);
    // The insets go in before a view exists, so the first layout already sees them.
    KelmoTextBoxInfo* info = box->GetTextBoxInfo();
    info->SetInternalMarginLeft_(l);
    info->SetInternalMarginTop_(t);
    info->SetInternalMarginRight_(r);
    info->SetInternalMarginBottom_(b);
    return box;
}

// Returns the base class, since rectangles and ellipses both pass through here. The container
// holds the frame, so the reference must not be used after the container is gone.
ShapeFrameView& FrameOf(FloatingItemContainerView& container, KelmoObjectBase& object)
{
    RefPtr<BaseOfficeDocumentFrameView> frame = container.insertDorvelObject(&object);
    EXPECT_TRUE(frame);
    return dynamic_cast<ShapeFrameView&>(*frame);
}

TEST(ShapeText, InsetsNarrowTheTextFrame)
{
    struct Case {
        // Insets are in inches: 0.1 on both sides takes 2 × 7.2 from 100 and leaves 85.6. Two
        // insets of 1 would leave 100 - 144 = -44, which becomes 0. A NaN inset counts as 0, so
        // only the right one is taken off: 92.8.
        double width, left, right, want;
    } cases[] = {
        { 100, 0.1, 0.1, 85.6 },
        { 100, 0, 0, 100 },
        // Insets wider than the shape leave an empty frame, not a negative one.
        { 100, 1, 1, 0 },
        { 100, kNaN, 0.1, 92.8 },
    };
    for (const Case& c : cases) {
        Ref<FloatingItemContainerView> container = Container();
        Ref<DorvelRectangle> box = Box(c.width, 50, c.left, 0, c.right, 0);
        ShapeFrameView& frame = FrameOf(container, box);
        const GraphicsRect f = frame.GetTextFrame();
        EXPECT_NEAR(f.width, c.want, 1e-6) << c.left << " " << c.right;
        // The position is checked too, since a NaN inset on the left could spoil the frame's x
        // while the width looks right.
        EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y));
        ASSERT_TRUE(frame.shapeTextView());
        // The text view has to take the width of the frame, or the lines would wrap at another
        // place than the frame says.
        EXPECT_NEAR(frame.shapeTextView()->frame().width, c.want, 1e-6);
    }
}

TEST(ShapeText, AnchoringPlacesTheTextInTheFrame)
{
    // Share of the room left below the text that lies above it.
    struct Case {
        // 0, 1 and 2 are top, middle and bottom. 3, 4 and 5 repeat them down the frame, and their
        // effect across it has its own test.
        int32_t anchoring;
        double share;
    } cases[] = { { 0, 0 }, { 1, 0.5 }, { 2, 1 }, { 3, 0 }, { 4, 0.5 }, { 5, 1 } };
    for (const Case& c : cases) {
        Ref<FloatingItemContainerView> container = Container();
        Ref<DorvelRectangle> box = Box(200, 300);
        ShapeFrameView& frame = FrameOf(container, box);
        ShapeTextView* view = frame.shapeTextView();
        ASSERT_TRUE(view);
        view->SetText(u"Anchored text");
        // This call also positions the text view, so its frame can be read right after it.
        frame.SetVerticalAlign(c.anchoring);
        const GraphicsRect f = frame.GetTextFrame(), p = view->frame();
        const double ch = view->GetContentHeight();
        // The content must be clearly taller than nothing and far lower than the 300 of the frame,
        // so that the three anchorings give plainly different places.
        ASSERT_GT(ch, 5);
        ASSERT_LT(ch, 100);
        EXPECT_NEAR(p.height, ch, 1e-6);
        // With content 20 high, 280 are left over: the text starts 0, 140 or 280 below the frame's
        // top.
        EXPECT_NEAR(p.y - f.y, (300 - ch) * c.share, 1e-6) << c.anchoring;
        // Written to the shape's text object too.
        EXPECT_EQ(box->GetEmbeddedText(false)->GetTextAlignment(), c.anchoring);
    }
    // Outside 0 to 5: nowhere.
    Ref<FloatingItemContainerView> container = Container();
    Ref<DorvelRectangle> box = Box(200, 300);
    ShapeFrameView& frame = FrameOf(container, box);
    // A value outside the range gives the text view an empty frame instead of falling back to one
    // of the known places.
    frame.SetVerticalAlign(9);
    EXPECT_EQ(frame.shapeTextView()->frame(), GraphicsRect {});
}

// Anchors 3 to 5 centre the block of lines across the frame: the view is
// as wide as the widest line, centred, and lays its lines as before.
TEST(ShapeText, ACentredAnchorCentresTheBlockOfLines)
{
    // The last field tells whether the anchoring narrows the view to its lines. The case with 1 is
    // there to show that an ordinary middle anchor leaves the full width.
    struct Case {
        int32_t anchoring;
        const char16_t* text;
        bool narrowed;
    } cases[] = {
        { 3, u"Short\nA longer second line", true },
        { 4, u"Short\nA longer second line", true },
        { 5, u"Short", true },
        { 1, u"Short\nA longer second line", false },
        // Wrapped lines stay wrapped where they were; what the widest
        // leaves is shared on both sides.
        { 4, u"Words enough to wrap onto a second line in this box", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchoring);
        Ref<FloatingItemContainerView> container = Container();
        Ref<DorvelRectangle> box = Box(300, 200);
        ShapeFrameView& frame = FrameOf(container, box);
        ShapeTextView* view = frame.shapeTextView();
        ASSERT_TRUE(view);
        view->SetText(c.text);
        // Anchors first without centring, 4 becoming 1, to learn the height at full width. If the
        // narrower view wrapped any line anew, the height after the real anchoring would differ.
        frame.SetVerticalAlign(c.anchoring - (c.anchoring >= 3 ? 3 : 0));
        const double lines = view->GetContentHeight();
        frame.SetVerticalAlign(c.anchoring);
        const GraphicsRect f = frame.GetTextFrame(), p = view->frame();
        EXPECT_NEAR(view->GetContentHeight(), lines, 1e-6);
        if (!c.narrowed) {
            EXPECT_NEAR(p.width, f.width, 0.6);
            continue;
        }
        EXPECT_LT(p.width, f.width - 10);
        // The gap on the left equals the gap on the right, which is what centring the block means.
        EXPECT_NEAR(p.x - f.x, f.x + f.width - (p.x + p.width), 1e-6);
        // The widest line fills the block but for the slack.
        EXPECT_NEAR(view->widthBesideWidestLine(), 0.5, 0.05);
    }
}

// Three lines cannot fit into 10 points. Anchored at the bottom, the text keeps its lower edge on
// the frame's and runs out at the top: content 45 high would start 35 above the frame.
TEST(ShapeText, TextOverflowsByItsAnchoring)
{
    Ref<FloatingItemContainerView> container = Container();
    Ref<DorvelRectangle> box = Box(200, 10);
    ShapeFrameView& frame = FrameOf(container, box);
    ShapeTextView* view = frame.shapeTextView();
    view->SetText(u"A line\nand another\nand a third");
    frame.SetVerticalAlign(2);
    const GraphicsRect f = frame.GetTextFrame();
    EXPECT_GT(view->GetContentHeight(), f.height);
    EXPECT_LT(view->frame().y, f.y);
    EXPECT_NEAR(view->frame().y + view->frame().height, f.y + f.height, 1e-6);
}

TEST(ShapeText, TextAngleFollowsDirectionTurnAndFlip)
{
    // The expected angle is that of the text within the shape, in degrees. Upright text in a shape
    // turned by 30 therefore gets -30, which cancels the shape's turn.
    struct Case {
        int direction;
        bool upright;
        double rotationDegrees;
        bool flipY;
        float want;
    } cases[] = {
        { 0, false, 0, false, 0 },
        { 2, false, 0, false, 90 }, // "vert"
        { 1, false, 0, false, -90 }, // "vert270"
        { 3, false, 0, false, 0 }, // "wordArtVert"
        { 5, false, 0, false, 90 },
        // Text that does not turn with a 30-degree shape stays level.
        { 0, true, 30, false, -30 },
        { 0, false, 0, true, 180 },
    };
    for (const Case& c : cases) {
        Ref<FloatingItemContainerView> container = Container();
        Ref<DorvelRectangle> box = Box(100, 300);
        KelmoTextBoxInfo* info = box->GetTextBoxInfo();
        info->SetDirection_(c.direction);
        info->SetDoNotRotateText_(c.upright);
        // The shape takes its rotation in radians, while the text angle is read back in degrees.
        box->SetRotation_(c.rotationDegrees * 3.14159265358979323846 / 180);
        if (c.flipY)
            box->SetFlipY_(true);
        ShapeFrameView& frame = FrameOf(container, box);
        EXPECT_NEAR(frame.getTextRotationAngle(), c.want, 1e-3) << c.direction << " " << c.rotationDegrees;
    }
}

// Fits by scale, not by font size: the frame looks for a scale at which the used height is within
// the room, and the text view lays out with it. A scale of 1 means the text was left alone.
TEST(ShapeText, AnOverflowingShrinkOnOverflowBodyShrinksUntilItFits)
{
    // Autofit kinds: 0 none, 1 shrink text on overflow, 2 resize the shape.
    struct Case {
        // Named cases, since several share their numbers and differ only in the text or the
        // autofit kind.
        const char* name;
        int autofit;
        double height;
        const char16_t* text;
        bool shrinks;
    } cases[] = {
        { "overflowing, shrink on overflow", 1, 40, u"One line\nand a second\nand a third\nand a fourth\nand a fifth",
            true },
        { "fitting, shrink on overflow", 1, 300, u"One line\nand a second", false },
        { "empty paragraphs after the text do not count", 1, 40, u"One line\n\n\n\n\n\n", false },
        { "overflowing, no autofit", 0, 40, u"One line\nand a second\nand a third\nand a fourth", false },
        { "overflowing, shape resizes", 2, 40, u"One line\nand a second\nand a third\nand a fourth", false },
        { "no room at all", 1, 0, u"One line\nand a second", false },
    };
    for (const Case& c : cases) {
        Ref<FloatingItemContainerView> container = Container();
        Ref<DorvelRectangle> box = Box(200, c.height);
        box->GetTextBoxInfo()->SetAutofitText_(c.autofit);
        ShapeFrameView& frame = FrameOf(container, box);
        ShapeTextView* view = frame.shapeTextView();
        ASSERT_TRUE(view);
        view->SetText(c.text);
        // The fit is done when the text view is positioned, so this has to come after the text is
        // set and before any scale is read.
        frame.positionShapeTextView();
        const double room = frame.GetTextFrame().height;
        // Empty paragraphs at the end do not count as used height, which is why one line with many
        // of them after it is not shrunk.
        const double used = view->GetContentHeight() - view->trailingParagraphSpace();
        if (!c.shrinks) {
            // With a height of 0 no scale could make the text fit, so that case too stays at 1.
            EXPECT_EQ(frame.GetFitScale(), 1) << c.name;
            continue;
        }
        EXPECT_LT(frame.GetFitScale(), 0.9) << c.name;
        // A quarter is the least scale that is accepted here.
        EXPECT_GE(frame.GetFitScale(), 0.25) << c.name;
        EXPECT_LE(used, room + 0.01) << c.name;
        // The largest scale that fits, within the search's step: not
        // shrunk far below the room.
        EXPECT_GT(used, room * 0.9) << c.name;
        // The text view lays the text out at the shrunk scale: its width
        // in text units grows as the scale falls.
        EXPECT_NEAR(view->GetScaleFactor(), frame.getScaleFactor() * frame.GetFitScale(), 1e-9) << c.name;
        // More text typed: fitted again, smaller, and still inside.
        const double before = frame.GetFitScale();
        // SetText adds to the text already there and does not replace it. That is why the new
        // words start with a line break, and why the scale has to fall further.
        view->SetText(u"\nand a sixth\nand a seventh");
        frame.positionShapeTextView();
        EXPECT_LT(frame.GetFitScale(), before) << c.name;
        EXPECT_LE(view->GetContentHeight() - view->trailingParagraphSpace(), frame.GetTextFrame().height + 0.01)
            << c.name;
    }
}

TEST(ShapeText, TurnedTextLiesAcrossTheShape)
{
    Ref<FloatingItemContainerView> container = Container();
    Ref<DorvelRectangle> box = Box(100, 300);
    // Direction 2 turns the text by 90 degrees, as the angle test shows.
    box->GetTextBoxInfo()->SetDirection_(2);
    ShapeFrameView& frame = FrameOf(container, box);
    // A 100 × 300 frame turned by 90 degrees is laid out 300 wide.
    const GraphicsRect f = frame.GetTextFrame();
    EXPECT_NEAR(f.width, 300, 1e-3);
    EXPECT_NEAR(f.height, 100, 1e-3);
    // The bounds are in the view's own coordinates, before its transform, so they show the width
    // the lines are laid out in. The frame would show the turned outline.
    EXPECT_NEAR(frame.shapeTextView()->bounds().width, 300, 1e-3);
    EXPECT_NE(frame.shapeTextView()->transform(), GraphicsTransform {});
}

// A bad number in a shape must be stopped before it reaches a view's frame or transform. Each
// check therefore asks for finite numbers and not for a certain place.
TEST(ShapeText, HostileTurnsAndNaNRectanglesReachNoPlatformCall)
{
    // 1e300 is an ordinary double but far beyond the range of a float, so it can turn into
    // infinity on the way even though it starts out finite.
    for (double turn : { kNaN, 1e300, -1e300 }) {
        Ref<FloatingItemContainerView> container = Container();
        Ref<DorvelRectangle> box = Box(100, 100);
        box->GetTextBoxInfo()->SetTextRotation_(turn);
        ShapeFrameView& frame = FrameOf(container, box);
        EXPECT_TRUE(std::isfinite(frame.getTextRotationAngle()));
        const GraphicsRect f = frame.shapeTextView()->frame();
        EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.width) && std::isfinite(f.height));
    }
    // A shape whose rectangle is not a number gets no frame, or one whose
    // text view's frame is numbers.
    struct Extent {
        // One side at a time is not a number, then all four, so that a check that looks at a
        // single side is not enough.
        double left, top, right, bottom;
    } extents[]
        = { { kNaN, 1, 2, 2 }, { 1, kNaN, 2, 2 }, { 1, 1, kNaN, 2 }, { 1, 1, 2, kNaN }, { kNaN, kNaN, kNaN, kNaN } };
    for (const Extent& e : extents) {
        Ref<FloatingItemContainerView> container = Container();
        Ref<DorvelRectangle> box = Box(100, 100);
        box->SetExtent_(e.left, e.top, e.right, e.bottom);
        // Inserted directly and not through FrameOf, because getting no frame is a valid outcome
        // here and FrameOf expects one.
        RefPtr<BaseOfficeDocumentFrameView> made = container->insertDorvelObject(box.get());
        auto* frame = dynamic_cast<ShapeFrameView*>(made.get());
        if (!frame || !frame->shapeTextView()) {
            // When no usable frame came back, the container must not have kept a view for the
            // shape either.
            EXPECT_TRUE(container->viewObjects().empty());
            continue;
        }
        const GraphicsRect f = frame->shapeTextView()->frame();
        EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.width) && std::isfinite(f.height))
            << e.left << " " << e.top << " " << e.right << " " << e.bottom << ": " << f.x << " " << f.y << " "
            << f.width << " " << f.height;
    }
}

// A text box starts its text at the top, while another shape starts it in the middle with centred
// lines.
TEST(ShapeText, NewTextIsAnchoredByKind)
{
    Ref<FloatingItemContainerView> container = Container();
    Ref<DorvelRectangle> box = Box(100, 100);
    box->SetTextBox_(true);
    // The text is made when the frame's text is first asked for, not by
    // showing the shape.
    ShapeFrameView& boxFrame = FrameOf(container, box);
    // Asking with false makes nothing, so this shows that inserting the shape left it without
    // text. It has to run before the next line, since shapeTextView makes the text.
    EXPECT_FALSE(box->GetEmbeddedText(false));
    ASSERT_TRUE(boxFrame.shapeTextView());
    ASSERT_TRUE(box->GetEmbeddedText(false));
    EXPECT_EQ(box->GetEmbeddedText(false)->GetTextAlignment(), 0);

    Ref<DorvelEllipse> ellipse = DorvelEllipse::Create(nullptr, KSTR("ellipse"));
    ellipse->SetExtent_(1, 1, 2, 2);
    ShapeFrameView& frame = FrameOf(container, ellipse);
    ASSERT_TRUE(frame.shapeTextView());
    ASSERT_TRUE(ellipse->GetEmbeddedText(false));
    // The anchoring was stored in the shape itself and not just used by the view, which is checked
    // next.
    EXPECT_EQ(ellipse->GetEmbeddedText(false)->GetTextAlignment(), 1);
    EXPECT_EQ(frame.GetVerticalAlign(), 1);
    auto* document = DynamicCast<DocumentBase>(ellipse->GetEmbeddedText(false)->GetEmbeddedDocument());
    ASSERT_TRUE(document);
    // An empty range at the start still yields the paragraph it lies in.
    std::vector<Paragraph1*> paragraphs = document->GetParagraphsOfRange(0, 0);
    ASSERT_FALSE(paragraphs.empty());
    Paragraph1* first = paragraphs[0];
    ASSERT_TRUE(first && first->GetParagraphStyle());
    // Starts at a value that is no alignment, so that the comparison fails if the style leaves it
    // untouched.
    int32_t alignment = -1;
    EXPECT_TRUE(first->GetParagraphStyle()->GetAlignment(&alignment));
    EXPECT_EQ(alignment, ParagraphStyleBase::kCentre);
}

TEST(ShapeText, AShapeWithoutTextShowsOneEmptyLine)
{
    // A table cell without text in the file has a text object but no
    // document; a new shape has neither. Both show one empty paragraph.
    Ref<FloatingItemContainerView> container = Container();
    Ref<DorvelRectangle> cell = Box(100, 40);
    // Passing true makes the text object but no document in it, which is the state of the empty
    // cell; the next line makes sure of that.
    ASSERT_TRUE(cell->GetEmbeddedText(true));
    ASSERT_FALSE(cell->GetEmbeddedText(false)->GetEmbeddedDocument());
    Ref<DorvelEllipse> ellipse = DorvelEllipse::Create(nullptr, KSTR("ellipse"));
    ellipse->SetExtent_(1, 1, 2, 2);
    // The two shapes have different classes, so both are cast to their common base to fit into one
    // list.
    for (KelmoObjectBase* object :
        { static_cast<KelmoObjectBase*>(cell.get()), static_cast<KelmoObjectBase*>(ellipse.get()) }) {
        ShapeTextView* view = FrameOf(container, *object).shapeTextView();
        ASSERT_TRUE(view && view->GetDocument() && view->getBackingPage());
        // The range reaches far past the end of the text, so a second paragraph would be found if
        // there were one.
        EXPECT_EQ(view->GetDocument()->GetParagraphsOfRange(0, 1000).size(), 1u);
        const std::vector<ParagraphFrame*> frames
            = DocumentLayoutHelper::paragraphFramesOfPage(*view->getBackingPage());
        ASSERT_EQ(frames.size(), 1u);
        // Looks at the laid-out page as well as the document, since one paragraph could still be
        // given more than one frame or line.
        EXPECT_EQ(frames[0]->lines.size(), 1u);
        // One line's height, not two.
        EXPECT_LT(view->GetContentHeight(), 20);
    }
}

// A view above the frames that hears each write of a shape's text back,
// as the page and slide views do for their undo.
class WriteLog final : public UIView, public ShapeTextHistory {
public:
    // As large as the container that is put into it.
    WriteLog() : UIView({ 0, 0, 2000, 2000 }) { }
    // The text from before the write is kept by reference, so it stays alive after the shape has
    // let go of it.
    void shapeTextWritten(KelmoGraphicObjectBase&, Object& before) override { written.emplace_back(before); }
    // One entry for each write, oldest first, so its size is the number of writes.
    std::vector<Ref<Object>> written;
};

std::string TextOf(Object* document)
{
    // Anything that is not a document with content gives an empty string, in which no search finds
    // a word.
    auto* text = DynamicCast<DocumentBase>(document);
    return text && text->GetDocumentContent() ? text->GetDocumentContent()->GetText()->UTF8() : std::string();
}

TEST(ShapeText, AnEditWritesTheTextBackOnceWhenItEnds)
{
    Ref<WriteLog> log = adoptRef(new WriteLog());
    Ref<FloatingItemContainerView> container = Container();
    // The log has to be above the container before an edit ends, since the write is reported to a
    // view higher up.
    log->addSubview(container);
    Ref<DorvelRectangle> box = Box(200, 100);
    box->SetTextBox_(true);
    ShapeFrameView& frame = FrameOf(container, box);
    ShapeTextView* view = frame.shapeTextView();
    // Kept to compare identity: an edit without a change must leave the very same document in the
    // shape, not an equal copy.
    Object* before = box->GetEmbeddedText(false)->GetEmbeddedDocument();
    // Ending an edit without a change writes nothing.
    frame.EditShapeText();
    EXPECT_TRUE(frame.IsEditingText());
    // Giving up the first responder is what ends an edit.
    view->resignFirstResponder();
    EXPECT_FALSE(frame.IsEditingText());
    EXPECT_EQ(box->GetEmbeddedText(false)->GetEmbeddedDocument(), before);
    EXPECT_TRUE(log->written.empty());
    frame.EditShapeText();
    view->SetText(u"typed words");
    // Typing alone writes nothing back.
    EXPECT_TRUE(log->written.empty());
    view->resignFirstResponder();
    // The end of the edit writes it once, the text before it kept for the
    // undo; the shape holds the text the view edits, so that it goes on
    // finding the shape's host.
    ASSERT_EQ(log->written.size(), 1u);
    // The log received the text from before the edit, so the typed words must not be in it.
    EXPECT_EQ(TextOf(log->written.front().get()).find("typed words"), std::string::npos);
    Object* after = box->GetEmbeddedText(false)->GetEmbeddedDocument();
    // The shape and the view share one document after the write. A copy here would cut the edited
    // text off from the shape's host.
    EXPECT_EQ(after, view->GetDocument());
    EXPECT_NE(TextOf(after).find("typed words"), std::string::npos);
    container->removeFromSuperview();
}

TEST(ShapeText, ADoubleTapStartsEditingWhereItLands)
{
    // Taps need a window to travel through, so the container is put into the harness's own and
    // does not stand alone as in the other tests.
    UITestHarness harness;
    Ref<FloatingItemContainerView> container = Container();
    harness.window().addSubview(*container);
    harness.advance(0);
    Ref<DorvelRectangle> box = Box(300, 100);
    box->SetTextBox_(true);
    ShapeFrameView& frame = FrameOf(container, box);
    ShapeTextView* view = frame.shapeTextView();
    view->SetText(u"first second third");
    view->GetDocument()->SetClean(false);
    harness.advance(1);
    // Past "first " on the first line.
    const GraphicsRect f = frame.GetTextFrame();
    // The harness taps in its own coordinates, so the point in the frame is converted first. 60
    // across and 6 down lies within the first line.
    const GraphicsPoint at = harness.pointInView(frame, { f.x + 60, f.y + 6 });
    harness.tap(at);
    // Time passes after the single tap, so that it is not taken as part of the double tap that
    // follows.
    harness.advance(1);
    // One tap may select the shape but must not start an edit.
    EXPECT_FALSE(frame.IsEditingText());
    harness.doubleTap(at);
    EXPECT_TRUE(frame.IsEditingText());
    const int64_t offset = view->documentInfo()->insertionPoint().GetGlyphOffset();
    // The exact glyph under the point depends on the font, so a span is accepted: past the third
    // glyph but before the fourteenth. An insertion point left at the start or the end of the text
    // falls outside it.
    EXPECT_GT(offset, 3);
    EXPECT_LT(offset, 14);
}

TEST(ShapeText, WatermarkFitting)
{
    struct Case {
        GraphicsSize frame, measured;
        // The size is multiplied by the smaller of the two ratios of frame to text: 400 / 100 = 4
        // and 200 / 20 = 10 give 36 × 4 = 144. A frame side of 0 counts as a ratio of 1, so a
        // height ratio of 10 still gives 36 and one of 10 / 20 gives 18.
        double size, want;
    } cases[] = {
        { { 400, 200 }, { 100, 20 }, 36, 144 },
        { { 50, 200 }, { 100, 20 }, 36, 18 },
        // Height binds first.
        { { 400, 40 }, { 100, 20 }, 36, 72 },
        // Long text shrinks.
        { { 100, 200 }, { 400, 20 }, 36, 9 },
        // Empty text (zero width or height) keeps its size.
        { { 400, 200 }, { 0, 20 }, 36, 36 },
        { { 400, 10 }, { 0, 20 }, 36, 36 },
        { { 400, 200 }, { 0, 0 }, 36, 36 },
        // A frame side of no size does not bind.
        { { 0, 200 }, { 100, 20 }, 36, 36 },
        { { 0, 10 }, { 100, 20 }, 36, 18 },
        // Never past the largest font size.
        { { 400000, 200000 }, { 1, 1 }, 36, RectangleFrameView::kMaximumFontSize },
    };
    // Needs no view, since the function works from the sizes alone. In the last case the ratio is
    // 200000, which would make 7200000 points, so the upper limit applies.
    for (const Case& c : cases)
        EXPECT_NEAR(RectangleFrameView::FittedWatermarkFontSize(c.frame, c.measured, c.size), c.want, 1e-9)
            << c.frame.width << "x" << c.frame.height << " " << c.measured.width << "x" << c.measured.height;
}

TEST(ShapeText, ATightLastLineKeepsItsGlyphs)
{
    // The last field tells whether the page must grow. It must when the spacing makes the last
    // line lower than its glyphs need; at-least spacing cannot do that.
    struct Case {
        int type;
        double value;
        bool grows;
    } cases[] = {
        { LineSpacing::kMultiple, 0.8, true },
        { LineSpacing::kMultiple, 1, false },
        { LineSpacing::kMultiple, 1.5, false },
        { LineSpacing::kExactly, 6, true },
        { LineSpacing::kExactly, 60, false },
        { LineSpacing::kAtLeast, 6, false },
    };
    for (const Case& c : cases) {
        Ref<FloatingItemContainerView> container = Container();
        Ref<DorvelRectangle> box = Box(300, 100);
        box->SetTextBox_(true);
        ShapeFrameView& frame = FrameOf(container, box);
        ShapeTextView* view = frame.shapeTextView();
        view->SetText(u"Tightly set");
        DocumentBase* document = view->GetDocument();
        RefPtr<ParagraphStyleBase> style = document->CreateParagraphStyle();
        ASSERT_TRUE(style);
        // Multiples and point sizes have separate setters. The flag of the second one tells an
        // exact height from a least height.
        if (c.type == LineSpacing::kMultiple)
            style->GetLineSpacingForWriting()->SetLineSpacingMultiplier_(c.value, 0);
        else
            style->GetLineSpacingForWriting()->SetLineSpacingPointSize_(c.value, c.type == LineSpacing::kExactly);
        document->SetParagraphStyleEx(0, document->GetGlyphLength(), *style, false);
        // The style was set on the document and not through the view, so the view has to lay out
        // again before its heights are read.
        view->relayoutVisiblePages();
        const double extra = view->additionalPageHeightBasedOnLineSpacing();
        EXPECT_EQ(extra > 0, c.grows) << c.type << " " << c.value << ": " << extra;
        CoreTextPageInfo* page = view->getBackingPage();
        // Makes sure there is a column before the last one is taken below.
        ASSERT_TRUE(page && !page->columnInfos().empty());
        // The natural height of the last line, turned from text units into view units so that it
        // can be compared with the extra height.
        const double b = view->TextUnitsToPixels(DocumentLayoutHelper::heightOfLastLineInFrame(
            CoreTextPageInfo::lastParagraphFrameForColumnInfo(*page->columnInfos().back())));
        if (c.type == LineSpacing::kMultiple && c.grows) {
            // With a natural height of 20 and a multiple of 0.8, the page needs 20 × 0.2 = 4 more.
            EXPECT_NEAR(extra, b * (1 - c.value), 1e-6);
        }
        if (c.type == LineSpacing::kExactly && c.grows) {
            // A natural height of 20 in an exact line of 6 leaves 14 to be added. An exact 60 is
            // higher than the glyphs and adds nothing.
            EXPECT_NEAR(extra, b - c.value, 1e-6);
        }
        // The page holds it below the text.
        EXPECT_NEAR(view->pageView()->frame().height, view->GetContentHeight() + extra + view->GetTopMargin(), 1e-6);
    }
}

// No edit is started and nothing is selected in the text, so the command applies to all of it and
// is written back at once.
TEST(ShapeText, FormattingASelectedShapeTakesItsWholeText)
{
    Ref<FloatingItemContainerView> container = Container();
    Ref<DorvelRectangle> box = Box(300, 100);
    box->SetTextBox_(true);
    ShapeFrameView& frame = FrameOf(container, box);
    ShapeTextView* view = frame.shapeTextView();
    view->SetText(u"one\ntwo\nthree");
    view->centerAlign();
    // Written back: the shape's own text has every paragraph centred.
    auto* written = DynamicCast<DocumentBase>(box->GetEmbeddedText(false)->GetEmbeddedDocument());
    ASSERT_TRUE(written);
    std::vector<Paragraph1*> paragraphs = written->GetParagraphsOfRange(0, written->GetGlyphLength());
    // Each line break in the typed text starts a new paragraph. Checking all three shows that the
    // command did not stop at the one with the insertion point.
    ASSERT_EQ(paragraphs.size(), 3u);
    for (Paragraph1* paragraph : paragraphs) {
        int32_t alignment = -1;
        ASSERT_TRUE(paragraph->GetParagraphStyle());
        EXPECT_TRUE(paragraph->GetParagraphStyle()->GetAlignment(&alignment));
        EXPECT_EQ(alignment, ParagraphStyleBase::kCentre);
    }
    // The change has already reached the shape, so the document has nothing left to write.
    EXPECT_FALSE(view->GetDocument()->IsDirty());
}

TEST(ShapeText, AStyleOnAnEmptyShapeIsWhatTheFirstTypedTextTakes)
{
    Ref<FloatingItemContainerView> container = Container();
    Ref<DorvelRectangle> box = Box(300, 100);
    box->SetTextBox_(true);
    ShapeFrameView& frame = FrameOf(container, box);
    ShapeTextView* view = frame.shapeTextView();
    Ref<CharacterStyle> big = CharacterStyle::Create();
    big->SetFontSize(30);
    // The style is set while the shape has no typed text and before the edit starts, so it must
    // survive the start of the edit to reach the first letter.
    view->SetTextStyle(0, 1, big);
    frame.EditShapeText();
    view->SetText(u"typed");
    // Reads the style at the first typed letter.
    RefPtr<DocumentPosition> start = view->GetDocument()->GetStartPosition();
    ASSERT_TRUE(start && start->GetCharacterStyle());
    EXPECT_EQ(start->GetCharacterStyle()->GetFontSize(), 30);
}

TEST(ShapeText, BottomAnchoredTextEndsAtItsLastLinesGlyphs)
{
    // Double spacing puts half of the last line below its glyphs: that
    // half, like the space after, hangs below the frame.
    for (double multiple : { 1.0, 2.0 }) {
        // Each spacing gets its own shape, so that no layout from the first pass carries over.
        Ref<FloatingItemContainerView> container = Container();
        Ref<DorvelRectangle> box = Box(300, 200);
        box->SetTextBox_(true);
        ShapeFrameView& frame = FrameOf(container, box);
        ShapeTextView* view = frame.shapeTextView();
        view->SetText(u"spaced\nlines");
        DocumentBase* document = view->GetDocument();
        RefPtr<ParagraphStyleBase> style = document->CreateParagraphStyle();
        style->GetLineSpacingForWriting()->SetLineSpacingMultiplier_(multiple, 0);
        // Without space after the paragraph, the line spacing is all that can hang below the
        // frame.
        style->GetMarginInfoForWriting()->SetBottomMargin_(0);
        document->SetParagraphStyleEx(0, document->GetGlyphLength(), *style, false);
        view->relayoutVisiblePages();
        // Anchored after the new layout, since the place is worked out from the content height.
        frame.SetVerticalAlign(2);
        CoreTextPageInfo* page = view->getBackingPage();
        ASSERT_TRUE(page && !page->columnInfos().empty());
        const double b = view->TextUnitsToPixels(DocumentLayoutHelper::heightOfLastLineInFrame(
            CoreTextPageInfo::lastParagraphFrameForColumnInfo(*page->columnInfos().back())));
        ASSERT_GT(b, 5);
        const GraphicsRect f = frame.GetTextFrame(), p = view->frame();
        EXPECT_NEAR(p.y + p.height - b * (1 - 1 / multiple), f.y + f.height, 1e-6) << multiple;
    }
}

} // namespace
} // namespace kelmo::shapetext
