/*
 * Keeps the state of the on-screen keyboard and announces its changes through notifications; no
 * keyboard is drawn here. A change of first responder leads to Show at once or to Hide on a later
 * run loop turn. Each of those updates the shared state, raises the generation, posts the
 * will-notification and schedules the did-notification for the end of the animation. Delayed work
 * compares the generation it captured with the current one, so a newer show or hide makes it
 * lapse.
 */
#include "Platform/UI/UIKeyboard.h"

#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Number.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIResponder.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITextInput.h"
#include "Platform/UI/UIView.h"

namespace kelmo {

namespace {

struct KeyboardState {
    bool hardware = false;
    bool visible = false;
    // Where the keyboard rests while visible; cleared on hiding, so Hide has to copy it first.
    GraphicsRect frame;
    // Bumped by each show or hide: a pending hide or did-post of an older
    // one does nothing.
    unsigned long generation = 0;
};

// The one state shared by all functions here, built on first use.
KeyboardState& Keyboard()
{
    static KeyboardState state;
    return state;
}

// A holder for the run loop's delayed performs.
class KeyboardTicket final : public Object {
public:
    static Ref<KeyboardTicket> Create() { return adoptRef(new KeyboardTicket()); }
};

// An input view replaces the keyboard's own height even when a hardware keyboard is on, and an
// accessory view adds to either. With a 44 point accessory and a profile height of 216 the result
// is 260, or 44 with a hardware keyboard and no input view.
double HeightFor(UIResponder* responder)
{
    double height = 0;
    UIView* input = responder ? responder->inputView() : nullptr;
    if (input)
        height = input->bounds().height;
    else if (!Keyboard().hardware)
        height = UIKeyboard::profileHeight();
    if (UIView* accessory = responder ? responder->inputAccessoryView() : nullptr)
        height += accessory->bounds().height;
    return height;
}

void Post(const String& name, GraphicsRect begin, GraphicsRect end)
{
    Ref<Dictionary> info = Dictionary::Create(3);
    info->Set(UIKeyboard::kFrameBeginUserInfoKey, UIRectValue::Create(begin));
    info->Set(UIKeyboard::kFrameEndUserInfoKey, UIRectValue::Create(end));
    info->Set(UIKeyboard::kAnimationDurationUserInfoKey, Number::CreateDouble(UIKeyboard::kAnimationSeconds));
    NotificationCenter::Default().Post(name, nullptr, info.get());
}

// The did-notification after the animation, unless another show or hide
// came first.
void PostLater(const String& name, GraphicsRect begin, GraphicsRect end)
{
    const unsigned long generation = Keyboard().generation;
    Ref<KeyboardTicket> ticket = KeyboardTicket::Create();
    // The name is captured by reference, so it must outlive the delay. The notification accessors
    // return strings that are kept for good; a temporary passed here would dangle.
    UIApplication::runLoop().PerformAfterDelay(
        *ticket, "keyboard", UIKeyboard::kAnimationSeconds, [generation, &name, begin, end](Object&) {
            if (Keyboard().generation == generation)
                Post(name, begin, end);
        });
}

// The rect directly below the screen's bottom edge, where a keyboard of this height starts its
// show and ends its hide.
GraphicsRect Offscreen(double height)
{
    const GraphicsRect screen = UIScreen::mainScreen().bounds();
    return { 0, screen.height, screen.width, height };
}

GraphicsRect Onscreen(double height)
{
    const GraphicsRect screen = UIScreen::mainScreen().bounds();
    return { 0, screen.height - height, screen.width, height };
}

void Show(UIResponder* responder)
{
    KeyboardState& state = Keyboard();
    const double height = HeightFor(responder);
    const GraphicsRect end = Onscreen(height);
    // Moving between text fields that need the same frame posts nothing and keeps the generation,
    // so a did-show still pending goes out.
    if (state.visible && state.frame == end)
        return;
    // A visible keyboard that changes height starts from its present frame instead of from below
    // the screen.
    const GraphicsRect begin = state.visible ? state.frame : Offscreen(height);
    state.visible = true;
    state.frame = end;
    // Raised before PostLater, which captures it; raised afterwards, it would cancel this show's
    // own did-notification.
    ++state.generation;
    Post(UIKeyboard::kWillShowNotification(), begin, end);
    PostLater(UIKeyboard::kDidShowNotification(), begin, end);
}

void Hide()
{
    KeyboardState& state = Keyboard();
    if (!state.visible)
        return;
    const GraphicsRect begin = state.frame;
    const GraphicsRect end = Offscreen(begin.height);
    state.visible = false;
    state.frame = {};
    ++state.generation;
    Post(UIKeyboard::kWillHideNotification(), begin, end);
    PostLater(UIKeyboard::kDidHideNotification(), begin, end);
}

} // namespace

bool UIRectValue::Get(const Dictionary* userInfo, std::u16string_view key, GraphicsRect& rect)
{
    // A null dictionary, a missing key and a value of another type all end as null here, and rect
    // is then left untouched.
    const auto* value = userInfo ? dynamic_cast<const UIRectValue*>(userInfo->Find(key)) : nullptr;
    if (!value)
        return false;
    rect = value->rect();
    return true;
}

const String& UIKeyboard::kWillShowNotification()
{
    // Created once and held by a static pointer, so the returned reference stays valid for delayed
    // posts.
    static String* name = String::CreateConstant(u"UIKeyboardWillShowNotification");
    return *name;
}

const String& UIKeyboard::kDidShowNotification()
{
    static String* name = String::CreateConstant(u"UIKeyboardDidShowNotification");
    return *name;
}

const String& UIKeyboard::kWillHideNotification()
{
    static String* name = String::CreateConstant(u"UIKeyboardWillHideNotification");
    return *name;
}

const String& UIKeyboard::kDidHideNotification()
{
    static String* name = String::CreateConstant(u"UIKeyboardDidHideNotification");
    return *name;
}

bool UIKeyboard::hardwareKeyboard()
{
    return Keyboard().hardware;
}

void UIKeyboard::setHardwareKeyboard(bool on)
{
    // Changes no current frame and posts nothing; HeightFor reads the flag at the next Show.
    Keyboard().hardware = on;
}

bool UIKeyboard::isVisible()
{
    return Keyboard().visible;
}

GraphicsRect UIKeyboard::frame()
{
    return Keyboard().frame;
}

double UIKeyboard::profileHeight()
{
    const UIScreen& screen = UIScreen::mainScreen();
    const bool landscape = screen.isLandscape();
    if (screen.idiom() == UIUserInterfaceIdiom::kPad)
        return landscape ? 352 : 264;
    return landscape ? 162 : 216;
}

void UIKeyboard::firstResponderDidChange(UIResponder* responder)
{
    // Only responders that implement UIKeyInput bring up the keyboard. A null responder fails the
    // cast and takes the hiding path.
    if (dynamic_cast<UIKeyInput*>(responder)) {
        Show(responder);
        return;
    }
    if (!Keyboard().visible)
        return;
    // Hidden on the next turn, unless another text responder took over.
    const unsigned long generation = Keyboard().generation;
    // Waiting a turn lets focus pass from one text field to another without a hide and a show in
    // between.
    UIApplication::runLoop().Perform([generation] {
        if (Keyboard().generation != generation || !Keyboard().visible)
            return;
        // The generation alone is not enough: a new text responder with the same frame makes Show
        // return early without raising it, so the current responder is checked as well.
        if (dynamic_cast<UIKeyInput*>(UIApplication::firstResponder()))
            return;
        Hide();
    });
}

void UIKeyboard::reset()
{
    KeyboardState& state = Keyboard();
    state.visible = false;
    state.frame = {};
    state.hardware = false;
    // Drops pending hides and did-notifications; the reset itself posts nothing.
    ++state.generation;
}

} // namespace kelmo
