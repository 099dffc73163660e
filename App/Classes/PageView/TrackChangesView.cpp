/*
 * Draws and lays out the column of review bubbles beside a page and carries out what the user
 * decides about them. RecalculateTrackChanges() drives the cycle: layout() writes each bubble's
 * position and height into the page's own records, UpdateContentSize() sizes the column from those
 * numbers, and a redraw reads them back. A single tap goes from the container through hit testing
 * to the page view, and the card opened for the record calls back into the container to accept,
 * reject or delete. Because the records are shared with the page, which may remake them, the
 * container checks both page and record again before each edit.
 */
#include "App/Classes/PageView/TrackChangesView.h"

#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageLayout/PageItemRecords.h"
#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/PageView/TrackChangesReviewView.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Review/ReviewObjectBase.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kelmo {

namespace {

constexpr GraphicsColor kPanelBackground { 0.96, 0.95, 0.95, 1 };
constexpr GraphicsColor kBubbleBlack { 0, 0, 0, 1 };
constexpr GraphicsColor kBubbleWhite { 1, 1, 1, 1 };
// The platform's default animation duration.
constexpr double kPlatformAnimationDuration = 0.2;

GraphicsColor ColourOfReview(const ReviewColour& c)
{
    return { c.red, c.green, c.blue, c.alpha };
}

// Null gives an empty view. The view borrows the string's characters, so callers keep the String
// in a local RefPtr for as long as they use it.
std::u16string_view ViewOf(const String* text)
{
    return text ? text->View() : std::u16string_view();
}

} // namespace

// ---- TrackChangesView ----

TrackChangesView::TrackChangesView(CoreTextPageView* pageView)
    : UIView(GraphicsRect {}),
      m_pageView(pageView),
      m_dateFormatter(DateFormatter::Create(false))
{
}

Ref<TrackChangesView> TrackChangesView::initWithCoreTextView(CoreTextPageView* pageView)
{
    return adoptRef(new TrackChangesView(pageView));
}

// The margins are in points and do not grow with the zoom, unlike the fonts and corners.
double TrackChangesView::GetLeftBubbleMargin() const
{
    return IsiPhoneApp() ? 5 : 20;
}

double TrackChangesView::GetRightBubbleMargin() const
{
    return IsiPhoneApp() ? 3 : 10;
}

