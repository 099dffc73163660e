#pragma once

// A text field: one line of editable text in one font, a control and a
// text-input responder.
//
// Rules, as the platform has them (and where input is unusable):
// - The placeholder shows in grey while the text is empty; it is never the
//   text.
// - Borders: none 0, line 1, bezel 2, rounded rect 3; the view's own
//   background colour, border and corner radius are drawn under them.
// - Editing: becoming first responder asks the delegate's should-begin,
//   then (clearing the text first with clearsOnBeginEditing) tells
//   did-begin, sends editing-did-begin and posts
//   kTextDidBeginEditingNotification; resigning asks should-end (no keeps
//   it editing) and tells did-end, sends editing-did-end and posts
//   kTextDidEndEditingNotification.
// - Every change (typing, deleting, pasting, clearing, replaceRange) asks
//   should-change-characters (no keeps the text and the caret), then
//   sends editing-changed and posts kTextDidChangeNotification. A
//   delegate that changes the text, resigns the field or removes it
//   inside should-change has the change dropped. Setting text by a call
//   sends nothing.
// - Inserted text: line ends become spaces; lone surrogates and invalid
//   UTF-8 (from the pasteboard or an input method) become U+FFFD; an
//   insertion of more than UILimits::kMaxInsertedText units is refused
//   whole, with one line on standard error.
// - Return asks should-return; yes sends editing-did-end-on-exit, and
//   the field resigns when some action is registered for that event.
//   Escape ends editing. Tab and Shift + Tab move to the next or previous
//   field of the window in reading order (top to bottom, then left to
//   right), going round; a field that will not end editing keeps the
//   focus.
// - Clear button modes: never 0, while editing 1, unless editing 2,
//   always 3 (shown only with text); the left and right views follow the
//   same modes. A tap on the clear button asks should-clear.
// - secureTextEntry shows each character as U+2022 and refuses copy and
//   cut.
// - undo: and redo: (Control + Z, Control + Shift + Z) step through the
//   field's own history (UITextUndoHistory.h), each step through
//   should-change; the clear button's clearing is a step too.
// - The caret blinks every 0.5 s on the run loop's clock while editing
//   and is kept in view: only the part of the text that shows is laid
//   out and drawn, so a 1 MB line costs what its visible part costs.
// - A drag selects from where it began to where it is (a pointer's drag on
//   a desktop).
// - A tap places the caret; a double tap selects the word under it (all
//   of a secure field's text), a triple tap all of it. A long press shows
//   the edit menu (cut, copy, paste, select, select all, as the field can
//   do them now) at the caret.
//
// What the app uses: text, placeholder, font, colour, alignment, border
// styles, clear button modes, left and right views, secure entry,
// clearsOnBeginEditing, the keyboard traits, the delegate, the editing
// events and the text-did-change notification.

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/String.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UIControl.h"
#include "Platform/UI/UITextInput.h"
#include "Platform/UI/UITextInputStringTokenizer.h"
#include "Platform/UI/UITextUndoHistory.h"

#include <memory>

#include <string>

namespace kelmo {

class UITextField;

class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(UITextField&) { return true; }
    virtual void textFieldDidBeginEditing(UITextField&) { }
    virtual bool textFieldShouldEndEditing(UITextField&) { return true; }
    virtual void textFieldDidEndEditing(UITextField&) { }
    // The units [location, location + length) are to become replacement.
    virtual bool shouldChangeCharactersInRange(UITextField&, size_t, size_t, const std::u16string&) { return true; }
    virtual bool textFieldShouldClear(UITextField&) { return true; }
    virtual bool textFieldShouldReturn(UITextField&) { return true; }
};

enum class UITextBorderStyle { kNone = 0, kLine = 1, kBezel = 2, kRoundedRect = 3 };
enum class UITextFieldViewMode { kNever = 0, kWhileEditing = 1, kUnlessEditing = 2, kAlways = 3 };

// Text as the text controls take it in.
namespace UITextCleaning {
// Lone surrogates become U+FFFD.
std::u16string ReplaceLoneSurrogates(std::u16string_view text);
// "\r\n", "\r", "\n" (and the other line separators) become one space each.
std::u16string LineEndsToSpaces(std::u16string_view text);
// The offset one character before or after offset (a surrogate pair is
// one character), clamped to the text.
size_t PreviousCharacter(std::u16string_view text, size_t offset);
size_t NextCharacter(std::u16string_view text, size_t offset);
} // namespace UITextCleaning

class UITextField final : public UIControl, public UITextInput {
public:
    static constexpr double kBlinkSeconds = 0.5;
    static constexpr double kClearButtonSide = 19;

    static Ref<UITextField> Create(GraphicsRect frame = {});
    ~UITextField() override;

    static const String& kTextDidBeginEditingNotification();
    static const String& kTextDidChangeNotification();
    static const String& kTextDidEndEditingNotification();

