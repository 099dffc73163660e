/*
 * A scrolling, editable text view that holds its text as UTF-16 with a selection and an optional
 * marked range, all as offsets into m_text. User edits, whether typed, deleted, pasted, undone or
 * redone, go through change, which asks the delegate, records history, replaces the text, lays it
 * out again and tells observers. relayout rebuilds m_lines, on which caret placement, hit testing
 * and drawing all rest, so it must follow every change of text, font or width. Touches and the
 * tokenizer turn points and positions into offsets and end in setSelectedRange. m_editing follows
 * first responder status and governs the caret's blinking.
 */
#include "Platform/UI/UITextView.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UILimits.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UIWindow.h"
#include "Platform/UI/UITextField.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelmo {

namespace {

// Distance in the view's coordinates that a finger may stray and still count as a tap or a held
// press. Moving 6 across and 8 down is a distance of 10, which still counts, as only more than 10
// fails.
constexpr double kTextViewTapSlop = 10;
constexpr double kTextViewLongPressSeconds = 0.5;

bool TextViewIsBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029 || c == 0x0B || c == 0x0C || c == 0x85;
}

// "\r\n" and a lone "\r" become "\n": one break, which no caret can split.
std::u16string TextViewNewlines(std::u16string text)
{
    if (text.find(u'\r') == std::u16string::npos)
        return text;
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r') {
            out += text[i];
            continue;
        }
        // Skipping the "\n" after a "\r" makes the pair one break: "a\r\nb\rc" becomes "a\nb\nc",
        // five units from six.
        out += u'\n';
        if (i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
    }
    return out;
}

// True when the offset falls between the high and low halves of a surrogate pair. Callers move a
// start back and an end forward by one, so an edit or selection takes both halves. The text's two
// ends are never inside a pair.
bool TextViewInsidePair(const std::u16string& text, size_t offset)
{
    return offset > 0 && offset < text.size() && text[offset] >= 0xDC00 && text[offset] < 0xE000
        && text[offset - 1] >= 0xD800 && text[offset - 1] < 0xDC00;
}

// A bare offset, not tied to later edits: it may lie past the end once the text has shrunk, so
// users of it clamp it or reject the result.
class ViewPosition final : public UITextPosition {
public:
    explicit ViewPosition(size_t o) : offset(o) { }
    size_t offset;
};

// The ends are kept in the order given, so a range may run backwards. start() and end() return
// pointers owned by the range and valid only while it lives.
class ViewRange final : public UITextRange {
public:
    ViewRange(size_t a, size_t b) : m_start(adoptRef(new ViewPosition(a))), m_end(adoptRef(new ViewPosition(b))) { }
    UITextPosition* start() const override { return m_start.get(); }
    UITextPosition* end() const override { return m_end.get(); }
    bool isEmpty() const override { return m_start->offset == m_end->offset; }
    size_t from() const { return m_start->offset; }
    size_t to() const { return m_end->offset; }

private:
    Ref<ViewPosition> m_start, m_end;
};

// Gives null for a null position or one of another class; callers must test the result.
const ViewPosition* AsViewPosition(UITextPosition* position)
{
    return dynamic_cast<const ViewPosition*>(position);
}

const ViewRange* AsViewRange(UITextRange* range)
{
    return dynamic_cast<const ViewRange*>(range);
}

} // namespace

UITextView::UITextView(GraphicsRect frame) : UIScrollView(frame), m_font(Font::SystemFont(17))
{
    setBackgroundColor(UIControlColors::kWhite);
    // Gives m_lines its first line even while the text is empty; xOfOffset and
    // offsetInLineNearestX index the list without checking for that.
    relayout();
}

Ref<UITextView> UITextView::Create(GraphicsRect frame)
{
    return adoptRef(new UITextView(frame));
}

UITextView::~UITextView()
{
    // The blink timer's callback holds a plain pointer to this view, so the timer must stop before
    // the view goes.
    stopBlinking();
}

// The string is made at the first call and kept from then on, so the returned reference stays
// valid.
const String& UITextView::kTextDidBeginEditingNotification()
{
    static String* name = String::CreateConstant(u"UITextViewTextDidBeginEditingNotification");
    return *name;
}

const String& UITextView::kTextDidChangeNotification()
{
    static String* name = String::CreateConstant(u"UITextViewTextDidChangeNotification");
    return *name;
}

const String& UITextView::kTextDidEndEditingNotification()
{
    static String* name = String::CreateConstant(u"UITextViewTextDidEndEditingNotification");
    return *name;
}

