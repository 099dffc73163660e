/*
 * Turns raw input into calls on a tree of views, and draws windows into images. Touch samples
 * become tracked touches in sendTouches, which groups them by phase and hands each group to
 * deliver: gesture recognisers first, then the views. Keys go to the application's first responder
 * through keyTarget; sendKeyCommand offers a key to the responder, then to popovers, then to the
 * text editing in defaultKeyCommand, moveSelection and deleteWord. Windows share one key-window
 * slot, one list of living windows and one counter that fixes their drawing order. Handlers can
 * release almost anything, so the input paths hold references across calls and gather their
 * targets before calling them.
 */
#include "Platform/UI/UIWindow.h"

#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIGestureRecognizer.h"
#include "Platform/UI/UILimits.h"
#include "Platform/UI/UIPickerView.h"
#include "Platform/UI/UIPopoverController.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UIViewController.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kelmo {

namespace {

// Returns the slot by reference, so one function serves for reading and assigning. The pointer is
// borrowed and null when no window is key; the destructor clears it.
UIWindow*& KeyWindowSlot()
{
    static UIWindow* key = nullptr;
    return key;
}

// Every window alive, borrowed: each removes itself as it goes.
std::vector<UIWindow*>& AllWindows()
{
    // The vector is never deleted, so a window destroyed while statics are being torn down still
    // has a list to erase itself from.
    static auto* windows = new std::vector<UIWindow*>();
    return *windows;
}

// The first value is 1 and a larger one means shown later; renderScreenInContext sorts by it.
uint64_t NextShownOrder()
{
    static uint64_t order = 0;
    return ++order;
}

double Distance(GraphicsPoint a, GraphicsPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A stationary touch goes to touchesMoved, as there is no handler of its own for it.
void CallHandler(UIView& view, UITouchPhase phase, const UITouchSet& touches, UIEvent& event)
{
    switch (phase) {
    case UITouchPhase::kBegan:
        view.touchesBegan(touches, &event);
        break;
    case UITouchPhase::kMoved:
    case UITouchPhase::kStationary:
        view.touchesMoved(touches, &event);
        break;
    case UITouchPhase::kEnded:
        view.touchesEnded(touches, &event);
        break;
    case UITouchPhase::kCancelled:
        view.touchesCancelled(touches, &event);
        break;
    }
}

} // namespace

// A window starts on the main screen and takes its drawing order at once, so windows that were
// never hidden stack in the order they were created.
UIWindow::UIWindow(GraphicsRect frame)
    : UIView(frame),
      m_screen(&UIScreen::mainScreen()),
      m_shownOrder(NextShownOrder())
{
    AllWindows().push_back(this);
}

Ref<UIWindow> UIWindow::Create(GraphicsRect frame)
{
    return adoptRef(new UIWindow(frame));
}

UIWindow::~UIWindow()
{
    // The slot and the list are cleared before the root controller goes, so code run by its
    // release finds this window neither as key window nor in the list.
    if (KeyWindowSlot() == this)
        KeyWindowSlot() = nullptr;
    auto& all = AllWindows();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // The controllers go now, while every field is whole; what they take
    // down on the way (an editor's alert panel, its keys) finds its views
    // in no window, so nothing holds or calls back the window ending here.
    m_ending = true;
    // Moved into a local, so m_root already reads null while the controller is released at the
    // closing brace.
    RefPtr<UIViewController> root = std::move(m_root);
    m_root = nullptr;
}

// Swaps the controller inside matched appearance calls: the old one is told it disappears around
// its view's removal, and then the new one that it appears around its insertion. Null just takes
// the old one out, and setting the current controller again does nothing.
void UIWindow::setRootViewController(UIViewController* controller)
{
    if (controller == m_root.get())
        return;
    // Holds the old controller through its callbacks and past the assignment to m_root below.
    RefPtr<UIViewController> old = m_root;
    if (old) {
        old->beginAppearanceTransition(false, false);
        // viewIfLoaded rather than view(), so a view is not created merely to be removed.
        if (UIView* v = old->viewIfLoaded())
            v->removeFromSuperview();
        old->endAppearanceTransition();
    }
    m_root = controller;
    if (controller) {
        UIView* v = controller->view();
        // The window's bounds, not its frame: the child is placed in the window's own coordinates.
        // A window at (100, 50) would otherwise shift its root view by another (100, 50).
        v->setFrame(bounds());
        controller->beginAppearanceTransition(true, false);
        addSubview(*v);
        controller->endAppearanceTransition();
    }
}

void UIWindow::makeKeyAndVisible()
{
    // A window on an external screen is shown but never key.
    if (m_screen->isMain())
        KeyWindowSlot() = this;
    setHidden(false);
}

UIScreen& UIWindow::screen() const
{
    return *m_screen;
}

// Moves the window to another screen. The order matters: cancelAllTouches works through
// sendTouches, which returns at once when the window's screen is not the main one, so m_screen
// changes after the touches are cancelled.
void UIWindow::setScreen(UIScreen& screen)
{
    if (m_screen.get() == &screen)
        return;
    // Cancel handlers and resigning responders may drop the last outside reference to this window.
    Ref<UIWindow> keep(*this);
    if (!screen.isMain()) {
        if (KeyWindowSlot() == this)
            KeyWindowSlot() = nullptr;
        // Touches and the first responder end while input still comes here.
        cancelAllTouches();
        viewDidBecomeUntouchable(*this);
    }
    m_screen = &screen;
    // The hidden state is stored in the window, not worked out from the screen, so a later
    // connection alone does not clear it.
    if (!screen.isConnected())
        UIView::setHidden(true);
    setNeedsDisplay();
}

// Showing is ignored while the screen is disconnected; hiding goes through regardless. A new
// drawing order is taken on the change from hidden to shown: with A at 1 and B at 2, hiding and
// showing A gives it 3 and puts it above B, while setHidden(false) on a visible A leaves it at 1.
void UIWindow::setHidden(bool hidden)
{
    if (!hidden && !m_screen->isConnected())
        return;
    if (!hidden && isHidden())
        m_shownOrder = NextShownOrder();
    UIView::setHidden(hidden);
}

bool UIWindow::isShownOnScreen() const
{
    return !isHidden() && m_screen->isConnected();
}

// The gate for touches, shakes and the keyboard. It asks which screen the window is on, not
// whether the window is hidden.
bool UIWindow::takesInput() const
{
    return m_screen->isMain();
}

void UIWindow::screenDidDisconnect(UIScreen& screen)
{
    // Copied: hiding may drop windows (a handler letting go of its last).
    std::vector<Ref<UIWindow>> on;
    for (UIWindow* w : AllWindows()) {
        if (&w->screen() == &screen)
            on.push_back(*w);
    }
    // The windows keep pointing at the disconnected screen, which is why setHidden(false) is
    // refused for them until that screen is connected again or they are moved to a connected one.
    for (const Ref<UIWindow>& w : on) {
        if (KeyWindowSlot() == w.get())
            KeyWindowSlot() = nullptr;
        w->UIView::setHidden(true);
    }
}

// Makes an image of the size of the screen's bounds at the screen's scale and leaves the drawing
// to renderScreenInContext. Null means that the screen is disconnected or the context could not be
// made.
RefPtr<GraphicsContext> UIWindow::renderScreen(UIScreen& screen)
{
    if (!screen.isConnected())
        return nullptr;
    const GraphicsRect b = screen.bounds();
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ b.width, b.height }, screen.scale());
    if (!context || !renderScreenInContext(screen, *context))
        return nullptr;
    return context;
}

