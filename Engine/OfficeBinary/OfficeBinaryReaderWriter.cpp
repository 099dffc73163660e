#include "Engine/OfficeBinary/OfficeBinaryReaderWriter.h"

#include <charconv>
#include <cmath>

namespace kelmo {

namespace {

bool IsPathNumberUnit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E';
}

int PathCommandArity(char16_t kind)
{
    switch (kind) {
    case u'M':
    case u'L':
        return 2;
    case u'C':
        return 6;
    case u'Z':
    case u'E':
        return 0;
    default:
        return -1;
    }
}

char16_t UpperPathLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

} // namespace

std::vector<OfficeBinaryPathCommand> OfficeBinaryReaderWriter::ReadPathCommands(
    std::u16string_view text, uint32_t maxCommands)
{
    std::vector<OfficeBinaryPathCommand> commands;
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n'))
        ++i;
    if (i >= text.size() || UpperPathLetter(text[i]) != u'M')
        return commands;

    OfficeBinaryPathCommand current {};
    int arity = -1; // -1: no command open (or one being skipped)
    int have = 0;
    auto finish = [&]() {
        if (arity >= 0 && have == arity && commands.size() < maxCommands)
            commands.push_back(current);
        arity = -1;
    };
    // One pass; every step moves i forward.
    while (i < text.size() && commands.size() < maxCommands) {
        const char16_t c = text[i];
        // 'e'/'E' inside a number is its exponent; as a word of its own it
        // is the end command.
        const bool numberStart = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+';
        if (numberStart) {
            size_t end = i;
            char units[64];
            size_t length = 0;
            while (end < text.size() && IsPathNumberUnit(text[end])) {
                if (length < sizeof units)
                    units[length++] = static_cast<char>(text[end]);
                ++end;
            }
            double value = 0;
            const char* first = units;
            if (length && units[0] == '+')
                ++first;
            std::from_chars(first, units + length, value);
            if (!std::isfinite(value))
                value = 0;
            if (arity > 0 && have < arity) {
                current.v[have++] = value;
                if (have == arity)
                    finish();
            }
            i = end;
            continue;
        }
        const char16_t letter = UpperPathLetter(c);
        if (letter >= u'A' && letter <= u'Z') {
            if (arity >= 0 && have != arity)
                arity = -1; // dropped: numbers missing
            current = OfficeBinaryPathCommand {};
            current.kind = letter;
            arity = PathCommandArity(letter);
            have = 0;
            if (arity == 0)
                finish();
        }
        ++i;
    }
    return commands;
}

} // namespace kelmo