// Replaces everything from code, with the caret at the end. The text delegate is not asked or
// told, and no notification is posted.
void UITextView::setText(std::u16string text)
{
    m_history.clear();
    m_text = std::move(text);
    m_selStart = m_selEnd = m_text.size();
    m_markStart = m_markEnd = std::u16string::npos;
    // Lets a change() that is waiting on its delegate notice that the text has been replaced under
    // it.
    ++m_generation;
    relayout();
}

void UITextView::setFont(Ref<Font> font)
{
    m_font = std::move(font);
    relayout();
}

void UITextView::setTextColor(const GraphicsColor& color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void UITextView::setEditable(bool editable)
{
    m_editable = editable;
    // Goes through resignFirstResponder, so the delegate is asked and told as for any other end of
    // editing.
    if (!editable && isFirstResponder())
        resignFirstResponder();
}

void UITextView::setBounds(GraphicsRect bounds)
{
    // Wrapping depends on the width alone, so a new origin or height only redraws. The width is
    // read back after the base class has set it, in case it differs from the one asked for.
    const double width = this->bounds().width;
    UIScrollView::setBounds(bounds);
    if (this->bounds().width != width)
        relayout();
    setNeedsDisplay();
}

// Without any width left between the insets, lines are not wrapped at all. A line of length 0 is
// added for an empty text or after a final break, so the list is never empty: "a\n" ends with a
// line that starts at 2.
void UITextView::relayout()
{
    const double width = std::max(0.0, bounds().width - 2 * kInsetSide);
    m_lines = StringDrawing::WrapLines(m_font, m_text, width > 0 ? width : INFINITY);
    // The caret after a final line break stands on a line of its own.
    if (m_lines.empty() || TextViewIsBreak(m_text.empty() ? u'\n' : m_text.back()))
        m_lines.push_back({ m_text.size(), 0, 0 });
    m_layoutWidth = width;
    const double height = double(m_lines.size()) * m_font->lineHeight() + 2 * kInsetTop;
    setContentSize({ bounds().width, height });
    setNeedsDisplay();
}

size_t UITextView::lineOfOffset(size_t offset) const
{
    // The last line starting at or before the offset.
    auto it = std::upper_bound(m_lines.begin(), m_lines.end(), offset,
        [](size_t o, const StringDrawing::Line& line) { return o < line.start; });
    return it == m_lines.begin() ? 0 : size_t(it - m_lines.begin()) - 1;
}

// Measures the text from the line's start up to the offset, without the side inset. The offset is
// held within the line, but line itself must be a valid index.
double UITextView::xOfOffset(size_t line, size_t offset) const
{
    const StringDrawing::Line& l = m_lines[line];
    const size_t to = std::clamp(offset, l.start, l.start + l.length);
    if (to == l.start)
        return 0;
    return StringDrawing::SizeOnOneLine(m_font, std::u16string_view(m_text).substr(l.start, to - l.start)).width;
}

// Finds the last offset whose x is not beyond the target, then compares it with the next
// character. The search relies on x not falling as the offset grows.
size_t UITextView::offsetInLineNearestX(size_t line, double x) const
{
    const StringDrawing::Line& l = m_lines[std::min(line, m_lines.size() - 1)];
    size_t end = l.start + l.length;
    // The caret stays before the line's own break.
    while (end > l.start && TextViewIsBreak(m_text[end - 1]))
        --end;
    size_t low = l.start, high = end;
    while (low < high) {
        // Rounding up is what ends the loop: with low 3 and high 4, mid is 4. Rounded down it
        // would be 3, and low = mid would repeat forever.
        const size_t mid = low + (high - low + 1) / 2;
        if (xOfOffset(line, mid) <= x)
            low = mid;
        else
            high = mid - 1;
    }
    const size_t next = UITextCleaning::NextCharacter(m_text, low);
    // Takes the nearer side: with edges at 10 and 20, x 16 goes to 20, while x 15 is a tie and
    // stays at 10.
    if (next <= end && next != low && x - xOfOffset(line, low) > xOfOffset(line, next) - x)
        low = next;
    // The search steps by single units and can stop between the halves of a pair.
    if (TextViewInsidePair(m_text, low))
        --low;
    return low;
}

// In content coordinates, insets included, so it can be passed to scrolling, drawing and the edit
// menu alike.
GraphicsRect UITextView::caretRectForOffset(size_t offset) const
{
    offset = std::min(offset, m_text.size());
    const size_t line = lineOfOffset(offset);
    const double height = m_font->lineHeight();
    return { kInsetSide + xOfOffset(line, offset), kInsetTop + double(line) * height, 2, height };
}

size_t UITextView::offsetAtPoint(GraphicsPoint point) const
{
    const double height = m_font->lineHeight();
    const double row = std::floor((point.y - kInsetTop) / height);
    const size_t line = !(row > 0) ? 0 : std::min(m_lines.size() - 1, size_t(std::min(row, 1e15)));
    return offsetInLineNearestX(line, point.x - kInsetSide);
}

void UITextView::setSelectedRange(size_t location, size_t length)
{
    size_t start = std::min(location, m_text.size());
    // Bounding length before adding keeps the sum from wrapping, so a huge length simply means up
    // to the end.
    size_t end = std::min(m_text.size(), start + std::min(length, m_text.size()));
    if (TextViewInsidePair(m_text, start))
        --start;
    if (TextViewInsidePair(m_text, end))
        ++end;
    // An unchanged selection causes no scrolling and no delegate call.
    if (start == m_selStart && end == m_selEnd)
        return;
    m_selStart = start;
    m_selEnd = std::max(start, end);
    selectionDidChange();
}

// Called after the selection is stored, since the scroll and the delegate both read it. Restarting
// the blink keeps the caret lit while it moves.
void UITextView::selectionDidChange()
{
    startBlinking();
    if (m_editing)
        scrollRangeToVisible(m_selEnd, 0);
    setNeedsDisplay();
    if (m_textDelegate)
        m_textDelegate->textViewDidChangeSelection(*this);
}

void UITextView::scrollRangeToVisible(size_t location, size_t length)
{
    const size_t start = std::min(location, m_text.size());
    const size_t end = std::min(m_text.size(), start + std::min(length, m_text.size()));
    const GraphicsRect a = caretRectForOffset(start), b = caretRectForOffset(end);
    // With the container's insets, so the first and last lines show whole.
    scrollRectToVisible({ 0, a.y - kInsetTop, bounds().width, b.MaxY() - a.y + 2 * kInsetTop }, false);
}

bool UITextView::canBecomeFirstResponder()
{
    return m_editable && isUserInteractionEnabled();
}

bool UITextView::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder() || !window())
        return false;
    // The delegate and observers may drop the last outside reference to the view; this one keeps
    // it alive until the return.
    Ref<UITextView> keep(*this);
    if (m_textDelegate && !m_textDelegate->textViewShouldBeginEditing(*this))
        return false;
    if (!UIScrollView::becomeFirstResponder())
        return false;
    // Must come before startBlinking, which stops the timer instead when the view is not editing.
    m_editing = true;
    startBlinking();
    scrollRangeToVisible(m_selEnd, 0);
    setNeedsDisplay();
    if (m_textDelegate)
        m_textDelegate->textViewDidBeginEditing(*this);
    NotificationCenter::Default().Post(kTextDidBeginEditingNotification(), this);
    // Asked afresh, because the delegate or an observer may already have ended editing.
    return isFirstResponder();
}