// Falls back to 1 when there is no scroll view or when its factor is zero, negative, infinite or
// NaN, so that font sizes and widths derived from it stay finite and positive.
double TrackChangesView::unhalvedScale() const
{
    CoreTextScrollView* scroll = m_pageView ? m_pageView->GetCoreTextScrollView() : nullptr;
    const double scale = scroll ? scroll->GetScaleFactor() : 1;
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

// On the phone bubbles are drawn at half the page's zoom: at zoom 2 the scale is 1, giving an
// 11-point header and a 9-point body, where a tablet gets 22 and 18.
double TrackChangesView::bubbleScale() const
{
    return unhalvedScale() * (IsiPhoneApp() ? 0.5 : 1);
}

// The fonts are made again only when the scale changes: a page of many
// bubbles measures each several times a layout.
void TrackChangesView::updateFonts() const
{
    // m_fontScale starts at 0, which bubbleScale() never returns for an ordinary zoom, and the
    // fonts start null, so the first call makes both. They are mutable because const measuring
    // methods reach this.
    const double scale = bubbleScale();
    if (m_headerFont && m_bodyFont && m_fontScale == scale)
        return;
    m_fontScale = scale;
    m_headerFont = Font::CreateWithUTF8("ArialMT", 11 * scale);
    m_bodyFont = Font::CreateWithUTF8("ArialMT", 9 * scale);
}

Ref<Font> TrackChangesView::headerFont() const
{
    updateFonts();
    return *m_headerFont;
}

Ref<Font> TrackChangesView::bodyFont() const
{
    updateFonts();
    return *m_bodyFont;
}

// True also promises that the page view and its pageInfo() are not null; callers go on to use
// m_pageView->pageInfo() without testing it again.
bool TrackChangesView::pageIsWordProcessing() const
{
    DocumentInfo* info = m_pageView ? m_pageView->documentInfo() : nullptr;
    if (!info || !m_pageView->pageInfo())
        return false;
    if (!dynamic_cast<Document1*>(&info->GetDocument())) {
        std::fprintf(stderr, "TrackChangesView: the page's document is not a word-processing one\n");
        return false;
    }
    return true;
}

// With no page view, no document info or a document of another kind, the answer is true. Callers
// that need a real document ask pageIsWordProcessing() first.
bool TrackChangesView::finalView() const
{
    DocumentInfo* info = m_pageView ? m_pageView->documentInfo() : nullptr;
    auto* document = info ? dynamic_cast<Document1*>(&info->GetDocument()) : nullptr;
    return !document || document->IsFinalDocument();
}

bool TrackChangesView::HasBubble(const TrackChangeInfo& change) const
{
    if (change.type == TrackChangeInfo::kDeletion)
        return true;
    return change.type == TrackChangeInfo::kComment && finalView();
}

// The pointers are borrowed from the page's list and are good only until the page remakes its
// records, so the result should not be stored. The stable sort leaves records that compare equal
// in the page's order, which keeps their bubbles from swapping places between layouts.
std::vector<TrackChangeInfo*> TrackChangesView::SortedTrackChanges() const
{
    std::vector<TrackChangeInfo*> list;
    if (!pageIsWordProcessing())
        return list;
    for (const Ref<TrackChangeInfo>& change : m_pageView->pageInfo()->trackChanges())
        list.push_back(change.get());
    std::stable_sort(list.begin(), list.end(),
        [](const TrackChangeInfo* a, const TrackChangeInfo* b) { return a->compare(*b) < 0; });
    return list;
}

double TrackChangesView::AnchorY(const TrackChangeInfo& change) const
{
    ReviewObjectBase* review = change.reviewObject();
    RefPtr<DocumentRange> range = review ? review->GetRange() : nullptr;
    if (!m_pageView || !range || !range->GetStart())
        return std::numeric_limits<double>::quiet_NaN();
    return m_pageView->reviewAnchorY(*range->GetStart());
}

// Without a formatter or a date, GetHeaderText() is passed null in place of the date text.
Ref<String> TrackChangesView::headerText(const TrackChangeInfo& change) const
{
    RefPtr<String> date;
    if (m_dateFormatter && change.date())
        date = m_dateFormatter->StringFromDate(*change.date());
    return change.GetHeaderText(date.get());
}

double TrackChangesView::YOfTrackChangeBubble(const TrackChangeInfo& change) const
{
    return change.yPosition;
}

double TrackChangesView::GetHeightOfTrackChangeHeader(const TrackChangeInfo& change) const
{
    return StringDrawing::SizeOnOneLine(headerFont(), headerText(change)->View()).height;
}

// The text wraps at the given width within the view's current height, so the view needs its frame
// before layout() runs. The height is raised to 0 if the bounds are negative.
double TrackChangesView::bodyHeight(const TrackChangeInfo& change, double width) const
{
    RefPtr<String> body = change.GetBodyText();
    return StringDrawing::SizeWithin(bodyFont(), ViewOf(body.get()), { width, std::max(0.0, bounds().height) }).height;
}

// The last 3 points become the gap between stacked bubbles. Take a tablet at zoom 1 with a
// 13-point header and a 20-point body: the height is 36, a bubble placed at 100 has its outline
// end at 125, and the next is placed at 136 with its top edge at 128.
double TrackChangesView::GetHeightOfTrackChangeBubble(const TrackChangeInfo& change) const
{
    const double width = frame().width - GetRightBubbleMargin() - GetLeftBubbleMargin() - 16 * unhalvedScale();
    return GetHeightOfTrackChangeHeader(change) + bodyHeight(change, width) + 3;
}

// yPosition is current only after layout(). On a tablet at zoom 1, a 250-point panel gives a width
// of 250 - 10 - 20 - 16 = 204.
GraphicsRect TrackChangesView::GetRectOfTrackChangeBubble(const TrackChangeInfo& change) const
{
    return { GetLeftBubbleMargin(), change.yPosition,
        frame().width - GetRightBubbleMargin() - GetLeftBubbleMargin() - 16 * unhalvedScale(),
        GetHeightOfTrackChangeBubble(change) };
}

// The body takes all that is left under the header, including the 3-point gap: a bubble at y 100,
// 36 high with a 13-point header, gives a body at 113, 23 high.
GraphicsRect TrackChangesView::GetRectOfTrackChangeBody(const TrackChangeInfo& change) const
{
    GraphicsRect rect = GetRectOfTrackChangeBubble(change);
    const double header = GetHeightOfTrackChangeHeader(change);
    rect.y += header;
    rect.height -= header;
    return rect;
}

// Places bubbles from top to bottom, each at its anchor or just under the bubble before it,
// whichever is lower. With anchors at 100 and 110 and heights of 36, the first goes to 100 and
// sets next to 136; the second is pushed down to 136 and next becomes 172. The order of
// SortedTrackChanges() matters, since a bubble is never moved back up.
void TrackChangesView::layout()
{
    bool first = true;
    double next = 0;
    for (TrackChangeInfo* change : SortedTrackChanges()) {
        if (!HasBubble(*change))
            continue;
        double anchor = AnchorY(*change);
        // A change begun on no line of the page sits below the bubble above.
        if (!std::isfinite(anchor))
            anchor = first ? 0 : next;
        change->startYPos = anchor;
        // The first bubble takes its anchor as it is, even above the panel: without this line an
        // anchor of -20 would be raised to the initial 0.
        if (first)
            next = anchor;
        first = false;
        const double y = std::max(next, anchor);
        const double h = GetHeightOfTrackChangeBubble(*change);
        change->yPosition = y;
        change->height = h;
        // Position and height are now valid; drawing in the final view and shownParts() skip a
        // record while this flag is set.
        change->needsLayout = false;
        next = y + h;
    }
}

// Reads what layout() stored, so layout() comes first. The search runs from the last record
// backwards and passes over those at zero or above the top; if none is left the height is 0.
double TrackChangesView::GetHeight() const
{
    std::vector<TrackChangeInfo*> list = SortedTrackChanges();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->yPosition > 0)
            return (*it)->yPosition + (*it)->height;
    return 0;
}

