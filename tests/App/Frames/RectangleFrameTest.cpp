/*
 * Tests how the view of a rectangle shape shows a placeholder's prompt and fits a watermark's or
 * text effect's letters to its box. A test builds a shape, inserts it into a floating container to
 * get its frame view, and then asks the view for its state or draws it into a bitmap and looks at
 * the pixels. The slide and cookie classes give a shape the surroundings that make it a
 * placeholder. The watermark tests use two containers: the first gives the shape its text, the
 * second makes a new frame once the settings are in place.
 */
#include "App/Classes/UI/Frames/FloatingItemContainerView.h"
#include "App/Classes/UI/Frames/RectangleFrameView.h"
#include "App/Classes/UI/Frames/ShapeTextView.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectHost.h"
#include "Engine/OfficeDocument/Drawing/KelmoPlaceholderCookie.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace kelmo::rectangleframe {
namespace {

// A slide: it holds placeholders.
class Slide final : public Object, public KelmoObjectHost {
public:
    // The constructor is private, so a slide can only come to life held by a reference.
    static Ref<Slide> Create() { return adoptRef(new Slide()); }
    // The slide is its own root, so a walk up from a shape on it ends here. The cast is needed
    // because the method is const but hands out a changeable object.
    Object* GetRootParent() const override { return const_cast<Slide*>(this); }
    OfficeProtocolInfo* GetProtocolInfo() const override { return nullptr; }
    void SetParentDirty() override { }
    bool InternalCallsAllowed() const override { return m_internal; }
    // Gives back the value from before the change, so that a caller can restore it afterwards.
    bool SetInternalCallsAllowed(bool allowed) override { return std::exchange(m_internal, allowed); }
    bool HoldsPlaceholders() const override { return true; }

private:
    Slide() = default;
    bool m_internal = false;
};

// The mark that turns a plain shape into a placeholder: a box given one answers true to
// IsPlaceholder in the first test.
class Placed final : public Object, public KelmoPlaceholderCookie {
public:
    static Ref<Placed> Create() { return adoptRef(new Placed()); }
    int32_t GetPlaceholderPosition() const override { return 0; }

private:
    Placed() = default;
};

// An inch is 72 view units at this scale, so the 3 × 1 inch placeholder measures 216 × 72 units
// and one unit is one point.
Ref<FloatingItemContainerView> Container()
{
    RefPtr<FloatingItemContainerView> c = FloatingItemContainerView::initWithFrame({ 0, 0, 2000, 2000 });
    c->setTopLevelView(true);
    c->setScaleFactor(72);
    return c.releaseNonNull();
}

// Inserting the object makes its view. The local reference ends with the call, so the result is
// good only while the container goes on holding the frame; callers keep the container in a local
// for that reason. A frame of another class makes the cast throw.
RectangleFrameView& FrameOf(FloatingItemContainerView& container, KelmoObjectBase& object)
{
    RefPtr<BaseOfficeDocumentFrameView> frame = container.insertDorvelObject(&object);
    EXPECT_TRUE(frame);
    return dynamic_cast<RectangleFrameView&>(*frame);
}

// A document holding the words, as the slide view hands prompts over.
Ref<DocumentBase> Prompt(std::u16string_view words)
{
    // The view serves just to build a document from the words. The returned reference keeps the
    // document alive after the view is gone.
    Ref<UIRichTextView> typing = UIRichTextView::initWithFrame({ 0, 0, 300, 50 });
    typing->SetText(words);
    return Ref<DocumentBase>(*typing->GetDocument());
}

// The bitmap a frame was drawn into, with the means to look at its pixels.
struct Drawn {
    RefPtr<GraphicsContext> context;
    // Coordinates are cut down to whole pixels, so 10.9 reads column 10.
    GraphicsPixel at(double x, double y) const { return context->GetPixel(int(x), int(y)); }
    // Pixels of the rectangle clearly darker than the light grey outline.
    int dark(const GraphicsRect& r) const
    {
        // Two pixels are left out along each side, so that a line drawn on the rectangle's edge
        // does not count as words.
        int n = 0;
        for (int y = int(r.y) + 2; y < int(r.MaxY()) - 2; ++y)
            for (int x = int(r.x) + 2; x < int(r.MaxX()) - 2; ++x)
                n += at(x, y).red < 100;
        return n;
    }
};

// Draws the frame alone into a white bitmap. The size is cut to whole pixels and one is added, so
// a width of 216.5 gets 217 columns and the last part column is kept. The context is made current
// just for drawRect and taken off again, so that later drawing does not land in it.
Drawn Draw(RectangleFrameView& frame)
{
    const GraphicsRect b = frame.bounds();
    Drawn d { GraphicsContext::CreateImage(int(b.width) + 1, int(b.height) + 1) };
    d.context->Clear({ 1, 1, 1, 1 });
    GraphicsContext::PushCurrent(*d.context);
    frame.drawRect(b);
    GraphicsContext::PopCurrent();
    return d;
}

// A 3 × 1 inch rectangle on the slide, without an outline of its own.
Ref<DorvelRectangle> Placeholder(Object* parent, Placed& cookie)
{
    // The cookie is handed over by address, and the tests declare it before the box so that it
    // outlives the box. With the shape's own line off, a grey edge in the bitmap can come only
    // from the prompt.
    Ref<DorvelRectangle> box = DorvelRectangle::Create(parent, KSTR("rect"));
    box->SetExtent_(1, 1, 4, 2);
    box->SetCookie_(&cookie);
    box->GetLineStyle()->SetHasLine_(false);
    return box;
}

// Takes one placeholder through empty, typed, emptied again, editing and not touchable. The steps
// build on each other: each one starts from the state the last one left.
TEST(RectangleFrame, AnEmptyPlaceholderShowsItsPromptUntilTypedInto)
{
    Ref<Slide> slide = Slide::Create();
    Ref<Placed> cookie = Placed::Create();
    Ref<DorvelRectangle> box = Placeholder(slide.get(), cookie);
    ASSERT_TRUE(box->IsPlaceholder());
    Ref<FloatingItemContainerView> container = Container();
    RectangleFrameView& frame = FrameOf(container, box);
    ShapeTextView* prompt = frame.placeholderTextView();
    ASSERT_TRUE(prompt);
    // Never part of the view tree.
    EXPECT_FALSE(prompt->superview());
    // The layout pass has to follow the new document before the two text views' frames can be
    // compared.
    frame.setPlaceholderDocument(Prompt(u"Click to add title"));
    frame.layoutSubviews();
    // Placed in the text frame as the shape's own text is.
    EXPECT_EQ(prompt->frame().x, frame.shapeTextView()->frame().x);
    EXPECT_EQ(prompt->frame().width, frame.shapeTextView()->frame().width);
    ASSERT_TRUE(frame.GetPlaceholderImage());
    // Cached until the next layout pass.
    EXPECT_EQ(frame.GetPlaceholderImage(), frame.GetPlaceholderImage());

    const GraphicsRect r = frame.GetRectInner();
    // Lays out, draws and tells whether the prompt is visible. Layout comes first because the
    // prompt's image is cached until then, and a stale one would hide a change of state. Outline
    // and words must agree, so a result of false means that neither was drawn.
    auto promptShown = [&](const char* when) {
        frame.layoutSubviews();
        const Drawn d = Draw(frame);
        bool outline = false;
        // The line may fall to either side of the shape's edge, so three neighbouring columns are
        // tried at half height. A grey between 140 and 200 with equal red and blue counts; the
        // white ground does not.
        for (double x : { r.x - 1, r.x, r.x + 1 }) {
            const GraphicsPixel edge = d.at(x, r.y + r.height / 2);
            outline = outline || (edge.red > 140 && edge.red < 200 && edge.red == edge.blue);
        }
        // More than 20 dark pixels are asked for, so that a few stray ones do not pass for words.
        const bool words = d.dark(prompt->frame()) > 20;
        EXPECT_EQ(outline, words) << when << ": the outline comes only with the prompt";
        return outline && words;
    };
    EXPECT_TRUE(promptShown("empty"));
    ShapeTextView* own = frame.shapeTextView();
    // One letter, so that a single backward delete empties the text again.
    own->SetText(u"T");
    EXPECT_FALSE(promptShown("typed"));
    own->deleteBackwardFromInsertionPoint();
    ASSERT_TRUE(own->GetDocument()->IsEmpty());
    EXPECT_TRUE(promptShown("deleted"));
    // Not while editing, nor while the slide takes no touches.
    frame.EditShapeText();
    // The text is still empty here, so it is the running edit that hides the prompt.
    EXPECT_FALSE(promptShown("editing"));
    // The edit is ended first, so that the last check depends on the switched-off interaction and
    // not on editing.
    own->resignFirstResponder();
    frame.setUserInteractionEnabled(false);
    EXPECT_FALSE(promptShown("playing"));
}

// The same empty placeholder is put under four kinds of parent, so that a different answer can
// come only from where the shape sits.
TEST(RectangleFrame, APromptShowsOnlyOutsideOrdinaryGroupsAndCells)
{
    struct Case {
        const char* where;
        // Makes the shape's parent and returns it as a bare pointer. Whatever has to stay alive
        // for it goes into the vector, which the loop keeps for the whole case.
        std::function<Object*(Slide&, std::vector<Ref<Object>>&)> parent;
        bool shows;
    } cases[] = {
        { "on the slide", [](Slide& s, std::vector<Ref<Object>>&) -> Object* { return &s; }, true },
        { "in a control group",
            [](Slide& s, std::vector<Ref<Object>>& keep) -> Object* {
                // The last argument is what sets this control group apart from the ordinary group
                // in the next case, which passes false.
                keep.push_back(KelmoObjectGroup::Create(&s, true));
                return keep.back().get();
            },
            true },
        { "in a group",
            [](Slide& s, std::vector<Ref<Object>>& keep) -> Object* {
                keep.push_back(KelmoObjectGroup::Create(&s, false));
                return keep.back().get();
            },
            false },
        { "in a table cell",
            [](Slide& s, std::vector<Ref<Object>>& keep) -> Object* {
                // The cell is used through a bare pointer, so its table must be kept. Moving the
                // reference into the vector does not move the table itself, and the cell stays
                // valid.
                Ref<KelmoTable> table = KelmoTable::Create(&s);
                KelmoCell* cell = table->AddRow()->AddCell();
                keep.push_back(std::move(table));
                return cell;
            },
            false },
    };
    for (const Case& c : cases) {
        Ref<Slide> slide = Slide::Create();
        Ref<Placed> cookie = Placed::Create();
        // Locals go in reverse order: the container first, then the box, and the parents in here
        // after both.
        std::vector<Ref<Object>> keep;
        Ref<DorvelRectangle> box = Placeholder(c.parent(slide, keep), cookie);
        Ref<FloatingItemContainerView> container = Container();
        RectangleFrameView& frame = FrameOf(container, box);
        frame.setPlaceholderDocument(Prompt(u"Click to add text"));
        EXPECT_EQ(frame.showsPlaceholderPrompt(), c.shows) << c.where;
    }
    // A shape that is no placeholder has no prompt view at all.
    Ref<DorvelRectangle> plain = DorvelRectangle::Create(nullptr, KSTR("rect"));
    // This shape has neither a parent nor a cookie, so nothing makes it a placeholder.
    plain->SetExtent_(1, 1, 2, 2);
    Ref<FloatingItemContainerView> container = Container();
    RectangleFrameView& frame = FrameOf(container, plain);
    EXPECT_FALSE(frame.placeholderTextView());
    EXPECT_FALSE(frame.showsPlaceholderPrompt());
}

// The font size of the start of the shape's text.
double TextSize(DorvelRectangle& box)
{
    // The shape must already have its text: passing false asks for what is there without making
    // it.
    auto* d = DynamicCast<DocumentBase>(box.GetEmbeddedText(false)->GetEmbeddedDocument());
    return d->GetStartPosition()->GetCharacterStyle()->GetFontSize();
}

// A text watermark of the words at 36 points in a w × h point rectangle.
Ref<DorvelRectangle> Watermark(
    FloatingItemContainerView& container, double w, double h, std::u16string_view words, int autofit, int type = 2)
{
    Ref<DorvelRectangle> box = DorvelRectangle::Create(nullptr, KSTR("rect"));
    // Sizes come in points and extents in inches: 90 points are 1.25 inches, so the right edge
    // lies at 2.25.
    box->SetExtent_(1, 1, 1 + w / 72, 1 + h / 72);
    // The text as a file brings it: typed before the watermark is shown.
    ShapeTextView* view = FrameOf(container, box).shapeTextView();
    view->SetText(words);
    auto* d = DynamicCast<DocumentBase>(box->GetEmbeddedText(false)->GetEmbeddedDocument());
    Ref<CharacterStyle> size = CharacterStyle::Create();
    size->SetFontSize(36);
    // The size is set over the whole text, so 36 is the known starting value that the tests
    // compare with.
    d->SetTextStyle(0, d->GetGlyphLength(), size, false);
    // The type and autofit are set after the text, so the frame in the caller's first container
    // was made without them. The tests show the box in a second container before they read the
    // size.
    box->SetWatermarkType_(type);
    box->GetTextBoxInfo()->SetAutofitText_(autofit);
    return box;
}

// The size found by the view is checked by measuring the words anew at that size, not by comparing
// with fixed numbers, which would depend on the font.
TEST(RectangleFrame, AFittedWatermarkFillsItsTextFrame)
{
    // A roomy, a low and a narrow rectangle, so that the fit is tried in boxes of quite different
    // proportions.
    for (GraphicsSize room : { GraphicsSize { 600, 400 }, GraphicsSize { 600, 60 }, GraphicsSize { 90, 400 } }) {
        Ref<FloatingItemContainerView> shown = Container(), first = Container();
        Ref<DorvelRectangle> box = Watermark(first, room.width, room.height, u"CONFIDENTIAL", 1);
        RectangleFrameView& frame = FrameOf(shown, box);
        const double size = TextSize(box);
        EXPECT_NE(size, 36);
        const GraphicsRect f = frame.GetTextFrame();
        const GraphicsSize line
            = StringDrawing::SizeOnOneLine(Font::Create(nullptr, size), std::u16string_view(u"CONFIDENTIAL"));
        // One side fills its room, the other fits (glyph metrics do not
        // scale quite linearly with the size).
        EXPECT_LE(line.width, f.width * 1.03);
        EXPECT_LE(line.height, f.height * 1.03);
        // Either side may be the one that binds, so it is enough that one comes within 3 percent
        // of the frame.
        EXPECT_TRUE(
            std::fabs(line.width - f.width) < 0.03 * f.width || std::fabs(line.height - f.height) < 0.03 * f.height)
            << room.width << "x" << room.height << ": " << line.width << "x" << line.height << " at " << size;
    }
    // Without autofit, as a picture watermark, or of no text, the size stays.
    struct Case {
        std::u16string_view words;
        // Each case departs in one respect from the fitted watermark above, which has words,
        // autofit 1 and type 2.
        int autofit, type;
    } kept[] = { { u"DRAFT", 0, 2 }, { u"DRAFT", 2, 2 }, { u"DRAFT", 1, 1 }, { u"", 1, 2 } };
    for (const Case& c : kept) {
        Ref<FloatingItemContainerView> shown = Container(), first = Container();
        Ref<DorvelRectangle> box = Watermark(first, 400, 200, c.words, c.autofit, c.type);
        FrameOf(shown, box);
        EXPECT_EQ(TextSize(box), 36) << c.autofit << " " << c.type;
    }
    // A text effect's letters fill the box as a picture: its text keeps
    // its size.
    for (int fit : { 1, 2 }) {
        Ref<FloatingItemContainerView> shown = Container(), first = Container();
        Ref<DorvelRectangle> box = Watermark(first, 400, 200, u"DRAFT", 1, 2);
        // Autofit 1 and type 2 would change the size on their own, as the first loop shows, so the
        // letter fit must be what stops it.
        box->SetLetterFit_(fit);
        FrameOf(shown, box);
        EXPECT_EQ(TextSize(box), 36) << fit;
    }
}

// The ink of the pixels clearly darker than white: left, top, right, bottom.
GraphicsRect InkBox(const Drawn& d, int width, int height)
{
    // The box starts inside out, so the first ink pixel sets all four sides. The limit of 160 is
    // higher than the one for counting words, so that the paler pixels at the letters' edges count
    // as ink too.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (d.at(x, y).red < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // No pixel was dark enough, so right never moved from -1.
    if (right < 0)
        return {};
    // Right and bottom are the last pixels with ink, hence the 1: ink from column 10 to column 14
    // is 5 wide.
    return { double(left), double(top), double(right - left + 1), double(bottom - top + 1) };
}

// Measures the drawn ink instead of any layout value, since the letters are stretched as a picture
// while the text keeps its font size.
TEST(RectangleFrame, ATextEffectsLettersFillItsBox)
{
    struct Case {
        std::u16string_view words;
        double w, h;
        int fit;
    } cases[] = {
        // Stretched: the widest ink spans the box, whatever its shape.
        { u"DRAFT", 400, 100, 1 },
        { u"DRAFT", 200, 300, 1 },
        { u"DRAFT\rCOPY", 300, 200, 1 },
        // In proportion: one side fills, the letters keep their shape.
        { u"DRAFT", 400, 400, 2 },
        { u"DRAFT", 600, 60, 2 },
    };
    for (const Case& c : cases) {
        Ref<FloatingItemContainerView> shown = Container(), first = Container();
        // Autofit and watermark type are both 0, so only the letter fit set next can enlarge the
        // words.
        Ref<DorvelRectangle> box = Watermark(first, c.w, c.h, c.words, 0, 0);
        box->SetLetterFit_(c.fit);
        RectangleFrameView& frame = FrameOf(shown, box);
        const Drawn d = Draw(frame);
        const GraphicsRect inner = frame.GetRectInner();
        // The scanned size has to match the bitmap Draw makes, which is one pixel more than the
        // whole-number bounds.
        const GraphicsRect ink = InkBox(d, int(frame.bounds().width) + 1, int(frame.bounds().height) + 1);
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " fit " << c.fit);
        // Without ink the box is all zeros and the comparisons below would say nothing, so the
        // test stops here.
        ASSERT_GT(ink.width, 0);
        // One pixel of play on each side allows for soft letter edges that spill over the box.
        EXPECT_GE(ink.x, inner.x - 1);
        EXPECT_GE(ink.y, inner.y - 1);
        EXPECT_LE(ink.MaxX(), inner.MaxX() + 1);
        EXPECT_LE(ink.MaxY(), inner.MaxY() + 1);
        if (c.fit == 1) {
            // The letters' ink, not their line's room, fills the box.
            EXPECT_GT(ink.width, 0.95 * inner.width);
            EXPECT_GT(ink.height, 0.95 * inner.height);
        } else {
            EXPECT_TRUE(ink.width > 0.95 * inner.width || ink.height > 0.95 * inner.height);
            // Centred both ways.
            EXPECT_NEAR(ink.x + ink.width / 2, inner.x + inner.width / 2, 0.03 * inner.width);
            // The play is wider down than across: in a box of about 600 × 60 it is 18 units across
            // and 6 down.
            EXPECT_NEAR(ink.y + ink.height / 2, inner.y + inner.height / 2, 0.1 * inner.height);
        }
    }
}

