/*
 * Builds key commands from a named key, a name or typed text, and matches them against a wanted
 * key and modifiers. One table translates names both ways: the factories use it to store a single
 * spelling for each named key, and key() and is() look names up in it again, so aliases compare
 * equal. Names outside the table are compared as plain strings, apart from single letters, whose
 * case is ignored.
 */
#include "Platform/UI/UIKeyCommand.h"

#include "Platform/Foundation/Unicode.h"

#include <cctype>

namespace kelmo {

namespace {

struct KeyName {
    const char* name;
    UIKey key;
};

// The names first (as UIKeyName gives them), then the X server's other
// names for the same keys.
constexpr KeyName kKeyNames[] = {
    { "Return", UIKey::kReturn },
    { "BackSpace", UIKey::kBackSpace },
    { "Left", UIKey::kLeft },
    { "Right", UIKey::kRight },
    { "Up", UIKey::kUp },
    { "Down", UIKey::kDown },
    { "Tab", UIKey::kTab },
    { "Escape", UIKey::kEscape },
    { "Delete", UIKey::kDelete },
    { "Home", UIKey::kHome },
    { "End", UIKey::kEnd },
    { "Page_Up", UIKey::kPageUp },
    { "Page_Down", UIKey::kPageDown },
    { "KP_Enter", UIKey::kReturn },
    { "ISO_Left_Tab", UIKey::kTab },
    { "KP_Tab", UIKey::kTab },
    { "KP_Left", UIKey::kLeft },
    { "KP_Right", UIKey::kRight },
    { "KP_Up", UIKey::kUp },
    { "KP_Down", UIKey::kDown },
    { "KP_Delete", UIKey::kDelete },
    { "KP_Home", UIKey::kHome },
    { "KP_End", UIKey::kEnd },
    { "Prior", UIKey::kPageUp },
    { "Next", UIKey::kPageDown },
    { "KP_Prior", UIKey::kPageUp },
    { "KP_Next", UIKey::kPageDown },
    { "KP_Page_Up", UIKey::kPageUp },
    { "KP_Page_Down", UIKey::kPageDown },
};

bool IsOneLetter(std::string_view name)
{
    // The cast matters because isalpha is undefined for negative char values, such as bytes of a
    // UTF-8 sequence.
    return name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]));
}

} // namespace

const char* UIKeyName(UIKey key)
{
    for (const KeyName& each : kKeyNames) {
        // The first match wins, so kReturn gives "Return" and not "KP_Enter". Moving an alias
        // above its main name would change the name that commands carry.
        if (each.key == key)
            return each.name;
    }
    return "";
}

std::optional<UIKey> UIKeyFromName(std::string_view name)
{
    for (const KeyName& each : kKeyNames) {
        if (name == each.name)
            return each.key;
    }
    return std::nullopt;
}

unsigned UIKeyCommand::modifierFlags() const
{
    return (shift ? kUIKeyModifierShift : 0u) | (control ? kUIKeyModifierControl : 0u)
        | (alt ? kUIKeyModifierAlternate : 0u);
}

// Replaces all three flags, clearing those whose bit is absent; other bits are ignored.
void UIKeyCommand::setModifierFlags(unsigned modifiers)
{
    shift = (modifiers & kUIKeyModifierShift) != 0;
    control = (modifiers & kUIKeyModifierControl) != 0;
    alt = (modifiers & kUIKeyModifierAlternate) != 0;
}

UIKeyCommand UIKeyCommand::ForKey(UIKey key, unsigned modifiers)
{
    UIKeyCommand command;
    command.name = UIKeyName(key);
    command.setModifierFlags(modifiers);
    return command;
}

UIKeyCommand UIKeyCommand::ForName(std::string_view name, unsigned modifiers)
{
    UIKeyCommand command;
    command.setModifierFlags(modifiers);
    // An alias is stored under its main name, "Prior" as "Page_Up", and a named key returns here
    // with its text left empty.
    if (std::optional<UIKey> key = UIKeyFromName(name)) {
        command.name = UIKeyName(*key);
        return command;
    }
    command.name = std::string(name);
    // A letter named in either case is the letter Shift gives.
    if (IsOneLetter(name)) {
        // Shift alone decides the case: "S" without Shift is stored as "s", and "s" with Shift as
        // "S".
        const char c = name[0];
        command.name = std::string(1,
            char(command.shift ? std::toupper(static_cast<unsigned char>(c))
                               : std::tolower(static_cast<unsigned char>(c))));
    }
    const std::u16string text = Unicode::DecodeUTF8Lossy(command.name);
    // A leading high surrogate means the character takes two units. "F5" also has two units but no
    // surrogate, so it types nothing; an empty name fails the size test before text[0] is read.
    // Control characters and DEL give no text either.
    const size_t units = !text.empty() && text[0] >= 0xD800 && text[0] < 0xDC00 ? 2 : 1;
    if (text.size() == units && text[0] >= 0x20 && text[0] != 0x7f)
        command.text = text;
    return command;
}

UIKeyCommand UIKeyCommand::ForText(std::u16string text, unsigned modifiers)
{
    UIKeyCommand command;
    command.setModifierFlags(modifiers);
    // The name is encoded before text is moved from; the other order would lose it.
    command.name = Unicode::EncodeUTF8(text);
    command.text = std::move(text);
    return command;
}

std::optional<UIKey> UIKeyCommand::key() const
{
    return UIKeyFromName(name);
}

bool UIKeyCommand::is(std::string_view keyName, unsigned modifiers) const
{
    // The match is exact: the default of 0 refuses a command with Shift, Control or Alt held.
    if (modifierFlags() != modifiers)
        return false;
    if (IsOneLetter(keyName) && IsOneLetter(name))
        return std::tolower(static_cast<unsigned char>(keyName[0]))
            == std::tolower(static_cast<unsigned char>(name[0]));
    // Compares keys instead of spellings, so asking for "KP_Enter" matches a command named
    // "Return". A command that is no named key has an empty key() and does not match.
    if (std::optional<UIKey> asked = UIKeyFromName(keyName))
        return key() == asked;
    return name == keyName;
}

} // namespace kelmo