// Lays out first, so the test uses fresh positions, and this writes to the page's records. The
// record returned is borrowed from the page; null means that no bubble was hit.
TrackChangeInfo* TrackChangesView::GetTrackChangeInfoFromPoint(GraphicsPoint p)
{
    layout();
    if (!pageIsWordProcessing())
        return nullptr;
    for (const Ref<TrackChangeInfo>& change : m_pageView->pageInfo()->trackChanges()) {
        if (!HasBubble(*change))
            continue;
        const double top = change->yPosition - GetHeightOfTrackChangeHeader(*change);
        // The top edge is excluded and the bottom edge included, so two bands that meet do not
        // both claim the same point.
        if (top < p.y && p.y <= top + GetHeightOfTrackChangeBubble(*change))
            return change.get();
    }
    return nullptr;
}

// The point given is the left edge at the height where the top corner curve ends, so the bubble
// starts r above it. With y 100, r 8, a 13-point header and a 20-point body, the header covers 92
// to 105 and the body 105 to 125. The heights are measured here again and not taken from the
// record.
void TrackChangesView::drawTrackChangeBubble(
    const TrackChangeInfo& change, GraphicsPoint at, GraphicsContext& context) const
{
    const double s = bubbleScale(), r = 8 * s, x = at.x, y = at.y;
    const double right = frame().width - GetRightBubbleMargin();
    const double w = right - x - 2 * r;
    Ref<Font> header = headerFont(), body = bodyFont();
    Ref<String> headerText = this->headerText(change);
    RefPtr<String> bodyText = change.GetBodyText();
    const double hH = StringDrawing::SizeOnOneLine(header, headerText->View()).height;
    const double hB
        = StringDrawing::SizeWithin(body, ViewOf(bodyText.get()), { w, std::max(0.0, bounds().height) }).height;
    ReviewColour strong {}, light {};
    change.GetColors(&strong, &light);
    const GraphicsColor line = ColourOfReview(strong), fill = ColourOfReview(light);

    context.SetAntialias(true);
    // The header is rounded at its top corners only; its square bottom edge meets the square top
    // of the body at y + hH - r.
    context.BeginPath();
    context.MoveTo(x, y);
    context.QuadCurveTo(x, y - r, x + r, y - r);
    context.LineTo(right - r, y - r);
    context.QuadCurveTo(right, y - r, right, y);
    context.LineTo(right, y + hH - r);
    context.LineTo(x, y + hH - r);
    context.ClosePath();
    context.SetFillColor(line);
    context.FillPath();

    context.SetFillColor(kBubbleWhite);
    StringDrawing::DrawInRect(context, header, headerText->View(), { x + 5, y - r, w, hH });

    auto bodyPath = [&] {
        context.BeginPath();
        context.MoveTo(x, y + hH - r);
        context.LineTo(right, y + hH - r);
        context.LineTo(right, y + hH + hB - 2 * r);
        context.QuadCurveTo(right, y + hH + hB - r, right - r, y + hH + hB - r);
        context.LineTo(x + r, y + hH + hB - r);
        context.QuadCurveTo(x, y + hH + hB - r, x, y + hH + hB - 2 * r);
        context.ClosePath();
    };
    bodyPath();
    context.SetFillColor(fill);
    context.FillPath();
    // The path is built again for the stroke, so the outline does not depend on the fill leaving
    // the current path in place.
    bodyPath();
    context.SetStrokeColor(line);
    context.StrokePath();

    context.SetFillColor(kBubbleBlack);
    StringDrawing::DrawInRect(context, body, ViewOf(bodyText.get()), { x + 5, y - r + hH, w, hB });
}

