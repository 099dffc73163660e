/*
 * Shows one tracked change or comment as a card with a coloured header, its text and the buttons
 * that settle it. Before didLoad the card paints its body text itself; didLoad replaces that with
 * a text view and adds the controls, taking sizes and contents from the state at that moment.
 * Accept, reject and delete go through sendAndClose, which calls the target's action and then
 * closes. The round button, Escape and a touch outside the card go straight to close, which
 * removes the backing view around the card and tells the target. Several of these paths can
 * release the views they run in, so they hold references.
 */
#include "App/Classes/PageView/TrackChangesReviewView.h"

#include "App/Classes/PageLayout/PageItemRecords.h"
#include "App/Classes/PageView/TrackChangesView.h"
#include "Engine/Document/Review/CommentX.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/GraphicsPath.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UITextView.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

constexpr GraphicsColor kBlack { 0, 0, 0, 1 };
constexpr GraphicsColor kWhite { 1, 1, 1, 1 };
constexpr GraphicsColor kClear { 0, 0, 0, 0 };
constexpr double kButtonSize = 26;

// Looks the key up in the app's own string table, named by the second argument.
Ref<String> LocalizedKey(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable");
}

} // namespace

// ---- RoundCancelButton ----

RoundCancelButton::RoundCancelButton() : UIView({ 0, 0, kButtonSize, kButtonSize })
{
    setBackgroundColor(kClear);
    setOpaque(false);
}

Ref<RoundCancelButton> RoundCancelButton::init()
{
    return adoptRef(new RoundCancelButton());
}

void RoundCancelButton::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    const GraphicsRect b = bounds();
    const GraphicsRect inset { b.x + 1, b.y + 1, b.width - 2, b.height - 2 };
    context->SaveState();
    context->SetAntialias(true);
    context->BeginPath();
    context->AddEllipticalArc(b.x + b.width / 2, b.y + b.height / 2, b.width / 2, b.height / 2, 0, 2 * M_PI);
    context->ClosePath();
    // The clip to the full circle trims what follows: the cross is drawn from corner to corner of
    // the square, and its ends are cut off at the rim.
    context->Clip();
    context->SetFillColor({ 0, 0, 0, 0.4 });
    context->FillEllipse(inset);
    context->SetStrokeColor(kWhite);
    // The ring is centred on the inset circle. In the 26 unit button that is radius 12, so a width
    // of 3 would reach from 10.5 to 13.5, and the clip stops it at 13.
    context->SetLineWidth(3);
    context->BeginPath();
    context->AddEllipticalArc(
        inset.x + inset.width / 2, inset.y + inset.height / 2, inset.width / 2, inset.height / 2, 0, 2 * M_PI);
    context->ClosePath();
    context->StrokePath();
    context->SetLineWidth(2);
    context->BeginPath();
    context->MoveTo(b.x, b.y);
    context->LineTo(b.x + b.width, b.y + b.height);
    context->MoveTo(b.x + b.width, b.y);
    context->LineTo(b.x, b.y + b.height);
    context->StrokePath();
    context->RestoreState();
}

void RoundCancelButton::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    // The delegate closes the pane that contains this button, which may drop the last other
    // reference to it, so the button keeps itself alive until the call returns.
    Ref<RoundCancelButton> held(*this);
    UIView::touchesEnded(touches, event);
    if (m_delegate)
        m_delegate->roundCancelButtonTouched(*this);
}

// ---- TrackChangeReviewViewBackingView ----

TrackChangeReviewViewBackingView::TrackChangeReviewViewBackingView(GraphicsRect frame) : UIView(frame) { }

Ref<TrackChangeReviewViewBackingView> TrackChangeReviewViewBackingView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new TrackChangeReviewViewBackingView(frame));
}

void TrackChangeReviewViewBackingView::touchesBegan(const UITouchSet& touches, UIEvent*)
{
    // Touches are ignored until the view is marked ready.
    if (!m_ready)
        return;
    std::vector<UIView*> children = subviews();
    if (children.empty())
        return;
    // The first subview is taken to be the card, so nothing may be inserted beneath it in this
    // view.
    const GraphicsRect card = children.front()->frame();
    for (UITouch* touch : touches) {
        if (!touch)
            continue;
        const GraphicsPoint p = touch->locationInView(this);
        // The left and top edges belong to the card and the right and bottom ones don't: a card at
        // x 10, 100 wide, holds 10 up to but not including 110.
        const bool inside = p.x >= card.x && p.x < card.x + card.width && p.y >= card.y && p.y < card.y + card.height;
        if (!inside) {
            // Closing takes this view out of its superview, so it is held until the handler ends.
            // A review pane is closed through its own method so that its target hears of it; any
            // other child just has the backing removed.
            Ref<TrackChangeReviewViewBackingView> held(*this);
            if (auto* pane = dynamic_cast<TrackChangesReviewView*>(children.front()))
                pane->close();
            else
                removeFromSuperview();
            // One touch outside is enough, and the rest of the set must not act on a view that has
            // already been removed.
            return;
        }
    }
}