bool UITextView::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    Ref<UITextView> keep(*this);
    // The delegate can refuse only while the view is in a window; a view outside any window ends
    // editing without being asked.
    if (window() && m_textDelegate && !m_textDelegate->textViewShouldEndEditing(*this))
        return false;
    if (!UIScrollView::resignFirstResponder())
        return false;
    m_editing = false;
    // Only the mark goes; the marked characters stay as ordinary text.
    m_markStart = m_markEnd = std::u16string::npos;
    stopBlinking();
    if (UIMenuController::sharedMenuController().targetView() == this)
        UIMenuController::sharedMenuController().setMenuVisible(false);
    setNeedsDisplay();
    if (m_textDelegate)
        m_textDelegate->textViewDidEndEditing(*this);
    NotificationCenter::Default().Post(kTextDidEndEditingNotification(), this);
    return true;
}

void UITextView::didMoveToWindow()
{
    // Covers a view that has left its window and lost first responder status while m_editing is
    // still set. It only resets the state; the delegate is not called and nothing is posted.
    if (!window() && m_editing && !isFirstResponder()) {
        m_editing = false;
        stopBlinking();
    }
}

bool UITextView::handleKeyCommand(const UIKeyCommand& command)
{
    // Escape ends editing. It counts as handled even if the delegate refuses, so it goes no
    // further.
    if (!command.control && !command.alt && command.key() == UIKey::kEscape) {
        resignFirstResponder();
        return true;
    }
    return UIScrollView::handleKeyCommand(command);
}

