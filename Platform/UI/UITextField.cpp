/*
 * Implements a one-line editable text control over a UTF-16 string, with offsets counted in code
 * units. Typing, deletion, cut, paste, undo and range replacement go through change(), which
 * cleans the text, asks the delegate, records history and then has didChange() rescroll, redraw
 * and notify; setText, setMarkedText, clearText and clearing on begin write the string themselves.
 * Horizontal scrolling is one number, m_firstVisible, which scrollCaretIntoView() recomputes and
 * from which caret rectangles, hit tests and drawing measure. Touches, key commands, edit actions
 * and the text-input methods end in the same selection and editing calls.
 */
#include "Platform/UI/UITextField.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UILimits.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelmo {

namespace {

// The most units laid out at once from the first visible one: more than
// any field shows (a unit is at least a point wide in every font used).
constexpr size_t kMaxShownUnits = 1024;
// Has to lie between the test harness's 0.05 s taps and its 0.8 s default press, or those gestures
// change meaning.
constexpr double kLongPressSeconds = 0.5;
// Points of travel from the touch's start; a press becomes a drag only beyond this, so exactly 10
// is still a press.
constexpr double kFieldMoveSlop = 10;

// The first unit of a surrogate pair: U+1F600 is stored as D83D DE00, and D83D passes here.
bool IsHigh(char16_t c)
{
    return c >= 0xD800 && c < 0xDC00;
}

// The second unit of a pair, DE00 in the same example.
bool IsLow(char16_t c)
{
    return c >= 0xDC00 && c < 0xE000;
}

// An offset in UTF-16 units, taken at one moment. It does not follow later edits, so code that
// indexes the text with it has to clamp it to the current length first.
class FieldPosition final : public UITextPosition {
public:
    explicit FieldPosition(size_t o) : offset(o) { }
    size_t offset;
};

// Owns its two ends and neither orders nor clamps them: from() may be greater than to() when built
// from positions given in reverse.
class FieldRange final : public UITextRange {
public:
    FieldRange(size_t a, size_t b) : m_start(adoptRef(new FieldPosition(a))), m_end(adoptRef(new FieldPosition(b))) { }
    UITextPosition* start() const override { return m_start.get(); }
    UITextPosition* end() const override { return m_end.get(); }
    bool isEmpty() const override { return m_start->offset == m_end->offset; }
    size_t from() const { return m_start->offset; }
    size_t to() const { return m_end->offset; }

private:
    Ref<FieldPosition> m_start, m_end;
};

// Positions and ranges from elsewhere are not ours: dynamic checks.
const FieldPosition* AsFieldPosition(UITextPosition* position)
{
    // A null pointer casts to null as well, so callers need one test for both a missing position
    // and one of another class.
    return dynamic_cast<const FieldPosition*>(position);
}

const FieldRange* AsFieldRange(UITextRange* range)
{
    return dynamic_cast<const FieldRange*>(range);
}

} // namespace

namespace UITextCleaning {

// Turns each half of a pair that stands alone into U+FFFD and leaves whole pairs as they are. The
// length never changes: D83D 'a' becomes FFFD 'a'.
std::u16string ReplaceLoneSurrogates(std::u16string_view text)
{
    std::u16string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        // A whole pair is stepped over in one go; otherwise the next turn would meet its low half
        // and take it for a lone one.
        if (IsHigh(out[i]) && i + 1 < out.size() && IsLow(out[i + 1])) {
            ++i;
            continue;
        }
        if (IsHigh(out[i]) || IsLow(out[i]))
            out[i] = 0xFFFD;
    }
    return out;
}

// Keeps the field to one line. "a\r\nb" gives "a b", while "a\n\nb" gives two spaces; the result
// is never longer than the input.
std::u16string LineEndsToSpaces(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue; // the "\n" makes the one space
        if (c == u'\r' || c == u'\n' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029)
            out += u' ';
        else
            out += c;
    }
    return out;
}

// The start of the code point before offset: after a pair at 0 and 1, offset 2 gives 0. Offsets
// past the end count as the end, and 0 stays 0. A combining mark counts as a character of its own.
size_t PreviousCharacter(std::u16string_view text, size_t offset)
{
    offset = std::min(offset, text.size());
    if (offset == 0)
        return 0;
    --offset;
    if (offset > 0 && IsLow(text[offset]) && IsHigh(text[offset - 1]))
        --offset;
    return offset;
}

// The mirror of PreviousCharacter: from the start of a pair it moves two units, otherwise one, and
// it stops at the text's length.
size_t NextCharacter(std::u16string_view text, size_t offset)
{
    if (offset >= text.size())
        return text.size();
    ++offset;
    if (offset < text.size() && IsLow(text[offset]) && IsHigh(text[offset - 1]))
        ++offset;
    return offset;
}

} // namespace UITextCleaning

UITextField::UITextField(GraphicsRect frame) : UIControl(frame), m_font(Font::SystemFont(17)) { }

Ref<UITextField> UITextField::Create(GraphicsRect frame)
{
    return adoptRef(new UITextField(frame));
}

UITextField::~UITextField()
{
    // The blink timer's callback holds a bare pointer to the field, so the timer must be stopped
    // before the memory goes.
    stopBlinking();
}

const String& UITextField::kTextDidBeginEditingNotification()
{
    static String* name = String::CreateConstant(u"UITextFieldTextDidBeginEditingNotification");
    return *name;
}

const String& UITextField::kTextDidChangeNotification()
{
    static String* name = String::CreateConstant(u"UITextFieldTextDidChangeNotification");
    return *name;
}

const String& UITextField::kTextDidEndEditingNotification()
{
    static String* name = String::CreateConstant(u"UITextFieldTextDidEndEditingNotification");
    return *name;
}

// Replaces the text from code: no delegate question, no change event, no cleaning and no length
// limit, unlike change(). The caret goes to the end and any composition is dropped.
void UITextField::setText(std::u16string text)
{
    // Recorded edits hold offsets into the old text, which would be meaningless in the new one.
    m_history.clear();
    m_text = std::move(text);
    m_selStart = m_selEnd = m_text.size();
    m_markStart = m_markEnd = std::u16string::npos;
    // Lets a change() that is waiting on its delegate see that the text was replaced, and give up
    // its own edit.
    ++m_generation;
    scrollCaretIntoView();
    setNeedsLayout();
    setNeedsDisplay();
}

void UITextField::setPlaceholder(std::u16string placeholder)
{
    m_placeholder = std::move(placeholder);
    setNeedsDisplay();
}