// ---- TrackChangesReviewView ----

TrackChangesReviewView::TrackChangesReviewView(GraphicsRect frame)
    : UIView(frame),
      m_dateFormatter(DateFormatter::Create(false, {}, DateFormatterStyle::Short)),
      m_headerFont(Font::CreateWithUTF8("ArialMT", 18)),
      m_bodyFont(Font::CreateWithUTF8("ArialMT", 16))
{
    setOpaque(false);
    setBackgroundColor(kClear);
}

TrackChangesReviewView::~TrackChangesReviewView() = default;

Ref<TrackChangesReviewView> TrackChangesReviewView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new TrackChangesReviewView(frame));
}

void TrackChangesReviewView::setTarget(TrackChangesViewContainer* target)
{
    m_target = target;
}

// The date is optional: without one the change is asked for its header with null. With no change
// set the header is empty text, which can still be measured and drawn.
Ref<String> TrackChangesReviewView::HeaderText() const
{
    RefPtr<String> date;
    if (m_trackChangeInfo && m_dateFormatter && m_trackChangeInfo->date())
        date = m_dateFormatter->StringFromDate(*m_trackChangeInfo->date());
    return m_trackChangeInfo ? m_trackChangeInfo->GetHeaderText(date.get()) : String::Create(u"");
}

Ref<String> TrackChangesReviewView::BodyText() const
{
    RefPtr<String> body = m_trackChangeInfo ? m_trackChangeInfo->GetBodyText() : nullptr;
    return body ? Ref<String>(*body) : String::Create(u"");
}

// Measured with the same font and text as in drawRect, so the text view stays in step with the
// painted header band.
double TrackChangesReviewView::HeaderHeight() const
{
    return StringDrawing::SizeOnOneLine(m_headerFont, HeaderText()->View()).height;
}

GraphicsRect TrackChangesReviewView::GetTextViewRect() const
{
    const GraphicsRect b = bounds();
    const double hh = HeaderHeight();
    // The text view takes what is left between the header and the strip for the controls. On a
    // card too short for both, the height is held at zero instead of going negative.
    return { 0, hh + 20, b.width, std::max(0.0, b.height - hh - 20 - kControlsHeight) };
}

void TrackChangesReviewView::colours(GraphicsColor& line, GraphicsColor& fill) const
{
    // Dark and light grey are the starting values, and they stand when there is no change to
    // supply its own colours.
    ReviewColour strong { 0.3, 0.3, 0.3, 1 }, light { 0.9, 0.9, 0.9, 1 };
    if (m_trackChangeInfo)
        m_trackChangeInfo->GetColors(&strong, &light);
    line = { strong.red, strong.green, strong.blue, strong.alpha };
    fill = { light.red, light.green, light.blue, light.alpha };
}

