/*
 * Builds views on the layer tree: parents and children are found through the layers, and asView
 * sorts out which of them are views. Joining or leaving a parent tells the view, and where needed
 * its window, through hooks around the layer's move. A size change first adjusts the subviews by
 * their masks, then marks the view for a later layout pass. Animation blocks sit on one static
 * stack, where setters and property changes act on the innermost block. Committing pops that block
 * and leaves its end to be told by its last property animation or, if it had none, by the run
 * loop.
 */
#include "Platform/UI/UIView.h"
#include "Platform/Foundation/AssociatedObjects.h"

#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIGestureRecognizer.h"
#include "Platform/UI/UILimits.h"
#include "Platform/UI/UIViewController.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

UIView::UIView(GraphicsRect frame)
{
    // Backing starts switched on; drawInContext switches it off when a display ends up in the base
    // drawRect.
    setDrawsIntoBacking(true);
    CALayer::setFrame(frame);
}

Ref<UIView> UIView::Create(GraphicsRect frame)
{
    return adoptRef(new UIView(frame));
}

Ref<UIView> UIView::viewWithFrame(GraphicsRect frame, UIView* parent)
{
    Ref<UIView> view = Create(frame);
    if (parent)
        parent->addSubview(view);
    return view;
}

UIView::~UIView()
{
    // Helpers tied to the view (a cache entry's notifier) go with it.
    ReleaseAssociatedObjects(static_cast<const Object*>(static_cast<const CALayer*>(this)));
    // A recogniser held elsewhere can outlive the view, so its back pointer is cleared before the
    // view is gone.
    for (Ref<UIGestureRecognizer>& recognizer : m_recognizers)
        recognizer->setView(nullptr);
}

void UIView::setFrame(GraphicsRect frame)
{
    CALayer::setFrame(frame);
}

void UIView::setBounds(GraphicsRect bounds)
{
    // The old size has to be read before the base call replaces it. The new one is read back
    // rather than taken from the argument, so the comparison uses what the layer reports.
    const GraphicsRect old = this->bounds();
    CALayer::setBounds(bounds);
    const GraphicsRect now = this->bounds();
    // A change of origin alone neither resizes subviews nor asks for layout.
    if (now.width != old.width || now.height != old.height) {
        // Autoresizing runs at once and layoutSubviews only in a later pass, so frames set there
        // override the ones worked out here.
        if (m_autoresizesSubviews)
            resizeSubviews({ old.width, old.height });
        setNeedsLayout();
    }
}

namespace {

// Shares delta among the flexible parts in proportion to their sizes.
void Share(double delta, double& lead, bool leadFlex, double& size, bool sizeFlex, double& trail, bool trailFlex)
{
    const int count = int(leadFlex) + int(sizeFlex) + int(trailFlex);
    // An axis without flexible bits stops here, as in the horizontal pass for a mask that has only
    // vertical ones.
    if (count == 0 || delta == 0)
        return;
    // Example: lead 10 is fixed, size 60 and trail 30 are flexible, and delta is 45. The total is
    // 90, so size gains 45 * 60 / 90 = 30 and trail gains 15. The parts then add up to 10 + 90 +
    // 45 = 145, the old 100 plus 45.
    const double total = (leadFlex ? lead : 0) + (sizeFlex ? size : 0) + (trailFlex ? trail : 0);
    auto part = [&](bool flex, double value) {
        if (!flex)
            return 0.0;
        // Two margins of 0 and a delta of 20 give 10 each. A negative total, possible when a
        // subview sticks out past its parent, is also split equally, so the division never meets
        // zero.
        return total > 0 ? delta * value / total : delta / count;
    };
    const double dl = part(leadFlex, lead), ds = part(sizeFlex, size), dt = part(trailFlex, trail);
    lead += dl;
    size += ds;
    trail += dt;
}

} // namespace

