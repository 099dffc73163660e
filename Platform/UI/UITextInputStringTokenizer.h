#pragma once

// The default tokenizer of a text-input responder: boundaries of
// characters (grapheme clusters), words and sentences by ICU's break rules
// (the root locale), paragraphs and lines at hard line breaks (a responder
// with visual lines overrides lineBoundary), and the document's ends.
// Directions: forward (storage forward, layout right or down) and
// backward (storage backward, layout left or up). The text is read from
// the responder each call, so it never goes stale; a position that is not
// the responder's gives null.
//
// What the app uses: the tokenizer's four questions, for moves by word and
// line and for selection by word.

#include "Platform/UI/UITextInput.h"

#include <string>

namespace kelmo {

class UITextInputStringTokenizer : public UITextInputTokenizer {
public:
    explicit UITextInputStringTokenizer(UITextInput& input) : m_input(input) { }

    RefPtr<UITextRange> rangeEnclosingPosition(UITextPosition* position, int granularity, int direction) override;
    bool isPositionAtBoundary(UITextPosition* position, int granularity, int direction) override;
    RefPtr<UITextPosition> positionFromPositionToBoundary(
        UITextPosition* position, int granularity, int direction) override;
    bool isPositionWithinTextUnit(UITextPosition* position, int granularity, int direction) override;

    // The next (forward) or previous boundary of the unit from offset, in
    // the text; offset itself when there is none that way.
    size_t boundary(const std::u16string& text, size_t offset, int granularity, bool forward) const;

protected:
    // Line boundaries: hard line breaks unless a responder knows its lines.
    virtual size_t lineBoundary(const std::u16string& text, size_t offset, bool forward) const;

private:
    static bool isForward(int direction);
    // The responder's text and the offset of position; false when the
    // position is not the responder's.
    bool read(UITextPosition* position, std::u16string& text, size_t& offset) const;
    UITextInput& m_input;
};

} // namespace kelmo
