// The shape chooser and its preview frames: the 48 examples against the
// table of kinds, presets, colours, arrowheads and flips; the end point on
// a pad and on phones; the frames' inert common set; picks through real
// touches (a swipe to the last page, "sun"); unusable sizes and touches;
// freeing the delegate, the chooser or a preview first; pictures against
// goldens. Regenerate the goldens with
//   KELMO_UPDATE_GOLDEN=1 build/test/tests/ControlsTests --gtest_filter='ShapeChooser*'

#include "App/Classes/UI/Choosers/ShapeChooserView.h"
#include "App/Classes/UI/Frames/ExampleFrameViews.h"

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "ChooserGolden.h"
#include "Graphics/RasterCompare.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

namespace kelmo {
namespace {

constexpr double kShapeNaN = std::numeric_limits<double>::quiet_NaN();

// Keeps every pick in order, repeats included. The pointers are borrowed from the examples, so
// they are good only while the chooser or a kept preview holds the objects.
class CountingShapeDelegate final : public PageableShapeChooserViewDelegate {
public:
    void shapeWasSelected(KelmoObjectBase& object) override { picked.push_back(&object); }
    std::vector<KelmoObjectBase*> picked;
};

// The chooser laid out in a pane as the bench shows it.
struct ShapePane {
    // The idiom is taken from the main screen's profile, so the harness with the wanted profile
    // must exist before the pane is built.
    explicit ShapePane(UITestHarness& harness, GraphicsRect frame = { 0, 0, 320, 480 })
    {
        // The idiom checks are cached per process: each pane its own.
        DeviceInfo::SetIdiom(UIScreen::mainScreen().profile().idiom == UIUserInterfaceIdiom::kPad
                ? DeviceInfo::InterfaceIdiom::Pad
                : DeviceInfo::InterfaceIdiom::Phone);
        ResetCachedSystemChecks();
        // Built only after the idiom is set and the cache cleared, because the end point of the
        // shapes depends on whether this is a phone.
        chooser = PageableShapeChooserView::init(frame);
        harness.window().addSubview(*chooser);
        chooser->setNeedsLayout();
        // The chooser is laid out first and its inner grid after it, so that the grid works with
        // its final size.
        chooser->layoutIfNeeded();
        grid().setNeedsLayout();
        grid().layoutIfNeeded();
        // Lets the examples finish growing, so that the tests see them at rest.
        harness.advance(1);
    }
    ~ShapePane()
    {
        // The tests declare their delegate after the pane, so it is destroyed before this runs.
        // The chooser's pointer to it is cleared before anything else is done with the chooser.
        chooser->setDelegate(nullptr);
        chooser->removeFromSuperview();
        // Sets the pad idiom whatever was there before, so later tests start from a fixed state.
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
    }
    ShapeChooserView& grid() { return chooser->shapeChooser(); }
    RefPtr<PageableShapeChooserView> chooser;
};

// Returns an empty string for an object that is not a complex shape or has no preset, so a
// mismatch shows up as a failed comparison and not as a null access.
std::string ExamplePreset(KelmoObjectBase* object)
{
    auto* shape = DynamicCast<KelmoComplexShape>(object);
    return shape && shape->GetPresetShapeType() ? shape->GetPresetShapeType()->UTF8() : std::string();
}

// One expected example. The frame member can be a reference because type_info objects live as long
// as the program.
struct ExampleRow {
    const char* preset;
    const std::type_info& frame;
    int connector; // -1: not a line
    int startArrow, endArrow;
};

// Positions 1 to 12 of pages 1 to 3 (the first three differ by page).
std::vector<ExampleRow> ShapePageRows(int page)
{
    // Connector types do not follow page order: page 1 uses type 0, page 2 type 2 and page 3 type
    // 1.
    const int type = page == 1 ? 0 : page == 2 ? 2 : 1;
    std::vector<ExampleRow> rows;
    // Page 1 opens with the text box, which leaves room for two lines: plain, and with an end
    // arrow. Pages 2 and 3 have three, the last with arrows at both ends.
    if (page == 1) {
        rows.push_back({ "rect", typeid(ExampleTextBox), -1, 0, 0 });
        rows.push_back({ "line", typeid(ExampleLine), 0, 0, 0 });
        rows.push_back({ "line", typeid(ExampleLine), 0, 0, 6 });
    } else {
        rows.push_back({ "line", typeid(ExampleLine), type, 0, 0 });
        rows.push_back({ "line", typeid(ExampleLine), type, 0, 6 });
        rows.push_back({ "line", typeid(ExampleLine), type, 6, 6 });
    }
    rows.push_back({ "rect", typeid(ExampleRectangle), -1, 0, 0 });
    rows.push_back({ "roundRect", typeid(ExampleRectangle), -1, 0, 0 });
    rows.push_back({ "ellipse", typeid(ExampleEllipse), -1, 0, 0 });
    rows.push_back({ "rtTriangle", typeid(ExampleTriangle), -1, 0, 0 });
    rows.push_back({ "triangle", typeid(ExampleTriangle), -1, 0, 0 });
    // The same preset as position 7. The table cannot tell the two apart; the test does so by the
    // apex ratio and the horizontal flip.
    rows.push_back({ "rtTriangle", typeid(ExampleTriangle), -1, 0, 0 });
    rows.push_back({ "diamond", typeid(ExamplePolygon), -1, 0, 0 });
    rows.push_back({ "pentagon", typeid(ExamplePolygon), -1, 0, 0 });
    rows.push_back({ "hexagon", typeid(ExamplePolygon), -1, 0, 0 });
    return rows;
}

TEST(ShapeChooser, TheFortyEightExamplesFollowTheTables)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    ShapePane pane(harness);
    const std::vector<BaseOfficeDocumentFrameView*> examples = pane.grid().examples();
    ASSERT_EQ(examples.size(), 48u);
    // One fill for each page, looked up with page - 1. Pages 1 and 4 share the same orange.
    const uint32_t fills[4] = { 0xFF8000FF, 0x7896FFFF, 0xFFFFFF00, 0xFF8000FF };
    for (size_t i = 0; i < examples.size(); ++i) {
        SCOPED_TRACE(i);
        // Twelve examples to a page: index 14, for instance, is on page 2 at position 3, and 47 is
        // the last one on page 4.
        const int page = int(i / 12) + 1;
        BaseOfficeDocumentFrameView& example = *examples[i];
        KelmoObjectBase* object = example.GetDorvelObjectBase();
        ASSERT_TRUE(object);
        // An example's object stands alone, with no parent object around it.
        EXPECT_EQ(object->GetParent(), nullptr);
        EXPECT_EQ(example.delegate(), &pane.grid());
        // A preview is its own parent frame, as it sits in no document view.
        EXPECT_EQ(example.parentFrame(), &example);
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(object);
        ASSERT_TRUE(shape);
        double l = 0, t = 0, r = 0, b = 0;
        object->GetExtent(&l, &t, &r, &b);
        if (page == 4) {
            // The default inset narrows the arrows within the square.
            EXPECT_GE(l, 10);
            EXPECT_GE(t, 10);
            EXPECT_LE(r, 78);
            EXPECT_LE(b, 78);
        } else {
            // On a pad the square runs from 10 to 78 in both directions, a side of 68.
            EXPECT_EQ(l, 10);
            EXPECT_EQ(t, 10);
            EXPECT_EQ(r, 78);
            EXPECT_EQ(b, 78);
        }
        if (page == 4) {
            EXPECT_EQ(typeid(example), typeid(ExampleComplexShape));
            // The preset names cover page 4 only, so index 36 maps to entry 0 and index 47 to
            // entry 11, "sun".
            EXPECT_EQ(ExamplePreset(object), Unicode::EncodeUTF8(ShapeChooserView::kPresetNames[i - 36]));
            EXPECT_EQ(QuvAdaptors::colorWithOpacity(*shape->GetFillStyle()), fills[3]);
            EXPECT_TRUE(shape->GetLineStyle()->GetHasLine());
            // The row table describes pages 1 to 3 only. Without this, page 4 would be checked
            // against the rows of page 3.
            continue;
        }
        const ExampleRow row = ShapePageRows(page)[i % 12];
        EXPECT_EQ(typeid(example), row.frame);
        EXPECT_EQ(ExamplePreset(object), row.preset);
        KelmoLineStyle* line = shape->GetLineStyle();
        EXPECT_EQ(QuvAdaptors::colorWithOpacity(*line), 0x000000FFu);
        if (row.frame == typeid(ExampleTextBox)) {
            auto* box = DynamicCast<DorvelRectangle>(object);
            ASSERT_TRUE(box);
            EXPECT_TRUE(box->GetTextBox());
            EXPECT_EQ(shape->GetFillStyle()->GetFillType(), KelmoFillStyle::kFillNone);
            EXPECT_EQ(line->GetThickness(), 0);
            // The text box has no visible outline, so the line checks below, which expect a
            // thickness of 1, do not apply to it.
            continue;
        }
        EXPECT_TRUE(line->GetHasLine());
        EXPECT_EQ(line->GetThickness(), 1);
        EXPECT_EQ(line->GetStyle(), 0);
        if (row.connector >= 0) {
            auto* connector = DynamicCast<KelmoLine>(object);
            ASSERT_TRUE(connector);
            EXPECT_EQ(connector->GetConnectorType(), row.connector);
            // A connector of type 0 has its connection point at 0; the other two types have theirs
            // halfway along.
            EXPECT_EQ(connector->GetConnectionPoint(), row.connector == 0 ? 0 : 0.5);
            EXPECT_EQ(connector->GetStartArrowheadStyle(), row.startArrow);
            EXPECT_EQ(connector->GetEndArrowheadStyle(), row.endArrow);
            EXPECT_EQ(connector->GetStartArrowLength(), 0.4);
            EXPECT_EQ(connector->GetEndArrowWidth(), 0.4);
            // A line's fill is its line colour, whatever the page's fill.
            EXPECT_EQ(QuvAdaptors::colorWithOpacity(*shape->GetFillStyle()), 0x000000FFu);
            continue;
        }
        EXPECT_EQ(shape->GetFillStyle()->GetFillType(), KelmoFillStyle::kFillSolid);
        EXPECT_EQ(QuvAdaptors::colorWithOpacity(*shape->GetFillStyle()), fills[page - 1]);
        // Counted from 1 to match the table: index 7 is position 8.
        const int position = int(i % 12) + 1;
        if (position == 5) {
            auto* rounded = DynamicCast<DorvelRectangle>(object);
            ASSERT_TRUE(rounded);
            EXPECT_TRUE(rounded->GetHasCornerRadius());
            EXPECT_EQ(rounded->GetCornerRadiusRatio(), 0.1);
        }
        if (position >= 7 && position <= 9) {
            auto* triangle = DynamicCast<DorvelTriangle>(object);
            ASSERT_TRUE(triangle);
            // The apex moves from left to right over the three triangles: 0 at position 7, 0.5 at
            // position 8 and 1 at position 9. Only the middle one is not a right triangle, and
            // only the last is flipped.
            EXPECT_EQ(triangle->GetApexRatio(), position == 7 ? 0 : position == 8 ? 0.5 : 1);
            EXPECT_EQ(triangle->GetIsRightTriangle(), position != 8);
            EXPECT_EQ(object->GetFlipX(), position == 9);
        } else {
            // Covers the positions that are not triangles, none of which may be flipped.
            EXPECT_FALSE(object->GetFlipX());
        }
    }
    // The colour changes went into the chooser's own fill style, which
    // ends orange again.
    EXPECT_EQ(QuvAdaptors::colorWithOpacity(pane.grid().defaultFillStyle()), 0xFF8000FFu);
    EXPECT_EQ(pane.chooser->pageControl()->numberOfPages(), 4);
}

// The shapes' texts: "Helvetica" at 18 points in the middle; the text box
// names the font and sets no size.
TEST(ShapeChooser, ExampleTextStyles)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    ShapePane pane(harness);
    const std::vector<BaseOfficeDocumentFrameView*> examples = pane.grid().examples();
    // A sample of the pages: the text box, the rectangle and the flipped triangle of page 1, then
    // the hexagons that close pages 2 and 3.
    for (size_t i : { size_t(0), size_t(3), size_t(8), size_t(23), size_t(35) }) {
        SCOPED_TRACE(i);
        auto* frame = dynamic_cast<ShapeFrameView*>(examples[i]);
        ASSERT_TRUE(frame && frame->GetShapeTextView());
        DocumentBase* document = frame->GetShapeTextView()->GetDocument();
        ASSERT_TRUE(document);
        CharacterStyle* style = document->GetDocumentDefaultCharacterStyle();
        ASSERT_TRUE(style);
        String* name = nullptr;
        ASSERT_TRUE(style->GetFontName(&name, false));
        EXPECT_EQ(name->UTF8(), "Helvetica");
        double size = 0;
        if (i == 0) {
            // A false return means that the style sets no size of its own; the streamed value
            // helps only when the check fails.
            EXPECT_FALSE(style->GetFontSize(&size, false)) << size;
        } else {
            ASSERT_TRUE(style->GetFontSize(&size, false));
            EXPECT_EQ(size, 18);
            // The value 1 stands for the middle. The text box is left out of this check.
            EXPECT_EQ(frame->GetVerticalAlign(), 1);
        }
    }
}

