#pragma once

// The cursor-key trapper: an invisible, editable text view holding
// "12\n34\n56" with the caret at 4. A hardware key moves that caret or
// changes that text in a way that tells which key it was; the trapper posts
// the key's name on the default notification centre (no sender, no user
// information) and puts text and caret back: at once after a text change,
// on the next run-loop turn after a caret move. A hidden 1 x 1 input view
// stands in for the on-screen keyboard.

#include "Platform/Foundation/String.h"
#include "Platform/UI/UITextView.h"

#include <string>
#include <string_view>

namespace kelmo {

class CursorKeyTrapper;

class CursorKeyTrapperDelegate final : public Object, public UITextViewDelegate {
public:
    static Ref<CursorKeyTrapperDelegate> Create() { return adoptRef(new CursorKeyTrapperDelegate()); }

    bool ignoreNextSelectionChange() const { return m_ignoreNextSelectionChange; }
    void setIgnoreNextSelectionChange(bool on) { m_ignoreNextSelectionChange = on; }

    // The name a selection left by a key stands for, or null. A zero-length
    // selection at an offset the table lacks writes "other location:%d".
    static const String* notificationNameForSelectionRange(size_t offset, size_t length);

    bool textViewShouldBeginEditing(UITextView&) override { return true; }
    bool textViewShouldEndEditing(UITextView&) override { return true; }
    void textViewDidChangeSelection(UITextView& textView) override;
    void textViewDidChange(UITextView& textView) override;

private:
    CursorKeyTrapperDelegate() = default;
    bool m_ignoreNextSelectionChange = false;
};

class CursorKeyTrapper final : public UITextView {
public:
    static constexpr std::u16string_view kRestText = u"12\n34\n56";
    static constexpr std::u16string_view kReturnText = u"12\n3\n4\n56";
    static constexpr size_t kHomeCaret = 4;

    // init: frame (-1000, -1000, 100, 100), off every screen.
    static Ref<CursorKeyTrapper> Create();
    ~CursorKeyTrapper() override;

    static const String& kCursorKeyUp();
    static const String& kCursorKeyDown();
    static const String& kCursorKeyLeft();
    static const String& kCursorKeyRight();
    static const String& kCursorKeyShiftUp();
    static const String& kCursorKeyShiftDown();
    static const String& kCursorKeyShiftLeft();
    static const String& kCursorKeyShiftRight();
    static const String& kReturnPressedKey();
    // The desktop's keys beside the trapper's own: Page Down and Page Up
    // (no sender), and a printable text typed (the text as the sender).
    static const String& kPageDownKey();
    static const String& kPageUpKey();
    static const String& kDeleteKey();
    static const String& kTypedTextKey();

    // Text and caret back to rest; the caret move it makes posts nothing.
    // Drops a pending delayed reset.
    void reset();
    // On the next run-loop turn, unless the trapper leaves its window first.
    void resetOnNextTurn();
    bool isResetPending() const { return m_resetPending; }
    // The hidden view instead of the keyboard (YES), or the keyboard (NO).
    void hideInputView(bool hide);

    bool dontOverride() const { return m_dontOverride; }
    void setDontOverride(bool on) { m_dontOverride = on; }
    UIView* keyboardHiddenView() const { return m_keyboardHiddenView.get(); }
    CursorKeyTrapperDelegate& savedDelegate() const { return *m_savedDelegate; }

    // YES and still first responder unless dontOverride is set.
    bool resignFirstResponder() override;
    // No edit menu: nothing is offered.
    bool canPerformAction(const std::string& action, Object* sender) override;
    // A key arriving while a reset is pending (several keys in one turn)
    // first puts the trapper back, so each key is read from rest.
    bool handleKeyCommand(const UIKeyCommand& command) override;
    void insertText(const std::u16string& text) override;
    void willMoveToWindow(UIWindow* window) override;

private:
    CursorKeyTrapper();
    void flushPendingReset();

    bool m_dontOverride = false;
    Ref<UIView> m_keyboardHiddenView;
    Ref<CursorKeyTrapperDelegate> m_savedDelegate;
    bool m_resetPending = false;
};

} // namespace kelmo