void TrackChangesView::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context || !pageIsWordProcessing())
        return;
    const bool final = finalView();
    double offset = 0;
    // Only what the container shows is drawn: a column of many bubbles is
    // redrawn on every scroll.
    double top = -std::numeric_limits<double>::infinity(), bottom = std::numeric_limits<double>::infinity();
    if (auto* container = dynamic_cast<UIScrollView*>(superview())) {
        // Bubbles scroll with the content while anchors belong to the page, which stays still.
        // Adding the offset to an anchor cancels the scroll: with an offset of 50, an anchor at
        // 100 is drawn at 150 in the column and still appears at 100.
        offset = container->contentOffset().y;
        top = offset;
        bottom = offset + container->bounds().height;
    }
    const double width = IsiPhoneApp() ? bubbleScale() : 1;
    const double dash[] = { width, 2 * width };
    context->SaveState();
    context->SetAntialias(false);
    for (const Ref<TrackChangeInfo>& change : m_pageView->pageInfo()->trackChanges()) {
        // In the final view a record waiting for layout is left out, as its stored position may be
        // old.
        const bool drawn = final
            ? (change->type == TrackChangeInfo::kDeletion || change->type == TrackChangeInfo::kComment)
                && !change->needsLayout
            : change->type == TrackChangeInfo::kDeletion;
        if (!drawn)
            continue;
        const double anchor = AnchorY(*change);
        // The extent tested covers the leader as well as the bubble. A bubble pushed far below the
        // visible part can have a leader that starts inside it, and testing the bubble alone would
        // make that leader vanish.
        const double from = std::min(change->yPosition - 8 * bubbleScale(),
                         std::isfinite(anchor) ? anchor + offset : change->yPosition),
                     to
            = std::max(change->yPosition + change->height, std::isfinite(anchor) ? anchor + offset : change->yPosition);
        if (to < top || from > bottom)
            continue;
        context->SetLineWidth(width);
        if (std::isfinite(anchor)) {
            context->SetStrokeColor(kBubbleBlack);
            context->SetLineDash(0, dash, 2);
            context->BeginPath();
            context->MoveTo(0, anchor + offset);
            context->LineTo(GetLeftBubbleMargin(), change->yPosition);
            context->StrokePath();
            // Back to a solid line, or the outline of the bubble drawn next would be dashed too.
            context->SetLineDash(0, nullptr, 0);
        }
        drawTrackChangeBubble(*change, { GetLeftBubbleMargin(), change->yPosition }, *context);
    }
    context->RestoreState();
}