// A picture preview shows the styled frame's bitmap as it is.
TEST(ShapeChooser, PicturePreviewTakesTheFramesBitmap)
{
    RefPtr<ImageFrameView> styled = ImageFrameView::initWithFrame({ 0, 0, 40, 40 });
    ASSERT_TRUE(styled);
    RefPtr<GraphicsContext> pixels = GraphicsContext::CreateImage(4, 4);
    ASSERT_TRUE(pixels);
    RefPtr<GraphicsImage> bitmap = pixels->CreateImageSnapshot();
    ASSERT_TRUE(bitmap);
    styled->setMImage(bitmap);
    Ref<ExampleImage> preview = ExampleImage::init({ 0, 0, 110, 95 });
    preview->CopyImageFromImageFrameView(*styled);
    // Compares pointers, so the preview has to share the bitmap itself; a copy with equal pixels
    // would fail. The different frame sizes, 40 by 40 and 110 by 95, play no part.
    EXPECT_EQ(preview->GetImageRef(), bitmap.get());
}

TEST(ShapeChooser, EndPointIsScaledOnAPhoneOnly)
{
    struct Case {
        UIScreenProfile profile;
        double width;
        double end;
    };
    // Copied from the ordinary phone with only the screen size changed, so that width alone
    // accounts for the different end point.
    UIScreenProfile narrow = UIScreenProfile::Phone();
    narrow.portraitSize = { 320, 480 };
    UIScreenProfile wide = UIScreenProfile::Phone();
    wide.portraitSize = { 2000, 3000 };
    // On a phone the end point is 78 scaled by width over 320: 78 * 375 / 320 = 91.40625 and 78 *
    // 2000 / 320 = 487.5. At exactly 320 the factor is 1, and on the tablet 78 is used as it is.
    const Case cases[] = {
        { UIScreenProfile::Tablet(), 320, 78 },
        { narrow, 320, 78 },
        { UIScreenProfile::Phone(), 375, 91.40625 },
        { UIScreenProfile::LargePhone(), 414, 100.9125 },
        { wide, 2000, 487.5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // A new harness for each case, because the pane reads its idiom from the current screen
        // profile.
        UITestHarness harness(c.profile);
        ShapePane pane(harness, { 0, 0, c.width, 480 });
        EXPECT_DOUBLE_EQ(pane.grid().shapeEndX(), c.end);
        EXPECT_DOUBLE_EQ(pane.grid().shapeEndY(), c.end);
        const GraphicsRect base = pane.grid().GetObjectBaseRect(nullptr);
        EXPECT_EQ(base.x, 10);
        // Only the far edge scales while the start stays at 10, so at 375 points the width is
        // 91.40625 - 10 = 81.40625.
        EXPECT_DOUBLE_EQ(base.width, c.end - 10);
        for (BaseOfficeDocumentFrameView* example : pane.grid().examples()) {
            double l = 0, t = 0, r = 0, b = 0;
            example->GetDorvelObjectBase()->GetExtent(&l, &t, &r, &b);
            EXPECT_DOUBLE_EQ(r, c.end);
            // Drawn within its own cell, whatever the end point.
            EXPECT_TRUE(example->clipsToBounds());
        }
    }
    ResetCachedSystemChecks();
}

TEST(ShapeChooser, PreviewFramesAreInertPictures)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    ShapePane pane(harness);
    for (BaseOfficeDocumentFrameView* example : pane.grid().examples()) {
        SCOPED_TRACE(typeid(*example).name());
        EXPECT_FALSE(example->SupportsTopLevelView());
        EXPECT_EQ(example->getTopLevelView(), nullptr);
        EXPECT_FALSE(example->canRotate());
        EXPECT_EQ(example->GetFrameOffsetRelativeToParentOrigin().x, 0);
        EXPECT_EQ(example->GetFrameOffsetRelativeToParentOrigin().y, 0);
        // A point is a logical unit: no division by 72.
        EXPECT_EQ(example->PixelsFromPoints(1), example->UnitFromLogicalUnit(1));
        // The comparison above would also hold if both conversions were wrong in the same way;
        // this one pins the factor to 1.
        EXPECT_EQ(example->PixelsFromPoints(1), 1);
        EXPECT_FALSE(pane.grid().isSelectedFrame(example));
        EXPECT_FALSE(pane.grid().frameMayBeMoved(example));
        EXPECT_FALSE(pane.grid().frameCanBecomeFirstResponder(example));
        // Lines and text boxes pass this cast as well, so their exact types are excluded next: the
        // middle alignment and the inner rectangle are checked for the other shapes only.
        if (auto* shape = dynamic_cast<ShapeFrameView*>(example))
            if (typeid(*example) != typeid(ExampleLine) && typeid(*example) != typeid(ExampleTextBox)) {
                EXPECT_EQ(shape->GetVerticalAlign(), 1);
                // The object's rectangle in the preview's own coordinates.
                const GraphicsRect inner = shape->GetRectInner();
                EXPECT_EQ(inner.x, 10);
                // The inner width is the object's extent, 78 - 10 = 68, and not the width of the
                // preview cell.
                EXPECT_EQ(inner.width, 68);
            }
    }
    // Built without an object, so the margins and arrow sizes below have to come from the preview
    // class alone. The arrow calls even pass a null line.
    Ref<ExampleLine> line = ExampleLine::init();
    EXPECT_EQ(line->GetFrameMargin(1), 10);
    EXPECT_EQ(line->GetFrameMargin(4), 10);
    EXPECT_EQ(line->getArrowHeadLength(nullptr, true), 6);
    EXPECT_EQ(line->getArrowHeadWidth(nullptr, false), 6);
    Ref<ExampleImage> image = ExampleImage::init();
    EXPECT_EQ(image->GetFrameMargin(2), 1);
    // The contrast to the line and the picture: a rectangle preview keeps the margin of the base
    // class.
    EXPECT_EQ(ExampleRectangle::init()->GetFrameMargin(1), BaseOfficeDocumentFrameView::kFrameMargin);
    // Hostile frames make previews of no size, never none.
    EXPECT_EQ(ExampleEllipse::init({ kShapeNaN, 0, 10, 10 })->frame().width, 0);
    // A finite but absurd width is handled like NaN and gives a width of zero; it is not cut down
    // to some maximum.
    EXPECT_EQ(ExamplePolygon::init({ 0, 0, 1e300, 10 })->frame().width, 0);
}