bool UIWindow::renderScreenInContext(UIScreen& screen, GraphicsContext& context)
{
    if (!screen.isConnected())
        return false;
    // Runs before the windows are gathered, so the list reflects any window that this pass shows,
    // hides or moves.
    UIApplication::runDisplayPass();
    context.SaveState();
    context.Clear({ 0, 0, 0, 1 });
    std::vector<Ref<UIWindow>> shown;
    for (UIWindow* w : AllWindows()) {
        if (&w->screen() == &screen && w->isShownOnScreen())
            shown.push_back(*w);
    }
    // Ascending order, so the window shown last is drawn last and covers the others.
    std::stable_sort(shown.begin(), shown.end(),
        [](const Ref<UIWindow>& a, const Ref<UIWindow>& b) { return a->m_shownOrder < b->m_shownOrder; });
    for (const Ref<UIWindow>& w : shown) {
        const GraphicsRect f = w->frame();
        // Saved and restored for each window, so translations do not add up. With frames at (100,
        // 50) and (10, 0), the second would otherwise land at (110, 50).
        context.SaveState();
        context.TranslateCTM(f.x, f.y);
        w->renderInContext(context);
        context.RestoreState();
    }
    context.RestoreState();
    return true;
}

bool UIWindow::isKeyWindow() const
{
    return KeyWindowSlot() == this;
}

UIWindow* UIWindow::keyWindow()
{
    return KeyWindowSlot();
}

// The event gets its own list of all the touches the window tracks at this moment, not just the
// ones that changed. The touch objects are shared with the window, so a phase set later shows
// through the event.
Ref<UIEvent> UIWindow::makeEvent(UIEventType type) const
{
    Ref<UIEvent> event = adoptRef(new UIEvent());
    event->m_type = type;
    event->m_timestamp = UIApplication::now();
    event->m_touches = m_touches;
    return event;
}