// Reports at most the first 200 UTF-16 units of each body and leaves out bubbles without text.
std::vector<UIView::ShownPart> TrackChangesView::shownParts() const
{
    std::vector<ShownPart> parts;
    if (!pageIsWordProcessing())
        return parts;
    for (const Ref<TrackChangeInfo>& change : m_pageView->pageInfo()->trackChanges()) {
        if (!HasBubble(*change) || change->needsLayout)
            continue;
        RefPtr<String> body = change->GetBodyText();
        std::u16string text(ViewOf(body.get()).substr(0, 200));
        if (!text.empty())
            parts.push_back({ GetRectOfTrackChangeBubble(*change), std::move(text) });
    }
    return parts;
}

// ---- TrackChangesViewContainer ----

TrackChangesViewContainer::TrackChangesViewContainer(CoreTextPageView* pageView) : UIScrollView(GraphicsRect {})
{
    // No member points to the column: trackChangesView() finds it by its tag and type, so the tag
    // has to be set for any of the container's work to reach it.
    Ref<TrackChangesView> bubbles = TrackChangesView::initWithCoreTextView(pageView);
    bubbles->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    bubbles->setTag(TrackChangesView::kTag);
    bubbles->setBackgroundColor(kPanelBackground);
    addSubview(*bubbles);
    setBackgroundColor(kPanelBackground);
    setBounces(false);
    // The container is its own delegate, which is how scrollViewDidScroll() gets called.
    setDelegate(this);
}

Ref<TrackChangesViewContainer> TrackChangesViewContainer::initWithCoreTextView(CoreTextPageView* pageView)
{
    return adoptRef(new TrackChangesViewContainer(pageView));
}

TrackChangesView* TrackChangesViewContainer::trackChangesView()
{
    return dynamic_cast<TrackChangesView*>(viewWithTag(TrackChangesView::kTag));
}

void TrackChangesViewContainer::fadeInTrackChangesView()
{
    TrackChangesView* bubbles = trackChangesView();
    if (!bubbles)
        return;
    bubbles->setAlpha(0);
    // The closure's own reference keeps the column alive if the panel is removed while the fade is
    // pending.
    Ref<TrackChangesView> held(*bubbles);
    UIView::animateWithDuration(kPlatformAnimationDuration, 0.7, [held] { held->setAlpha(1); });
}

// A scroll needs a full redraw, not just a shift of the content: the leaders' ends depend on the
// offset, and drawRect() skips bubbles that were out of sight.
void TrackChangesViewContainer::scrollViewDidScroll(UIScrollView&)
{
    if (TrackChangesView* bubbles = trackChangesView())
        bubbles->setNeedsDisplay();
}

// The column is made at least as tall as the container so its background fills the panel, but the
// content size is the true height, so a short column has nothing to scroll. With 300 points of
// bubbles in a 700-point panel, the frame is 700 high and the content 300.
void TrackChangesViewContainer::UpdateContentSize()
{
    TrackChangesView* bubbles = trackChangesView();
    if (!bubbles)
        return;
    const double h = bubbles->GetHeight();
    const GraphicsRect f = bubbles->frame();
    bubbles->setFrame({ f.x, f.y, f.width, std::max(h, frame().height) });
    setContentSize({ frame().width, h });
}

// The order is fixed: the size is computed from the positions that layout() stores. Call this
// after anything that changes the page's records.
void TrackChangesViewContainer::RecalculateTrackChanges()
{
    TrackChangesView* bubbles = trackChangesView();
    if (!bubbles)
        return;
    bubbles->layout();
    UpdateContentSize();
    bubbles->setNeedsDisplay();
}

void TrackChangesViewContainer::beginEditingComment(TrackChangeInfo& change)
{
    RecalculateTrackChanges();
    if (TrackChangesView* bubbles = trackChangesView())
        bubbles->beginEditingComment(change);
}

// The column's page pointer is not owned, so it is only compared, never followed. The superview is
// the evidence that the page view is still there, and it is returned only if it is the same one.
CoreTextPageView* TrackChangesViewContainer::livePage()
{
    TrackChangesView* bubbles = trackChangesView();
    auto* page = dynamic_cast<CoreTextPageView*>(superview());
    return bubbles && page && page == bubbles->pageView() ? page : nullptr;
}

