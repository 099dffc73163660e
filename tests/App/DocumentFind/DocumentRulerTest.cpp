// The document ruler: its markers placed from the paragraph's style, the
// drags of each indent marker with their limits and the snap to 0, right
// to left, tab stops moved (past a neighbour too), removed below the
// ruler, retyped by a double tap and inserted by a double tap on the
// ruler; each gesture bracketed by willChange and didChange even when it
// changes nothing or is cancelled; and the editor's side: three
// paragraphs get the same stops, one alone changes alone, a drag undoes
// in one step. Hostile styles and drags.

#include "App/Classes/DocumentEditor/DocumentRuler.h"
#include "App/Classes/DocumentEditor/DocumentRulerEditor.h"
#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/UI/Loupe/NewMagnifierView.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Undo/DocumentUndoCookie.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#include "Graphics/RasterCompare.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Records what the ruler tells its editor.
struct RulerLog final : DocumentRulerDelegate {
    std::vector<std::string> calls;
    void paragraphFirstLineIndentStyleChangedByRuler(DocumentRuler&) override { calls.push_back("first"); }
    void paragraphLeftIndentStyleChangedByRuler(DocumentRuler&) override { calls.push_back("left"); }
    void paragraphRightIndentStyleChangedByRuler(DocumentRuler&) override { calls.push_back("right"); }
    void paragraphTabStyleChangedByRuler(DocumentRuler&, TabStop1*) override { calls.push_back("tab"); }
    void tabStopInsertedAt(double position) override { calls.push_back("insert " + std::to_string(position)); }
    void rulerBarWillChange() override { calls.push_back("will"); }
    void rulerBarDidChange() override { calls.push_back("did"); }
};

// A ruler of 800 x 40 in a window, 72 pixels an inch, the page 50 pixels
// in, the paragraph from 1 inch for 6 inches.
struct RulerBench {
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<ServiceDocument> made = DocumentService::NewDocument(OfficeFileKind::DOCX);
    Ref<DocumentRuler> ruler = DocumentRuler::initWithFrame({ 0, 100, 800, 40 }, 0);
    RulerLog log;
    RulerBench(double left, double right, double first, const std::vector<double>& tabs, bool rtl = false)
    {
        harness.window().setFrame(UIScreen::mainScreen().bounds());
        harness.window().addSubview(*ruler);
        ruler->delegate = &log;
        ruler->SetRTL(rtl);
        ruler->setPixelsPerLogicalUnit(72);
        ruler->SetUnscaledAssociatedViewOffset({ 50, 0 });
        ruler->SetUnscaledAssociatedViewFrame({ 0, 0, 612, 792 });
        ruler->SetCurrentParagraphRect({ 72, 0, 432, 20 });
        RefPtr<ParagraphStyleBase> style = made->GetWordDocument()->CreateParagraphStyle();
        style->GetMarginInfoForWriting()->SetLeftMargin_(left);
        style->GetMarginInfoForWriting()->SetRightMargin_(right);
        style->SetFirstLineOffset_(first);
        for (double at : tabs)
            style->GetTabInfoForWriting()->AddTabStop_(at, 0, 0);
        source = style;
        ruler->SetParagraphStyle(style.get());
        ruler->rulerWasShown();
        harness.advance(0.1);
    }
    RefPtr<ParagraphStyleBase> source;
    // Window points of a marker's middle.
    // A touch 11 pixels into a marker leaves its frame where it was.
    GraphicsPoint at(UIView& marker) { return harness.pointInView(marker, { RulerBarMoverView::kHalf, 5 }); }
    void drag(UIView& marker, double dx, double dy = 0)
    {
        const GraphicsPoint from = at(marker);
        harness.touchDown(0, from);
        harness.advance(0.05);
        for (int i = 1; i <= 4; ++i) {
            harness.touchMove(0, { from.x + dx * i / 4, from.y + dy * i / 4 });
            harness.advance(0.05);
        }
        harness.touchUp(0, { from.x + dx, from.y + dy });
        harness.advance(0.05);
    }
    double left() { return ruler->GetParagraphStyle()->GetMarginInfo()->GetLeftMargin(); }
    double right() { return ruler->GetParagraphStyle()->GetMarginInfo()->GetRightMargin(); }
    double first()
    {
        double v = 0;
        ruler->GetParagraphStyle()->GetFirstLineOffset(&v);
        return v;
    }
    std::vector<std::pair<double, int32_t>> stops()
    {
        std::vector<std::pair<double, int32_t>> out;
        TabInfo* info = ruler->GetParagraphStyle()->GetTabInfo();
        for (uint32_t j = 0; info && j < info->GetTabStopCount(); ++j)
            out.emplace_back(info->GetTabStop(j)->GetPosition(), info->GetTabStop(j)->GetTabStopType());
        return out;
    }
};