// Runs after the new bounds are in place, because the change is taken as the present size less
// oldSize. The right and bottom margins are measured against oldSize, the size the subviews'
// frames still fit.
void UIView::resizeSubviews(GraphicsSize oldSize)
{
    const GraphicsRect now = bounds();
    const double dw = now.width - oldSize.width, dh = now.height - oldSize.height;
    for (UIView* view : subviews()) {
        const unsigned mask = view->m_autoresizing;
        if (mask == kUIViewAutoresizingNone)
            continue;
        GraphicsRect f = view->frame();
        double left = f.x, width = f.width, right = oldSize.width - f.x - f.width;
        double top = f.y, height = f.height, bottom = oldSize.height - f.y - f.height;
        Share(dw, left, mask & kUIViewAutoresizingFlexibleLeftMargin, width, mask & kUIViewAutoresizingFlexibleWidth,
            right, mask & kUIViewAutoresizingFlexibleRightMargin);
        Share(dh, top, mask & kUIViewAutoresizingFlexibleTopMargin, height, mask & kUIViewAutoresizingFlexibleHeight,
            bottom, mask & kUIViewAutoresizingFlexibleBottomMargin);
        // Shrinking can take a size below zero: a width of 20 as the only flexible part with a
        // change of -30 gives -10, stored as 0. The far margins are not passed on, since the frame
        // implies them.
        view->setFrame({ left, top, std::max(0.0, width), std::max(0.0, height) });
    }
}

void UIView::setHidden(bool hidden)
{
    const bool was = isHidden();
    CALayer::setHidden(hidden);
    // Only the step from shown to hidden is reported; hiding a hidden view again tells the window
    // nothing.
    if (hidden && !was) {
        if (UIWindow* w = window())
            w->viewDidBecomeUntouchable(*this);
    }
}

GraphicsColor UIView::tintColor() const
{
    for (const UIView* view = this; view; view = view->superview())
        if (view->m_tint)
            return *view->m_tint;
    return kDefaultTintColor;
}

UIView* UIView::viewWithTag(long tag)
{
    // An explicit stack: trees may be far deeper than the call stack.
    std::vector<UIView*> stack { this };
    while (!stack.empty()) {
        UIView* view = stack.back();
        stack.pop_back();
        // A view whose tag was never set has tag 0, so asking for 0 can return the starting view
        // itself.
        if (view->m_tag == tag)
            return view;
        const std::vector<Ref<CALayer>>& sublayers = view->sublayers();
        // Pushed last to first so that the first subview is popped first. With subviews A and B, A
        // is on top, and A's own subviews go above B, so A's whole subtree is searched before B. A
        // plain layer is not pushed, which leaves out whatever is below it.
        for (size_t i = sublayers.size(); i-- > 0;) {
            if (UIView* sub = sublayers[i]->asView())
                stack.push_back(sub);
        }
    }
    return nullptr;
}

UIView* UIView::superview() const
{
    CALayer* super = superlayer();
    return super ? super->asView() : nullptr;
}

std::vector<UIView*> UIView::subviews() const
{
    // The list is a copy, so callers may change the tree while they walk it.
    std::vector<UIView*> views;
    for (const Ref<CALayer>& layer : sublayers()) {
        if (UIView* view = layer->asView())
            views.push_back(view);
    }
    return views;
}

UIWindow* UIView::window() const
{
    // Climbs by superlayer rather than superview, so a plain layer between the view and its root
    // does not end the search.
    const CALayer* root = this;
    while (root->superlayer())
        root = root->superlayer();
    UIView* view = const_cast<CALayer*>(root)->asView();
    UIWindow* window = view ? view->asWindow() : nullptr;
    // A window that is ending counts as none, so views in it behave as if they were detached.
    return window && !window->isEnding() ? window : nullptr;
}

bool UIView::addSubview(UIView& view)
{
    // The index counts all sublayers, plain layers included, so the end of that list is the front.
    return insertSubview(view, sublayers().size());
}

bool UIView::insertSubview(UIView& view, size_t index)
{
    UIWindow* from = view.window();
    UIWindow* to = window();
    // The refusal comes before willMoveToWindow, so a view that is not going to move is not told
    // that it will.
    if (isDescendantOf(view))
        return false;
    // A move within the same window, or between two parents outside any window, gives no notice
    // here. didMoveToWindow comes later, from didMoveToSuperlayer, once the view is in place.
    if (from != to)
        view.willMoveToWindow(to);
    return insertSublayer(view, index);
}

bool UIView::insertSubviewAbove(UIView& view, UIView& sibling)
{
    const std::vector<Ref<CALayer>>& list = sublayers();
    auto it = std::find_if(list.begin(), list.end(), [&](const Ref<CALayer>& l) { return l.get() == &sibling; });
    // When sibling is not a sublayer here, the view goes to the front; insertSubviewBelow puts it
    // at the back instead.
    if (it == list.end())
        return addSubview(view);
    // With sublayers A, sibling, C and a new view, sibling is at 1, so the view goes in at 2,
    // between sibling and C.
    return insertSubview(view, size_t(it - list.begin()) + 1);
}