void UITextField::setFont(Ref<Font> font)
{
    m_font = std::move(font);
    // Widths depend on the font, so the first visible unit found with the old one may no longer
    // keep the caret in view.
    scrollCaretIntoView();
    setNeedsDisplay();
}

void UITextField::setTextColor(const GraphicsColor& color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void UITextField::setTextAlignment(StringDrawing::Alignment alignment)
{
    m_alignment = alignment;
    setNeedsDisplay();
}

void UITextField::setBorderStyle(UITextBorderStyle style)
{
    m_borderStyle = style;
    setNeedsLayout();
    setNeedsDisplay();
}

void UITextField::setClearButtonMode(UITextFieldViewMode mode)
{
    m_clearMode = mode;
    setNeedsLayout();
    setNeedsDisplay();
}

// The old view leaves before the new one is added; null just removes it. The frame and hidden
// state are set later, in layoutSubviews().
void UITextField::setLeftView(RefPtr<UIView> view)
{
    if (m_leftView)
        m_leftView->removeFromSuperview();
    m_leftView = std::move(view);
    if (m_leftView)
        addSubview(*m_leftView);
    setNeedsLayout();
    setNeedsDisplay();
}

void UITextField::setLeftViewMode(UITextFieldViewMode mode)
{
    m_leftMode = mode;
    setNeedsLayout();
    setNeedsDisplay();
}

void UITextField::setRightView(RefPtr<UIView> view)
{
    if (m_rightView)
        m_rightView->removeFromSuperview();
    m_rightView = std::move(view);
    if (m_rightView)
        addSubview(*m_rightView);
    setNeedsLayout();
    setNeedsDisplay();
}

void UITextField::setRightViewMode(UITextFieldViewMode mode)
{
    m_rightMode = mode;
    setNeedsLayout();
    setNeedsDisplay();
}

void UITextField::setSecureTextEntry(bool secure)
{
    secureTextEntry = secure;
    // Bullets are not as wide as the letters they stand for, so the scroll position has to be
    // found again.
    scrollCaretIntoView();
    setNeedsDisplay();
}

// Clamps the range to the text and widens it to whole surrogate pairs, then shows the caret
// afresh. It tells neither the delegate nor any observer.
void UITextField::setSelection(size_t start, size_t length)
{
    start = std::min(start, m_text.size());
    // The length is clamped before it is added, so a huge one cannot wrap round: with 5 units,
    // start 2 and length npos, 2 + 5 is cut to an end of 5.
    size_t end = std::min(m_text.size(), start + std::min(length, m_text.size()));
    // Never inside a surrogate pair.
    if (start > 0 && start < m_text.size() && IsLow(m_text[start]) && IsHigh(m_text[start - 1]))
        --start;
    // The start moves left and the end right, so an empty selection put between the halves of a
    // pair becomes a selection of the whole pair.
    if (end > 0 && end < m_text.size() && IsLow(m_text[end]) && IsHigh(m_text[end - 1]))
        ++end;
    m_selStart = start;
    m_selEnd = std::max(start, end);
    scrollCaretIntoView();
    startBlinking();
    setNeedsDisplay();
}

bool UITextField::viewShows(UITextFieldViewMode mode) const
{
    switch (mode) {
    case UITextFieldViewMode::kNever:
        return false;
    case UITextFieldViewMode::kWhileEditing:
        return m_editing;
    case UITextFieldViewMode::kUnlessEditing:
        return !m_editing;
    case UITextFieldViewMode::kAlways:
        return true;
    }
    return false;
}

// A right view on show takes the button's place. The answer turns on the text being empty and on
// m_editing, so changes to either need a new layout and redraw.
bool UITextField::showsClearButton() const
{
    return !m_text.empty() && viewShows(m_clearMode) && !(m_rightView && viewShows(m_rightMode));
}

// Computed whether or not the button shows; callers ask showsClearButton() first where that
// matters.
GraphicsRect UITextField::clearButtonRect() const
{
    const GraphicsRect b = bounds().Standardized();
    const double pad = m_borderStyle == UITextBorderStyle::kNone ? 0 : 5;
    return { b.MaxX() - pad - kClearButtonSide, b.y + (b.height - kClearButtonSide) / 2, kClearButtonSide,
        kClearButtonSide };
}

// The area text may use, and the width that scrolling measures against. A rounded field 200 wide
// without side views or clear button has text from 7 to 193, so 186 points.
GraphicsRect UITextField::textRect() const
{
    const GraphicsRect b = bounds().Standardized();
    const double pad = m_borderStyle == UITextBorderStyle::kRoundedRect ? 7
        : m_borderStyle == UITextBorderStyle::kNone                     ? 0
                                                                        : 4;
    // A side view on show replaces the padding on its side and is not added to it: with a left
    // view 30 wide, text starts at 30, not 37.
    double left = b.x + pad, right = b.MaxX() - pad;
    if (m_leftView && viewShows(m_leftMode))
        left = b.x + m_leftView->bounds().width;
    if (m_rightView && viewShows(m_rightMode))
        right = b.MaxX() - m_rightView->bounds().width;
    else if (showsClearButton())
        right = clearButtonRect().x - 4;
    // Side views wider than the field would make the width negative; it stops at 0.
    return { left, b.y, std::max(0.0, right - left), b.height };
}

// Side views keep their own size and are centred vertically. Whether they are hidden follows
// m_editing, which is why beginning and ending editing ask for layout.
void UITextField::layoutSubviews()
{
    const GraphicsRect b = bounds().Standardized();
    if (m_leftView) {
        const GraphicsRect f = m_leftView->bounds();
        m_leftView->setFrame({ b.x, b.y + (b.height - f.height) / 2, f.width, f.height });
        m_leftView->setHidden(!viewShows(m_leftMode));
    }
    if (m_rightView) {
        const GraphicsRect f = m_rightView->bounds();
        m_rightView->setFrame({ b.MaxX() - f.width, b.y + (b.height - f.height) / 2, f.width, f.height });
        m_rightView->setHidden(!viewShows(m_rightMode));
    }
}

// The text as drawn and measured. It has as many units as the slice of m_text, so an offset means
// the same in both: a secure 'a' followed by a pair gives 2022 2022 200B.
std::u16string UITextField::shownText(size_t first, size_t count) const
{
    first = std::min(first, m_text.size());
    count = std::min(count, m_text.size() - first);
    std::u16string shown = m_text.substr(first, count);
    if (!secureTextEntry)
        return shown;
    // One bullet a character; the second unit of a pair shows nothing.
    for (size_t i = 0; i < shown.size(); ++i) {
        // Looks back into m_text, not shown: the unit before has already been overwritten with a
        // bullet, and for i = 0 it lies outside the slice.
        const bool second = IsLow(shown[i]) && first + i > 0 && IsHigh(m_text[first + i - 1]);
        shown[i] = second ? char16_t(0x200B) : char16_t(0x2022);
    }
    return shown;
}

// Measures at most kMaxShownUnits units and gives a width too small for longer ranges, so callers
// check the distance first where it could be longer.
double UITextField::widthOfRange(size_t from, size_t to) const
{
    if (to <= from)
        return 0;
    return StringDrawing::SizeOnOneLine(m_font, shownText(from, std::min(to - from, kMaxShownUnits))).width;
}

size_t UITextField::firstFitting(size_t end, size_t upper, double room) const
{
    // The smallest first unit in (end - kMaxShownUnits, upper] from which
    // the text up to end fits the room: galloping back from upper, so a
    // step of one character costs a few measures of the visible text.
    const size_t floor = end > kMaxShownUnits ? end - kMaxShownUnits : 0;
    // The caller vouches that the text from upper to end fits; that is not measured here. One
    // caller passes an empty range, the other has just measured it.
    upper = std::clamp(upper, floor, end);
    size_t fits = upper, step = 1;
    while (fits > floor) {
        // Compared by adding to floor, not by subtracting first, because the offsets are unsigned
        // and would wrap below 0.
        const size_t next = fits > floor + step ? fits - step : floor;
        if (widthOfRange(next, end) > room)
            break;
        fits = next;
        step *= 2;
    }
    if (fits == floor)
        return fits;
    // The last step tried was too wide, so the answer lies between it and fits. With end and upper
    // 100 and a true answer of 80, the steps try 99, 97, 93, 85 and then 69, which fails; the
    // bisection runs from 69 to 85. This counts on longer ranges being wider.
    size_t low = fits > floor + step ? fits - step : floor, high = fits;
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (widthOfRange(mid, end) > room)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// Chooses m_firstVisible so that the selection's end can be seen. It reads the text, font, secure
// flag and text area as they are now, so it must be called after they change.
void UITextField::scrollCaretIntoView()
{
    const size_t caret = std::min(m_selEnd, m_text.size());
    const double room = textRect().width;
    // The text may have become shorter since the last call; an offset past its end would break the
    // subtractions below.
    if (m_firstVisible > m_text.size())
        m_firstVisible = 0;
    // The whole text fits: nothing scrolls.
    if (m_text.size() <= kMaxShownUnits && widthOfRange(0, m_text.size()) <= room) {
        m_firstVisible = 0;
        return;
    }
    // A caret to the left of the view becomes its first unit. One off to the right moves the view
    // only far enough to bring it to the right edge, so small moves do not make the text jump.
    if (caret < m_firstVisible)
        m_firstVisible = caret;
    else if (caret - m_firstVisible > kMaxShownUnits || widthOfRange(m_firstVisible, caret) > room)
        m_firstVisible = firstFitting(caret, caret, room);
    // Scrolled, with room left after the text's end: the end comes back to
    // the right edge, as far as the caret allows.
    if (m_firstVisible > 0 && m_text.size() - m_firstVisible <= kMaxShownUnits
        && widthOfRange(m_firstVisible, m_text.size()) < room)
        m_firstVisible = std::min(firstFitting(m_text.size(), m_firstVisible, room), caret);
    // The view may not begin on the second half of a pair. Going forward, not back, keeps the
    // shown text from growing wider than the room.
    if (m_firstVisible > 0 && m_firstVisible < m_text.size() && IsLow(m_text[m_firstVisible])
        && IsHigh(m_text[m_firstVisible - 1]))
        ++m_firstVisible;
}

// Where the caret stands for an offset, in the field's own coordinates. Offsets left of the view
// get its left origin and those past the right edge are pinned to it, so selection and composition
// marks can be drawn from the result without further checks.
GraphicsRect UITextField::caretRectForOffset(size_t offset) const
{
    const GraphicsRect rect = textRect();
    offset = std::min(offset, m_text.size());
    double origin = rect.x;
    // Centre and right alignment count only while the whole text fits unscrolled. Text 50 wide
    // centred in a 186-point area that starts at 7 begins at 7 + 68 = 75.
    if (m_firstVisible == 0 && m_text.size() <= kMaxShownUnits && m_alignment != StringDrawing::Alignment::kLeft) {
        const double width = widthOfRange(0, m_text.size());
        if (width <= rect.width)
            origin += m_alignment == StringDrawing::Alignment::kCenter ? (rect.width - width) / 2 : rect.width - width;
    }
    const double x = offset <= m_firstVisible ? origin : origin + widthOfRange(m_firstVisible, offset);
    const double height = m_font->lineHeight();
    return { std::min(x, rect.MaxX()), rect.y + (rect.height - height) / 2, 2, height };
}

// The inverse of caretRectForOffset(). Only x counts, and points outside the text give the first
// visible offset or the last one measured.
size_t UITextField::offsetAtPoint(GraphicsPoint point) const
{
    const double origin = caretRectForOffset(m_firstVisible).x;
    const size_t last = std::min(m_text.size(), m_firstVisible + kMaxShownUnits);
    size_t low = m_firstVisible, high = last;
    // The last offset whose caret lies left of the point, then the nearer
    // of it and the next.
    while (low < high) {
        // Rounded up because low is set to mid: with low 4 and high 5, rounding down would give 4
        // again and never end.
        const size_t mid = low + (high - low + 1) / 2;
        if (origin + widthOfRange(m_firstVisible, mid) <= point.x)
            low = mid;
        else
            high = mid - 1;
    }
    const size_t next = UITextCleaning::NextCharacter(m_text, low);
    if (next <= last && next != low) {
        const double a = origin + widthOfRange(m_firstVisible, low), b = origin + widthOfRange(m_firstVisible, next);
        // With carets at 10 and 18, a point at 15 is 5 from the first and 3 from the second, so it
        // goes to the second; a tie stays with the first.
        if (point.x - a > b - point.x)
            low = next;
    }
    // The bisection goes by units and can end between the halves of a pair; the caret then belongs
    // before the pair.
    if (low > 0 && low < m_text.size() && IsLow(m_text[low]) && IsHigh(m_text[low - 1]))
        --low;
    return low;
}

// Editing.

bool UITextField::canBecomeFirstResponder()
{
    return isEnabled() && isUserInteractionEnabled();
}

bool UITextField::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder() || !window())
        return false;
    // The delegate and observers called below may drop the last other reference to the field; this
    // one keeps it alive until the return.
    Ref<UITextField> keep(*this);
    if (m_delegate && !m_delegate->textFieldShouldBeginEditing(*this))
        return false;
    if (!UIControl::becomeFirstResponder())
        return false;
    // Set before the scrolling and blinking below: textRect() asks it which side views show, and
    // startBlinking() stops the timer while it is false.
    m_editing = true;
    if (m_clearsOnBegin && !m_text.empty() && (!m_delegate || m_delegate->textFieldShouldClear(*this))) {
        m_text.clear();
        ++m_generation;
        m_firstVisible = 0;
    }
    // Editing begins with the caret at the end; a tap then moves it, once endTrackingWithTouch()
    // goes on.
    m_selStart = m_selEnd = m_text.size();
    scrollCaretIntoView();
    startBlinking();
    setNeedsLayout();
    setNeedsDisplay();
    if (m_delegate)
        m_delegate->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(kUIControlEventEditingDidBegin);
    NotificationCenter::Default().Post(kTextDidBeginEditingNotification(), this);
    // Asked again, because a delegate, action or observer called just above may have resigned the
    // field already.
    return isFirstResponder();
}