// Works in two passes. The first matches samples to tracked touches by identifier and updates
// them; the second delivers them phase by phase and then forgets those that ended. m_touches holds
// at most one touch for an identifier, and handlers run in the second pass.
void UIWindow::sendTouches(const std::vector<UITouchSample>& samples)
{
    if (!takesInput())
        return;
    Ref<UIWindow> keep(*this);
    // Touch timestamps use this clock in any case; a negative m_inputTime means the input gave no
    // time, and then taps use it too.
    const double now = UIApplication::now();
    // Taps are counted on the input's own clock when it gives one.
    const double tapTime = m_inputTime >= 0 ? m_inputTime : now;
    // A std::map walks its keys in ascending order, which gives the delivery below its fixed order
    // of phases, whatever the order of the samples.
    std::map<UITouchPhase, std::vector<Ref<UITouch>>> changed;
    for (const UITouchSample& sample : samples) {
        // Dropped before anything is stored, so no NaN or infinity gets into a touch's location or
        // the distance tests.
        if (!std::isfinite(sample.location.x) || !std::isfinite(sample.location.y))
            continue;
        auto it = std::find_if(m_touches.begin(), m_touches.end(),
            [&](const Ref<UITouch>& t) { return t->m_identifier == sample.identifier; });
        if (sample.phase == UITouchPhase::kBegan) {
            // A second begin for an identifier still being tracked is ignored, which keeps
            // identifiers unique in m_touches.
            if (it != m_touches.end())
                continue;
            Ref<UITouch> touch = adoptRef(new UITouch());
            touch->m_identifier = sample.identifier;
            // All three points start equal, so a handler that compares the current and previous
            // locations sees no movement at the beginning.
            touch->m_location = touch->m_previous = touch->m_start = sample.location;
            touch->m_timestamp = now;
            touch->m_window = this;
            // Counts on when the touch begins soon enough after the last tap ended and close
            // enough to it. After a tap with count 1 this gives 2, then 3. A reset m_lastTapTime
            // of -1e300 makes the gap enormous, so the count starts again at 1.
            const bool again = tapTime - m_lastTapTime <= UILimits::kMultipleTapInterval
                && Distance(sample.location, m_lastTapLocation) <= UILimits::kMultipleTapDistance;
            touch->m_tapCount = again ? m_lastTapCount + 1 : 1;
            UIView* hit = hitTest(convertPointFromView(sample.location, nullptr), nullptr);
            // With no view hit, the window itself takes the touch, so a new touch starts out with
            // a view.
            touch->m_view = hit ? hit : this;
            // The recognisers are fixed here, from the hit view outwards to the root. One that is
            // added or enabled later does not join a touch already under way.
            for (UIView* v = touch->m_view.get(); v; v = v->superview()) {
                for (const Ref<UIGestureRecognizer>& r : v->gestureRecognizers()) {
                    if (r->isEnabled())
                        touch->m_recognizers.push_back(r.get());
                }
            }
            m_touches.push_back(touch);
            changed[UITouchPhase::kBegan].push_back(touch);
            continue;
        }
        // No tracked touch has this identifier: it never began here, or viewDidBecomeUntouchable
        // has cut it off. The rest of its samples are then ignored.
        if (it == m_touches.end())
            continue;
        Ref<UITouch> touch = *it;
        touch->m_previous = touch->m_location;
        touch->m_location = sample.location;
        touch->m_timestamp = now;
        touch->m_phase = sample.phase;
        // Measured from the start and never set back, so a touch that wanders off and returns to
        // its first point still does not count as a tap.
        if (Distance(touch->m_start, sample.location) > UILimits::kMultipleTapDistance)
            touch->m_movedFar = true;
        changed[sample.phase].push_back(touch);
    }
    // Phases in a fixed order: began, moved, stationary, ended, cancelled.
    for (auto& [phase, touches] : changed) {
        // Set again for the group being delivered, since one batch may hold several samples of a
        // touch. With moved and then ended for the same identifier, the first pass leaves the
        // phase at ended; it reads moved during the first delivery and ended during the second.
        for (const Ref<UITouch>& t : touches)
            t->m_phase = phase;
        Ref<UIEvent> event = makeEvent(UIEventType::kTouches);
        deliver(phase, touches, event);
        didSendEvent(event);
        if (phase == UITouchPhase::kEnded || phase == UITouchPhase::kCancelled) {
            // Ended touches are forgotten after delivery, so the event and the handlers still find
            // them in the list.
            for (const Ref<UITouch>& t : touches) {
                // A touch that stayed near its start is a tap, and its time, place and count are
                // what the next begin is compared with. One that strayed or was cancelled breaks
                // the series.
                if (phase == UITouchPhase::kEnded && !t->m_movedFar) {
                    m_lastTapTime = tapTime;
                    m_lastTapLocation = t->m_location;
                    m_lastTapCount = t->m_tapCount;
                } else {
                    m_lastTapCount = 0;
                    m_lastTapTime = -1e300;
                }
                // Found by identity rather than by a saved iterator, because handlers may have
                // changed m_touches during delivery. Erasing a touch that is already gone does
                // nothing.
                m_touches.erase(std::remove_if(m_touches.begin(), m_touches.end(),
                                    [&](const Ref<UITouch>& x) { return x.get() == t.get(); }),
                    m_touches.end());
            }
        }
    }
}