TEST(DocumentRuler, MarkersStandWhereTheStyleSays)
{
    RulerBench bench(0.5, 0.25, 0.25, { 1, 2.5 });
    DocumentRuler& ruler = *bench.ruler;
    EXPECT_EQ(ruler.tag(), DocumentRuler::kTag);
    EXPECT_EQ(ruler.m_fEndingNumber, 8.25);
    EXPECT_FALSE(ruler.m_bAddBezeledCorners);
    // xL 50 + 72, xR 50 + 504.
    EXPECT_DOUBLE_EQ(ruler.paragraphLeft(), 122);
    EXPECT_DOUBLE_EQ(ruler.paragraphRight(), 554);
    EXPECT_DOUBLE_EQ(ruler.leftIndent().frame().x + 11, 122 + 36);
    EXPECT_DOUBLE_EQ(ruler.firstLineLeftIndent().frame().x + 11, 122 + 36 + 18);
    EXPECT_DOUBLE_EQ(ruler.rightIndent().frame().x + 11, 554 - 18);
    EXPECT_EQ(ruler.firstLineLeftIndent().frame().y, 0);
    EXPECT_EQ(ruler.leftIndent().frame().y, 20);
    EXPECT_EQ(ruler.leftIndent().frame().width, 23);
    ASSERT_EQ(ruler.tabs().size(), 2u);
    EXPECT_DOUBLE_EQ(ruler.tabs()[1]->frame().x, 122 + 2.5 * 72);
    EXPECT_EQ(ruler.tabs()[1]->frame().width, 20);
    // The ruler edits a copy: the paragraph's own style is untouched.
    EXPECT_NE(ruler.GetParagraphStyle(), bench.source.get());
    // Zoom 2 doubles the distances from the page origin.
    ruler.SetZoomScale(2);
    EXPECT_DOUBLE_EQ(ruler.tabs()[0]->frame().x, 50 + 2 * 72 + 2 * 72);
    // Right to left: measured from the paragraph's right edge.
    ruler.SetZoomScale(1);
    ruler.SetRTL(true);
    ruler.PositionMoverViews();
    ruler.SetupAndPositionTabStops();
    EXPECT_DOUBLE_EQ(ruler.leftIndent().frame().x + 11, 554 - 36);
    EXPECT_DOUBLE_EQ(ruler.rightIndent().frame().x + 11, 122 + 18);
    EXPECT_DOUBLE_EQ(ruler.tabs()[0]->frame().x, 554 - 72);
}

// The markers as drawn over the toolbar ruler: a picture for a person to
// look at (no golden: the bars' pictures change with their room).
TEST(DocumentRuler, DrawsItsMarkers)
{
    RulerBench bench(0.5, 0.25, 0.25, { 1, 2.5, 4 });
    TabStopMoverView& centre = *bench.ruler->tabs()[1];
    centre.m_eType = 1;
    bench.ruler->tabs()[2]->m_eType = 2;
    bench.ruler->tabs()[0]->m_bWillDelete = true;
    bench.harness.advance(0.1);
    RefPtr<GraphicsContext> image = bench.harness.render(1);
    ASSERT_TRUE(image);
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "app-document-find";
    std::filesystem::create_directories(out);
    ASSERT_TRUE(image->WritePNG((out / "document-ruler.png").string()));
    // Yellow of a kept stop and red of one to be removed are on show.
    const RasterCompare::RGBImage shot = RasterCompare::FromContext(*image);
    auto any = [&](auto pick) {
        for (int y = 100; y < 140; ++y)
            for (int x = 0; x < 800; ++x)
                if (pick(shot.At(x, y)))
                    return true;
        return false;
    };
    EXPECT_TRUE(any([](const std::array<uint8_t, 3>& p) { return p[0] > 200 && p[1] > 200 && p[2] < 60; }));
    EXPECT_TRUE(any([](const std::array<uint8_t, 3>& p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }));
}