bool UITextField::canResignFirstResponder()
{
    return true;
}

// The delegate may refuse while the field is in a window. State is put in order before the
// callbacks, so they see a field that is no longer editing.
bool UITextField::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    Ref<UITextField> keep(*this);
    // Out of the window, no veto holds.
    if (window() && m_delegate && !m_delegate->textFieldShouldEndEditing(*this))
        return false;
    if (!UIControl::resignFirstResponder())
        return false;
    m_editing = false;
    // A composition still open stays in the text as ordinary characters; only its mark goes.
    m_markStart = m_markEnd = std::u16string::npos;
    stopBlinking();
    // The menu is shared by all views, so it is hidden only when it belongs to this field.
    if (UIMenuController::sharedMenuController().targetView() == this)
        UIMenuController::sharedMenuController().setMenuVisible(false);
    setNeedsLayout();
    setNeedsDisplay();
    if (m_delegate)
        m_delegate->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(kUIControlEventEditingDidEnd);
    NotificationCenter::Default().Post(kTextDidEndEditingNotification(), this);
    return true;
}

void UITextField::didMoveToWindow()
{
    // Out of the window with first-responder status already gone, a leftover editing state is
    // dropped here quietly, without delegate call, event or notification.
    if (!window() && m_editing && !isFirstResponder()) {
        m_editing = false;
        stopBlinking();
    }
}