// The table holds a reference to each object, which keeps the object alive while its preview is
// examined.
TEST(ShapeChooser, MakeExampleFramePicksThePreviewByKind)
{
    struct Case {
        Ref<KelmoObjectBase> object;
        const std::type_info* frame;
    };
    const Case cases[] = {
        { DorvelRectangle::Create(nullptr, nullptr), &typeid(ExampleRectangle) },
        { DorvelTriangle::Create(nullptr, nullptr), &typeid(ExampleTriangle) },
        { KelmoLine::Create(nullptr), &typeid(ExampleLine) },
        { KelmoComplexShape::Create(nullptr, String::Create(u"sun").get()), &typeid(ExampleComplexShape) },
    };
    for (const Case& c : cases) {
        RefPtr<BaseOfficeDocumentFrameView> preview = MakeExampleFrame(c.object, nullptr);
        ASSERT_TRUE(preview);
        // The typeid of the dereferenced pointer gives the dynamic type, so a preview of a base or
        // sibling class would fail here.
        EXPECT_EQ(typeid(*preview), *c.frame);
        EXPECT_EQ(preview->parentFrame(), preview.get());
        // The preview must show the very object passed in and not a copy, since a pick hands that
        // object to the delegate.
        EXPECT_EQ(preview->GetDorvelObjectBase(), c.object.get());
    }
}