// Replaces start to end with text and returns whether that happened. Offsets past the end are
// clamped, and an end before start becomes start. start must be clamped first, as it is the lower
// bound for end.
bool UITextView::change(size_t start, size_t end, std::u16string text)
{
    start = std::min(start, m_text.size());
    end = std::clamp(end, start, m_text.size());
    if (TextViewInsidePair(m_text, start))
        --start;
    if (TextViewInsidePair(m_text, end))
        ++end;
    // Cleaned before the size test, the delegate and the history, so all three see exactly the
    // text that will be stored.
    text = TextViewNewlines(UITextCleaning::ReplaceLoneSurrogates(text));
    if (text.size() > UILimits::kMaxInsertedText) {
        std::fprintf(stderr, "kelmo: refused an insertion of %zu characters into a text view (the most is %zu)\n",
            text.size(), UILimits::kMaxInsertedText);
        return false;
    }
    Ref<UITextView> keep(*this);
    // Remembered because the delegate can run code that sets other text, ends editing or moves the
    // view. start and end would then describe a text that is gone, so the change is given up if
    // any of these differ afterwards.
    const unsigned long generation = m_generation;
    const bool wasFirst = isFirstResponder();
    UIWindow* before = window();
    if (m_textDelegate && !m_textDelegate->shouldChangeTextInRange(*this, start, end - start, text))
        return false;
    if (m_generation != generation || (wasFirst && !isFirstResponder()) || window() != before)
        return false;
    // Must come before the replacement, since the removed characters are read from the old text.
    // Undo and redo are not recorded, as performAction moves their edit between the lists itself.
    if (!m_applyingHistory)
        m_history.record(start, m_text.substr(start, end - start), text);
    m_text.replace(start, end - start, text);
    m_selStart = m_selEnd = start + text.size();
    m_markStart = m_markEnd = std::u16string::npos;
    ++m_generation;
    relayout();
    selectionDidChange();
    // Observers are told last, when text, selection, lines and scroll position agree; they may
    // start another change from here.
    if (m_textDelegate)
        m_textDelegate->textViewDidChange(*this);
    NotificationCenter::Default().Post(kTextDidChangeNotification(), this);
    return true;
}

void UITextView::insertText(const std::u16string& text)
{
    // Marked text takes precedence over the selection, so the final text replaces what was being
    // composed.
    if (m_markStart != std::u16string::npos)
        change(m_markStart, m_markEnd, text);
    else
        change(m_selStart, m_selEnd, text);
}

// Removes the marked text, else the selection, else one character before the caret, which may be
// several units long. At offset 0 with nothing selected it does nothing.
void UITextView::deleteBackward()
{
    if (m_markStart != std::u16string::npos)
        change(m_markStart, m_markEnd, u"");
    else if (m_selEnd > m_selStart)
        change(m_selStart, m_selEnd, u"");
    else if (m_selStart > 0)
        change(UITextCleaning::PreviousCharacter(m_text, m_selStart), m_selStart, u"");
}

std::u16string UITextView::textInRange(UITextRange* range)
{
    const ViewRange* r = AsViewRange(range);
    if (!r)
        return {};
    // Clamped to the current text, so a range from before an edit gives what is left of it; one
    // that runs backwards gives an empty string.
    const size_t from = std::min(r->from(), m_text.size()), to = std::clamp(r->to(), from, m_text.size());
    return m_text.substr(from, to - from);
}

void UITextView::replaceRange(UITextRange* range, const std::u16string& text)
{
    if (const ViewRange* r = AsViewRange(range))
        change(r->from(), r->to(), text);
}

RefPtr<UITextRange> UITextView::selectedTextRange()
{
    return adoptRef(new ViewRange(m_selStart, m_selEnd));
}

void UITextView::setSelectedTextRange(UITextRange* range)
{
    if (const ViewRange* r = AsViewRange(range)) {
        // Sorted here because textRangeFromPosition keeps its ends in the order given.
        const size_t from = std::min(r->from(), r->to()), to = std::max(r->from(), r->to());
        setSelectedRange(from, to - from);
    }
}

RefPtr<UITextRange> UITextView::markedTextRange()
{
    if (m_markStart == std::u16string::npos)
        return nullptr;
    return adoptRef(new ViewRange(m_markStart, m_markEnd));
}