bool UIView::insertSubviewBelow(UIView& view, UIView& sibling)
{
    const std::vector<Ref<CALayer>>& list = sublayers();
    auto it = std::find_if(list.begin(), list.end(), [&](const Ref<CALayer>& l) { return l.get() == &sibling; });
    if (it == list.end())
        return insertSubview(view, 0);
    return insertSubview(view, size_t(it - list.begin()));
}

UIView* UIView::superviewPassing(const std::function<bool(UIView&)>& test) const
{
    for (UIView* view = superview(); view; view = view->superview()) {
        if (test(*view))
            return view;
    }
    return nullptr;
}

namespace {
// Goes up on joining and on leaving, so only a difference between two readings means anything, not
// its size.
uint64_t s_hierarchyGeneration = 0;
}

uint64_t UIView::hierarchyGeneration()
{
    return s_hierarchyGeneration;
}

void UIView::didMoveToSuperlayer(CALayer*)
{
    ++s_hierarchyGeneration;
    didMoveToSuperview();
    // After a removal there is no window, so didMoveToWindow is heard only on arrival in one.
    if (window())
        didMoveToWindow();
}

void UIView::willLeaveSuperlayer()
{
    ++s_hierarchyGeneration;
    // The window is found through the superlayer links, so this has to run while the view is still
    // attached.
    if (UIWindow* w = window()) {
        willMoveToWindow(nullptr);
        w->viewDidBecomeUntouchable(*this);
    }
}

void UIView::drawRect(const GraphicsRect&)
{
    m_baseDrawRect = true;
}

void UIView::drawInContext(GraphicsContext&)
{
    // The flag is cleared before each draw and set by the base drawRect, which is how a drawRect
    // without an override is noticed after the call.
    m_baseDrawRect = false;
    drawRect(dirtyRect());
    // A view that does not draw keeps no backing.
    if (m_baseDrawRect)
        setDrawsIntoBacking(false);
}

void UIView::renderIntoContext(GraphicsContext* context, GraphicsSize)
{
    if (context)
        renderInContext(*context);
}

RefPtr<GraphicsImage> UIView::imageRenderToSize(GraphicsSize size)
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext(size, 1);
    if (!context)
        return nullptr;
    context->SaveState();
    renderInContext(*context);
    context->RestoreState();
    return context->CreateSharedImage();
}

namespace {
const char kSoftEdgeName[] = "com.vantrel.softEdge";
}

void UIView::setSoftEdgeFromNormalizedY(double from, double to)
{
    const GraphicsRect f = frame();
    // An empty view returns early and keeps whatever mask it already had.
    if (f.IsEmpty())
        return;
    Ref<CAGradientLayer> gradient = CAGradientLayer::Create();
    gradient->setName(kSoftEdgeName);
    gradient->setAnchorPoint({ 0, 0 });
    // Points are in fractions of the mask's size. For a height of 200 with from 0 and to 0.1, the
    // view is clear at y 0, half shown at 10 and fully shown from 20 down.
    gradient->setStartPoint({ 0, from });
    gradient->setEndPoint({ 0, to });
    gradient->setColors({ { 1, 1, 1, 0 }, { 1, 1, 1, 1 } });
    gradient->setLocations({ 0, 1 });
    // The mask takes the view's present size; nothing here follows later size changes, so call
    // again after one.
    gradient->setBounds({ 0, 0, bounds().width, bounds().height });
    setMask(gradient);
}

void UIView::removeSoftEdge()
{
    if (mask() && mask()->name() == kSoftEdgeName)
        setMask(nullptr);
}

void UIView::setNeedsLayout()
{
    // The flag keeps a view from being scheduled again before its pending layout has run.
    if (m_needsLayout)
        return;
    m_needsLayout = true;
    UIApplication::scheduleLayout(*this);
}

void UIView::layoutIfNeeded()
{
    if (!m_needsLayout)
        return;
    // Cleared before the call, so a setNeedsLayout made inside layoutSubviews schedules another
    // pass instead of being lost.
    m_needsLayout = false;
    // layoutSubviews may drop the last outside reference to the view; this one keeps it alive
    // until the call returns.
    Ref<UIView> keep(*this);
    layoutSubviews();
}