TEST(DocumentRuler, IndentDragsWithTheirLimitsAndTheSnap)
{
    RulerBench bench(0.5, 0, 0, {});
    // Left marker 36 pixels right: 1 inch.
    bench.drag(bench.ruler->leftIndent(), 36);
    EXPECT_NEAR(bench.left(), 1.0, 1e-9);
    EXPECT_EQ(bench.log.calls.front(), "will");
    EXPECT_EQ(bench.log.calls.back(), "did");
    EXPECT_EQ(std::count(bench.log.calls.begin(), bench.log.calls.end(), "left"), 5);
    // Within 0.1 inch of 0: exactly 0.
    bench.drag(bench.ruler->leftIndent(), -72 + 5);
    EXPECT_EQ(bench.left(), 0);
    // Past the page's left edge: stops there (a negative indent).
    bench.drag(bench.ruler->leftIndent(), -500);
    EXPECT_NEAR(bench.left(), -1.0, 1e-9);
    // Towards the right marker: stops 23 pixels before its frame.
    bench.drag(bench.ruler->leftIndent(), 2000);
    EXPECT_NEAR(bench.ruler->leftIndent().frame().x + 11, bench.ruler->rightIndent().frame().x - 23, 1e-9);
    // The right marker left: at least 23 pixels right of the left marker's frame.
    RulerBench other(0.5, 0.5, 0, {});
    other.drag(other.ruler->rightIndent(), -1e6);
    EXPECT_NEAR(other.ruler->rightIndent().frame().x + 11, other.ruler->leftIndent().frame().x + 23, 1e-9);
    other.drag(other.ruler->rightIndent(), 1e6);
    EXPECT_LT(other.right(), 0);
    EXPECT_TRUE(std::isfinite(other.right()));
    // The first-line marker: relative to the left indent, no page-edge limit.
    RulerBench firstLine(1, 0, 0, {});
    firstLine.drag(firstLine.ruler->firstLineLeftIndent(), -108);
    EXPECT_NEAR(firstLine.first(), -1.5, 1e-9);
    firstLine.drag(firstLine.ruler->firstLineLeftIndent(), 108 + 4);
    EXPECT_EQ(firstLine.first(), 0);
}

TEST(DocumentRuler, RightToLeftDrags)
{
    RulerBench bench(0.5, 0.5, 0, {}, true);
    // The left indent grows leftwards from the paragraph's right edge.
    bench.drag(bench.ruler->leftIndent(), -36);
    EXPECT_NEAR(bench.left(), 1.0, 1e-9);
    // The right indent is measured from the paragraph's left edge.
    bench.drag(bench.ruler->rightIndent(), 36);
    EXPECT_NEAR(bench.right(), 1.0, 1e-9);
}

TEST(DocumentRuler, TabMarkersMoveRemoveRetypeAndInsert)
{
    RulerBench bench(0, 0, 0, { 1, 2, 3 });
    ASSERT_EQ(bench.ruler->tabs().size(), 3u);
    // The first dragged past the second and on keeps changing itself.
    Ref<TabStopMoverView> dragged = bench.ruler->tabs()[0];
    bench.drag(*dragged, 2.5 * 72);
    std::vector<std::pair<double, int32_t>> stops = bench.stops();
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_NEAR(stops[0].first, 2, 1e-9);
    EXPECT_NEAR(stops[1].first, 3, 1e-9);
    EXPECT_NEAR(stops[2].first, 1 + 2.5, 1e-6);
    EXPECT_EQ(dragged->tabIndex, 2u);
    // Placed again (a zoom, a retype): the dragged marker stays where its
    // stop now is.
    bench.ruler->SetZoomScale(1);
    EXPECT_NEAR(bench.ruler->tabPosition(*dragged), 1 + 2.5, 1e-6);
    // Below the ruler and released there: removed, drawn red on the way.
    Ref<TabStopMoverView> low = bench.ruler->tabs()[1];
    ASSERT_NEAR(bench.ruler->tabPosition(*low), 2, 1e-9);
    bench.drag(*low, 0, 60);
    EXPECT_FALSE(low->superview());
    ASSERT_EQ(bench.stops().size(), 2u);
    EXPECT_NEAR(bench.stops()[0].first, 3, 1e-9);
    // Moved back up before the release: kept.
    TabStopMoverView& kept = *bench.ruler->tabs()[0];
    const GraphicsPoint from = bench.at(kept);
    bench.harness.touchDown(0, from);
    bench.harness.advance(0.4);
    EXPECT_TRUE(kept.viewWithTag(MoverGuideView::kTag)) << "the guide after 0.3 s";
    bench.harness.touchMove(0, { from.x, from.y + 60 });
    EXPECT_TRUE(kept.m_bWillDelete);
    bench.harness.touchMove(0, { from.x, from.y });
    EXPECT_FALSE(kept.m_bWillDelete);
    bench.harness.touchUp(0, from);
    bench.harness.advance(0.05);
    EXPECT_EQ(bench.stops().size(), 2u);
    EXPECT_FALSE(kept.viewWithTag(MoverGuideView::kTag));
    // A double tap cycles left, centre, right, left; a single tap nothing.
    // The marker of the stop at 3 inches is found anew each time: a type
    // change rebuilds the markers.
    auto markerAt = [&](double inches) -> TabStopMoverView& {
        for (const Ref<TabStopMoverView>& m : bench.ruler->tabs())
            if (std::fabs(bench.ruler->tabPosition(*m) - inches) < 1e-6)
                return *m;
        ADD_FAILURE() << "no marker at " << inches;
        return *bench.ruler->tabs()[0];
    };
    auto typeAt = [&](double inches) {
        for (const auto& [position, type] : bench.stops())
            if (std::fabs(position - inches) < 1e-6)
                return type;
        return -1;
    };
    for (const int32_t want : { 1, 2, 0 }) {
        bench.harness.doubleTap(bench.at(markerAt(3)));
        // Long enough apart that the next taps start a new count.
        bench.harness.advance(1);
        EXPECT_EQ(typeAt(3), want);
    }
    bench.harness.tap(bench.at(markerAt(3)));
    bench.harness.advance(1);
    EXPECT_EQ(typeAt(3), 0);
    EXPECT_EQ(bench.stops().size(), 2u);
    // A double tap on the ruler outside the markers: a stop there.
    bench.log.calls.clear();
    bench.harness.doubleTap(bench.harness.pointInView(*bench.ruler, { 122 + 4 * 72, 30 }));
    bench.harness.advance(0.3);
    ASSERT_FALSE(bench.log.calls.empty());
    EXPECT_EQ(bench.log.calls.back(), "insert 4.000000");
}