// A tap on a cell hands the example's own object over; the chooser keeps
// nothing of it and two taps report it twice.
TEST(ShapeChooser, TapsPickExamplesAndSwipesDoNot)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    ShapePane pane(harness);
    CountingShapeDelegate delegate;
    pane.chooser->setDelegate(&delegate);
    // Plain pointers, valid as long as the pane keeps its chooser. Index 4 is row 2, column 2
    // because a page has three columns: one full row of 3, plus 1.
    const std::vector<BaseOfficeDocumentFrameView*> examples = pane.grid().examples();
    // The rounded rectangle: row 2, column 2 of page 1.
    harness.tap(harness.pointInView(*examples[4], { 40, 40 }));
    harness.advance(0.5);
    ASSERT_EQ(delegate.picked.size(), 1u);
    EXPECT_EQ(delegate.picked[0], examples[4]->GetDorvelObjectBase());
    harness.tap(harness.pointInView(*examples[4], { 40, 40 }));
    harness.advance(0.5);
    ASSERT_EQ(delegate.picked.size(), 2u);
    EXPECT_EQ(delegate.picked[1], delegate.picked[0]);
    // Between two examples, nothing; on the page control's right half, the
    // next page and no pick; its left half back.
    harness.tap(harness.pointInView(*pane.chooser, { 10, 50 }));
    // Both points fall in the gaps between cells: inside the chooser, but on no example.
    harness.tap(harness.pointInView(*pane.chooser, { 105, 200 }));
    harness.advance(0.5);
    EXPECT_EQ(delegate.picked.size(), 2u);
    harness.tap(harness.pointInView(*pane.chooser->pageControl(), { 300, 10 }));
    harness.advance(1);
    EXPECT_EQ(pane.chooser->pageControl()->currentPage(), 1);
    // The offset moves by one page width, 320 points in this pane.
    EXPECT_EQ(pane.grid().contentOffset().x, 320);
    harness.tap(harness.pointInView(*pane.chooser->pageControl(), { 20, 10 }));
    harness.advance(1);
    EXPECT_EQ(pane.chooser->pageControl()->currentPage(), 0);
    EXPECT_EQ(delegate.picked.size(), 2u);
    // Three swipes to page 4; the last example there is "sun".
    for (int page = 1; page <= 3; ++page) {
        // A quick drag of 280 points to the left, almost the full width of the pane, which moves
        // on by one page.
        harness.drag(
            harness.pointInView(*pane.chooser, { 300, 430 }), harness.pointInView(*pane.chooser, { 20, 430 }), 0.3, 10);
        // Time for the scrolling to settle, since the page number is checked right after it.
        harness.advance(1);
        EXPECT_EQ(pane.chooser->pageControl()->currentPage(), page);
    }
    EXPECT_EQ(delegate.picked.size(), 2u) << "a swipe picks nothing";
    // The fourth page has to be showing before this tap: the point is converted from the example's
    // own coordinates, so on another page it would lie outside the pane.
    harness.tap(harness.pointInView(*examples[47], { 40, 40 }));
    harness.advance(0.5);
    ASSERT_EQ(delegate.picked.size(), 3u);
    EXPECT_EQ(ExamplePreset(delegate.picked[2]), "sun");
    // The position is still the one inside the preview cell, which shows that the pick handed the
    // object over without moving it.
    EXPECT_EQ(delegate.picked[2]->GetPositionX_(), 10);
    EXPECT_EQ(delegate.picked[2]->GetPositionY_(), 10);
    // No selection, no edit menu, no first responder after the picks.
    for (BaseOfficeDocumentFrameView* example : examples) {
        EXPECT_FALSE(example->isFirstResponder());
        EXPECT_FALSE(example->isShowingMenu());
    }
}