void UIView::sizeToFit()
{
    // The base sizeThatFits answers with the present bounds size, so a view has to override it for
    // this to have an effect.
    const GraphicsSize size = sizeThatFits({ bounds().width, bounds().height });
    const GraphicsRect f = frame();
    setFrame({ f.x, f.y, size.width, size.height });
}

bool UIView::pointInside(GraphicsPoint point, UIEvent*)
{
    // The right and bottom edges are outside: a view from 0 to 100 takes 0 but not 100, so two
    // views side by side never both claim the shared edge. Standardizing first lets bounds with a
    // negative size work as well.
    const GraphicsRect b = bounds().Standardized();
    return point.x >= b.x && point.x < b.MaxX() && point.y >= b.y && point.y < b.MaxY();
}

UIView* UIView::hitTest(GraphicsPoint point, UIEvent* event)
{
    // Overrides call this base, so the depth is counted here, not passed.
    static thread_local int depth = 0;
    // Past the limit the branch counts as a miss, so an ancestor takes the hit and the recursion
    // stays bounded.
    if (depth > UILimits::kMaxTreeDepth)
        return nullptr;
    if (!m_interaction || isHidden() || alpha() < 0.01 || !std::isfinite(point.x) || !std::isfinite(point.y))
        return nullptr;
    if (!pointInside(point, event))
        return nullptr;
    // Overrides of hitTest and pointInside may change the tree, so the loop works on its own list,
    // which also keeps the subviews alive.
    std::vector<Ref<UIView>> views;
    for (UIView* view : subviews())
        views.push_back(Ref<UIView>(*view));
    ++depth;
    UIView* hit = nullptr;
    for (size_t i = views.size(); i-- > 0 && !hit;) {
        const GraphicsTransform toSuper = views[i]->transformToSuperlayer();
        if (!toSuper.IsInvertible())
            continue;
        // The inverse takes the point into the subview's coordinates. For an untransformed subview
        // at (20, 30) with its bounds at the origin, (25, 40) becomes (5, 10).
        hit = views[i]->hitTest(toSuper.Inverted().Apply(point), event);
    }
    --depth;
    return hit ? hit : this;
}

void UIView::addGestureRecognizer(UIGestureRecognizer& recognizer)
{
    // Adding a recogniser again to the view it is on neither lists it twice nor changes its order.
    if (recognizer.view() == this)
        return;
    if (UIView* old = recognizer.view())
        old->removeGestureRecognizer(recognizer);
    m_recognizers.push_back(Ref<UIGestureRecognizer>(recognizer));
    recognizer.setView(this);
}

void UIView::removeGestureRecognizer(UIGestureRecognizer& recognizer)
{
    auto it = std::find_if(m_recognizers.begin(), m_recognizers.end(),
        [&](const Ref<UIGestureRecognizer>& r) { return r.get() == &recognizer; });
    if (it == m_recognizers.end())
        return;
    // Erasing may drop the last reference, so one is held until the back pointer has been cleared.
    Ref<UIGestureRecognizer> keep = *it;
    m_recognizers.erase(it);
    keep->setView(nullptr);
}

void UIView::removeAllGestureRecognizers()
{
    // Each removal erases from m_recognizers, which would upset a loop running over that list
    // itself.
    const std::vector<Ref<UIGestureRecognizer>> snapshot = m_recognizers;
    for (const Ref<UIGestureRecognizer>& recognizer : snapshot)
        removeGestureRecognizer(*recognizer);
}

UIResponder* UIView::nextResponder() const
{
    // A view's controller comes between the view and its superview in the chain.
    if (m_controller)
        return m_controller;
    return superview();
}

UIViewController* UIView::viewController() const
{
    for (const UIView* view = this; view; view = view->superview()) {
        if (view->m_controller)
            return view->m_controller;
    }
    return nullptr;
}

// Animation blocks.