TEST(DocumentRuler, CancelledAndIdleGesturesStillCloseTheirStep)
{
    RulerBench bench(0.5, 0, 0, { 1 });
    // A tap that changes nothing: both boundaries.
    bench.harness.tap(bench.at(bench.ruler->leftIndent()));
    bench.harness.advance(0.1);
    EXPECT_EQ(bench.log.calls, (std::vector<std::string> { "will", "did" }));
    // Cancelled mid-drag: the moves applied, no final change, guide gone.
    bench.log.calls.clear();
    const GraphicsPoint from = bench.at(bench.ruler->leftIndent());
    bench.harness.touchDown(0, from);
    bench.harness.touchMove(0, { from.x + 36, from.y });
    bench.harness.touchCancel(0);
    bench.harness.advance(0.1);
    EXPECT_EQ(bench.log.calls, (std::vector<std::string> { "will", "left", "did" }));
    EXPECT_FALSE(bench.ruler->leftIndent().viewWithTag(MoverGuideView::kTag));
    // A tab drag cancelled below the ruler removes nothing.
    bench.log.calls.clear();
    const GraphicsPoint tab = bench.at(*bench.ruler->tabs()[0]);
    bench.harness.touchDown(0, tab);
    bench.harness.touchMove(0, { tab.x, tab.y + 80 });
    bench.harness.touchCancel(0);
    bench.harness.advance(0.5);
    EXPECT_EQ(bench.stops().size(), 1u);
    EXPECT_EQ(bench.log.calls.back(), "did");
    EXPECT_FALSE(bench.ruler->tabs()[0]->guideTimer());
}