// Replaces the units from start to end with text and returns whether it happened. Everything that
// can refuse comes before the first write, so a false result leaves the field as this method found
// it, apart from what the delegate did itself.
bool UITextField::change(size_t start, size_t end, std::u16string text)
{
    start = std::min(start, m_text.size());
    end = std::clamp(end, start, m_text.size());
    if (start > 0 && start < m_text.size() && IsLow(m_text[start]) && IsHigh(m_text[start - 1]))
        --start;
    // Half a pair is never removed: with a pair at 0 and 1, a change from 1 to 2 becomes one from
    // 0 to 2.
    if (end > 0 && end < m_text.size() && IsLow(m_text[end]) && IsHigh(m_text[end - 1]))
        ++end;
    // Cleaned before the size check and the delegate, so both see exactly what would be inserted;
    // a "\r\n" counts as one unit.
    text = UITextCleaning::LineEndsToSpaces(UITextCleaning::ReplaceLoneSurrogates(text));
    // The limit is on one insertion, not on the length of the whole text.
    if (text.size() > UILimits::kMaxInsertedText) {
        std::fprintf(stderr, "kelmo: refused an insertion of %zu characters into a text field (the most is %zu)\n",
            text.size(), UILimits::kMaxInsertedText);
        return false;
    }
    Ref<UITextField> keep(*this);
    // Taken before the delegate runs and compared after it; every edit in this class raises the
    // number.
    const unsigned long generation = m_generation;
    const bool wasFirst = isFirstResponder();
    UIWindow* before = window();
    if (m_delegate && !m_delegate->shouldChangeCharactersInRange(*this, start, end - start, text))
        return false;
    // The delegate edited, resigned or removed the field: the change is moot.
    if (m_generation != generation || (wasFirst && !isFirstResponder()) || window() != before)
        return false;
    // The removed text must be copied before the replacement below. Undo and redo also come
    // through here and must not record themselves as new edits.
    if (!m_applyingHistory)
        m_history.record(start, m_text.substr(start, end - start), text);
    m_text.replace(start, end - start, text);
    // The caret goes behind the new text and the mark ends, which is how committing a composition
    // turns it into ordinary text.
    m_selStart = m_selEnd = start + text.size();
    m_markStart = m_markEnd = std::u16string::npos;
    ++m_generation;
    didChange();
    return true;
}

// The common end of user edits. Text, selection and mark must be final before the call, as the
// action targets and observers may read them or edit again.
void UITextField::didChange()
{
    scrollCaretIntoView();
    startBlinking();
    // The clear button may have come or gone with the text, and side views depend on layout too.
    setNeedsLayout();
    setNeedsDisplay();
    Ref<UITextField> keep(*this);
    sendActionsForControlEvents(kUIControlEventEditingChanged);
    NotificationCenter::Default().Post(kTextDidChangeNotification(), this);
}

// Empties the field as one edit that can be undone. It asks textFieldShouldClear(), not
// shouldChangeCharactersInRange(), and does nothing on an empty field.
void UITextField::clearText()
{
    if (m_text.empty())
        return;
    Ref<UITextField> keep(*this);
    if (m_delegate && !m_delegate->textFieldShouldClear(*this))
        return;
    m_history.record(0, m_text, u"");
    m_text.clear();
    m_selStart = m_selEnd = 0;
    m_firstVisible = 0;
    m_markStart = m_markEnd = std::u16string::npos;
    ++m_generation;
    didChange();
}