// Gives each recogniser and then each view one call with all its touches of this phase: two
// fingers on one view make one call with two touches, not two calls. Both groupings are finished
// before their calls start and hold references, so a handler may remove recognisers or views.
void UIWindow::deliver(UITouchPhase phase, const std::vector<Ref<UITouch>>& touches, UIEvent& event)
{
    // Recognisers first, each with the touches it tracks.
    std::vector<std::pair<Ref<UIGestureRecognizer>, UITouchSet>> byRecognizer;
    for (const Ref<UITouch>& t : touches) {
        for (const RefPtr<UIGestureRecognizer>& r : t->m_recognizers) {
            // A linear search instead of a map keeps the targets in the order in which they were
            // first met.
            auto it = std::find_if(byRecognizer.begin(), byRecognizer.end(),
                [&](const auto& entry) { return entry.first.get() == r.get(); });
            if (it == byRecognizer.end())
                byRecognizer.push_back({ Ref<UIGestureRecognizer>(*r), { t.get() } });
            else
                it->second.push_back(t.get());
        }
    }
    for (auto& [recognizer, set] : byRecognizer)
        recognizer->handleTouches(phase, set, &event);
    // Then the views, each with its touches the recognisers left it.
    std::vector<std::pair<Ref<UIView>, UITouchSet>> byView;
    // Grouped only after the recognisers have run, since they may have claimed touches in the
    // meantime.
    for (const Ref<UITouch>& t : touches) {
        // No view means that viewDidBecomeUntouchable has cut the touch and already cancelled it
        // there.
        if (t->m_claimed || !t->m_view)
            continue;
        auto it = std::find_if(
            byView.begin(), byView.end(), [&](const auto& entry) { return entry.first.get() == t->m_view.get(); });
        if (it == byView.end())
            byView.push_back({ Ref<UIView>(*t->m_view), { t.get() } });
        else
            it->second.push_back(t.get());
    }
    for (auto& [view, set] : byView)
        CallHandler(view, phase, set, event);
}

// Takes a touch away from its view: the view gets touchesCancelled once, and deliver then skips it
// for this touch. The flag is set before the call, so a claim made again from inside the handler
// returns at once.
void UIWindow::claimTouch(UITouch& touch)
{
    if (touch.m_claimed)
        return;
    touch.m_claimed = true;
    if (!touch.m_view || !touch.m_window)
        return;
    Ref<UITouch> keep(touch);
    Ref<UIView> view(*touch.m_view);
    Ref<UIEvent> event = touch.m_window->makeEvent(UIEventType::kTouches);
    // The phase reads cancelled just for the view's handler. It is then put back, because the
    // delivery going on around this call still needs the real phase.
    const UITouchPhase phase = touch.m_phase;
    touch.m_phase = UITouchPhase::kCancelled;
    view->touchesCancelled({ &touch }, event.get());
    touch.m_phase = phase;
}

// Feeds cancelled samples at the last known locations through sendTouches, so recognisers, views
// and the tap count are treated as for any cancelled touch. The samples are copied out first
// because sendTouches erases from m_touches.
void UIWindow::cancelAllTouches()
{
    if (m_touches.empty())
        return;
    Ref<UIWindow> keep(*this);
    std::vector<UITouchSample> samples;
    for (const Ref<UITouch>& t : m_touches)
        samples.push_back({ t->m_identifier, t->m_location, UITouchPhase::kCancelled });
    sendTouches(samples);
}

// Withdraws input from a view and everything below it: the first responder resigns if it is in
// there, and the touches in there are cancelled and forgotten. Touches elsewhere in the window go
// on.
void UIWindow::viewDidBecomeUntouchable(UIView& view)
{
    Ref<UIWindow> keep(*this);
    if (UIResponder* responder = UIApplication::firstResponder()) {
        if (UIView* v = dynamic_cast<UIView*>(responder); v && v->isDescendantOf(view))
            v->resignFirstResponder();
    }
    std::vector<Ref<UITouch>> cut;
    for (const Ref<UITouch>& t : m_touches) {
        // A touch whose end is being delivered has had its end already.
        const bool ending = t->m_phase == UITouchPhase::kEnded || t->m_phase == UITouchPhase::kCancelled;
        if (!ending && t->m_view && t->m_view->isDescendantOf(view))
            cut.push_back(t);
    }
    if (cut.empty())
        return;
    // Every cut touch gets its new phase before the event is made and the first handler runs, so
    // no handler sees a half-changed set.
    for (const Ref<UITouch>& t : cut)
        t->m_phase = UITouchPhase::kCancelled;
    Ref<UIEvent> event = makeEvent(UIEventType::kTouches);
    deliver(UITouchPhase::kCancelled, cut, event);
    for (const Ref<UITouch>& t : cut) {
        // Clearing the view makes deliver skip this touch for views if a sendTouches call further
        // up the stack still has it in a later group.
        t->m_view = nullptr;
        m_touches.erase(std::remove_if(m_touches.begin(), m_touches.end(),
                            [&](const Ref<UITouch>& x) { return x.get() == t.get(); }),
            m_touches.end());
    }
}

// The first responder belongs to the application, not to the window, so it may sit in another
// window; textCaretRect checks for that. The pointer is borrowed and may be null.
UIResponder* UIWindow::keyTarget() const
{
    // A window on an external screen has no keyboard.
    return takesInput() ? UIApplication::firstResponder() : nullptr;
}