TEST(DocumentRuler, HostileStylesAndDrags)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Stops from a file at NaN, infinity and 10^9 inches: drawn at 0.
    RulerBench bench(0, 0, 0, { nan, inf, -inf, 1e9 });
    for (const Ref<TabStopMoverView>& marker : bench.ruler->tabs())
        EXPECT_TRUE(std::isfinite(marker->frame().x));
    // Ten thousand stops: a bounded number of markers.
    RulerBench many(0, 0, 0, {});
    RefPtr<ParagraphStyleBase> style = many.made->GetWordDocument()->CreateParagraphStyle();
    for (int i = 0; i < 10000; ++i)
        style->GetTabInfoForWriting()->AddTabStop_(i * 0.001, 0, 0);
    many.ruler->SetParagraphStyle(style.get());
    EXPECT_LE(many.ruler->tabs().size(), size_t(DocumentRuler::kMaxTabMarkers));
    EXPECT_GT(many.ruler->tabs().size(), 0u);
    // A drag to x = -10^6 and +10^6 ends finite.
    RulerBench far(0.5, 0, 0, { 1 });
    far.drag(*far.ruler->tabs()[0], 1e6);
    far.drag(far.ruler->firstLineLeftIndent(), -1e6);
    EXPECT_TRUE(std::isfinite(far.first()));
    ASSERT_EQ(far.stops().size(), 1u);
    EXPECT_TRUE(std::isfinite(far.stops()[0].first));
    // Two fingers on two markers: the second is not a second gesture.
    RulerBench two(0.5, 0.5, 0, {});
    const GraphicsPoint a = two.at(two.ruler->leftIndent()), b = two.at(two.ruler->rightIndent());
    two.harness.touchDown(0, a);
    two.harness.touchDown(1, b);
    two.harness.touchMove(0, { a.x + 36, a.y });
    two.harness.touchMove(1, { b.x - 36, b.y });
    two.harness.touchUp(0, { a.x + 36, a.y });
    two.harness.touchUp(1, { b.x - 36, b.y });
    two.harness.advance(0.1);
    EXPECT_EQ(std::count(two.log.calls.begin(), two.log.calls.end(), "will"),
        std::count(two.log.calls.begin(), two.log.calls.end(), "did"));
    // Paper width 0: no pixels per unit, nothing divides by it.
    RulerBench flat(0.5, 0, 0, { 1 });
    flat.ruler->setPixelsPerLogicalUnit(0);
    flat.ruler->SetZoomScale(1);
    flat.drag(flat.ruler->leftIndent(), 40);
    EXPECT_TRUE(std::isfinite(flat.left()));
}

// A finger down on a marker shows the rectangular loupe, growing from a
// tenth in 0.1 s, following the finger at the ruler's middle; released
// or cancelled it shrinks and goes.
TEST(DocumentRuler, TheLoupeFollowsTheFingerAndGoes)
{
    auto loupes = [](UIView& parent) {
        std::vector<NewMagnifierView*> found;
        for (UIView* v : parent.subviews())
            if (auto* loupe = dynamic_cast<NewMagnifierView*>(v))
                found.push_back(loupe);
        return found;
    };
    RulerBench bench(0.5, 0.5, 0, { 2 });
    UIView& parent = bench.harness.window();
    for (UIView* marker : std::initializer_list<UIView*> { &bench.ruler->leftIndent(), bench.ruler->tabs()[0].get() }) {
        const GraphicsPoint from = bench.at(*marker);
        bench.harness.touchDown(0, from);
        bench.harness.advance(0.02);
        std::vector<NewMagnifierView*> shown = loupes(parent);
        ASSERT_EQ(shown.size(), 1u);
        NewMagnifierView& loupe = *shown[0];
        EXPECT_TRUE(loupe.selectionStyle());
        EXPECT_EQ(loupe.viewref(), bench.ruler.get());
        bench.harness.advance(0.15);
        EXPECT_DOUBLE_EQ(loupe.transform().a, 1);
        bench.harness.touchMove(0, { from.x + 30, from.y });
        const GraphicsPoint inRuler = bench.ruler->convertPointFromView({ from.x + 30, from.y }, nullptr);
        EXPECT_NEAR(loupe.touchPoint().x, inRuler.x, 1e-6);
        EXPECT_EQ(loupe.touchPoint().y, 30);
        EXPECT_EQ(loupe.yOffset(), -marker->frame().y);
        if (marker == &bench.ruler->leftIndent())
            bench.harness.touchUp(0, { from.x + 30, from.y });
        else
            bench.harness.touchCancel(0);
        bench.harness.advance(0.05);
        EXPECT_EQ(loupes(parent).size(), 1u) << "shrinking";
        bench.harness.advance(0.2);
        EXPECT_TRUE(loupes(parent).empty());
    }
    EXPECT_EQ(NewMagnifierView::kSelectionWidth, 140);
    EXPECT_EQ(NewMagnifierView::kSelectionHeight, 60);
}

// ---- The editor's side over a real document ----