// The key counts as handled even when the delegate refuses, so the result is always true.
bool UITextField::returnPressed()
{
    Ref<UITextField> keep(*this);
    if (m_delegate && !m_delegate->textFieldShouldReturn(*this))
        return true;
    sendActionsForControlEvents(kUIControlEventEditingDidEndOnExit);
    // Return ends editing only when the control's events include this one; otherwise the field
    // itself keeps the focus.
    if (allControlEvents() & kUIControlEventEditingDidEndOnExit)
        resignFirstResponder();
    return true;
}

// Gathers the fields of the window that can take focus, sorts them by place and gives focus to the
// next or previous one, wrapping at the ends. A hidden or disabled view shuts out everything below
// it.
void UITextField::moveFocus(bool forward)
{
    UIWindow* w = window();
    if (!w)
        return;
    std::vector<std::pair<GraphicsPoint, UITextField*>> fields;
    std::vector<UIView*> stack { w };
    while (!stack.empty()) {
        UIView* view = stack.back();
        stack.pop_back();
        if (view->isHidden() || !view->isUserInteractionEnabled())
            continue;
        // A null view means window coordinates, in which fields from different parents can be
        // compared.
        if (auto* field = dynamic_cast<UITextField*>(view); field && field->canBecomeFirstResponder())
            fields.push_back({ field->convertPointToView({ field->bounds().x, field->bounds().y }, nullptr), field });
        const std::vector<UIView*> children = view->subviews();
        // Pushed in reverse so that they are popped in subview order; the stable sort then keeps
        // that order for fields at the same point.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    // Reading order: fields at (200, 50), (10, 50) and (10, 20) sort as (10, 20), (10, 50), (200,
    // 50).
    std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) {
        return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x;
    });
    auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& each) { return each.second == this; });
    // The field itself is not in the list when it or a parent is hidden or disabled; with fewer
    // than two fields there is nowhere to go.
    if (it == fields.end() || fields.size() < 2)
        return;
    const size_t index = size_t(it - fields.begin());
    // The size is added before 1 is taken off, since the index is unsigned: back from 0 among 3
    // fields gives (0 + 3 - 1) % 3 = 2.
    const size_t next = forward ? (index + 1) % fields.size() : (index + fields.size() - 1) % fields.size();
    Ref<UITextField> target(*fields[next].second);
    target->becomeFirstResponder();
}

bool UITextField::handleKeyCommand(const UIKeyCommand& command)
{
    // With control or alt held, even these three keys go to the base class; shift only turns the
    // direction of tab.
    if (!command.control && !command.alt) {
        if (std::optional<UIKey> key = command.key()) {
            switch (*key) {
            case UIKey::kReturn:
                return returnPressed();
            case UIKey::kTab:
                moveFocus(!command.shift);
                return true;
            case UIKey::kEscape:
                resignFirstResponder();
                return true;
            default:
                break;
            }
        }
    }
    return UIControl::handleKeyCommand(command);
}

// A line end alone is the return key. Inside longer text it goes on to change() and becomes a
// space. An open composition is what gets replaced, before any selection.
void UITextField::insertText(const std::u16string& text)
{
    if (text == u"\n" || text == u"\r") {
        returnPressed();
        return;
    }
    if (m_markStart != std::u16string::npos)
        change(m_markStart, m_markEnd, text);
    else
        change(m_selStart, m_selEnd, text);
}

// Removes the first of these that exists: the whole composition, the selection, or the character
// before the caret. At the start of the text it does nothing.
void UITextField::deleteBackward()
{
    if (m_markStart != std::u16string::npos) {
        change(m_markStart, m_markEnd, u"");
        return;
    }
    if (m_selEnd > m_selStart) {
        change(m_selStart, m_selEnd, u"");
        return;
    }
    if (m_selStart == 0)
        return;
    // A surrogate pair before the caret goes as one character.
    change(UITextCleaning::PreviousCharacter(m_text, m_selStart), m_selStart, u"");
}

std::u16string UITextField::textInRange(UITextRange* range)
{
    const FieldRange* r = AsFieldRange(range);
    if (!r)
        return {};
    // The range may date from before a deletion, so it is clamped to the text of now; a reversed
    // one gives an empty string.
    const size_t from = std::min(r->from(), m_text.size()), to = std::clamp(r->to(), from, m_text.size());
    return m_text.substr(from, to - from);
}

void UITextField::replaceRange(UITextRange* range, const std::u16string& text)
{
    // Clamping is left to change(), where an end before the start counts as the start, so a
    // reversed range inserts and removes nothing.
    if (const FieldRange* r = AsFieldRange(range))
        change(r->from(), r->to(), text);
}

RefPtr<UITextRange> UITextField::selectedTextRange()
{
    return adoptRef(new FieldRange(m_selStart, m_selEnd));
}

void UITextField::setSelectedTextRange(UITextRange* range)
{
    const FieldRange* r = AsFieldRange(range);
    if (!r)
        return;
    // The ends may come in reverse, and setSelection() takes a start and a length.
    const size_t from = std::min(r->from(), r->to()), to = std::max(r->from(), r->to());
    setSelection(from, to - from);
}

RefPtr<UITextRange> UITextField::markedTextRange()
{
    // Null says that no composition is open, which differs from an empty range.
    if (m_markStart == std::u16string::npos)
        return nullptr;
    return adoptRef(new FieldRange(m_markStart, m_markEnd));
}

// One step of a composition: the new pre-edit text replaces the last one, or the selection at the
// first step. With "ab" and the caret at 2, "ni" is marked from 2 to 4, and a later insertText()
// replaces just those units. Neither the delegate nor the undo history hears of the steps.
void UITextField::setMarkedText(const std::u16string& marked, size_t location, size_t length)
{
    std::u16string text = UITextCleaning::LineEndsToSpaces(UITextCleaning::ReplaceLoneSurrogates(marked));
    // A pre-edit text over the limit is dropped, and the composition stays as it was.
    if (text.size() > UILimits::kMaxInsertedText)
        return;
    const bool hasMark = m_markStart != std::u16string::npos;
    const size_t start = std::min(hasMark ? m_markStart : m_selStart, m_text.size());
    const size_t end = std::clamp(hasMark ? m_markEnd : m_selEnd, start, m_text.size());
    m_text.replace(start, end - start, text);
    ++m_generation;
    // An empty pre-edit text ends the composition and leaves the caret where it began.
    if (text.empty()) {
        m_markStart = m_markEnd = std::u16string::npos;
        m_selStart = m_selEnd = start;
    } else {
        m_markStart = start;
        m_markEnd = start + text.size();
        // The location counts from the start of the marked text, not of the field: location 1 in
        // text marked from 5 puts the caret at 6.
        const size_t at = start + std::min(location, text.size());
        m_selStart = at;
        m_selEnd = std::min(m_markEnd, at + length);
    }
    didChange();
}