// Replaces the current mark, or the selection when there is none. location and length count from
// the start of the marked text: with the caret at 5, "ab" at location 2 and length 0 marks 5 to 7
// and puts the caret at 7. Text over the size limit is ignored and leaves the old mark.
void UITextView::setMarkedText(const std::u16string& marked, size_t location, size_t length)
{
    const std::u16string text = UITextCleaning::ReplaceLoneSurrogates(marked);
    if (text.size() > UILimits::kMaxInsertedText)
        return;
    const bool hasMark = m_markStart != std::u16string::npos;
    const size_t start = std::min(hasMark ? m_markStart : m_selStart, m_text.size());
    const size_t end = std::clamp(hasMark ? m_markEnd : m_selEnd, start, m_text.size());
    m_text.replace(start, end - start, text);
    ++m_generation;
    // Empty marked text removes the mark together with its characters and leaves the caret where
    // it began.
    if (text.empty()) {
        m_markStart = m_markEnd = std::u16string::npos;
        m_selStart = m_selEnd = start;
    } else {
        m_markStart = start;
        m_markEnd = start + text.size();
        m_selStart = start + std::min(location, text.size());
        m_selEnd = std::min(m_markEnd, m_selStart + length);
    }
    relayout();
    selectionDidChange();
}

void UITextView::unmarkText()
{
    m_markStart = m_markEnd = std::u16string::npos;
    setNeedsDisplay();
}

RefPtr<UITextPosition> UITextView::beginningOfDocument()
{
    return adoptRef(new ViewPosition(0));
}

RefPtr<UITextPosition> UITextView::endOfDocument()
{
    return adoptRef(new ViewPosition(m_text.size()));
}

RefPtr<UITextRange> UITextView::textRangeFromPosition(UITextPosition* from, UITextPosition* to)
{
    const ViewPosition* a = AsViewPosition(from);
    const ViewPosition* b = AsViewPosition(to);
    if (!a || !b)
        return nullptr;
    return adoptRef(new ViewRange(std::min(a->offset, m_text.size()), std::min(b->offset, m_text.size())));
}

// Counts in UTF-16 units, not characters, and gives null instead of stopping at the ends: in a
// text of 5 units, 3 units on from position 3 is null.
RefPtr<UITextPosition> UITextView::positionFromPosition(UITextPosition* position, long offset)
{
    const ViewPosition* p = AsViewPosition(position);
    if (!p)
        return nullptr;
    const long to = long(std::min(p->offset, m_text.size())) + offset;
    if (to < 0 || to > long(m_text.size()))
        return nullptr;
    return adoptRef(new ViewPosition(size_t(to)));
}

RefPtr<UITextPosition> UITextView::positionFromPositionInDirection(UITextPosition* position, int direction, long offset)
{
    const ViewPosition* p = AsViewPosition(position);
    if (!p || offset < 0)
        return nullptr;
    size_t at = std::min(p->offset, m_text.size());
    switch (direction) {
    case kUITextLayoutDirectionUp:
    case kUITextLayoutDirectionDown: {
        size_t line = lineOfOffset(at);
        // Measured once, from the starting line, so passing through a short line does not lose the
        // column.
        const double x = xOfOffset(line, at);
        for (long i = 0; i < offset; ++i) {
            if (direction == kUITextLayoutDirectionUp) {
                if (line == 0)
                    return adoptRef(new ViewPosition(0));
                --line;
            } else {
                if (line + 1 >= m_lines.size())
                    return adoptRef(new ViewPosition(m_text.size()));
                ++line;
            }
        }
        return adoptRef(new ViewPosition(offsetInLineNearestX(line, x)));
    }
    case kUITextLayoutDirectionLeft:
    case kUITextStorageDirectionBackward:
        for (long i = 0; i < offset && at > 0; ++i)
            at = UITextCleaning::PreviousCharacter(m_text, at);
        return adoptRef(new ViewPosition(at));
    // Right and storage forward come here, moving by whole characters and stopping at the end of
    // the text.
    default:
        for (long i = 0; i < offset && at < m_text.size(); ++i)
            at = UITextCleaning::NextCharacter(m_text, at);
        return adoptRef(new ViewPosition(at));
    }
}

// Positions that are not this class's compare as the same.
UIComparisonResult UITextView::comparePosition(UITextPosition* position, UITextPosition* other)
{
    const ViewPosition* a = AsViewPosition(position);
    const ViewPosition* b = AsViewPosition(other);
    if (!a || !b || a->offset == b->offset)
        return UIComparisonResult::kSame;
    return a->offset < b->offset ? UIComparisonResult::kAscending : UIComparisonResult::kDescending;
}