void UIWindow::sendShake()
{
    if (!takesInput())
        return;
    Ref<UIWindow> keep(*this);
    Ref<UIEvent> event = makeEvent(UIEventType::kMotion);
    event->m_subtype = UIEventSubtype::kMotionShake;
    UIResponder* target = keyTarget();
    if (!target)
        target = this;
    target->motionBegan(UIEventSubtype::kMotionShake, event.get());
    // Asked for again, since motionBegan may have changed the first responder or freed the one
    // used above.
    target = keyTarget() ? keyTarget() : this;
    target->motionEnded(UIEventSubtype::kMotionShake, event.get());
}

// Text over the limit is dropped whole, not cut short. The length counts UTF-16 units, so a
// character outside the basic plane counts as two.
void UIWindow::sendText(const std::u16string& text)
{
    if (text.empty() || text.size() > UILimits::kMaxInsertedText)
        return;
    if (auto* input = dynamic_cast<UIKeyInput*>(keyTarget()))
        input->insertText(text);
}

// Returns true once somebody has used the key. The first responder is asked first, or the root
// controller or the window itself if there is none, so a responder can override both the Escape
// handling and the editing defaults.
bool UIWindow::sendKeyCommand(const UIKeyCommand& command)
{
    Ref<UIWindow> keep(*this);
    UIResponder* start = keyTarget();
    if (!start)
        start = m_root ? static_cast<UIResponder*>(m_root.get()) : static_cast<UIResponder*>(this);
    // A responder freed by its own handler is not used afterwards.
    RefPtr<Object> hold = dynamic_cast<Object*>(start);
    if (start->handleKeyCommand(command))
        return true;
    // Escape closes the newest popover shown in this window.
    if (command.name == "Escape" && !command.control && !command.alt) {
        const std::vector<UIPopoverController*>& shown = UIPopoverController::visiblePopovers();
        // Counts down to 1 and reads at i - 1, because an unsigned index cannot go below 0. With
        // two popovers it looks at index 1, then 0. It returns right after the dismissal, which
        // may change the list.
        for (size_t i = shown.size(); i > 0; --i) {
            UIView* overlay = shown[i - 1]->overlayView();
            if (overlay && overlay->window() == this) {
                Ref<UIPopoverController> popover(*shown[i - 1]);
                popover->dismissByUser();
                return true;
            }
        }
    }
    return defaultKeyCommand(command);
}

// Handles editing keys for the first responder, narrowing step by step: Control with one character
// is an edit action, a command without a named key is typed text, and the rest move or delete.
// False means the key was not used.
bool UIWindow::defaultKeyCommand(const UIKeyCommand& command)
{
    UIResponder* target = keyTarget();
    if (!target)
        return false;
    RefPtr<Object> hold = dynamic_cast<Object*>(target);
    if (command.control && !command.alt && command.name.size() == 1) {
        static const struct {
            char key;
            const char* action;
        } kEditKeys[] = { { 'c', "copy:" }, { 'x', "cut:" }, { 'v', "paste:" }, { 'a', "selectAll:" } };
        // Control + Z undoes, Control + Shift + Z redoes.
        const char* history = command.is("z", kUIKeyModifierControl)       ? "undo:"
            : command.is("z", kUIKeyModifierControl | kUIKeyModifierShift) ? "redo:"
                                                                           : nullptr;
        // The responder that performs the action need not be the target itself: targetForAction
        // picks it, and without one the key stays unused.
        if (history) {
            UIResponder* performer = target->targetForAction(history, nullptr);
            return performer && performer->performAction(history, nullptr);
        }
        for (const auto& each : kEditKeys) {
            if (!command.is(std::string(1, each.key), kUIKeyModifierControl))
                continue;
            UIResponder* performer = target->targetForAction(each.action, nullptr);
            return performer && performer->performAction(each.action, nullptr);
        }
        // Control with any other single character stops here, so it is never inserted as text.
        return false;
    }
    auto* input = dynamic_cast<UIKeyInput*>(target);
    if (!input)
        return false;
    const std::optional<UIKey> key = command.key();
    if (!key) {
        if (command.control || command.alt || command.text.empty())
            return false;
        sendText(command.text);
        return true;
    }
    // Null for a responder that takes keys but is no full text input. Return, Tab and BackSpace
    // still work for it, while Delete and the caret keys need the wider interface.
    auto* text = dynamic_cast<UITextInput*>(target);
    if (command.alt)
        return false;
    if (command.control) {
        // Control moves and deletes by word (Home and End: the document).
        if (!text)
            return false;
        switch (*key) {
        case UIKey::kLeft:
        case UIKey::kRight:
        case UIKey::kUp:
        case UIKey::kDown:
        case UIKey::kHome:
        case UIKey::kEnd:
            return moveSelection(*text, *key, command.shift, true);
        case UIKey::kBackSpace:
        case UIKey::kDelete:
            return deleteWord(*text, *key == UIKey::kDelete);
        default:
            return false;
        }
    }
    switch (*key) {
    case UIKey::kReturn:
        input->insertText(u"\n");
        return true;
    case UIKey::kTab:
        input->insertText(u"\t");
        return true;
    case UIKey::kBackSpace:
        input->deleteBackward();
        return true;
    case UIKey::kEscape:
        return false;
    // Deletes forward by replacing a range with nothing. With the caret at 3 the range becomes 3
    // to 4; a selection from 2 to 5 is removed as it is.
    case UIKey::kDelete: {
        if (!text)
            return false;
        RefPtr<UITextRange> selection = text->selectedTextRange();
        if (!selection)
            return false;
        if (selection->isEmpty()) {
            RefPtr<UITextPosition> next = text->positionFromPosition(selection->end(), 1);
            if (!next)
                return true; // at the end: nothing after the caret
            selection = text->textRangeFromPosition(selection->start(), next.get());
            if (!selection)
                return false;
        }
        text->replaceRange(selection.get(), u"");
        return true;
    }
    default:
        return text && moveSelection(*text, *key, command.shift);
    }
}