namespace {

// The property animations a block added, and the block's end once they
// have all stopped.
class BlockAnimations final : public CAAnimationDelegate {
public:
    static Ref<BlockAnimations> Create() { return adoptRef(new BlockAnimations()); }
    void added() { ++m_pending; }
    // Stays true after the animations have stopped, so commitAnimations still ends the block
    // through this object and not by a timer.
    bool any() const { return m_any || m_pending > 0; }
    // The block's end, told when the last animation stops (at once when
    // they all stopped before the commit).
    void commit(std::function<void(bool)> finish)
    {
        m_finish = std::move(finish);
        m_committed = true;
        endIfDone();
    }
    void animationDidStop(CAAnimation&, bool finished) override
    {
        m_any = true;
        // One animation cut short makes the whole block unfinished, whatever the others report.
        m_finished = m_finished && finished;
        if (m_pending > 0)
            --m_pending;
        endIfDone();
    }

private:
    BlockAnimations() = default;
    void endIfDone()
    {
        // Waits for both the commit and the last stop, in either order. Before the commit the
        // count can touch zero while the block is still adding animations.
        if (!m_committed || m_pending > 0 || !m_finish)
            return;
        // finish may release the last reference to this object. The handler is moved out before it
        // is called, so a further stop finds none and the end is told once.
        Ref<BlockAnimations> protect(*this);
        std::function<void(bool)> finish = std::move(m_finish);
        m_finish = nullptr;
        finish(m_finished);
    }
    int m_pending = 0;
    bool m_any = false;
    bool m_finished = true;
    bool m_committed = false;
    std::function<void(bool)> m_finish;
};

// The settings of one open block, moved into its end handler on commit. The delegate is a plain
// pointer, so it has to live until that end has been told.
struct AnimationBlock {
    RefPtr<BlockAnimations> animations;
    std::string identifier;
    RefPtr<Object> context;
    double duration = 0.2;
    double delay = 0;
    bool fromCurrentState = false;
    UIViewAnimationDelegate* delegate = nullptr;
    std::function<void(const std::string&, bool)> didStop;
    std::function<void(bool)> completion;
    RefPtr<CAMediaTimingFunction> curve;
};

std::vector<AnimationBlock>& Blocks()
{
    // The innermost open block is at the back. There is no lock, so blocks belong on one thread,
    // and a reference to an entry must not be kept across beginAnimations, whose push can move the
    // entries.
    static std::vector<AnimationBlock> blocks;
    return blocks;
}

double Seconds(double s)
{
    // NaN and infinities become 0 and negative values are raised to 0, so delay plus duration is
    // never negative.
    return std::isfinite(s) ? std::clamp(s, 0.0, UILimits::kMaxAnimationSeconds) : 0;
}

} // namespace

void UIView::beginAnimations(const std::string& animationID, RefPtr<Object> context)
{
    AnimationBlock block;
    block.identifier = animationID;
    block.context = std::move(context);
    Blocks().push_back(std::move(block));
}

void UIView::setAnimationDuration(double seconds)
{
    if (!Blocks().empty())
        Blocks().back().duration = Seconds(seconds);
}

void UIView::setAnimationDelay(double seconds)
{
    if (!Blocks().empty())
        Blocks().back().delay = Seconds(seconds);
}

void UIView::setAnimationBeginsFromCurrentState(bool on)
{
    if (!Blocks().empty())
        Blocks().back().fromCurrentState = on;
}

void UIView::setAnimationDelegate(UIViewAnimationDelegate* delegate)
{
    if (!Blocks().empty())
        Blocks().back().delegate = delegate;
}

void UIView::setAnimationDidStop(std::function<void(const std::string&, bool)> handler)
{
    if (!Blocks().empty())
        Blocks().back().didStop = std::move(handler);
}

bool UIView::animateInCurrentBlock(CALayer& layer, const std::string& keyPath, const CAValue& from, const CAValue& to)
{
    // False tells the caller that nothing was added to the layer.
    if (Blocks().empty() || !CALayer::showsAnimations() || from.IsNone() || !from.IsFinite() || !to.IsFinite())
        return false;
    AnimationBlock& block = Blocks().back();
    if (!(block.duration > 0))
        return false;
    if (!block.animations)
        block.animations = BlockAnimations::Create();
    Ref<CABasicAnimation> animation = CABasicAnimation::animationWithKeyPath(keyPath);
    animation->setFromValue(from);
    animation->setToValue(to);
    animation->setDuration(block.duration);
    animation->setBeginTime(CACurrentMediaTime() + block.delay);
    // Filling backwards shows the from value during the delay; without it the layer, which already
    // has its new value, would show that first.
    animation->setFillMode(CAFillMode::kBackwards);
    if (block.curve)
        animation->setTimingFunction(block.curve);
    animation->setDelegate(block.animations);
    // Counted before the layer gets the animation, so a stop reported early still finds it in the
    // count.
    block.animations->added();
    layer.addAnimation(*animation);
    return true;
}

