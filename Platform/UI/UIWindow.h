#pragma once

// The window: the root of a view tree, rendered to an image at the
// screen's scale, and the place events come in.
//
// Touches: a touch goes to the view hit at touch-down (the window itself
// when nothing else is hit) and stays with it; recognisers of that view and
// its ancestors see it first. The tap count of a touch is one more than the
// last tap's when it goes down within 0.35 s of that tap lifting and within
// 10 points of it, else 1 (UILimits). A touch sequence cut off (its view
// leaves the window or is hidden, a recogniser claims it, the window goes
// away, the back end loses the pointer) ends with touchesCancelled to the
// view, so a view always hears the end of every touch it began.
//
// Keys and text go to the first responder (see UITextInput.h).
//
// A window is on a screen (the main screen when made). A window on an
// external screen is shown there but never becomes key and takes no
// touches, keys or motions (a projector has none). A window whose screen
// disconnects is hidden, and stays hidden while it is on a screen that is
// gone, until it is moved to a connected screen and shown again.
//
// What the app uses: delivery, tap counts, cancellation; shake; keys;
// windowWithFrame, root controller; screens.

#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UITextInput.h"
#include "Platform/UI/UIView.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

class UIScreen;
class UIViewController;

struct UITouchSample {
    int identifier = 0;
    GraphicsPoint location; // in the window
    UITouchPhase phase = UITouchPhase::kBegan;
};

class UIWindow : public UIView {
public:
    static Ref<UIWindow> Create(GraphicsRect frame);
    static Ref<UIWindow> windowWithFrame(GraphicsRect frame) { return Create(frame); }
    ~UIWindow() override;

    UIWindow* asWindow() override { return this; }
    // From the start of its destructor: its views are in no window then.
    bool isEnding() const { return m_ending; }

    UIViewController* rootViewController() const { return m_root.get(); }
    // Puts the controller's view in the window (filling it) and runs its
    // appearance.
    void setRootViewController(UIViewController* controller);
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    static UIWindow* keyWindow();

    UIScreen& screen() const;
    // Moves the window to screen; a key window leaving the main screen
    // stops being key.
    void setScreen(UIScreen& screen);
    // Refused (the window stays hidden) while its screen is gone.
    void setHidden(bool hidden) override;
    // Not hidden and on a connected screen.
    bool isShownOnScreen() const;
    // The image of screen: black, then each window shown on it at its frame,
    // in the order they were shown (the last on top), at the screen's
    // scale; null for a screen no longer connected.
    static RefPtr<GraphicsContext> renderScreen(UIScreen& screen);
    // The same into a context the caller keeps (of the screen's pixel
    // size), so a back end repainting every frame allocates nothing; false
    // for a screen no longer connected.
    static bool renderScreenInContext(UIScreen& screen, GraphicsContext& context);
    // Hides the windows on a screen that went (UIScreen::disconnect).
    static void screenDidDisconnect(UIScreen& screen);

    // One event: each sample a touch that begins, moves, stays, ends or is
    // cancelled. Samples for identifiers not down (or already down, for
    // kBegan) are ignored.
    void sendTouches(const std::vector<UITouchSample>& samples);
    // The time (seconds) the input device gave the next touches, so a
    // double click is told by when the person clicked, not by when a busy
    // loop came to it; negative: the run loop's clock.
    void setInputTime(double seconds) { m_inputTime = seconds; }
    // Cancels every touch in progress.
    void cancelAllTouches();
    size_t activeTouchCount() const { return m_touches.size(); }
    // The shake motion, to the first responder (or the window).
    void sendShake();

    // Keys and text, to the first responder.
    void sendText(const std::u16string& text);
    void sendKey(UIKey key, unsigned modifiers = 0) { sendKeyCommand(UIKeyCommand::ForKey(key, modifiers)); }
    // A key command along the responder chain, then the window's default
    // (see UIKeyCommand.h); true when something took it.
    bool sendKeyCommand(const UIKeyCommand& command);
    // Whether the window has the keyboard focus (a back end tells it; true
    // headless): text controls show no caret without it.
    bool hasKeyboardFocus() const { return m_keyboardFocus; }
    void setHasKeyboardFocus(bool focused);
    // A wheel step of (dx, dy) points at a window point: to the innermost
    // scroll view under it that can move that way, else its nearest
    // ancestor that can; false when none moved.
    bool sendWheel(GraphicsPoint at, double dx, double dy);
    // A pinch to scale with no fingers to follow (a back end's Control +
    // wheel): the first enabled pinch recogniser the program put on the
    // view under the point or its superviews is told it began and ended at
    // that scale. A scroll view's own pinch is left out (the wheel zooms
    // it by steps). False when none took it.
    bool sendPinch(GraphicsPoint at, double scale);
    // A secondary-button press at a window point: offered to the view
    // under it, then to its superviews, until one acts; false when none.
    bool sendSecondaryClick(GraphicsPoint at);
    // An input method's pre-edit text (empty clears it) and its commit.
    void sendMarkedText(const std::u16string& text);
    void commitMarkedText(const std::u16string& text);
    // The caret (the end of the selection) of the first responder when it
    // takes text in this window, in window coordinates: where an input
    // method puts its candidates. None otherwise.
    std::optional<GraphicsRect> textCaretRect() const;

    // The tree rendered at scale (0: its screen's), after a display pass.
    RefPtr<GraphicsContext> render(double scale = 0);

    // Called when a view leaves the window or is hidden: the touches it or
    // its subviews hold are cancelled; a first responder among them
    // resigns.
    void viewDidBecomeUntouchable(UIView& view);
    // A recogniser took the touch: its view hears touchesCancelled now and
    // nothing more of it.
    static void claimTouch(UITouch& touch);

protected:
    explicit UIWindow(GraphicsRect frame);
    // After each touch event has been delivered (its touches still in
    // allTouches), for a window that watches what went by.
    virtual void didSendEvent(UIEvent&) { }

private:
    void deliver(UITouchPhase phase, const std::vector<Ref<UITouch>>& touches, UIEvent& event);
    Ref<UIEvent> makeEvent(UIEventType type) const;
    UIResponder* keyTarget() const;
    bool takesInput() const;
    bool defaultKeyCommand(const UIKeyCommand& command);
    // byWord: Control held (words for Left and Right, paragraphs for Up
    // and Down, the document for Home and End).
    bool moveSelection(UITextInput& input, UIKey key, bool extend, bool byWord = false);
    bool deleteWord(UITextInput& input, bool forward);

    RefPtr<UIViewController> m_root;
    std::vector<Ref<UITouch>> m_touches;
    double m_lastTapTime = -1e300;
    GraphicsPoint m_lastTapLocation;
    int m_lastTapCount = 0;
    double m_inputTime = -1;
    RefPtr<UIScreen> m_screen;
    // When the window was last shown, for the order on its screen.
    uint64_t m_shownOrder = 0;
    // Where Shift + arrows extend from: the responder and the anchor's
    // offset from its beginning, kept while the selection keeps it.
    bool m_keyboardFocus = true;
    bool m_ending = false;
    UIResponder* m_anchorOwner = nullptr;
    long m_anchorOffset = -1;
};

} // namespace kelmo