// Arrows, Home, End, Page Up and Page Down move the caret; with Shift they
// move the selection's free end, the anchor staying where the extension
// began.
bool UIWindow::moveSelection(UITextInput& text, UIKey key, bool extend, bool byWord)
{
    // Positions are turned into offsets from the document's start, so the anchor can be compared
    // with both ends of the selection and remembered in m_anchorOffset between keys.
    RefPtr<UITextRange> selection = text.selectedTextRange();
    RefPtr<UITextPosition> begin = text.beginningOfDocument();
    if (!selection || !begin || !selection->start() || !selection->end())
        return false;
    UIResponder* owner = dynamic_cast<UIResponder*>(&text);
    const bool towardStart = key == UIKey::kLeft || key == UIKey::kUp || key == UIKey::kHome || key == UIKey::kPageUp;
    const long startOffset = text.offsetFromPosition(begin.get(), selection->start());
    const long endOffset = text.offsetFromPosition(begin.get(), selection->end());
    // Without a remembered anchor, the end opposite to the movement stays. For a selection from 2
    // to 5, Shift + Left keeps 5 and moves 2, and Shift + Right keeps 2 and moves 5.
    long anchor = towardStart ? endOffset : startOffset;
    // The remembered anchor counts only for the same responder and while it still lies at an end
    // of the selection; otherwise the selection was changed some other way. From a caret at 5,
    // Shift + Right twice gives 5 to 7 with anchor 5. Shift + Left then moves 7 back to 6, where
    // the default above would have kept 7 and moved 5.
    if (extend && owner == m_anchorOwner && (m_anchorOffset == startOffset || m_anchorOffset == endOffset))
        anchor = m_anchorOffset;
    // Borrowed from the selection, which lives to the end of the method.
    UITextPosition* from = nullptr;
    if (extend)
        from = anchor == startOffset ? selection->end() : selection->start();
    else
        from = towardStart ? selection->start() : selection->end();
    RefPtr<UITextPosition> to;
    if (!extend && !byWord && !selection->isEmpty() && (key == UIKey::kLeft || key == UIKey::kRight)) {
        to = from; // a selection collapses to its end in the direction
    } else if (byWord) {
        const bool forward = !towardStart;
        const int direction = forward ? kUITextStorageDirectionForward : kUITextStorageDirectionBackward;
        if (key == UIKey::kHome || key == UIKey::kEnd) {
            to = forward ? text.endOfDocument() : text.beginningOfDocument();
        } else if (key == UIKey::kPageUp || key == UIKey::kPageDown) {
            return false;
        } else if (UITextInputTokenizer* tokenizer = text.tokenizer()) {
            // Left and Right go by word, Up and Down by paragraph.
            const int granularity
                = key == UIKey::kLeft || key == UIKey::kRight ? kUITextGranularityWord : kUITextGranularityParagraph;
            to = tokenizer->positionFromPositionToBoundary(from, granularity, direction);
            // At a paragraph's start already: the previous one's.
            if (to && !forward && granularity == kUITextGranularityParagraph
                && text.comparePosition(to.get(), from) == UIComparisonResult::kSame) {
                // At a paragraph start at offset 10 the tokenizer answers 10 again. Asking from 9,
                // inside the paragraph before, lets the caret get past it.
                if (RefPtr<UITextPosition> back = text.positionFromPosition(from, -1))
                    to = tokenizer->positionFromPositionToBoundary(back.get(), granularity, direction);
            }
            // Past a paragraph's end going down: the next one's end.
            if (to && forward && granularity == kUITextGranularityParagraph
                && text.comparePosition(to.get(), from) == UIComparisonResult::kSame) {
                if (RefPtr<UITextPosition> on = text.positionFromPosition(from, 1))
                    to = tokenizer->positionFromPositionToBoundary(on.get(), granularity, direction);
            }
        } else {
            return false;
        }
    } else {
        switch (key) {
        case UIKey::kLeft:
            to = text.positionFromPositionInDirection(from, kUITextLayoutDirectionLeft, 1);
            break;
        case UIKey::kRight:
            to = text.positionFromPositionInDirection(from, kUITextLayoutDirectionRight, 1);
            break;
        case UIKey::kUp:
            to = text.positionFromPositionInDirection(from, kUITextLayoutDirectionUp, 1);
            break;
        case UIKey::kDown:
            to = text.positionFromPositionInDirection(from, kUITextLayoutDirectionDown, 1);
            break;
        case UIKey::kHome:
        case UIKey::kEnd: {
            const int direction
                = key == UIKey::kHome ? kUITextStorageDirectionBackward : kUITextStorageDirectionForward;
            if (UITextInputTokenizer* tokenizer = text.tokenizer())
                to = tokenizer->positionFromPositionToBoundary(from, kUITextGranularityLine, direction);
            // Without a tokenizer, or without a line boundary from it, Home and End fall back to
            // the document's ends.
            if (!to)
                to = key == UIKey::kHome ? text.beginningOfDocument() : text.endOfDocument();
            break;
        }
        case UIKey::kPageUp:
        case UIKey::kPageDown: {
            // A page is as many lines as the responder's view shows.
            long lines = 10;
            // One line fewer than fit, so a line of context remains: a view 200 high with a caret
            // of 20 gives 10 - 1 = 9, and a very low view still gives 1. Clamping before the cast
            // keeps a tiny caret height from overflowing long. The 10 above stands when there is
            // no view or no caret height.
            const GraphicsRect caret = text.caretRectForPosition(from);
            if (auto* view = dynamic_cast<UIView*>(&text); view && caret.height > 0)
                lines = std::max(1L, long(std::clamp(view->bounds().height / caret.height, 1.0, 1e6)) - 1);
            to = text.positionFromPositionInDirection(
                from, key == UIKey::kPageUp ? kUITextLayoutDirectionUp : kUITextLayoutDirectionDown, lines);
            break;
        }
        default:
            break;
        }
    }
    if (!to)
        return true; // at an edge: the key is used up
    RefPtr<UITextRange> range;
    if (extend) {
        // The free end may have crossed the anchor, so the two are compared and the range is built
        // from the earlier to the later: anchor 5 and a new end at 3 give 3 to 5.
        RefPtr<UITextPosition> fixed = text.positionFromPosition(begin.get(), anchor);
        if (!fixed)
            return false;
        const bool before = text.comparePosition(to.get(), fixed.get()) == UIComparisonResult::kAscending;
        range = before ? text.textRangeFromPosition(to.get(), fixed.get())
                       : text.textRangeFromPosition(fixed.get(), to.get());
        m_anchorOwner = owner;
        m_anchorOffset = anchor;
    } else {
        // The same position twice makes a bare caret. Forgetting the anchor lets the next Shift
        // movement start afresh; -1 matches no offset in the document.
        range = text.textRangeFromPosition(to.get(), to.get());
        m_anchorOwner = nullptr;
        m_anchorOffset = -1;
    }
    if (range)
        text.setSelectedTextRange(range.get());
    return true;
}