bool UIView::isInAnimationBlock()
{
    return !Blocks().empty();
}

CAMediaTimingFunction* UIView::currentAnimationCurve()
{
    return Blocks().empty() ? nullptr : Blocks().back().curve.get();
}

bool UIView::currentAnimationTiming(double& delay, double& duration)
{
    if (Blocks().empty())
        return false;
    delay = Blocks().back().delay;
    duration = Blocks().back().duration;
    return true;
}

void UIView::commitAnimations()
{
    if (Blocks().empty())
        return;
    AnimationBlock block = std::move(Blocks().back());
    // Popped before anything is told, so handlers that open blocks of their own start from a
    // consistent stack.
    Blocks().pop_back();
    const double total = block.delay + block.duration;
    RefPtr<BlockAnimations> animations = block.animations;
    // The handler below takes the block and is then stored in the BlockAnimations object. Leaving
    // this reference in it would make the object own itself until the handler ran.
    block.animations = nullptr;
    auto tell = [block = std::move(block)](bool finished) {
        if (block.delegate)
            block.delegate->animationDidStop(block.identifier, finished, block.context.get());
        if (block.didStop)
            block.didStop(block.identifier, finished);
        if (block.completion)
            block.completion(finished);
    };
    // With property animations the end waits for them and carries their result. Without any it
    // comes after delay plus duration and always counts as finished.
    if (animations && animations->any()) {
        animations->commit(std::move(tell));
        return;
    }
    auto finish = [tell = std::move(tell)]() { tell(true); };
    if (total > 0) {
        UIApplication::runLoop().ScheduleTimer(total, false, [finish](Timer&) { finish(); });
    } else {
        // Even a block of no length tells its end from the run loop, so the completion does not
        // run inside commitAnimations.
        UIApplication::runLoop().Perform(finish);
    }
}

void UIView::animateWithDuration(
    double duration, double delay, const std::function<void()>& animations, std::function<void(bool)> completion)
{
    beginAnimations();
    setAnimationDuration(duration);
    setAnimationDelay(delay);
    Blocks().back().completion = std::move(completion);
    // Blocks opened inside this call have to be committed inside it too, because the commit below
    // closes whichever block is innermost.
    if (animations)
        animations();
    commitAnimations();
}

namespace {

RefPtr<CAMediaTimingFunction> CurveForOptions(unsigned options)
{
    // The mask drops the other option bits. The ease-in-out value is 0, so options that name no
    // curve reach the default case.
    switch (options & kUIViewAnimationOptionCurveMask) {
    case kUIViewAnimationOptionCurveEaseIn:
        return CAMediaTimingFunction::functionWithName("easeIn");
    case kUIViewAnimationOptionCurveEaseOut:
        return CAMediaTimingFunction::functionWithName("easeOut");
    case kUIViewAnimationOptionCurveLinear:
        return CAMediaTimingFunction::functionWithName("linear");
    default:
        return CAMediaTimingFunction::functionWithName("easeInEaseOut");
    }
}

void AnimateWithCurve(double duration, double delay, RefPtr<CAMediaTimingFunction> curve,
    const std::function<void()>& animations, std::function<void(bool)> completion)
{
    UIView::beginAnimations();
    UIView::setAnimationDuration(duration);
    UIView::setAnimationDelay(delay);
    Blocks().back().completion = std::move(completion);
    // Set before the changes run, because animateInCurrentBlock reads the curve and timing as each
    // change is made.
    Blocks().back().curve = std::move(curve);
    if (animations)
        animations();
    UIView::commitAnimations();
}

} // namespace

void UIView::animateWithDuration(double duration, double delay, unsigned options,
    const std::function<void()>& animations, std::function<void(bool)> completion)
{
    AnimateWithCurve(duration, delay, CurveForOptions(options), animations, std::move(completion));
}

void UIView::animateWithDuration(double duration, double delay, double dampingRatio, double velocity, unsigned options,
    const std::function<void()>& animations, std::function<void(bool)> completion)
{
    // The velocity is in distances a second; the curve's, a duration.
    RefPtr<CAMediaTimingFunction> spring
        = CAMediaTimingFunction::springWithDamping(dampingRatio, velocity * Seconds(duration));
    AnimateWithCurve(duration, delay, spring ? spring : CurveForOptions(options), animations, std::move(completion));
}

} // namespace kelmo