bool TrackChangesViewContainer::StillReviewable(TrackChangeInfo& change)
{
    CoreTextPageView* page = livePage();
    ReviewObjectBase* review = change.reviewObject();
    if (!page || !page->pageInfo() || !review || !review->GetDocument())
        return false;
    // Tracked changes are checked by the scroll view's own test. A comment counts as present if
    // the very same object is found among the review objects between glyph 0 and the document's
    // end.
    if (!dynamic_cast<CommentX*>(review))
        return !CoreTextScrollView::TrackChangeIsGone(change);
    Document1& document = *review->GetDocument();
    const uint32_t end = document.GetDocumentContent() ? document.GetDocumentContent()->GetGlyphLength() : 0;
    std::vector<Ref<ReviewObjectBase>> objects;
    document.GetReviewObjectsInRange(objects, 0, end);
    return std::any_of(
        objects.begin(), objects.end(), [review](const Ref<ReviewObjectBase>& o) { return o.get() == review; });
}

void TrackChangesViewContainer::didAcceptChange(TrackChangeInfo& change)
{
    // Accepting can make the page drop its records, and the caller may hold no reference of its
    // own; this one keeps the record valid to the end of the method.
    Ref<TrackChangeInfo> held(change);
    CoreTextPageView* page = livePage();
    if (!page || !StillReviewable(change))
        return;
    // The two page calls enclose the edit and the new layout, and both must run for each edit.
    // That is why every check that can return early stands before the first of them.
    page->trackChangeWillBeAcceptedOrRejected();
    change.accept();
    RecalculateTrackChanges();
    page->trackChangeWasAcceptedOrRejected();
}

// Follows the same steps as didAcceptChange(), under the same rules, with reject() as the edit.
void TrackChangesViewContainer::didRejectChange(TrackChangeInfo& change)
{
    Ref<TrackChangeInfo> held(change);
    CoreTextPageView* page = livePage();
    if (!page || !StillReviewable(change))
        return;
    page->trackChangeWillBeAcceptedOrRejected();
    change.reject();
    RecalculateTrackChanges();
    page->trackChangeWasAcceptedOrRejected();
}

void TrackChangesViewContainer::didDeleteComment(TrackChangeInfo& change)
{
    Ref<TrackChangeInfo> held(change);
    CoreTextPageView* page = livePage();
    auto* comment = dynamic_cast<CommentX*>(change.reviewObject());
    if (!page || !comment || !StillReviewable(change))
        return;
    // Keeps the comment object alive through its own deletion and the layout after it, whatever
    // references the document gives up.
    Ref<CommentX> kept(*comment);
    page->trackChangeWillBeAcceptedOrRejected();
    comment->GetDocument()->DeleteComment(*comment);
    RecalculateTrackChanges();
    page->trackChangeWasAcceptedOrRejected();
}

// Handles a single tap by its first touch; other touches go to the scroll view's own handling. A
// tap that hits no bubble ends here. In the original view deletions have bubbles too, but tapping
// them opens nothing.
void TrackChangesViewContainer::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    TrackChangesView* bubbles = trackChangesView();
    UITouch* touch = touches.empty() ? nullptr : touches.front();
    if (!bubbles || !touch || touch->tapCount() != 1) {
        UIScrollView::touchesEnded(touches, event);
        return;
    }
    TrackChangeInfo* change = bubbles->GetTrackChangeInfoFromPoint(touch->locationInView(this));
    ReviewObjectBase* review = change ? change->reviewObject() : nullptr;
    if (!review)
        return;
    Document1* document = review->GetDocument();
    if (!document) {
        std::fprintf(stderr, "TrackChangesViewContainer: the change's document is not a word-processing one\n");
        return;
    }
    if (!document->IsFinalDocument())
        return;
    if (CoreTextPageView* page = livePage())
        page->ShowTrackChangeReviewPane(*change);
}