class RulerScreen {
public:
    explicit RulerScreen(const std::u16string& text) : m_harness(UIScreenProfile::Tablet())
    {
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
        m_harness.window().setFrame(UIScreen::mainScreen().bounds());
        DocumentViewController::Setup setup;
        setup.ownWindow = true;
        setup.open = [text](const String*) {
            DocumentOpenResult made;
            made.document = DocumentService::NewDocument(OfficeFileKind::DOCX);
            Document1* document = made.document->GetWordDocument();
            RefPtr<DocumentPosition> at = document->GetStartPosition();
            document->InsertText(*at, text);
            document->GetUndoManager()->StopTethering(nullptr);
            made.outcome = DocumentOutcome::Done;
            return made;
        };
        setup.screen.save = [] { return true; };
        editor = DocumentViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"Ruler.docx");
        editor->sheet = entry;
        editor->supportsAutoSave = false;
        m_harness.window().setRootViewController(editor.get());
        m_harness.advance(1);
    }
    ~RulerScreen()
    {
        m_harness.window().setRootViewController(nullptr);
        m_harness.advance(1);
    }
    Document1& document() { return *editor->sheet->workbook->GetWordDocument(); }
    void select(uint32_t from, uint32_t to)
    {
        Ref<DocumentRange> range = DocumentRange::Create(document().GetDocumentContent(), int32_t(from), int32_t(to));
        editor->pageView()->documentInfo()->SetSelectionRange(*range);
    }
    Paragraph1* paragraph(uint32_t offset)
    {
        Ref<DocumentPosition> at = DocumentPosition::Create(document().GetDocumentContent(), int32_t(offset));
        return at->GetParagraph();
    }
    std::vector<double> stopsAt(uint32_t offset)
    {
        std::vector<double> out;
        ParagraphStyleBase* style = paragraph(offset) ? paragraph(offset)->GetParagraphStyle() : nullptr;
        TabInfo* info = style ? style->GetTabInfo() : nullptr;
        for (uint32_t j = 0; info && j < info->GetTabStopCount(); ++j)
            out.push_back(info->GetTabStop(j)->GetPosition());
        return out;
    }
    double leftAt(uint32_t offset)
    {
        ParagraphStyleBase* style = paragraph(offset) ? paragraph(offset)->GetParagraphStyle() : nullptr;
        MarginInfo* margins = style ? style->GetMarginInfo() : nullptr;
        return margins ? margins->GetLeftMargin() : 0;
    }
    bool undo()
    {
        OfficeUndoManager& manager = *document().GetUndoManager();
        manager.StopTethering(nullptr);
        Ref<DocumentUndoCookie> cookie = DocumentUndoCookie::Create();
        const bool done = manager.Undo(cookie.get());
        manager.StartTethering();
        return done;
    }
    UITestHarness& harness() { return m_harness; }
    Ref<DocumentViewController> editor = DocumentViewController::init();

private:
    UITestHarness m_harness;
};

TEST(DocumentRulerEditor, GesturesEditTheSelectionsParagraphsAsOneStepEach)
{
    // Three paragraphs: 0-3 "one", 4-7 "two", 8-13 "three".
    RulerScreen screen(u"one\rtwo\rthree");
    ASSERT_TRUE(screen.editor->pageView() && screen.editor->pageView()->documentInfo());
    DocumentRulerEditor editing(*screen.editor->pageView(), screen.document());
    Ref<DocumentRuler> ruler = DocumentRuler::initWithFrame({ 0, 60, 800, 40 }, 0);
    screen.harness().window().addSubview(*ruler);
    ruler->delegate = &editing;
    editing.setRuler(ruler.get());
    ruler->setPixelsPerLogicalUnit(72);
    ruler->SetUnscaledAssociatedViewOffset({ 50, 0 });
    ruler->SetCurrentParagraphRect({ 72, 0, 432, 20 });
    ruler->rulerWasShown();

    // A double tap at 3 inches over all three: a left stop in each.
    screen.select(1, 10);
    editing.updateRuler(*ruler);
    screen.harness().doubleTap(screen.harness().pointInView(*ruler, { 122 + 3 * 72, 30 }));
    screen.harness().advance(0.3);
    for (uint32_t at : { 1u, 5u, 9u })
        EXPECT_EQ(screen.stopsAt(at), (std::vector<double> { 3 })) << at;
    ASSERT_EQ(ruler->tabs().size(), 1u);

    // The stop dragged one inch right: all three paragraphs follow.
    const GraphicsPoint from = screen.harness().pointInView(*ruler->tabs()[0], { 10, 5 });
    screen.harness().touchDown(0, from);
    for (int i = 1; i <= 3; ++i) {
        screen.harness().touchMove(0, { from.x + 24.0 * i, from.y });
        screen.harness().advance(0.05);
    }
    screen.harness().touchUp(0, { from.x + 72, from.y });
    screen.harness().advance(0.1);
    const double moved = 3 + (72 + 10 - 11) / 72.0;
    for (uint32_t at : { 1u, 5u, 9u }) {
        const std::vector<double> stops = screen.stopsAt(at);
        ASSERT_EQ(stops.size(), 1u) << at;
        EXPECT_NEAR(stops[0], moved, 1e-6) << at;
    }
    // Undo: the whole drag at once, back to the stop at 3.
    EXPECT_TRUE(screen.undo());
    for (uint32_t at : { 1u, 5u, 9u })
        EXPECT_EQ(screen.stopsAt(at), (std::vector<double> { 3 })) << at;

    // One paragraph alone: only it changes.
    screen.select(5, 5);
    ruler->clearCache();
    editing.updateRuler(*ruler);
    const GraphicsPoint left = screen.harness().pointInView(ruler->leftIndent(), { 11, 5 });
    screen.harness().touchDown(0, left);
    screen.harness().touchMove(0, { left.x + 36, left.y });
    screen.harness().touchUp(0, { left.x + 36, left.y });
    screen.harness().advance(0.1);
    EXPECT_NEAR(screen.leftAt(5), 0.5, 1e-9);
    EXPECT_EQ(screen.leftAt(1), 0);
    EXPECT_EQ(screen.leftAt(9), 0);
    // Undo restores the paragraph exactly: the ruler edited a copy.
    EXPECT_TRUE(screen.undo());
    EXPECT_EQ(screen.leftAt(5), 0);
}