// Tries sixteen combinations of zero, NaN, huge, negative and ordinary sides. Each one must give
// finite frames that are not negative in width, ignore touches that land nowhere and still render.
TEST(ShapeChooser, UnusableSizesAndTouches)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    for (double w : { 0.0, kShapeNaN, 1e7, -5.0 })
        for (double h : { 0.0, kShapeNaN, 1e7, 480.0 }) {
            SCOPED_TRACE(testing::Message() << w << " x " << h);
            // Built anew in each round, so no size carries over from the one before.
            ShapePane pane(harness, { 0, 0, w, h });
            CountingShapeDelegate delegate;
            pane.chooser->setDelegate(&delegate);
            for (BaseOfficeDocumentFrameView* example : pane.grid().examples()) {
                const GraphicsRect f = example->frame();
                EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.width));
                EXPECT_GE(f.width, 0);
                // A loose upper bound, as the last of the four pages starts only three widths in.
                EXPECT_LE(f.x, AbstractPageableChooserView::kMaxChooserSide * 5);
            }
            // A position that is not a number, and then one far off the screen, must count as
            // touching no example.
            harness.tap({ kShapeNaN, kShapeNaN });
            harness.tap({ 1e300, -1e300 });
            harness.advance(0.5);
            EXPECT_TRUE(delegate.picked.empty());
            ASSERT_TRUE(harness.render(1));
        }
}

