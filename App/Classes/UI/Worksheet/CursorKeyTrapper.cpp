/*
 * Turns caret moves, Return, typed text and a few key commands into notifications, using a text
 * view kept off screen with a fixed text and a home caret position. When the caret moves, the
 * delegate maps the new selection to a name, posts it and asks for a reset that brings the caret
 * home for the next key. That reset waits for a later run loop turn, and a key command or inserted
 * text arriving earlier performs it at once. The trapper and its delegate share the ignore flag,
 * which keeps a reset's own caret move from being read as a key.
 */
#include "App/Classes/UI/Worksheet/CursorKeyTrapper.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIKeyCommand.h"

#include <cstdio>

namespace kelmo {

namespace {

const char kResetPerform[] = "CursorKeyTrapper.reset";

} // namespace

// Each name is created on the first call and kept in a static pointer, so the returned reference,
// and its address, can be stored.
#define KELMO_TRAPPER_NAME(fn, text)                                                                                   \
    const String& CursorKeyTrapper::fn()                                                                               \
    {                                                                                                                  \
        static String* name = String::CreateConstant(text);                                                            \
        return *name;                                                                                                  \
    }
KELMO_TRAPPER_NAME(kCursorKeyUp, u"kCursorKeyUp")
KELMO_TRAPPER_NAME(kCursorKeyDown, u"kCursorKeyDown")
KELMO_TRAPPER_NAME(kCursorKeyLeft, u"kCursorKeyLeft")
KELMO_TRAPPER_NAME(kCursorKeyRight, u"kCursorKeyRight")
KELMO_TRAPPER_NAME(kCursorKeyShiftUp, u"kCursorKeyShiftUp")
KELMO_TRAPPER_NAME(kCursorKeyShiftDown, u"kCursorKeyShiftDown")
KELMO_TRAPPER_NAME(kCursorKeyShiftLeft, u"kCursorKeyShiftLeft")
KELMO_TRAPPER_NAME(kCursorKeyShiftRight, u"kCursorKeyShiftRight")
KELMO_TRAPPER_NAME(kReturnPressedKey, u"kReturnPressedKey")
KELMO_TRAPPER_NAME(kPageDownKey, u"kPageDownKey")
KELMO_TRAPPER_NAME(kPageUpKey, u"kPageUpKey")
KELMO_TRAPPER_NAME(kDeleteKey, u"kDeleteKey")
KELMO_TRAPPER_NAME(kTypedTextKey, u"kTypedTextKey")
#undef KELMO_TRAPPER_NAME

// ---- The delegate

const String* CursorKeyTrapperDelegate::notificationNameForSelectionRange(size_t offset, size_t length)
{
    // The cases fit a caret that started at offset 4: one step left lands on 3, one step right on
    // 5, a line up on 1 and a line down on 7.
    if (length == 0) {
        switch (offset) {
        case 1:
            return &CursorKeyTrapper::kCursorKeyUp();
        case 3:
            return &CursorKeyTrapper::kCursorKeyLeft();
        case 5:
            return &CursorKeyTrapper::kCursorKeyRight();
        case 7:
            return &CursorKeyTrapper::kCursorKeyDown();
        default:
            std::printf("other location:%d\n", int(offset));
            return nullptr;
        }
    }
    if (offset == 3 && length == 1)
        return &CursorKeyTrapper::kCursorKeyShiftLeft();
    if (offset == 4 && length == 1)
        return &CursorKeyTrapper::kCursorKeyShiftRight();
    // Two or more characters mean a vertical move: from 4 up to 1 selects offset 1, length 3. A
    // single character is a sideways move, handled above.
    if (offset == 1 && length >= 2)
        return &CursorKeyTrapper::kCursorKeyShiftUp();
    if (offset == 4 && length >= 2)
        return &CursorKeyTrapper::kCursorKeyShiftDown();
    return nullptr;
}

void CursorKeyTrapperDelegate::textViewDidChangeSelection(UITextView& textView)
{
    // The flag is not used up by one change; it mutes them all until reset clears it.
    if (m_ignoreNextSelectionChange)
        return;
    auto* trapper = dynamic_cast<CursorKeyTrapper*>(&textView);
    // Only a caret move over the resting text names a key: a typed
    // character moves the caret too (before its change is told), and an
    // input method's pre-edit text is no key.
    if (textView.text() == CursorKeyTrapper::kRestText) {
        if (const String* name
            = notificationNameForSelectionRange(textView.selectedLocation(), textView.selectedLength()))
            NotificationCenter::Default().Post(*name);
    }
    // Asked for even when no name was posted, so a caret that landed elsewhere goes home too. An
    // immediate reset would wipe a typed character before textViewDidChange could compare the text
    // with kReturnText.
    if (trapper)
        trapper->resetOnNextTurn();
}

void CursorKeyTrapperDelegate::textViewDidChange(UITextView& textView)
{
    if (textView.text() == CursorKeyTrapper::kReturnText)
        NotificationCenter::Default().Post(CursorKeyTrapper::kReturnPressedKey());
    // This immediate reset also cancels the delayed one queued by the caret move that came with
    // the change.
    if (auto* trapper = dynamic_cast<CursorKeyTrapper*>(&textView))
        trapper->reset();
}

// ---- The trapper

Ref<CursorKeyTrapper> CursorKeyTrapper::Create()
{
    return adoptRef(new CursorKeyTrapper());
}

CursorKeyTrapper::CursorKeyTrapper()
    : UITextView({ -1000, -1000, 100, 100 }),
      m_keyboardHiddenView(UIView::Create({ -1100, -1100, 1, 1 })),
      m_savedDelegate(CursorKeyTrapperDelegate::Create())
{
    // Runs before the delegate is attached, so the initial text and caret are not reported as a
    // key. It already needs m_savedDelegate, which the initialiser list has created.
    reset();
    setDelegate(m_savedDelegate.get());
    setEditable(true);
}

CursorKeyTrapper::~CursorKeyTrapper()
{
    setDelegate(nullptr);
}

void CursorKeyTrapper::reset()
{
    // A direct reset makes the queued one pointless, so that one is withdrawn.
    if (m_resetPending) {
        m_resetPending = false;
        UIApplication::runLoop().CancelPerforms(*this);
    }
    m_savedDelegate->setIgnoreNextSelectionChange(true);
    setText(std::u16string(kRestText));
    setSelectedRange(kHomeCaret, 0);
    m_savedDelegate->setIgnoreNextSelectionChange(false);
}

void CursorKeyTrapper::resetOnNextTurn()
{
    // Several selection changes in one turn share a single queued reset.
    if (m_resetPending)
        return;
    m_resetPending = true;
    UIApplication::runLoop().PerformAfterDelay(*this, kResetPerform, 0, [](Object& target) {
        auto& trapper = static_cast<CursorKeyTrapper&>(target);
        // Cleared first, so that reset does not try to cancel the perform it is running in.
        trapper.m_resetPending = false;
        trapper.reset();
    });
}

// Without this, a second Left arriving early would start from 3 and land on 2, which names no key.
void CursorKeyTrapper::flushPendingReset()
{
    if (m_resetPending)
        reset();
}

void CursorKeyTrapper::hideInputView(bool hide)
{
    // A one-point view off screen takes the keyboard's place; null brings the standard keyboard
    // back.
    setInputView(hide ? RefPtr<UIView>(m_keyboardHiddenView.get()) : nullptr);
}

// Unless m_dontOverride is set, the caller is told the trapper resigned although it keeps the
// keys.
bool CursorKeyTrapper::resignFirstResponder()
{
    if (m_dontOverride)
        return UITextView::resignFirstResponder();
    return true;
}

bool CursorKeyTrapper::canPerformAction(const std::string&, Object*)
{
    // Refuses every editing action, such as copy or paste, since the text here is not the user's.
    return false;
}

namespace {
bool IsTypedText(const std::u16string& text);
} // namespace

bool CursorKeyTrapper::handleKeyCommand(const UIKeyCommand& command)
{
    flushPendingReset();
    // Shift is not tested, so a shifted page key posts the same name.
    if (!command.control && !command.alt && (command.name == "Page_Down" || command.name == "Page_Up")) {
        NotificationCenter::Default().Post(command.name == "Page_Down" ? kPageDownKey() : kPageUpKey());
        return true;
    }
    // Delete clears the selected cells (BackSpace stays the text view's).
    if (command.is("Delete")) {
        NotificationCenter::Default().Post(kDeleteKey());
        return true;
    }
    // A key that types a character (a window's keys come this way) starts
    // the cell's entry as typed text does.
    if (!command.control && !command.alt && IsTypedText(command.text)) {
        insertText(command.text);
        return true;
    }
    // Other keys go to the text view, and any caret move they cause comes back through the
    // delegate.
    return UITextView::handleKeyCommand(command);
}

namespace {

// A key's text that may start a cell's entry: one line of printable
// characters (a paste of several lines or a tab is no typing).
bool IsTypedText(const std::u16string& text)
{
    // The limit is 64 UTF-16 units. Tab (0x09) and line feed (0x0a) fail the test below.
    if (text.empty() || text.size() > 64)
        return false;
    for (char16_t c : text)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

} // namespace

void CursorKeyTrapper::insertText(const std::u16string& text)
{
    flushPendingReset();
    if (IsTypedText(text)) {
        // The trapper's text stays at rest; the text goes to whoever
        // starts the entry.
        Ref<String> typed = String::Create(text);
        NotificationCenter::Default().Post(kTypedTextKey(), typed.get());
        reset();
        return;
    }
    // A lone line feed is not typed text, so it is really inserted here, which lets
    // textViewDidChange recognise Return.
    UITextView::insertText(text);
}

void CursorKeyTrapper::willMoveToWindow(UIWindow* window)
{
    UITextView::willMoveToWindow(window);
    if (window)
        return;
    // Out of its window: a pending reset does nothing, and the trapper lets
    // go of the keys even when its owner forgot dontOverride.
    if (m_resetPending) {
        m_resetPending = false;
        UIApplication::runLoop().CancelPerforms(*this);
    }
    if (isFirstResponder()) {
        // resignFirstResponder only lets go while m_dontOverride is set, so it is raised for this
        // call and the owner's value is then put back.
        const bool keep = m_dontOverride;
        m_dontOverride = true;
        resignFirstResponder();
        m_dontOverride = keep;
    }
}

} // namespace kelmo
