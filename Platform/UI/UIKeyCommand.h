#pragma once

// A key command: one key press with its modifiers, as a hardware keyboard
// gives it. The X11 back end makes one per key press (a held key gives one
// per auto-repeat, marked as a repeat, never merged); the harness presses
// them (UITestHarness::pressKey, holdKey).
//
// Names: a key that types a character is named by that character as typed
// with Shift but without Control ("s", "S", "7", ","); the named keys by
// kUIKeyNames ("Return", "BackSpace", "Left", "Right", "Up", "Down", "Tab",
// "Escape", "Delete", "Home", "End", "Page_Up", "Page_Down", the keypad's
// forms and Shift + Tab included); any other key by the X server's name
// for it ("F5", "Shift_L").
//
// Delivery (UIWindow::sendKeyCommand): the first responder, or the root
// controller when none, then along the responder chain, each responder's
// handleKeyCommand in turn until one answers true. A command none takes
// gets the window's default: Control + C, X, V, A, Z and Control + Shift +
// Z (no Alt) become the actions copy:, cut:, paste:, selectAll:, undo:,
// redo: of the first responder that can perform them; the named keys become text-input calls of a first
// responder that takes text (Shift extends the selection from its anchor;
// Tab types a tab character; with Control, Left and Right move by word, Up
// and Down by paragraph, Home and End to the document's ends, BackSpace and
// Delete delete a word); the text of a key without Control or Alt is
// inserted.
//
// What the app uses: Control + S, Z, Shift + Z, B, I, U, E, L, R, J, F, W
// on its screens; Escape closes a bar; the text controls' keys.

#include "Platform/UI/UITextInput.h"

#include <optional>
#include <string>
#include <string_view>

namespace kelmo {

// The platform's modifier bits.
enum UIKeyModifierFlags : unsigned {
    kUIKeyModifierShift = 1u << 17,
    kUIKeyModifierControl = 1u << 18,
    kUIKeyModifierAlternate = 1u << 19,
};

struct UIKeyCommand {
    // The key's name (see above).
    std::string name;
    bool shift = false;
    bool control = false;
    bool alt = false;
    // What the key types, when it types (may be empty; a code point beyond
    // U+FFFF as its surrogate pair).
    std::u16string text;
    // An auto-repeat of a held key.
    bool repeat = false;

    // A named key with the modifier bits.
    static UIKeyCommand ForKey(UIKey key, unsigned modifiers = 0);
    // A key named name; a name of one character types it (unless Control
    // or Alt is held).
    static UIKeyCommand ForName(std::string_view name, unsigned modifiers = 0);
    // The key typing one character (a code point, with its pair).
    static UIKeyCommand ForText(std::u16string text, unsigned modifiers = 0);

    unsigned modifierFlags() const;
    void setModifierFlags(unsigned modifiers);
    // The named key this is, if it is one.
    std::optional<UIKey> key() const;
    // Whether this is the key named keyName (a letter in either case, as
    // Control + Shift + S names "S") with exactly these modifiers.
    bool is(std::string_view keyName, unsigned modifiers = 0) const;
};

// The name of a named key.
const char* UIKeyName(UIKey key);
// The named key of a name, the X server's alternative names included
// ("ISO_Left_Tab", "Prior", "Next", "KP_Enter", "KP_Left"...).
std::optional<UIKey> UIKeyFromName(std::string_view name);

} // namespace kelmo
