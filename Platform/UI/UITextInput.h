#pragma once

// Key and text input as a responder takes it. UIKeyInput is the least a
// responder needs for typing (insert, delete backward, has text); a
// UITextInput responder also answers positions and ranges it makes itself
// (opaque to the caller), the selected and marked (pre-edit) ranges, moves
// by offset and direction, comparisons, caret and first rects, the
// position nearest a point, and a tokenizer; it tells its input delegate
// before and after it changes text or selection on its own.
//
// The window and the harness turn keys into these calls: text becomes
// insertText, Return insertText("\n"), BackSpace deleteBackward, an arrow a
// move of the selection by one in its direction (setSelectedTextRange), an
// input method's pre-edit setMarkedText and its commit unmarkText then
// insertText.
//
// What the app uses: the protocol and its numbers; the keyboard.

#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <string>

namespace kelmo {

// The platform's numbers: storage directions forward 0, backward 1; layout
// directions right 2, left 3, up 4, down 5.
enum UITextDirection : int {
    kUITextStorageDirectionForward = 0,
    kUITextStorageDirectionBackward = 1,
    kUITextLayoutDirectionRight = 2,
    kUITextLayoutDirectionLeft = 3,
    kUITextLayoutDirectionUp = 4,
    kUITextLayoutDirectionDown = 5,
};

enum UITextGranularity : int {
    kUITextGranularityCharacter = 0,
    kUITextGranularityWord = 1,
    kUITextGranularitySentence = 2,
    kUITextGranularityParagraph = 3,
    kUITextGranularityLine = 4,
    kUITextGranularityDocument = 5,
};

enum class UIComparisonResult { kAscending = -1, kSame = 0, kDescending = 1 };

enum class UIKeyboardType { kDefault = 0, kASCIICapable = 1, kNumbersAndPunctuation = 2, kURL = 3, kNumberPad = 4 };
enum class UITextAutocapitalizationType { kNone = 0, kWords = 1, kSentences = 2, kAllCharacters = 3 };
enum class UITextAutocorrectionType { kDefault = 0, kNo = 1, kYes = 2 };
enum class UIReturnKeyType { kDefault = 0, kGo = 1, kSearch = 6, kDone = 9 };

// Positions and ranges belong to the responder that made them.
class UITextPosition : public Object { };

class UITextRange : public Object {
public:
    virtual UITextPosition* start() const = 0;
    virtual UITextPosition* end() const = 0;
    virtual bool isEmpty() const = 0;
};

class UITextInput;

class UITextInputDelegate {
public:
    virtual ~UITextInputDelegate() = default;
    virtual void selectionWillChange(UITextInput* input) = 0;
    virtual void selectionDidChange(UITextInput* input) = 0;
    virtual void textWillChange(UITextInput* input) = 0;
    virtual void textDidChange(UITextInput* input) = 0;
};

class UITextInputTokenizer {
public:
    virtual ~UITextInputTokenizer() = default;
    virtual RefPtr<UITextRange> rangeEnclosingPosition(UITextPosition* position, int granularity, int direction) = 0;
    virtual bool isPositionAtBoundary(UITextPosition* position, int granularity, int direction) = 0;
    virtual RefPtr<UITextPosition> positionFromPositionToBoundary(
        UITextPosition* position, int granularity, int direction)
        = 0;
    virtual bool isPositionWithinTextUnit(UITextPosition* position, int granularity, int direction) = 0;
};

class UIKeyInput {
public:
    virtual ~UIKeyInput() = default;
    virtual bool hasText() = 0;
    virtual void insertText(const std::u16string& text) = 0;
    virtual void deleteBackward() = 0;
};

class UITextInput : public UIKeyInput {
public:
    virtual std::u16string textInRange(UITextRange* range) = 0;
    virtual void replaceRange(UITextRange* range, const std::u16string& text) = 0;
    virtual RefPtr<UITextRange> selectedTextRange() = 0;
    virtual void setSelectedTextRange(UITextRange* range) = 0;
    virtual RefPtr<UITextRange> markedTextRange() = 0;
    // The pre-edit text replacing the marked range (or the selection), with
    // the selection inside it at [location, location + length).
    virtual void setMarkedText(const std::u16string& text, size_t location, size_t length) = 0;
    virtual void unmarkText() = 0;

    virtual RefPtr<UITextPosition> beginningOfDocument() = 0;
    virtual RefPtr<UITextPosition> endOfDocument() = 0;
    virtual RefPtr<UITextRange> textRangeFromPosition(UITextPosition* from, UITextPosition* to) = 0;
    virtual RefPtr<UITextPosition> positionFromPosition(UITextPosition* position, long offset) = 0;
    virtual RefPtr<UITextPosition> positionFromPositionInDirection(UITextPosition* position, int direction, long offset)
        = 0;
    virtual UIComparisonResult comparePosition(UITextPosition* position, UITextPosition* other) = 0;
    virtual long offsetFromPosition(UITextPosition* from, UITextPosition* to) = 0;

    virtual GraphicsRect firstRectForRange(UITextRange* range) = 0;
    virtual GraphicsRect caretRectForPosition(UITextPosition* position) = 0;
    virtual RefPtr<UITextPosition> closestPositionToPoint(GraphicsPoint point) = 0;
    virtual UITextInputTokenizer* tokenizer() = 0;

    UITextInputDelegate* inputDelegate() const { return m_inputDelegate; }
    void setInputDelegate(UITextInputDelegate* delegate) { m_inputDelegate = delegate; }

    // Keyboard traits.
    UIKeyboardType keyboardType = UIKeyboardType::kDefault;
    UITextAutocapitalizationType autocapitalizationType = UITextAutocapitalizationType::kSentences;
    UITextAutocorrectionType autocorrectionType = UITextAutocorrectionType::kDefault;
    UIReturnKeyType returnKeyType = UIReturnKeyType::kDefault;
    bool secureTextEntry = false;

private:
    UITextInputDelegate* m_inputDelegate = nullptr;
};

// The named keys the window and the harness turn into text-input calls
// (see UIKeyCommand.h for their names and modifiers). Delete removes the
// character after the caret; Home and End go to the line's ends; Page Up
// and Page Down move a screen's height.
enum class UIKey {
    kReturn,
    kBackSpace,
    kLeft,
    kRight,
    kUp,
    kDown,
    kTab,
    kEscape,
    kDelete,
    kHome,
    kEnd,
    kPageUp,
    kPageDown
};

} // namespace kelmo