// Takes effect once; later calls return at once. The change and the final size must be set
// beforehand, because the text and the frames of the text view and the action buttons are worked
// out here, while layoutSubviews moves just the close button.
void TrackChangesReviewView::didLoad()
{
    if (m_bLoaded)
        return;
    setPageShadow(true);
    m_bLoaded = true;
    // The flag makes drawRect leave out the body text, so a redraw is needed or the painted text
    // would show through the transparent text view.
    setNeedsDisplay();

    const double W = bounds().width, H = bounds().height;
    m_textView = UITextView::Create(GetTextViewRect());
    m_textView->setText(std::u16string(BodyText()->View()));
    m_textView->setFont(m_bodyFont);
    m_textView->setBackgroundColor(kClear);
    m_textView->setOpaque(false);
    m_textView->setEditable(false);
    addSubview(*m_textView);

    GraphicsColor line, fill;
    colours(line, fill);
    // The controls sit in the bottom strip with a margin of 5 above and below.
    const double y = H - kControlsHeight + 5, h = kControlsHeight - 2 * 5;
    // A comment can only be deleted, while any other change is accepted or rejected. A change
    // without a review object fails the cast and so gets the two buttons.
    if (m_trackChangeInfo && dynamic_cast<CommentX*>(m_trackChangeInfo->reviewObject())) {
        Ref<UISegmentedControl> remove
            = UISegmentedControl::CreateWithTitles({ std::u16string(LocalizedKey(u"Delete")->View()) });
        remove->setFrame({ 10, y, W - 20, h });
        remove->setSegmentedControlStyle(UISegmentedControlStyle::kBar);
        // A momentary segment doesn't stay selected, so this one-segment control works as a push
        // button.
        remove->setMomentary(true);
        remove->setTitleFont(Font::Create(nullptr, 15, 2));
        remove->addTarget(
            this, [this](UIControl&, UIEvent*) { deleteComment(); }, kUIControlEventValueChanged);
        addSubview(*remove);
    } else {
        // Builds one button and ties it to a member function. Only the pointer to that function
        // and this are captured by the handler, since the lambda's other locals are gone by the
        // time of a tap.
        auto button = [&](std::u16string_view key, GraphicsRect frame, void (TrackChangesReviewView::*act)()) {
            Ref<UIButton> made = UIButton::Create(frame, UIButtonType::kSystem);
            made->setTitle(std::u16string(LocalizedKey(key)->View()));
            made->setBackgroundColor(line);
            // The tint's blue is unreadable on the author's darker colour.
            made->setTitleColor(kWhite);
            made->setCornerRadius(8);
            made->addTarget(
                this, [this, act](UIControl&, UIEvent*) { (this->*act)(); }, kUIControlEventTouchUpInside);
            addSubview(*made);
        };
        // The two buttons share the width with margins of 10 and a gap of 20. On a card 300 wide,
        // Reject covers 10 to 140 and Accept 160 to 290.
        button(u"Reject", { 10, y, W / 2 - 20, h }, &TrackChangesReviewView::rejectChange);
        button(u"Accept", { W / 2 + 10, y, W / 2 - 20, h }, &TrackChangesReviewView::acceptChange);
    }

    Ref<RoundCancelButton> closeButton = RoundCancelButton::init();
    // The tag is how layoutSubviews and pointInside find this button later, as no member points to
    // it.
    closeButton->setTag(kCloseButtonTag);
    closeButton->setDelegate(this);
    // Added last, so it lies above the text view and the other controls.
    addSubview(*closeButton);
    setNeedsLayout();
    // The close button is created at the origin, and laying out now puts it in its corner before
    // the first drawing.
    layoutIfNeeded();
}

// Expects the pane inside a backing view that is itself inside a host. Once the backing has been
// removed it has no superview, so a second call returns early and the target is not told twice.
void TrackChangesReviewView::close()
{
    Ref<TrackChangesReviewView> held(*this);
    UIView* backing = superview();
    if (!backing || !backing->superview())
        return;
    // The host is fetched before the removal, because afterwards the backing no longer leads to
    // it, and it is held so that the target can be given it.
    RefPtr<UIView> host = backing->superview();
    backing->removeFromSuperview();
    if (m_target)
        m_target->reviewPaneDidClose(host.get());
}

// The action runs first, while the pane is still in place, and the closing follows. With no
// target, action or change the pane merely closes.
void TrackChangesReviewView::sendAndClose(Action action)
{
    Ref<TrackChangesReviewView> held(*this);
    // Change and target are held in locals, so they last through the action even if it clears or
    // replaces this pane's members.
    RefPtr<TrackChangeInfo> change = m_trackChangeInfo;
    RefPtr<TrackChangesViewContainer> target = m_target;
    if (target && action && change)
        (target.get()->*action)(*change);
    close();
}

void TrackChangesReviewView::acceptChange()
{
    sendAndClose(m_acceptAction);
}

void TrackChangesReviewView::rejectChange()
{
    sendAndClose(m_rejectAction);
}

void TrackChangesReviewView::deleteComment()
{
    sendAndClose(m_deleteAction);
}

void TrackChangesReviewView::roundCancelButtonTouched(RoundCancelButton&)
{
    close();
}

bool TrackChangesReviewView::handleKeyCommand(const UIKeyCommand& command)
{
    // Escape is consumed here and closes without accepting or rejecting; other commands go on to
    // the base class.
    if (command.is("Escape")) {
        close();
        return true;
    }
    return UIView::handleKeyCommand(command);
}