// Accepts the composition as it stands: the characters stay, and no event or notification is sent.
void UITextField::unmarkText()
{
    if (m_markStart == std::u16string::npos)
        return;
    m_markStart = m_markEnd = std::u16string::npos;
    setNeedsDisplay();
}

RefPtr<UITextPosition> UITextField::beginningOfDocument()
{
    return adoptRef(new FieldPosition(0));
}

RefPtr<UITextPosition> UITextField::endOfDocument()
{
    return adoptRef(new FieldPosition(m_text.size()));
}

RefPtr<UITextRange> UITextField::textRangeFromPosition(UITextPosition* from, UITextPosition* to)
{
    const FieldPosition* a = AsFieldPosition(from);
    const FieldPosition* b = AsFieldPosition(to);
    if (!a || !b)
        return nullptr;
    // Offsets are clamped but not sorted, so the range runs the way the caller gave it.
    return adoptRef(new FieldRange(std::min(a->offset, m_text.size()), std::min(b->offset, m_text.size())));
}

// Moves by units, not characters. Going past either end gives null and not the nearest end: with 5
// units, 4 + 2 fails.
RefPtr<UITextPosition> UITextField::positionFromPosition(UITextPosition* position, long offset)
{
    const FieldPosition* p = AsFieldPosition(position);
    if (!p)
        return nullptr;
    const long to = long(std::min(p->offset, m_text.size())) + offset;
    if (to < 0 || to > long(m_text.size()))
        return nullptr;
    return adoptRef(new FieldPosition(size_t(to)));
}

// Moves by whole characters and, unlike positionFromPosition(), stops at the ends. On a single
// line, up and down mean the start and the end whatever the offset; a negative offset gives null.
RefPtr<UITextPosition> UITextField::positionFromPositionInDirection(
    UITextPosition* position, int direction, long offset)
{
    const FieldPosition* p = AsFieldPosition(position);
    if (!p || offset < 0)
        return nullptr;
    size_t at = std::min(p->offset, m_text.size());
    switch (direction) {
    case kUITextLayoutDirectionUp:
        return adoptRef(new FieldPosition(0));
    case kUITextLayoutDirectionDown:
        return adoptRef(new FieldPosition(m_text.size()));
    case kUITextLayoutDirectionLeft:
    case kUITextStorageDirectionBackward:
        for (long i = 0; i < offset && at > 0; ++i)
            at = UITextCleaning::PreviousCharacter(m_text, at);
        return adoptRef(new FieldPosition(at));
    // Right, forward and any unknown direction all move towards the end.
    default:
        for (long i = 0; i < offset && at < m_text.size(); ++i)
            at = UITextCleaning::NextCharacter(m_text, at);
        return adoptRef(new FieldPosition(at));
    }
}

UIComparisonResult UITextField::comparePosition(UITextPosition* position, UITextPosition* other)
{
    const FieldPosition* a = AsFieldPosition(position);
    const FieldPosition* b = AsFieldPosition(other);
    // Positions that are null or of another class compare as the same, since there is nothing to
    // order them by.
    if (!a || !b || a->offset == b->offset)
        return UIComparisonResult::kSame;
    return a->offset < b->offset ? UIComparisonResult::kAscending : UIComparisonResult::kDescending;
}

long UITextField::offsetFromPosition(UITextPosition* from, UITextPosition* to)
{
    const FieldPosition* a = AsFieldPosition(from);
    const FieldPosition* b = AsFieldPosition(to);
    if (!a || !b)
        return 0;
    // Converted before subtracting, so that a position before from gives a negative number and
    // does not wrap.
    return long(b->offset) - long(a->offset);
}

GraphicsRect UITextField::firstRectForRange(UITextRange* range)
{
    const FieldRange* r = AsFieldRange(range);
    if (!r)
        return {};
    const GraphicsRect a = caretRectForOffset(r->from()), b = caretRectForOffset(r->to());
    // One line needs just one rectangle. Parts scrolled out of view add no width, and a reversed
    // range gives width 0.
    return { a.x, a.y, std::max(0.0, b.x - a.x), a.height };
}

GraphicsRect UITextField::caretRectForPosition(UITextPosition* position)
{
    const FieldPosition* p = AsFieldPosition(position);
    return p ? caretRectForOffset(p->offset) : GraphicsRect {};
}

RefPtr<UITextPosition> UITextField::closestPositionToPoint(GraphicsPoint point)
{
    return adoptRef(new FieldPosition(offsetAtPoint(point)));
}

// Made at the first request and owned by the field; callers must not delete it.
UITextInputTokenizer* UITextField::tokenizer()
{
    if (!m_tokenizer)
        m_tokenizer = std::make_unique<UITextInputStringTokenizer>(*this);
    return m_tokenizer.get();
}

// The caret's blink.

bool UITextField::isCaretVisible() const
{
    // A window without keyboard focus shows no caret, although the timer goes on switching
    // m_caretOn.
    UIWindow* w = window();
    return m_editing && m_caretOn && w && w->hasKeyboardFocus();
}

// Called after each edit or selection change: the caret shows at once and stays for a full
// interval, so it does not vanish while someone types.
void UITextField::startBlinking()
{
    m_caretOn = true;
    if (!m_editing) {
        stopBlinking();
        return;
    }
    if (m_blink) {
        // A running timer is put off, not replaced, so there is never a second one switching the
        // caret.
        m_blink->SetFireDate(UIApplication::now() + kBlinkSeconds);
        return;
    }
    // The timer holds no reference: the field stops it when editing ends
    // or it goes.
    UITextField* self = this;
    m_blink = UIApplication::runLoop().ScheduleTimer(kBlinkSeconds, true, [self](Timer&) {
        self->m_caretOn = !self->m_caretOn;
        self->setNeedsDisplay();
    });
}

void UITextField::stopBlinking()
{
    if (m_blink) {
        m_blink->Invalidate();
        m_blink = nullptr;
    }
    // Left on, so the next editing session starts with a visible caret.
    m_caretOn = true;
}

// Touches: a tap places the caret (beginning editing), a tap on the clear
// button clears, a long press shows the edit menu.