    const std::u16string& text() const { return m_text; }
    // A secure field's text is never told.
    std::u16string shownText() const override { return secureTextEntry ? std::u16string() : m_text; }
    void setText(std::u16string text);
    const std::u16string& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::u16string placeholder);
    Font& font() const { return *m_font; }
    void setFont(Ref<Font> font);
    const GraphicsColor& textColor() const { return m_textColor; }
    void setTextColor(const GraphicsColor& color);
    StringDrawing::Alignment textAlignment() const { return m_alignment; }
    void setTextAlignment(StringDrawing::Alignment alignment);
    UITextBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(UITextBorderStyle style);
    UITextFieldViewMode clearButtonMode() const { return m_clearMode; }
    void setClearButtonMode(UITextFieldViewMode mode);
    UIView* leftView() const { return m_leftView.get(); }
    void setLeftView(RefPtr<UIView> view);
    UITextFieldViewMode leftViewMode() const { return m_leftMode; }
    void setLeftViewMode(UITextFieldViewMode mode);
    UIView* rightView() const { return m_rightView.get(); }
    void setRightView(RefPtr<UIView> view);
    UITextFieldViewMode rightViewMode() const { return m_rightMode; }
    void setRightViewMode(UITextFieldViewMode mode);
    bool clearsOnBeginEditing() const { return m_clearsOnBegin; }
    void setClearsOnBeginEditing(bool clears) { m_clearsOnBegin = clears; }
    void setSecureTextEntry(bool secure);
    // Replaces the keyboard, or rides above it (see UIKeyboard.h).
    UIView* inputView() const override { return m_inputView.get(); }
    void setInputView(RefPtr<UIView> view) { m_inputView = std::move(view); }
    UIView* inputAccessoryView() const override { return m_accessoryView.get(); }
    void setInputAccessoryView(RefPtr<UIView> view) { m_accessoryView = std::move(view); }
    UITextFieldDelegate* delegate() const { return m_delegate; }
    void setDelegate(UITextFieldDelegate* delegate) { m_delegate = delegate; }

    bool isEditing() const { return m_editing; }
    // The selection and marked range in UTF-16 units (marked: length 0
    // and location npos when none).
    size_t selectionStart() const { return m_selStart; }
    size_t selectionLength() const { return m_selEnd - m_selStart; }
    void setSelection(size_t start, size_t length);
    size_t markedStart() const { return m_markStart; }
    size_t markedLength() const { return m_markEnd - m_markStart; }
    // The caret shows now (blinking while editing).
    // The caret shows now: blinking while editing in a window that has
    // the keyboard focus.
    bool isCaretVisible() const;
    // The first unit laid out now: the text before it has scrolled away.
    size_t firstVisibleUnit() const { return m_firstVisible; }

    // Geometry in the bounds.
    GraphicsRect textRect() const;
    GraphicsRect clearButtonRect() const;
    bool showsClearButton() const;

    // Responder and control.
    bool canBecomeFirstResponder() override;
    bool becomeFirstResponder() override;
    bool canResignFirstResponder() override;
    bool resignFirstResponder() override;
    bool canPerformAction(const std::string& action, Object* sender) override;
    bool performAction(const std::string& action, Object* sender) override;
    bool handleKeyCommand(const UIKeyCommand& command) override;
    void layoutSubviews() override;
    void didMoveToWindow() override;

    // UIKeyInput and UITextInput.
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
    UITextInputTokenizer* tokenizer() override;

    // The offset nearest a point of the bounds.
    size_t offsetAtPoint(GraphicsPoint point) const;
    GraphicsRect caretRectForOffset(size_t offset) const;

protected:
    bool beginTrackingWithTouch(UITouch& touch, UIEvent* event) override;
    bool continueTrackingWithTouch(UITouch& touch, UIEvent* event) override;
    void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;
    void cancelTrackingWithEvent(UIEvent* event) override;
    void drawControl(GraphicsContext& context, const GraphicsRect& bounds) override;

private:
    explicit UITextField(GraphicsRect frame);
    // Replaces [start, end) by text through the delegate; false when
    // refused or dropped.
    bool change(size_t start, size_t end, std::u16string text);
    void didChange();
    void clearText();
    bool returnPressed();
    void moveFocus(bool forward);
    // The text as drawn (bullets for secure entry) from first for count units.
    std::u16string shownText(size_t first, size_t count) const;
    double widthOfRange(size_t from, size_t to) const;
    void scrollCaretIntoView();
    size_t firstFitting(size_t end, size_t upper, double room) const;
    void startBlinking();
    void stopBlinking();
    void showEditMenu();
    bool viewShows(UITextFieldViewMode mode) const;

    std::u16string m_text;
    std::u16string m_placeholder;
    Ref<Font> m_font;
    GraphicsColor m_textColor = UIControlColors::kBlack;
    StringDrawing::Alignment m_alignment = StringDrawing::Alignment::kLeft;
    UITextBorderStyle m_borderStyle = UITextBorderStyle::kNone;
    UITextFieldViewMode m_clearMode = UITextFieldViewMode::kNever;
    RefPtr<UIView> m_leftView, m_rightView;
    RefPtr<UIView> m_inputView, m_accessoryView;
    UITextFieldViewMode m_leftMode = UITextFieldViewMode::kNever;
    UITextFieldViewMode m_rightMode = UITextFieldViewMode::kNever;
    bool m_clearsOnBegin = false;
    UITextFieldDelegate* m_delegate = nullptr;
    bool m_editing = false;
    bool m_caretOn = true;
    size_t m_selStart = 0, m_selEnd = 0;
    size_t m_markStart = std::u16string::npos, m_markEnd = std::u16string::npos;
    size_t m_firstVisible = 0;
    // Bumped by every change of the text, to tell a delegate's own edit.
    unsigned long m_generation = 0;
    RefPtr<Timer> m_blink;
    std::unique_ptr<UITextInputStringTokenizer> m_tokenizer;
    UITextUndoHistory m_history;
    // An undo or redo is being applied: not recorded again.
    bool m_applyingHistory = false;
    bool m_trackingClear = false;
    bool m_longPressed = false;
    // A drag selecting from the offset it began at.
    bool m_dragging = false;
    size_t m_dragAnchor = 0;
};

} // namespace kelmo