// Control + BackSpace deletes back to the word's start, Control + Delete on
// to its end; a selection goes whole.
bool UIWindow::deleteWord(UITextInput& text, bool forward)
{
    // With an empty selection, the range from the caret to the word boundary stands in for it.
    // With the caret at 7 and the boundary behind it at 4, 4 to 7 is removed.
    RefPtr<UITextRange> selection = text.selectedTextRange();
    if (!selection || !selection->start() || !selection->end())
        return false;
    if (selection->isEmpty()) {
        UITextInputTokenizer* tokenizer = text.tokenizer();
        if (!tokenizer)
            return false;
        UITextPosition* at = selection->start();
        RefPtr<UITextPosition> to = tokenizer->positionFromPositionToBoundary(
            at, kUITextGranularityWord, forward ? kUITextStorageDirectionForward : kUITextStorageDirectionBackward);
        if (!to || text.comparePosition(to.get(), at) == UIComparisonResult::kSame)
            return true; // at an edge: the key is used up
        // The earlier position goes first, whichever way the deletion runs.
        selection = forward ? text.textRangeFromPosition(at, to.get()) : text.textRangeFromPosition(to.get(), at);
        if (!selection)
            return false;
    }
    text.replaceRange(selection.get(), u"");
    return true;
}

// Records the focus and asks for a redraw. The first responder itself stays as it is.
void UIWindow::setHasKeyboardFocus(bool focused)
{
    if (focused == m_keyboardFocus)
        return;
    m_keyboardFocus = focused;
    // The first responder draws its caret again, or no longer.
    if (auto* view = dynamic_cast<UIView*>(keyTarget()))
        view->setNeedsDisplay();
}

// Offers the click to the hit view and then to its ancestors, each with the point in its own
// coordinates, until one takes it.
bool UIWindow::sendSecondaryClick(GraphicsPoint at)
{
    if (!std::isfinite(at.x) || !std::isfinite(at.y))
        return false;
    for (UIView* v = hitTest(at, nullptr); v; v = v->superview()) {
        Ref<UIView> held(*v);
        if (v->secondaryClick(v->convertPointFromView(at, nullptr)))
            return true;
    }
    return false;
}