bool UITextField::beginTrackingWithTouch(UITouch& touch, UIEvent*)
{
    const GraphicsPoint at = touch.locationInView(this);
    const GraphicsRect clear = clearButtonRect();
    // The button takes touches 4 points beyond each side, and only x is compared, so the full
    // height of the field counts.
    m_trackingClear = showsClearButton() && at.x >= clear.x - 4 && at.x <= clear.MaxX() + 4;
    m_longPressed = false;
    m_dragging = false;
    // Kept as a text offset, not a point, so the anchor of a drag stays with its character when
    // the text scrolls.
    m_dragAnchor = offsetAtPoint(at);
    if (!m_trackingClear) {
        // Filed under the name "longPress", by which moving, lifting and cancelling take it back;
        // the name must be the same in all four places.
        UIApplication::runLoop().PerformAfterDelay(*this, "longPress", kLongPressSeconds, [](Object& object) {
            auto& field = static_cast<UITextField&>(object);
            // Set before asking for focus, so that lifting the finger does nothing more even when
            // the focus is refused.
            field.m_longPressed = true;
            if (!field.isFirstResponder() && !field.becomeFirstResponder())
                return;
            field.showEditMenu();
        });
    }
    return true;
}

bool UITextField::continueTrackingWithTouch(UITouch& touch, UIEvent*)
{
    // The start is stored in window coordinates and must be converted before it is compared with a
    // point of this view.
    const GraphicsPoint start = convertPointFromView(touch.startLocationInWindow(), nullptr);
    const GraphicsPoint at = touch.locationInView(this);
    if (std::hypot(at.x - start.x, at.y - start.y) > kFieldMoveSlop) {
        static const std::string name = "longPress";
        UIApplication::runLoop().CancelPerforms(*this, &name);
        // A drag selects from where it began to where it is.
        if (!m_trackingClear && !m_longPressed && !m_dragging) {
            Ref<UITextField> keep(*this);
            // When focus is refused tracking goes on and m_dragging stays false, so the next move
            // tries again.
            if (!isFirstResponder() && !becomeFirstResponder())
                return true;
            m_dragging = true;
        }
    }
    if (m_dragging) {
        // Beginning to edit may have cleared the text after the anchor was taken, hence the clamp.
        const size_t here = offsetAtPoint(at), anchor = std::min(m_dragAnchor, m_text.size());
        // A drag to the left works the same way: anchor 6 and finger at 2 select 4 units from 2.
        setSelection(std::min(anchor, here), std::max(anchor, here) - std::min(anchor, here));
    }
    return true;
}

void UITextField::endTrackingWithTouch(UITouch* touch, UIEvent*)
{
    static const std::string name = "longPress";
    // Must come before the early returns, or a press already over could still open the menu.
    UIApplication::runLoop().CancelPerforms(*this, &name);
    // A long press or drag has done its work by now; going on would collapse the selection to a
    // caret.
    if (!touch || m_longPressed || m_dragging)
        return;
    Ref<UITextField> keep(*this);
    const GraphicsPoint at = touch->locationInView(this);
    if (!isPointInsideForTracking(at))
        return;
    if (m_trackingClear) {
        // A finger that went down on the button but is lifted to the left of it clears nothing.
        if (clearButtonRect().x - 4 <= at.x)
            clearText();
        return;
    }
    if (!isFirstResponder() && !becomeFirstResponder())
        return;
    // Found after the field has focus, since beginning to edit can clear the text, scroll it or
    // change the text area.
    const size_t offset = offsetAtPoint(at);
    // A double tap selects the word under it, a triple tap everything; a
    // secure field shows no words, so a double tap selects everything too.
    if (touch->tapCount() >= 3 || (touch->tapCount() == 2 && secureTextEntry)) {
        setSelection(0, m_text.size());
        return;
    }
    if (touch->tapCount() == 2) {
        RefPtr<UITextPosition> position = positionFromPosition(beginningOfDocument().get(), long(offset));
        RefPtr<UITextRange> word;
        if (position) {
            // Looks forward first, then backward for a tap just behind a word. With no word either
            // way, the tap only places the caret.
            word = tokenizer()->rangeEnclosingPosition(
                position.get(), kUITextGranularityWord, kUITextStorageDirectionForward);
            if (!word)
                word = tokenizer()->rangeEnclosingPosition(
                    position.get(), kUITextGranularityWord, kUITextStorageDirectionBackward);
        }
        if (word) {
            setSelectedTextRange(word.get());
            return;
        }
    }
    setSelection(offset, 0);
}

void UITextField::cancelTrackingWithEvent(UIEvent*)
{
    // Without this a touch taken away by the system would still count as a long press. A selection
    // already dragged stays.
    static const std::string name = "longPress";
    UIApplication::runLoop().CancelPerforms(*this, &name);
}

void UITextField::showEditMenu()
{
    UIMenuController& menu = UIMenuController::sharedMenuController();
    // The menu points at the start of the selection, or at the caret when nothing is selected.
    menu.setTargetRect(caretRectForOffset(m_selStart), this);
    menu.setMenuVisible(true, true);
}

// The edit actions.

bool UITextField::canPerformAction(const std::string& action, Object*)
{
    if (action == "undo:")
        return m_editing && m_history.canUndo();
    if (action == "redo:")
        return m_editing && m_history.canRedo();
    const bool selected = m_selEnd > m_selStart;
    // A secure field gives its text to neither copy nor cut, though it still allows paste and
    // delete.
    if (action == "copy:" || action == "cut:")
        return selected && !secureTextEntry;
    if (action == "paste:")
        return m_editing && UIPasteboard::generalPasteboard().string().has_value();
    if (action == "select:")
        return !m_text.empty() && !selected && !secureTextEntry;
    // Not offered when the selection already covers the whole text.
    if (action == "selectAll:")
        return !m_text.empty() && (m_selStart > 0 || m_selEnd < m_text.size());
    if (action == "delete:")
        return m_editing && selected;
    return false;
}