long UITextView::offsetFromPosition(UITextPosition* from, UITextPosition* to)
{
    const ViewPosition* a = AsViewPosition(from);
    const ViewPosition* b = AsViewPosition(to);
    return a && b ? long(b->offset) - long(a->offset) : 0;
}

// Covers only the part of the range on its first line.
GraphicsRect UITextView::firstRectForRange(UITextRange* range)
{
    const ViewRange* r = AsViewRange(range);
    if (!r)
        return {};
    const GraphicsRect a = caretRectForOffset(r->from());
    const size_t line = lineOfOffset(std::min(r->from(), m_text.size()));
    const StringDrawing::Line& l = m_lines[line];
    // On a wrapped line, start plus length is already the next line's first offset, so this caret
    // lands one row down. The differing y then selects the line's own width as the right edge.
    const GraphicsRect b = caretRectForOffset(std::min(r->to(), l.start + l.length));
    return { a.x, a.y, std::max(0.0, b.y == a.y ? b.x - a.x : kInsetSide + l.width - a.x), a.height };
}

GraphicsRect UITextView::caretRectForPosition(UITextPosition* position)
{
    const ViewPosition* p = AsViewPosition(position);
    return p ? caretRectForOffset(p->offset) : GraphicsRect {};
}

RefPtr<UITextPosition> UITextView::closestPositionToPoint(GraphicsPoint point)
{
    return adoptRef(new ViewPosition(offsetAtPoint(point)));
}

// Also the gate for performAction. Actions that alter the text need m_editing, while copying and
// selecting work without it.
bool UITextView::canPerformAction(const std::string& action, Object*)
{
    if (action == "undo:")
        return m_editing && m_history.canUndo();
    if (action == "redo:")
        return m_editing && m_history.canRedo();
    const bool selected = m_selEnd > m_selStart;
    if (action == "copy:")
        return selected;
    if (action == "cut:" || action == "delete:")
        return selected && m_editing;
    if (action == "paste:")
        return m_editing && UIPasteboard::generalPasteboard().string().has_value();
    if (action == "select:")
        return !m_text.empty() && !selected;
    if (action == "selectAll:")
        return !m_text.empty() && (m_selStart > 0 || m_selEnd < m_text.size());
    return false;
}

bool UITextView::performAction(const std::string& action, Object* sender)
{
    // Past this check the pointer from nextUndo or nextRedo is not null, so it can be dereferenced
    // below.
    if (!canPerformAction(action, sender))
        return false;
    Ref<UITextView> keep(*this);
    if (action == "undo:" || action == "redo:") {
        const bool undo = action == "undo:";
        // A copy, because the delegate may call setText during change, which clears the history
        // that holds the original.
        const UITextUndoHistory::Edit edit = undo ? *m_history.nextUndo() : *m_history.nextRedo();
        m_applyingHistory = true;
        // Undo swaps what went in for what came out. For an edit at 3 that replaced "ab" with "x",
        // undo replaces 3 to 4 with "ab", and redo replaces 3 to 5 with "x".
        const bool done = undo ? change(edit.at, edit.at + edit.inserted.size(), edit.removed)
                               : change(edit.at, edit.at + edit.removed.size(), edit.inserted);
        m_applyingHistory = false;
        // A refused change leaves the edit in its list, to be tried again.
        if (done) {
            if (undo)
                m_history.didUndo();
            else
                m_history.didRedo();
        }
        return done;
    }
    if (action == "copy:" || action == "cut:") {
        // Copied before the cut, which removes this text and moves the selection.
        UIPasteboard::generalPasteboard().setString(
            Unicode::EncodeUTF8(std::u16string_view(m_text).substr(m_selStart, m_selEnd - m_selStart)));
        if (action == "cut:")
            change(m_selStart, m_selEnd, u"");
        return true;
    }
    if (action == "delete:")
        return change(m_selStart, m_selEnd, u"");
    if (action == "paste:") {
        const std::optional<std::string> text = UIPasteboard::generalPasteboard().string();
        // Goes through change, so pasted text gets the same cleaning, size limit and delegate
        // question as typed text. It replaces the selection, if there is one.
        return text && change(m_selStart, m_selEnd, Unicode::DecodeUTF8Lossy(*text));
    }
    if (action == "selectAll:") {
        setSelectedRange(0, m_text.size());
        return true;
    }
    if (action == "select:") {
        // The word around the caret: the run of characters that are
        // neither spaces nor line breaks.
        size_t start = std::min(m_selStart, m_text.size()), end = start;
        while (start > 0 && !Unicode::IsWhiteSpace(m_text[start - 1]) && !TextViewIsBreak(m_text[start - 1]))
            --start;
        while (end < m_text.size() && !Unicode::IsWhiteSpace(m_text[end]) && !TextViewIsBreak(m_text[end]))
            ++end;
        // With spaces on both sides of the caret neither loop moves, and the caret stays as it
        // was.
        setSelectedRange(start, end - start);
        return true;
    }
    return false;
}