void TrackChangesViewContainer::ShowTrackChangeReviewPane(TrackChangeInfo& change, CoreTextScrollView& scroll)
{
    TrackChangesView* bubbles = trackChangesView();
    UIView* parent = scroll.superview();
    // The card goes into the view two levels above the editor if there is one, otherwise into the
    // editor's parent. With no parent at all, host is null and nothing opens.
    UIView* host = parent && parent->superview() ? parent->superview() : parent;
    if (!bubbles || !host || !livePage())
        return;
    const GraphicsRect area = parent->convertRectToView(scroll.frame(), host);
    constexpr double kSide = 280;
    // A square of 280 points, centred across the editor; on the phone it sits 20 points below the
    // top, elsewhere it is centred in height too. For an editor area of 1000 by 700 at (0, 50),
    // the card ends at (360, 260).
    const GraphicsRect target { area.x + (area.width - kSide) / 2,
        area.y + (IsiPhoneApp() ? 20 : (area.height - kSide) / 2), kSide, kSide };
    const GraphicsRect start = bubbles->convertRectToView(bubbles->GetRectOfTrackChangeBubble(change), host);
    // The backing lies at the host's origin, so start and target, which are in host coordinates,
    // serve unchanged as frames inside it. If it were moved, both would need converting.
    Ref<TrackChangeReviewViewBackingView> backing
        = TrackChangeReviewViewBackingView::initWithFrame({ 0, 0, area.width, area.height + 100 });
    backing->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    backing->setOpaque(false);
    Ref<TrackChangesReviewView> pane = TrackChangesReviewView::initWithFrame(start);
    pane->setFrame(start);
    pane->setTarget(this);
    pane->setAcceptAction(&TrackChangesViewContainer::didAcceptChange);
    pane->setRejectAction(&TrackChangesViewContainer::didRejectChange);
    pane->setDeleteAction(&TrackChangesViewContainer::didDeleteComment);
    pane->setTrackChangeInfo(&change);
    backing->addSubview(*pane);
    host->addSubview(*backing);
    // The completion holds the panel and the card, since either may leave the view tree before the
    // animation ends.
    Ref<TrackChangesViewContainer> self(*this);
    UIView::animateWithDuration(
        kPlatformAnimationDuration, 0,
        [pane, backing, target] {
            // This has to be called through the card's own type: its setFrame() hides the base's,
            // and a call through UIView would leave the shadow path at the old bounds.
            pane->setFrame(target);
            backing->setBackgroundColor(GraphicsColor { 0, 0, 0, 0.3 });
        },
        [self, pane](
            bool finished) { self->didAnimateChangeReviewPane("ShowTrackChangeReviewPane", finished, pane.get()); });
    // The card takes the keys at once, not when the animation ends, so Escape works while it is
    // still growing.
    scroll.resignFirstResponder();
    pane->becomeFirstResponder();
}

// The finished flag is ignored: a card whose animation was cut short is still built, as long as it
// is on screen.
void TrackChangesViewContainer::didAnimateChangeReviewPane(const std::string&, bool, Object* context)
{
    auto* pane = dynamic_cast<TrackChangesReviewView*>(context);
    if (!pane)
        return;
    Ref<TrackChangesReviewView> held(*pane);
    auto* backing = dynamic_cast<TrackChangeReviewViewBackingView*>(pane->superview());
    // Closed (Escape) before it reached its place: nothing to build.
    if (!backing || !backing->superview())
        return;
    pane->didLoad();
    // Set after didLoad(), so a touch outside cannot close the card before its contents are built.
    backing->setReady(true);
}

namespace {

// Searches depth first and returns the first match. The start view has depth 0; views at depth 9
// are still tested, but their children are not, which bounds the recursion.
CoreTextScrollView* ScrollViewUnder(UIView& view, int depth)
{
    if (auto* scroll = dynamic_cast<CoreTextScrollView*>(&view))
        return scroll;
    if (depth > 8)
        return nullptr;
    for (UIView* child : view.subviews()) {
        if (CoreTextScrollView* scroll = child ? ScrollViewUnder(*child, depth + 1) : nullptr)
            return scroll;
    }
    return nullptr;
}

} // namespace

// Once the panel has left its page, livePage() is null and the editor is looked for under the host
// instead. It takes the keys only while it is in a window; if no editor is found, nothing happens.
void TrackChangesViewContainer::reviewPaneDidClose(UIView* host)
{
    CoreTextPageView* page = livePage();
    CoreTextScrollView* scroll = page ? page->GetCoreTextScrollView() : nullptr;
    if (!scroll && host)
        scroll = ScrollViewUnder(*host, 0);
    if (scroll && scroll->window())
        scroll->becomeFirstResponder();
}

} // namespace kelmo