// Asks canPerformAction() again itself, so a caller cannot get past its rules; the undo branch
// also relies on it for there being a step to take.
bool UITextField::performAction(const std::string& action, Object* sender)
{
    if (!canPerformAction(action, sender))
        return false;
    Ref<UITextField> keep(*this);
    if (action == "undo:" || action == "redo:") {
        const bool undo = action == "undo:";
        // Copied, because change() calls out to the delegate and observers, who may alter the
        // history meanwhile.
        const UITextUndoHistory::Edit edit = undo ? *m_history.nextUndo() : *m_history.nextRedo();
        m_applyingHistory = true;
        // For an edit at 3 that replaced "ab" with "xyz", undo puts "ab" over units 3 to 6 and
        // redo puts "xyz" over 3 to 5.
        const bool done = undo ? change(edit.at, edit.at + edit.inserted.size(), edit.removed)
                               : change(edit.at, edit.at + edit.removed.size(), edit.inserted);
        m_applyingHistory = false;
        // The history moves only when the text did: if the delegate refuses, the same step can be
        // tried again.
        if (done) {
            if (undo)
                m_history.didUndo();
            else
                m_history.didRedo();
        }
        return done;
    }
    if (action == "copy:" || action == "cut:") {
        UIPasteboard::generalPasteboard().setString(
            Unicode::EncodeUTF8(std::u16string_view(m_text).substr(m_selStart, m_selEnd - m_selStart)));
        // The copy is made first and stands even if the deletion is refused.
        if (action == "cut:")
            change(m_selStart, m_selEnd, u"");
        return true;
    }
    if (action == "paste:") {
        const std::optional<std::string> text = UIPasteboard::generalPasteboard().string();
        if (!text)
            return false;
        // Goes straight to change(), not insertText(), so pasting a single line end gives a space
        // and does not act as the return key.
        if (m_markStart != std::u16string::npos)
            change(m_markStart, m_markEnd, Unicode::DecodeUTF8Lossy(*text));
        else
            change(m_selStart, m_selEnd, Unicode::DecodeUTF8Lossy(*text));
        return true;
    }
    if (action == "delete:")
        return change(m_selStart, m_selEnd, u"");
    if (action == "selectAll:") {
        setSelection(0, m_text.size());
        return true;
    }
    if (action == "select:") {
        // The word around the caret: the run of non-space characters.
        size_t start = std::min(m_selStart, m_text.size()), end = start;
        while (start > 0 && !Unicode::IsWhiteSpace(m_text[start - 1]))
            --start;
        while (end < m_text.size() && !Unicode::IsWhiteSpace(m_text[end]))
            ++end;
        // In "hello world" a caret at 8 gives 6 to 11, "world". With white space on both sides the
        // run is empty and the caret stays.
        setSelection(start, end - start);
        return true;
    }
    return false;
}

// Drawing.

void UITextField::drawControl(GraphicsContext& context, const GraphicsRect& b)
{
    switch (m_borderStyle) {
    case UITextBorderStyle::kNone:
        break;
    case UITextBorderStyle::kLine:
        context.SetStrokeColor(UIControlColors::kBlack);
        context.SetLineWidth(1);
        context.StrokeRect({ b.x + 0.5, b.y + 0.5, b.width - 1, b.height - 1 });
        break;
    case UITextBorderStyle::kBezel:
        context.SetStrokeColor({ 0.45, 0.45, 0.45, 1 });
        context.SetLineWidth(1);
        context.StrokeRect({ b.x + 0.5, b.y + 0.5, b.width - 1, b.height - 1 });
        context.SetFillColor({ 0.7, 0.7, 0.7, 1 });
        context.FillRect({ b.x + 1, b.y + 1, b.width - 2, 1 });
        break;
    case UITextBorderStyle::kRoundedRect:
        UIControlDrawing::FillRoundedRect(context, b, 5, UIControlColors::kWhite);
        UIControlDrawing::StrokeRoundedRect(context, b, 5, 1, { 0.8, 0.8, 0.8, 1 });
        break;
    }
    const GraphicsRect rect = textRect();
    const double lineHeight = m_font->lineHeight();
    const double top = rect.y + (rect.height - lineHeight) / 2;
    context.SaveState();
    // Up to kMaxShownUnits units are drawn, usually far more than fit; the clip keeps them off the
    // border, side views and clear button.
    context.ClipToRect(rect);
    if (m_text.empty()) {
        if (!m_placeholder.empty()) {
            context.SetFillColor(UIControlColors::kPlaceholder);
            StringDrawing::DrawInRect(
                context, m_font, m_placeholder, { rect.x, top, rect.width, lineHeight + 1 }, m_alignment);
        }
    } else {
        // Drawn before the text so that the letters lie on top of the tint. A start scrolled out
        // of view is moved to the first visible unit.
        if (m_editing && m_selEnd > m_selStart) {
            const GraphicsRect a = caretRectForOffset(std::max(m_selStart, m_firstVisible));
            const GraphicsRect z = caretRectForOffset(m_selEnd);
            GraphicsColor tint = UIControlColors::kTint;
            tint.alpha = 0.25;
            context.SetFillColor(tint);
            context.FillRect({ a.x, a.y, std::max(0.0, z.x - a.x), a.height });
        }
        const double origin = caretRectForOffset(m_firstVisible).x;
        context.SetFillColor(m_textColor);
        StringDrawing::DrawAtPoint(context, m_font, shownText(m_firstVisible, kMaxShownUnits), { origin, top });
        if (m_markStart != std::u16string::npos) {
            const GraphicsRect a = caretRectForOffset(std::max(m_markStart, m_firstVisible));
            const GraphicsRect z = caretRectForOffset(m_markEnd);
            context.SetFillColor(UIControlColors::kTint);
            context.FillRect({ a.x, top + lineHeight - 1, std::max(0.0, z.x - a.x), 1 });
        }
    }
    if (isCaretVisible() && m_selEnd == m_selStart) {
        const GraphicsRect caret = caretRectForOffset(m_selEnd);
        context.SetFillColor(UIControlColors::kTint);
        // Held 2 points in from the right edge, so that a caret at the end of full text is not cut
        // off by the clip.
        context.FillRect({ std::min(caret.x, rect.MaxX() - 2), caret.y, 2, caret.height });
    }
    context.RestoreState();
    // Drawn after the state is restored, because the button lies outside the text area that was
    // clipped to.
    if (showsClearButton()) {
        const GraphicsRect clear = clearButtonRect();
        context.SetFillColor({ 0.7, 0.7, 0.72, 1 });
        context.FillEllipse(clear);
        context.SetStrokeColor(UIControlColors::kWhite);
        context.SetLineWidth(1.5);
        const double inset = 6;
        context.BeginPath();
        context.MoveTo(clear.x + inset, clear.y + inset);
        context.LineTo(clear.MaxX() - inset, clear.MaxY() - inset);
        context.MoveTo(clear.MaxX() - inset, clear.y + inset);
        context.LineTo(clear.x + inset, clear.MaxY() - inset);
        context.StrokePath();
    }
}

} // namespace kelmo