// The ruler's gestures over three paragraphs, saved for a reader check
// (tests/readers/ruler_docx_python.py) to the file KELMO_RULER_OUT names;
// without it the saved bytes are only read back here.
TEST(DocumentRulerEditor, GesturesSaved)
{
    RulerScreen screen(u"one\rtwo\rthree");
    ASSERT_TRUE(screen.editor->pageView() && screen.editor->pageView()->documentInfo());
    DocumentRulerEditor editing(*screen.editor->pageView(), screen.document());
    Ref<DocumentRuler> ruler = DocumentRuler::initWithFrame({ 0, 60, 800, 40 }, 0);
    screen.harness().window().addSubview(*ruler);
    ruler->delegate = &editing;
    editing.setRuler(ruler.get());
    ruler->setPixelsPerLogicalUnit(72);
    ruler->SetUnscaledAssociatedViewOffset({ 50, 0 });
    ruler->SetCurrentParagraphRect({ 72, 0, 432, 20 });
    ruler->rulerWasShown();
    screen.select(1, 10);
    editing.updateRuler(*ruler);
    auto drag = [&](UIView& marker, double dx) {
        const GraphicsPoint from = screen.harness().pointInView(marker, { RulerBarMoverView::kHalf, 5 });
        screen.harness().touchDown(0, from);
        screen.harness().touchMove(0, { from.x + dx, from.y });
        screen.harness().touchUp(0, { from.x + dx, from.y });
        screen.harness().advance(0.1);
    };
    // A paragraph without a style of its own still has markers to drag.
    ASSERT_TRUE(ruler->GetParagraphStyle());
    drag(ruler->leftIndent(), 36);
    drag(ruler->firstLineLeftIndent(), 18);
    drag(ruler->rightIndent(), -36);
    screen.harness().doubleTap(screen.harness().pointInView(*ruler, { 122 + 3 * 72, 30 }));
    screen.harness().advance(1);
    ASSERT_EQ(ruler->tabs().size(), 1u);
    // The new stop retyped to centre by a double tap.
    screen.harness().doubleTap(screen.harness().pointInView(*ruler->tabs()[0], { RulerBarMoverView::kHalf, 5 }));
    screen.harness().advance(1);
    DocumentSaveResult saved = DocumentService::Write(*screen.editor->sheet->workbook, DocumentWriteFormat::Same);
    ASSERT_EQ(saved.outcome, DocumentOutcome::Done) << saved.reason;
    ASSERT_TRUE(saved.bytes && saved.bytes->Length() > 0);
    if (const char* path = std::getenv("KELMO_RULER_OUT")) {
        FILE* f = std::fopen(path, "wb");
        ASSERT_TRUE(f);
        EXPECT_EQ(std::fwrite(saved.bytes->Bytes(), 1, saved.bytes->Length(), f), saved.bytes->Length());
        std::fclose(f);
        std::printf("ruler: saved %s\n", path);
    }
    for (uint32_t at : { 1u, 5u, 9u }) {
        EXPECT_NEAR(screen.leftAt(at), 0.5, 1e-9) << at;
        EXPECT_EQ(screen.stopsAt(at), (std::vector<double> { 3 })) << at;
    }
}