// Checks the arithmetic on its own, without a view or a font, so the expected boxes are exact.
TEST(RectangleFrame, TextEffectLinesShareTheBox)
{
    // The corner is not at zero, so that a result that leaves out the box's own position is
    // caught.
    const GraphicsRect box { 10, 20, 300, 100 };
    struct Case {
        std::vector<GraphicsSize> measured;
        int fit;
        std::vector<GraphicsRect> expected;
    } cases[] = {
        { { { 100, 50 } }, 1, { { 10, 20, 300, 100 } } },
        { { { 100, 50 }, { 20, 50 } }, 1, { { 10, 20, 300, 50 }, { 10, 70, 300, 50 } } },
        // A line of no width keeps its band, empty.
        { { { 100, 50 }, { 0, 50 } }, 1, { { 10, 20, 300, 50 }, {} } },
        // One factor for all: the height limits (100 / 50), centred across.
        { { { 100, 50 } }, 2, { { 60, 20, 200, 100 } } },
        // The width limits (300 / 600): centred down.
        { { { 600, 50 } }, 2, { { 10, 57.5, 300, 25 } } },
        { { { 100, 25 }, { 50, 25 } }, 2, { { 60, 20, 200, 50 }, { 110, 70, 100, 50 } } },
        // Nothing measured.
        { { { 0, 0 } }, 2, { {} } },
        { { { NAN, 50 } }, 2, { {} } },
    };
    for (const Case& c : cases) {
        const std::vector<GraphicsRect> got = ShapeFrameView::LetterLineBoxes(box, c.measured, c.fit);
        // There is one box for each measured line, even an empty one, and the loop below relies on
        // it when it indexes both lists.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "fit " << c.fit << " line " << i);
            // A NaN fails these comparisons as well, so the unmeasurable cases must come out as
            // true zeros.
            EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-9);
            EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-9);
            EXPECT_NEAR(got[i].width, c.expected[i].width, 1e-9);
            EXPECT_NEAR(got[i].height, c.expected[i].height, 1e-9);
        }
    }
    // A box with a side of zero or NaN still yields an entry for the line, with no width.
    for (const GraphicsRect& empty : { GraphicsRect { 0, 0, 0, 100 }, GraphicsRect { 0, 0, 100, NAN } })
        for (int fit : { 1, 2 })
            EXPECT_EQ(ShapeFrameView::LetterLineBoxes(empty, { { 100, 50 } }, fit)[0].width, 0);
}

} // namespace
} // namespace kelmo::rectangleframe