// Touches: a tap places the caret (beginning editing); a press held in
// place puts the caret under it and shows the edit menu there; a drag
// scrolls.

void UITextView::touchesBegan(const UITouchSet& touches, UIEvent*)
{
    if (touches.empty())
        return;
    m_touchStart = touches.front()->locationInView(this);
    m_longPressed = false;
    static const std::string name = "longPress";
    // Drops a press still pending from an earlier touch, so only one can fire. The other touch
    // methods cancel it by the same name.
    UIApplication::runLoop().CancelPerforms(*this, &name);
    UIApplication::runLoop().PerformAfterDelay(*this, name, kTextViewLongPressSeconds, [](Object& object) {
        auto& view = static_cast<UITextView&>(object);
        // Set before anything can fail, so lifting the finger is not taken for a tap even when
        // editing is refused.
        view.m_longPressed = true;
        if (!view.isFirstResponder() && !view.becomeFirstResponder())
            return;
        view.setSelectedRange(view.offsetAtPoint(view.m_touchStart), 0);
        view.showEditMenu();
    });
}

void UITextView::touchesMoved(const UITouchSet& touches, UIEvent*)
{
    if (touches.empty())
        return;
    const GraphicsPoint at = touches.front()->locationInView(this);
    // Small movements leave the pending press alone; beyond the slop it is called off for the rest
    // of this touch.
    if (std::hypot(at.x - m_touchStart.x, at.y - m_touchStart.y) > kTextViewTapSlop) {
        static const std::string name = "longPress";
        UIApplication::runLoop().CancelPerforms(*this, &name);
    }
}

void UITextView::touchesCancelled(const UITouchSet&, UIEvent*)
{
    static const std::string name = "longPress";
    UIApplication::runLoop().CancelPerforms(*this, &name);
}

void UITextView::showEditMenu()
{
    UIMenuController& menu = UIMenuController::sharedMenuController();
    menu.setTargetRect(caretRectForOffset(m_selStart), this);
    menu.setMenuVisible(true, true);
}

void UITextView::touchesEnded(const UITouchSet& touches, UIEvent*)
{
    static const std::string name = "longPress";
    UIApplication::runLoop().CancelPerforms(*this, &name);
    // After a long press the caret is already placed and the menu shown; handling the lift as a
    // tap as well would set the selection again.
    if (touches.empty() || m_longPressed)
        return;
    const GraphicsPoint at = touches.front()->locationInView(this);
    if (std::hypot(at.x - m_touchStart.x, at.y - m_touchStart.y) > kTextViewTapSlop)
        return;
    Ref<UITextView> keep(*this);
    if (!isFirstResponder() && !becomeFirstResponder())
        return;
    const size_t offset = offsetAtPoint(at);
    // A double tap selects the word under it, a triple tap its paragraph.
    const int taps = touches.front()->tapCount();
    if (taps >= 2) {
        const int granularity = taps == 2 ? kUITextGranularityWord : kUITextGranularityParagraph;
        RefPtr<UITextPosition> position = positionFromPosition(beginningOfDocument().get(), long(offset));
        RefPtr<UITextRange> unit;
        if (position) {
            // Looks at the character after the tapped offset first, then at the one before, so a
            // tap at the very end of "hi" still selects it. If neither side belongs to a unit, the
            // tap just places the caret.
            unit = tokenizer()->rangeEnclosingPosition(position.get(), granularity, kUITextStorageDirectionForward);
            if (!unit)
                unit
                    = tokenizer()->rangeEnclosingPosition(position.get(), granularity, kUITextStorageDirectionBackward);
        }
        if (unit) {
            setSelectedTextRange(unit.get());
            return;
        }
    }
    setSelectedRange(offset, 0);
}