// The delegate gone before a pick, the chooser gone while its examples
// still grow, a preview kept after its chooser: nothing calls freed memory.
TEST(ShapeChooser, FreedDelegateChooserAndPreviews)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    // Declared outside the inner scope so that this reference, and with it the preview, outlives
    // the pane.
    RefPtr<BaseOfficeDocumentFrameView> kept;
    {
        ShapePane pane(harness);
        {
            CountingShapeDelegate delegate;
            pane.chooser->setDelegate(&delegate);
            // Cleared while the delegate still exists, so the chooser is left with no pointer to
            // it when the scope ends.
            pane.chooser->setDelegate(nullptr);
        }
        kept = pane.grid().examples()[1];
        // The chooser is alive but has nobody to report to, so the pick must simply come to
        // nothing.
        harness.tap(harness.pointInView(*kept, { 40, 40 }));
        harness.advance(0.5);
    }
    // The kept line preview outlives its chooser: its delegate is cleared.
    harness.window().addSubview(*kept);
    // Here the chooser itself is gone. The tap still reaches the preview, which must not call the
    // grid it once reported to.
    harness.tap(harness.pointInView(*kept, { 40, 40 }));
    harness.advance(0.5);
    kept->removeFromSuperview();
    {
        // Not made through ShapePane, whose constructor would wait a full second and let the
        // growing finish.
        RefPtr<PageableShapeChooserView> growing = PageableShapeChooserView::init({ 0, 0, 320, 480 });
        harness.window().addSubview(*growing);
        growing->layoutIfNeeded();
        growing->shapeChooser().layoutIfNeeded();
        // Only a small part of the animation runs, so it is still under way when the chooser goes.
        harness.advance(0.05);
        growing->removeFromSuperview();
        // Drops the test's own reference after the window has given up its one. The second that
        // follows runs the clock over the rest of the animation.
        growing = nullptr;
        harness.advance(1);
    }
    // There is no value to compare: the test passes if it gets this far without touching freed
    // memory.
    SUCCEED();
}

