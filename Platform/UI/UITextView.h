#pragma once

// A text view: a scroll view of multi-line text in one font, editable or
// not, and a text-input responder.
//
// Rules, as the platform has them:
// - The text wraps within the width less the text container's insets (8
//   points above and below, 5 at the sides); hard line breaks end lines;
//   the content size follows the lines.
// - Editing begins on becoming first responder (should-begin may refuse;
//   not when it is not editable) and ends on resigning (should-end may
//   refuse); did-begin and did-end follow, with the notifications.
// - Every change asks should-change-text (no keeps the text and the
//   selection), then tells did-change and posts kTextDidChangeNotification;
//   every selection change tells did-change-selection. A delegate that
//   edits, resigns or removes the view inside should-change has the change
//   dropped.
// - Keys: Return and Tab type themselves; Up and Down move by visual line
//   keeping the caret's x, Left and Right by character (a surrogate pair is
//   one), Shift extends (see UIKeyCommand.h); Escape ends editing.
// - undo: and redo: (Control + Z, Control + Shift + Z) step through the
//   view's own history (UITextUndoHistory.h), each step through
//   should-change.
// - Inserted text: lone surrogates become U+FFFD, "\r\n" and a lone "\r"
//   one "\n" (so no caret sits inside a break); more than
//   UILimits::kMaxInsertedText units at once is refused whole.
// - The caret blinks every 0.5 s while editing and is kept in view;
//   scrollRangeToVisible brings a range into view. Only the lines in view
//   are drawn.
// - A tap places the caret, a double tap selects the word under it, a
//   triple tap its paragraph (its hard line).
// - A press held 0.5 s in place puts the caret under it and shows the edit
//   menu (cut, copy, paste, select, select all, as the view can do them
//   now) at the caret; a drag scrolls instead.
//
// What the app uses: text, font, colour, editable, selectedRange,
// scrollRangeToVisible, the delegate, input and accessory views.

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/String.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UIControl.h"
#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UITextInput.h"
#include "Platform/UI/UITextInputStringTokenizer.h"
#include "Platform/UI/UITextUndoHistory.h"

#include <memory>

#include <string>
#include <vector>

namespace kelmo {

class UITextView;

class UITextViewDelegate {
public:
    virtual ~UITextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(UITextView&) { return true; }
    virtual void textViewDidBeginEditing(UITextView&) { }
    virtual bool textViewShouldEndEditing(UITextView&) { return true; }
    virtual void textViewDidEndEditing(UITextView&) { }
    virtual bool shouldChangeTextInRange(UITextView&, size_t, size_t, const std::u16string&) { return true; }
    virtual void textViewDidChange(UITextView&) { }
    virtual void textViewDidChangeSelection(UITextView&) { }
};

class UITextView : public UIScrollView, public UITextInput {
public:
    static constexpr double kBlinkSeconds = 0.5;
    static constexpr double kInsetTop = 8, kInsetSide = 5;

    static Ref<UITextView> Create(GraphicsRect frame = {});
    ~UITextView() override;

    static const String& kTextDidBeginEditingNotification();
    static const String& kTextDidChangeNotification();
    static const String& kTextDidEndEditingNotification();

    const std::u16string& text() const { return m_text; }
    std::u16string shownText() const override { return secureTextEntry ? std::u16string() : m_text.substr(0, 200); }
    void setText(std::u16string text);
    Font& font() const { return *m_font; }
    void setFont(Ref<Font> font);
    const GraphicsColor& textColor() const { return m_textColor; }
    void setTextColor(const GraphicsColor& color);
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    UITextViewDelegate* delegate() const { return m_textDelegate; }
    void setDelegate(UITextViewDelegate* delegate) { m_textDelegate = delegate; }
    UIView* inputView() const override { return m_inputView.get(); }
    void setInputView(RefPtr<UIView> view) { m_inputView = std::move(view); }
    UIView* inputAccessoryView() const override { return m_accessoryView.get(); }
    void setInputAccessoryView(RefPtr<UIView> view) { m_accessoryView = std::move(view); }