void TrackChangesReviewView::setPageShadow(bool on)
{
    layer().setShadowColor(on ? kBlack : kClear);
    layer().setShadowRadius(on ? 8 : 0);
    // Switched off, the shadow disappears through its clear colour and zero radius, not through
    // its opacity, which goes to 1.
    layer().setShadowOpacity(on ? 0.7 : 1);
}

void TrackChangesReviewView::setFrame(GraphicsRect frame)
{
    UIView::setFrame(frame);
    // The layer's shadow follows an explicit path, so it has to be rebuilt at each change of frame
    // or it would keep the earlier size.
    Ref<GraphicsPath> path = GraphicsPath::Create();
    path->AddRect(bounds());
    layer().setShadowPath(std::move(path));
    setBackgroundColor(kClear);
}

void TrackChangesReviewView::layoutSubviews()
{
    // The button overhangs the card's top right corner: on a card 300 wide it covers x 281 to 307
    // and y -6 to 20. The test against this view guards against the tag search finding the card
    // itself, which would then be shrunk to button size.
    if (UIView* closeButton = viewWithTag(kCloseButtonTag); closeButton && closeButton != this)
        closeButton->setFrame({ bounds().width - 19, -6, kButtonSize, kButtonSize });
}

// The part of the close button that lies outside the bounds must count as inside, or touches there
// would not reach the button.
bool TrackChangesReviewView::pointInside(GraphicsPoint point, UIEvent* event)
{
    if (UIView::pointInside(point, event))
        return true;
    UIView* closeButton = viewWithTag(kCloseButtonTag);
    if (!closeButton || closeButton == this)
        return false;
    const GraphicsRect f = closeButton->frame();
    return point.x >= f.x && point.x < f.x + f.width && point.y >= f.y && point.y < f.y + f.height;
}

void TrackChangesReviewView::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    const double W = bounds().width, H = bounds().height, r = kCornerSize;
    if (W <= 0 || H <= 0)
        return;
    // The painting goes in layers: the whole card in the light colour, the body text while not
    // loaded, the header band in the strong colour, then the header text in white.
    GraphicsColor line, fill;
    colours(line, fill);
    Ref<String> header = HeaderText();
    const double hh = StringDrawing::SizeOnOneLine(m_headerFont, header->View()).height;
    context->SaveState();
    context->SetAntialias(true);

    context->BeginPath();
    context->MoveTo(0, r);
    context->QuadCurveTo(0, 0, r, 0);
    context->LineTo(W - r, 0);
    context->QuadCurveTo(W, 0, W, r);
    context->LineTo(W, H - r);
    context->QuadCurveTo(W, H, W - r, H);
    context->LineTo(r, H);
    context->QuadCurveTo(0, H, 0, H - r);
    context->ClosePath();
    context->SetFillColor(fill);
    context->FillPath();

    if (!m_bLoaded) {
        Ref<String> body = BodyText();
        const double width = std::max(0.0, W - 2 * r);
        double height = StringDrawing::SizeWithin(m_bodyFont, body->View(), { width, H }).height;
        // The preview is as tall as its text needs, but at most what is left beside the corner
        // margins and the control strip; on a very short card that is zero.
        height = std::max(0.0, std::min(height, H - 2 * r - kControlsHeight));
        // This inner save and restore confines the clip to the body text. Left in force, it would
        // cut away the header band drawn next.
        context->SaveState();
        context->ClipToRect({ r, r + hh, width, height });
        context->SetFillColor(kBlack);
        StringDrawing::DrawInRect(*context, m_bodyFont, body->View(), { r, r + hh, width, height });
        context->RestoreState();
    }

    // The band repeats the card's rounded top corners so that the two outlines match, and ends in
    // a straight edge at hh + r, just where the preview text begins.
    context->BeginPath();
    context->MoveTo(0, hh + r);
    context->LineTo(0, r);
    context->QuadCurveTo(0, 0, r, 0);
    context->LineTo(W - r, 0);
    context->QuadCurveTo(W, 0, W, r);
    context->LineTo(W, hh + r);
    context->ClosePath();
    context->SetFillColor(line);
    context->FillPath();

    context->SetFillColor(kWhite);
    StringDrawing::DrawInRect(*context, m_headerFont, header->View(), { r, r / 2, std::max(0.0, W - 2 * r), hh });
    context->RestoreState();
}

} // namespace kelmo