// Plays a whole pinch in one call: the first willing recogniser from the hit view outwards gets
// the scale, begins and ends. The scale must be finite and above zero.
bool UIWindow::sendPinch(GraphicsPoint at, double scale)
{
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(scale) || scale <= 0)
        return false;
    Ref<UIWindow> keep(*this);
    // The views are collected beforehand and held, because a pinch handler may take them out of
    // the tree.
    std::vector<Ref<UIView>> chain;
    for (UIView* v = hitTest(convertPointFromView(at, nullptr), nullptr); v; v = v->superview())
        chain.push_back(Ref<UIView>(*v));
    for (const Ref<UIView>& view : chain) {
        // A scroll view's own pinch recogniser is passed over; if no other takes the pinch, the
        // result is false.
        auto* scroll = dynamic_cast<UIScrollView*>(view.get());
        for (const Ref<UIGestureRecognizer>& recognizer :
            std::vector<Ref<UIGestureRecognizer>>(view->gestureRecognizers())) {
            auto* pinch = dynamic_cast<UIPinchGestureRecognizer*>(recognizer.get());
            if (!pinch || !pinch->isEnabled() || pinch->state() != UIGestureRecognizerState::kPossible
                || (scroll && pinch == &scroll->pinchGestureRecognizer()))
                continue;
            pinch->scale = scale;
            pinch->setState(UIGestureRecognizerState::kBegan);
            // Read back, because setting the state may have led to a different one. Only a pinch
            // that really began is ended and counted as used; otherwise the search goes on.
            const bool began = pinch->state() == UIGestureRecognizerState::kBegan;
            if (began)
                pinch->setState(UIGestureRecognizerState::kEnded);
            pinch->finishIfDone();
            if (began)
                return true;
        }
    }
    return false;
}

// The innermost view that can use the wheel gets it. A scroll view already at its limit passes it
// outwards: at offset 100 of at most 100, a dy of 20 is clamped to 100 again, so the next ancestor
// is tried.
bool UIWindow::sendWheel(GraphicsPoint at, double dx, double dy)
{
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(dx) || !std::isfinite(dy))
        return false;
    Ref<UIWindow> keep(*this);
    for (UIView* v = hitTest(convertPointFromView(at, nullptr), nullptr); v; v = v->superview()) {
        // A picker's wheel turns a row a notch.
        if (auto* picker = dynamic_cast<UIPickerView*>(v); picker && dy != 0) {
            // A picker uses up any vertical wheel, so scroll views around it stay still; a purely
            // horizontal one passes on.
            Ref<UIPickerView> hold(*picker);
            picker->wheelNotch(picker->convertPointFromView(at, nullptr), dy);
            return true;
        }
        auto* scroll = dynamic_cast<UIScrollView*>(v);
        if (!scroll || !scroll->isScrollEnabled())
            continue;
        const GraphicsPoint offset = scroll->contentOffset();
        const GraphicsPoint to = scroll->clampedOffset({ offset.x + dx, offset.y + dy });
        if (to == offset)
            continue;
        scroll->scrollByWheel(dx, dy);
        return true;
    }
    return false;
}

// Shows text still being composed, with the caret placed after it by a selection of length 0 at
// its end. Empty text is let through, unlike in sendText, so a composition can be emptied.
void UIWindow::sendMarkedText(const std::u16string& text)
{
    if (text.size() > UILimits::kMaxInsertedText)
        return;
    if (auto* input = dynamic_cast<UITextInput*>(keyTarget()))
        input->setMarkedText(text, text.size(), 0);
}

void UIWindow::commitMarkedText(const std::u16string& text)
{
    if (text.size() > UILimits::kMaxInsertedText)
        return;
    UIResponder* target = keyTarget();
    // Text being composed is replaced by the final text and then unmarked, so it does not stay
    // beside the committed text. Without a composition the text is inserted as if typed.
    if (auto* input = dynamic_cast<UITextInput*>(target); input && input->markedTextRange()) {
        input->setMarkedText(text, text.size(), 0);
        input->unmarkText();
        return;
    }
    sendText(text);
}

// The caret at the selection's end, in this window's coordinates. Empty when the first responder
// is no text input, is not a view in this window, or gives no finite position.
std::optional<GraphicsRect> UIWindow::textCaretRect() const
{
    UIResponder* responder = keyTarget();
    auto* input = dynamic_cast<UITextInput*>(responder);
    auto* view = dynamic_cast<UIView*>(responder);
    if (!input || !view || view->window() != this)
        return std::nullopt;
    RefPtr<UITextRange> range = input->selectedTextRange();
    if (!range || !range->end())
        return std::nullopt;
    const GraphicsRect caret = input->caretRectForPosition(range->end());
    if (!std::isfinite(caret.x) || !std::isfinite(caret.y) || !std::isfinite(caret.height))
        return std::nullopt;
    return view->convertRectToView(caret, this);
}

RefPtr<GraphicsContext> UIWindow::render(double scale)
{
    // Written as a negation so that NaN is caught along with zero and negative scales; infinity
    // needs its own test. All of them fall back to the screen's scale.
    if (!(scale > 0) || !std::isfinite(scale))
        scale = m_screen->scale();
    // Run before bounds are read, as pending layout may still change them. Only this window is
    // drawn, without the offset of its frame.
    UIApplication::runDisplayPass();
    const GraphicsRect b = bounds();
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ b.width, b.height }, scale);
    if (!context)
        return nullptr;
    renderInContext(*context);
    return context;
}

} // namespace kelmo