    bool isEditing() const { return m_editing; }
    // In UTF-16 units.
    size_t selectedLocation() const { return m_selStart; }
    size_t selectedLength() const { return m_selEnd - m_selStart; }
    void setSelectedRange(size_t location, size_t length);
    void scrollRangeToVisible(size_t location, size_t length);
    // The caret shows now: blinking while editing in a window that has
    // the keyboard focus.
    bool isCaretVisible() const;

    // The laid-out lines (UTF-16 ranges) and where an offset's caret is,
    // in content coordinates.
    const std::vector<StringDrawing::Line>& lines() const { return m_lines; }
    GraphicsRect caretRectForOffset(size_t offset) const;
    size_t offsetAtPoint(GraphicsPoint point) const;

    bool canBecomeFirstResponder() override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool canPerformAction(const std::string& action, Object* sender) override;
    bool performAction(const std::string& action, Object* sender) override;
    bool handleKeyCommand(const UIKeyCommand& command) override;
    void setBounds(GraphicsRect bounds) override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    void drawRect(const GraphicsRect& dirty) override;
    void didMoveToWindow() override;

    bool hasText() override { return !m_text.empty(); }
    void insertText(const std::u16string& text) override;
    void deleteBackward() override;
    std::u16string textInRange(UITextRange* range) override;
    void replaceRange(UITextRange* range, const std::u16string& text) override;
    RefPtr<UITextRange> selectedTextRange() override;
    void setSelectedTextRange(UITextRange* range) override;
    RefPtr<UITextRange> markedTextRange() override;
    void setMarkedText(const std::u16string& text, size_t location, size_t length) override;
    void unmarkText() override;
    RefPtr<UITextPosition> beginningOfDocument() override;
    RefPtr<UITextPosition> endOfDocument() override;
    RefPtr<UITextRange> textRangeFromPosition(UITextPosition* from, UITextPosition* to) override;
    RefPtr<UITextPosition> positionFromPosition(UITextPosition* position, long offset) override;
    RefPtr<UITextPosition> positionFromPositionInDirection(
        UITextPosition* position, int direction, long offset) override;
    UIComparisonResult comparePosition(UITextPosition* position, UITextPosition* other) override;
    long offsetFromPosition(UITextPosition* from, UITextPosition* to) override;
    GraphicsRect firstRectForRange(UITextRange* range) override;
    GraphicsRect caretRectForPosition(UITextPosition* position) override;
    RefPtr<UITextPosition> closestPositionToPoint(GraphicsPoint point) override;
    // Lines are the view's visual lines.
    UITextInputTokenizer* tokenizer() override;

protected:
    explicit UITextView(GraphicsRect frame);

private:
    bool change(size_t start, size_t end, std::u16string text);
    void relayout();
    size_t lineOfOffset(size_t offset) const;
    size_t offsetInLineNearestX(size_t line, double x) const;
    double xOfOffset(size_t line, size_t offset) const;
    void selectionDidChange();
    void startBlinking();
    void stopBlinking();
    void showEditMenu();

    std::u16string m_text;
    Ref<Font> m_font;
    GraphicsColor m_textColor = UIControlColors::kBlack;
    bool m_editable = true;
    UITextViewDelegate* m_textDelegate = nullptr;
    RefPtr<UIView> m_inputView, m_accessoryView;
    bool m_editing = false;
    bool m_caretOn = true;
    size_t m_selStart = 0, m_selEnd = 0;
    size_t m_markStart = std::u16string::npos, m_markEnd = std::u16string::npos;
    std::vector<StringDrawing::Line> m_lines;
    double m_layoutWidth = -1;
    unsigned long m_generation = 0;
    RefPtr<Timer> m_blink;
    std::unique_ptr<UITextInputStringTokenizer> m_tokenizer;
    UITextUndoHistory m_history;
    // An undo or redo is being applied: not recorded again.
    bool m_applyingHistory = false;
    GraphicsPoint m_touchStart;
    bool m_longPressed = false;
    friend class UITextViewTokenizer;
};

} // namespace kelmo