// The screen's own ruler (tag 20003): placed over the active page, fed by
// the selection, its gestures reaching the paragraphs as one step each.
TEST(DocumentRulerEditor, TheScreensRulerFollowsTheSelectionAndEditsIt)
{
    RulerScreen screen(u"one\rtwo\rthree");
    DocumentViewController& editor = *screen.editor;
    ASSERT_TRUE(editor.pageView() && editor.pageView()->documentInfo());
    DocumentRuler* ruler = editor.documentRuler();
    ASSERT_TRUE(ruler);
    ASSERT_TRUE(editor.view());
    EXPECT_EQ(editor.view()->viewWithTag(DocumentViewController::kRulerTag), ruler);
    editor.ShowRulerBar(true);
    screen.harness().advance(0.5);
    ASSERT_GT(ruler->frame().height, 0);

    // The ruler's origin is the active page's left edge on the screen.
    CoreTextPageView* page = editor.pageView()->activePageView();
    ASSERT_TRUE(page && page->pageInfo());
    const double pageLeft = page->convertPointToView({ 0, 0 }, nullptr).x;
    EXPECT_NEAR(ruler->convertPointToView({ ruler->pageOrigin(), 0 }, nullptr).x, pageLeft, 0.5);
    const double inch = ruler->logicalUnitsToPixels(1);
    EXPECT_NEAR(inch, editor.pageView()->pixelsPerLogicalUnit() * editor.pageView()->GetScaleFactor(), 1e-9);
    // The paragraph's column starts at the page's left margin.
    EXPECT_NEAR(ruler->paragraphLeft() - ruler->pageOrigin(), page->pageInfo()->leftMargin() * inch, 1e-6);

    // Control+A with the page taking the keys: all three paragraphs; the
    // left indent dragged half an inch.
    editor.pageView()->becomeFirstResponder();
    screen.harness().advance(0.1);
    screen.harness().pressKey("a", kUIKeyModifierControl);
    screen.harness().advance(0.5);
    {
        DocumentRange& selected = editor.pageView()->documentInfo()->GetSelectionRange();
        EXPECT_EQ(selected.GetStart()->GetGlyphOffset(), 0);
        EXPECT_GE(selected.GetEnd()->GetGlyphOffset(), 13);
    }
    ASSERT_TRUE(ruler->GetParagraphStyle());
    const GraphicsPoint left = screen.harness().pointInView(ruler->leftIndent(), { RulerBarMoverView::kHalf, 5 });
    screen.harness().touchDown(0, left);
    screen.harness().touchMove(0, { left.x + inch / 2, left.y });
    screen.harness().touchUp(0, { left.x + inch / 2, left.y });
    screen.harness().advance(0.1);
    for (uint32_t at : { 1u, 5u, 9u })
        EXPECT_NEAR(screen.leftAt(at), 0.5, 1e-6) << at;
    // A double tap at 3 inches from the indent: a stop in each.
    screen.harness().doubleTap(screen.harness().pointInView(*ruler, { ruler->paragraphLeft() + 3 * inch, 30 }));
    screen.harness().advance(0.5);
    for (uint32_t at : { 1u, 5u, 9u }) {
        const std::vector<double> stops = screen.stopsAt(at);
        ASSERT_EQ(stops.size(), 1u) << at;
        EXPECT_NEAR(stops[0], 3, 1e-6) << at;
    }
    ASSERT_EQ(ruler->tabs().size(), 1u);
    // Each gesture one step: the stop goes, then the indent.
    EXPECT_TRUE(screen.undo());
    EXPECT_TRUE(screen.stopsAt(5).empty());
    EXPECT_NEAR(screen.leftAt(5), 0.5, 1e-6);
    EXPECT_TRUE(screen.undo());
    EXPECT_EQ(screen.leftAt(5), 0);

    // The selection moved: the ruler shows that paragraph's indent.
    RefPtr<ParagraphStyleBase> indented = screen.document().CreateParagraphStyle();
    ASSERT_TRUE(indented);
    indented->GetMarginInfoForWriting()->SetLeftMargin_(1.5);
    screen.document().SetParagraphStyle(4, 7, *indented);
    screen.select(5, 5);
    editor.selectionChanged();
    EXPECT_NEAR(ruler->leftIndent().frame().x + RulerBarMoverView::kHalf - ruler->paragraphLeft(), 1.5 * inch, 1e-6);

    // Hidden, the ruler's indent markers go too.
    editor.ShowRulerBar(false);
    screen.harness().advance(0.5);
    EXPECT_TRUE(ruler->leftIndent().isHidden());
}

} // namespace
} // namespace kelmo