// A thousand picks of one example hand over the same unchanged object.
TEST(ShapeChooser, AThousandPicksLeaveTheExampleAsItWas)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    ShapePane pane(harness);
    CountingShapeDelegate delegate;
    pane.chooser->setDelegate(&delegate);
    BaseOfficeDocumentFrameView* sun = pane.grid().examples()[47];
    KelmoObjectBase* object = sun->GetDorvelObjectBase();
    for (int i = 0; i < 1000; ++i)
        pane.grid().frameViewWasSelected(sun);
    ASSERT_EQ(delegate.picked.size(), 1000u);
    // The example must keep its original object, and the checks below see that its extent and
    // preset have not changed either.
    EXPECT_EQ(sun->GetDorvelObjectBase(), object);
    double l = 0, t = 0, r = 0, b = 0;
    object->GetExtent(&l, &t, &r, &b);
    EXPECT_EQ(r, 78);
    EXPECT_EQ(ExamplePreset(object), "sun");
}

void ExpectShapeGolden(UITestHarness& harness, const std::string& stem)
{
    test::ExpectChooserGolden(harness, "app-shape-chooser", stem);
}

TEST(ShapeChooser, PagesMatchTheirGoldens)
{
    struct Case {
        const char* stem;
        UIScreenProfile profile;
        bool pad;
    } const cases[] = {
        { "shape-chooser-pad", UIScreenProfile::Tablet(), true },
        { "shape-chooser-phone", UIScreenProfile::Phone(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        UITestHarness harness(c.profile);
        const GraphicsRect window = harness.window().bounds();
        // The pad shows the chooser in a pane of 320 by 480, while on the phone it fills the whole
        // window.
        ShapePane pane(
            harness, c.pad ? GraphicsRect { 0, 0, 320, 480 } : GraphicsRect { 0, 0, window.width, window.height });
        ShapeChooserView& grid = pane.grid();
        const double w = grid.bounds().width;
        for (int page = 0; page < 4; ++page) {
            grid.setContentOffset({ page * w, 0 });
            // Setting the offset by hand is no real scroll, so the end-of-scroll callback is
            // called here to bring the page control into line with the offset.
            pane.chooser->scrollViewDidEndDecelerating(grid);
            // Stops at once if the page is wrong, because the picture would otherwise be compared
            // with the golden of another page.
            ASSERT_EQ(pane.chooser->pageControl()->currentPage(), page);
            harness.advance(0.5);
            // Pages count from 0 in code and from 1 in file names, so the first pad picture is
            // "shape-chooser-pad-page1".
            ExpectShapeGolden(harness, std::string(c.stem) + "-page" + std::to_string(page + 1));
        }
    }
    ResetCachedSystemChecks();
}

} // namespace
} // namespace kelmo
