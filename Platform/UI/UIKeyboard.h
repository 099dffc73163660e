#pragma once

// The on-screen keyboard, as screens see it: notifications with its
// frames, never drawn.
//
// Rules, as the platform has them:
// - It comes up when a responder that takes text (UIKeyInput) becomes
//   first responder, and goes when the last such resigns; focus moving
//   from one text responder to another in one turn of the run loop keeps
//   it up (a new height shows it again).
// - Coming up posts will-show at once and did-show kAnimationSeconds
//   (0.25 s) later on the run loop's clock; going posts will-hide and
//   did-hide the same way. Each carries the begin and end frames in
//   screen coordinates (UIRectValue under kFrameBeginUserInfoKey and
//   kFrameEndUserInfoKey) and the duration (a Number under
//   kAnimationDurationUserInfoKey), under the platform's key names.
// - Its height comes from the screen profile: a phone's 216 points
//   portrait and 162 landscape, a tablet's 264 and 352. A responder's
//   inputView replaces it with the input view's own height (a 1 x 1 view
//   gives a 1-point frame) and its inputAccessoryView adds its height.
// - With a hardware keyboard (the X11 window sets it; the harness chooses
//   per test) the same notifications carry a zero-height frame at the
//   bottom edge, unless an input view is shown, so screens keep their
//   height.
//
// A screen rule reading a tablet's 216-point frame as no keyboard meets no
// real frame here: the tablet keyboard is 264 or 352 points.
//
// What the app uses: the four notifications and their user info; input
// and accessory views; the hardware keyboard.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/GraphicsTypes.h"

namespace kelmo {

class Dictionary;
class UIResponder;
class UIView;

// A rect in a notification's user info.
class UIRectValue final : public Object {
public:
    static Ref<UIRectValue> Create(GraphicsRect rect) { return adoptRef(new UIRectValue(rect)); }
    const GraphicsRect& rect() const { return m_rect; }
    // The rect under key; false when there is none.
    static bool Get(const Dictionary* userInfo, std::u16string_view key, GraphicsRect& rect);

private:
    explicit UIRectValue(GraphicsRect rect) : m_rect(rect) { }
    GraphicsRect m_rect;
};

class UIKeyboard final {
public:
    static constexpr double kAnimationSeconds = 0.25;
    static constexpr const char16_t* kFrameBeginUserInfoKey = u"UIKeyboardFrameBeginUserInfoKey";
    static constexpr const char16_t* kFrameEndUserInfoKey = u"UIKeyboardFrameEndUserInfoKey";
    static constexpr const char16_t* kAnimationDurationUserInfoKey = u"UIKeyboardAnimationDurationUserInfoKey";

    static const String& kWillShowNotification();
    static const String& kDidShowNotification();
    static const String& kWillHideNotification();
    static const String& kDidHideNotification();

    static bool hardwareKeyboard();
    static void setHardwareKeyboard(bool on);
    // Whether it is up (or coming up), and its frame in screen coordinates.
    static bool isVisible();
    static GraphicsRect frame();
    // The software keyboard's height on the present screen.
    static double profileHeight();

    // Called by the application when the first responder changes.
    static void firstResponderDidChange(UIResponder* responder);
    // Forgets its state (between tests).
    static void reset();
};

} // namespace kelmo