// Changes only what a line is: one row of the view's wrapped layout. The offsets agree because the
// text passed in has just been read from the view whose m_lines are used.
class UITextViewTokenizer final : public UITextInputStringTokenizer {
public:
    explicit UITextViewTokenizer(UITextView& view) : UITextInputStringTokenizer(view), m_view(view) { }

protected:
    // The visual line's ends: before its own break going forward.
    size_t lineBoundary(const std::u16string& text, size_t offset, bool forward) const override
    {
        if (m_view.m_lines.empty())
            return offset;
        const StringDrawing::Line& line = m_view.m_lines[m_view.lineOfOffset(std::min(offset, text.size()))];
        if (!forward)
            return line.start;
        // With "hello " as a wrapped first line, start 0 and length 6, the end is 5. Offset 6
        // belongs to the next line, where the caret would be drawn. For a line that ends in a hard
        // break, only the break is taken off.
        size_t end = std::min(text.size(), line.start + line.length);
        while (end > line.start && TextViewIsBreak(text[end - 1]))
            --end;
        // A wrapped line's end is the next line's start: the caret stays
        // before the wrap's trailing space.
        if (end == line.start + line.length && end < text.size() && end > line.start)
            --end;
        return end;
    }

private:
    UITextView& m_view;
};

// Made on first use and owned by the view, so its reference to the view holds for as long as it
// exists.
UITextInputTokenizer* UITextView::tokenizer()
{
    if (!m_tokenizer)
        m_tokenizer = std::make_unique<UITextViewTokenizer>(*this);
    return m_tokenizer.get();
}

// Needs editing, the lit half of the blink, and a window with keyboard focus; drawRect adds that
// the selection must be empty.
bool UITextView::isCaretVisible() const
{
    UIWindow* w = window();
    return m_editing && m_caretOn && w && w->hasKeyboardFocus();
}

void UITextView::startBlinking()
{
    m_caretOn = true;
    if (!m_editing) {
        stopBlinking();
        return;
    }
    if (m_blink) {
        // Moves the running timer's next firing instead of making another, so the caret stays lit
        // for a full kBlinkSeconds after each move.
        m_blink->SetFireDate(UIApplication::now() + kBlinkSeconds);
        return;
    }
    UITextView* self = this;
    m_blink = UIApplication::runLoop().ScheduleTimer(kBlinkSeconds, true, [self](Timer&) {
        self->m_caretOn = !self->m_caretOn;
        self->setNeedsDisplay();
    });
}

void UITextView::stopBlinking()
{
    if (m_blink) {
        m_blink->Invalidate();
        m_blink = nullptr;
    }
    // Left lit, so the caret does not begin in its dark half when editing starts again.
    m_caretOn = true;
}

void UITextView::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context || m_lines.empty())
        return;
    const GraphicsRect b = bounds();
    const double height = m_font->lineHeight();
    // Only the lines in view.
    const double firstRow = std::floor((b.y - kInsetTop) / height);
    // b.y is how far the content is scrolled, so this is the top visible row. Capping it at the
    // number of lines means nothing is drawn when the view is scrolled past them all.
    const size_t first = firstRow > 0 ? size_t(std::min(firstRow, double(m_lines.size()))) : 0;
    GraphicsColor selection = UIControlColors::kTint;
    selection.alpha = 0.25;
    for (size_t i = first; i < m_lines.size(); ++i) {
        const double y = kInsetTop + double(i) * height;
        if (y > b.MaxY())
            break;
        const StringDrawing::Line& line = m_lines[i];
        size_t end = line.start + line.length;
        while (end > line.start && TextViewIsBreak(m_text[end - 1]))
            --end;
        // Both comparisons include equality, so an empty line inside the selection also gets a
        // mark; its x0 and x1 are the same, and the minimum width of 2 makes it show.
        if (m_editing && m_selEnd > m_selStart && m_selStart <= end && m_selEnd >= line.start) {
            const double x0 = kInsetSide + xOfOffset(i, std::max(m_selStart, line.start));
            const double x1 = kInsetSide + xOfOffset(i, std::min(m_selEnd, end));
            context->SetFillColor(selection);
            context->FillRect({ x0, y, std::max(2.0, x1 - x0), height });
        }
        // Text is drawn after the selection's fill, so it lies on top of the tint. The line's
        // break has been left out of what is drawn.
        if (end > line.start) {
            context->SetFillColor(m_textColor);
            StringDrawing::DrawAtPoint(
                *context, m_font, std::u16string_view(m_text).substr(line.start, end - line.start), { kInsetSide, y });
        }
    }
    if (isCaretVisible() && m_selEnd == m_selStart) {
        context->SetFillColor(UIControlColors::kTint);
        context->FillRect(caretRectForOffset(m_selEnd));
    }
}

} // namespace kelmo
