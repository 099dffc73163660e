/*
 * Builds JSON values, writes them as compact text and reads them back with a strict parser.
 * Parse() hands the text to a JSONReader, whose methods share one position and one failure
 * message: each starts at the current byte, moves past what it accepts and answers false once a
 * failure is recorded. run() turns that state into either a whole value or nothing. Serialize()
 * goes the other way, walking the value recursively and appending to a single string. Numbers
 * carry an integer beside the double, so 64-bit integers pass through both directions exactly.
 */
#include "ContainerJSON.h"

#include "Platform/Foundation/Unicode.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kelmo {

JSONValue JSONValue::Boolean(bool value)
{
    JSONValue v;
    v.m_type = Type::Boolean;
    v.m_boolean = value;
    return v;
}

JSONValue JSONValue::Number(double value)
{
    JSONValue v;
    v.m_type = Type::Number;
    v.m_number = value;
    // The bounds lie just inside the int64_t range (about 9.223e18), because casting a double
    // outside it is undefined. isfinite turns away infinities and NaN. 3.0 is marked an integer,
    // 3.5 and 1e19 are not.
    if (std::isfinite(value) && std::trunc(value) == value && value >= -9.2e18 && value <= 9.2e18) {
        v.m_isInteger = true;
        v.m_integer = static_cast<int64_t>(value);
    }
    return v;
}

JSONValue JSONValue::Integer(int64_t value)
{
    JSONValue v;
    v.m_type = Type::Number;
    // Above 2^53 the double may be rounded, so number() can differ slightly from the value passed
    // in; m_integer stays exact.
    v.m_number = static_cast<double>(value);
    v.m_isInteger = true;
    v.m_integer = value;
    return v;
}

JSONValue JSONValue::String(std::string value)
{
    JSONValue v;
    v.m_type = Type::String;
    v.m_string = std::move(value);
    return v;
}

JSONValue JSONValue::Array(std::vector<JSONValue> items)
{
    JSONValue v;
    v.m_type = Type::Array;
    v.m_items = std::move(items);
    return v;
}

JSONValue JSONValue::Object(std::vector<std::pair<std::string, JSONValue>> members)
{
    JSONValue v;
    v.m_type = Type::Object;
    v.m_members = std::move(members);
    return v;
}

std::optional<int64_t> JSONValue::integer() const noexcept
{
    // Answers nothing for a fraction or a number outside the range, rather than rounding or
    // clamping it.
    if (m_type != Type::Number || !m_isInteger)
        return std::nullopt;
    return m_integer;
}

const JSONValue* JSONValue::find(std::string_view key) const noexcept
{
    if (m_type != Type::Object)
        return nullptr;
    // Searched from the back, so the last of several equal keys wins: {"a":1,"a":2} answers 2. The
    // pointer leads into m_members and may dangle once a member is added.
    for (auto it = m_members.rbegin(); it != m_members.rend(); ++it) {
        if (it->first == key)
            return &it->second;
    }
    return nullptr;
}

// A value of another type becomes an object. A replaced member keeps its place, so the order
// Serialize() writes does not change; a new key goes last.
void JSONValue::set(std::string key, JSONValue value)
{
    m_type = Type::Object;
    for (auto& member : m_members) {
        if (member.first == key) {
            member.second = std::move(value);
            return;
        }
    }
    m_members.emplace_back(std::move(key), std::move(value));
}

std::string JSONQuoted(std::string_view text)
{
    std::string out = "\"";
    // Unsigned, so that bytes from 0x80 up do not compare as negative and fall into the c < 0x20
    // escape. They are copied as they are, unchecked: the text must already be valid UTF-8 for the
    // reader to accept the result.
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

namespace {

void SerializeInto(const JSONValue& value, std::string& out)
{
    switch (value.type()) {
    case JSONValue::Type::Null:
        out += "null";
        break;
    case JSONValue::Type::Boolean:
        out += value.boolean() ? "true" : "false";
        break;
    case JSONValue::Type::Number: {
        // The integer is tried first: going through the double would change large values such as
        // 9007199254740993, which a double cannot hold.
        if (std::optional<int64_t> integer = value.integer()) {
            out += std::to_string(*integer);
        } else if (!std::isfinite(value.number())) {
            out += "null"; // JSON has no infinity
        } else {
            char buffer[32];
            // to_chars writes the shortest digits that read back as the same double, whatever the
            // locale: 0.1 stays "0.1". An exponent form such as 1e+300 is one parseNumber accepts.
            auto result = std::to_chars(buffer, buffer + sizeof buffer, value.number());
            out.append(buffer, result.ptr);
        }
        break;
    }
    case JSONValue::Type::String:
        out += JSONQuoted(value.string());
        break;
    case JSONValue::Type::Array: {
        out += '[';
        bool first = true;
        for (const JSONValue& item : value.items()) {
            if (!first)
                out += ',';
            first = false;
            SerializeInto(item, out);
        }
        out += ']';
        break;
    }
    case JSONValue::Type::Object: {
        out += '{';
        bool first = true;
        // Members are written in stored order, and repeated keys that were read in are all written
        // out again.
        for (const auto& [key, member] : value.members()) {
            if (!first)
                out += ',';
            first = false;
            out += JSONQuoted(key);
            out += ':';
            SerializeInto(member, out);
        }
        out += '}';
        break;
    }
    }
}

} // namespace

std::string JSONValue::Serialize() const
{
    std::string out;
    SerializeInto(*this, out);
    return out;
}

// The reader: recursive descent whose depth is capped at kMaxJSONDepth, so
// the stack it takes is bounded whatever the input.
class JSONReader {
public:
    explicit JSONReader(std::string_view text) : m_text(text) { }

    std::optional<JSONValue> run(std::string* error)
    {
        JSONValue value;
        // Checked before a single byte is looked at, so an oversized text costs no parsing.
        if (m_text.size() > JSONValue::kMaxJSONBytes) {
            fail("larger than " + std::to_string(JSONValue::kMaxJSONBytes) + " bytes");
        } else {
            skipSpace();
            if (parseValue(value, 0)) {
                skipSpace();
                // One value must fill the whole text: "1 2" parses the 1 and is then refused.
                if (m_at != m_text.size())
                    fail("text after the value");
            }
        }
        // The recorded message decides the outcome, not the result of parseValue, so every refusal
        // has to go through fail() with a non-empty reason.
        if (!m_failure.empty()) {
            if (error)
                *error = m_failure + " at byte " + std::to_string(m_at);
            return std::nullopt;
        }
        return value;
    }

private:
    bool fail(std::string why)
    {
        // The first reason is kept; a later call cannot overwrite it.
        if (m_failure.empty())
            m_failure = std::move(why);
        return false;
    }
    void skipSpace()
    {
        while (m_at < m_text.size()) {
            char c = m_text[m_at];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_at;
        }
    }
    bool literal(std::string_view word)
    {
        // Only the word itself is compared. In "nullx" the null is accepted and the x is left for
        // the caller, which refuses it as neither a separator nor the end.
        if (m_text.substr(m_at, word.size()) != word)
            return fail("invalid value");
        m_at += word.size();
        return true;
    }

    // Expects white space to be skipped already. On failure value may be half filled; run() drops
    // it.
    bool parseValue(JSONValue& value, size_t depth)
    {
        if (m_at >= m_text.size())
            return fail("unexpected end");
        char c = m_text[m_at];
        switch (c) {
        case 'n':
            value = JSONValue();
            return literal("null");
        case 't':
            value = JSONValue::Boolean(true);
            return literal("true");
        case 'f':
            value = JSONValue::Boolean(false);
            return literal("false");
        case '"': {
            std::string text;
            if (!parseString(text))
                return false;
            value = JSONValue::String(std::move(text));
            return true;
        }
        case '[':
        case '{':
            // Depth counts open arrays and objects, not plain values: the outermost one has depth
            // 1, and a level equal to the cap is still accepted. The check comes before the
            // recursive call, so the stack never grows past it.
            if (depth + 1 > JSONValue::kMaxJSONDepth)
                return fail("nested deeper than " + std::to_string(JSONValue::kMaxJSONDepth));
            return c == '[' ? parseArray(value, depth + 1) : parseObject(value, depth + 1);
        default:
            if (c == '-' || (c >= '0' && c <= '9'))
                return parseNumber(value);
            return fail("invalid value");
        }
    }

    bool parseArray(JSONValue& value, size_t depth)
    {
        ++m_at;
        value = JSONValue::Array();
        skipSpace();
        // The empty array is settled here, because the loop demands an item after every comma.
        // That is how "[1,]" is refused: parseValue meets the ']' and finds no value.
        if (m_at < m_text.size() && m_text[m_at] == ']') {
            ++m_at;
            return true;
        }
        for (;;) {
            skipSpace();
            JSONValue item;
            if (!parseValue(item, depth))
                return false;
            value.m_items.push_back(std::move(item));
            skipSpace();
            if (m_at >= m_text.size())
                return fail("unexpected end in an array");
            char c = m_text[m_at++];
            if (c == ']')
                return true;
            if (c != ',')
                return fail("expected ',' or ']'");
        }
    }

    bool parseObject(JSONValue& value, size_t depth)
    {
        ++m_at;
        value = JSONValue::Object();
        skipSpace();
        if (m_at < m_text.size() && m_text[m_at] == '}') {
            ++m_at;
            return true;
        }
        for (;;) {
            skipSpace();
            // A key is required on every round, so a comma before '}' is refused here.
            if (m_at >= m_text.size() || m_text[m_at] != '"')
                return fail("expected a key");
            std::string key;
            if (!parseString(key))
                return false;
            skipSpace();
            if (m_at >= m_text.size() || m_text[m_at] != ':')
                return fail("expected ':'");
            ++m_at;
            skipSpace();
            JSONValue member;
            if (!parseValue(member, depth))
                return false;
            // Repeated keys are stored without a search, which keeps reading linear in the number
            // of members; find() settles which one counts.
            value.m_members.emplace_back(std::move(key), std::move(member));
            skipSpace();
            if (m_at >= m_text.size())
                return fail("unexpected end in an object");
            char c = m_text[m_at++];
            if (c == '}')
                return true;
            if (c != ',')
                return fail("expected ',' or '}'");
        }
    }

    bool parseNumber(JSONValue& value)
    {
        size_t start = m_at;
        // Tests the bounds as well as the character, so a number ending the text stops cleanly.
        auto digit = [&] { return m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9'; };
        if (m_text[m_at] == '-')
            ++m_at;
        if (!digit())
            return fail("invalid number");
        // A leading zero stands alone: "01" ends after the 0, and the caller refuses the 1 that
        // follows.
        if (m_text[m_at] == '0')
            ++m_at;
        else
            while (digit())
                ++m_at;
        bool integral = true;
        if (m_at < m_text.size() && m_text[m_at] == '.') {
            integral = false;
            ++m_at;
            if (!digit())
                return fail("invalid number");
            while (digit())
                ++m_at;
        }
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
            integral = false;
            ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-'))
                ++m_at;
            if (!digit())
                return fail("invalid number");
            while (digit())
                ++m_at;
        }
        const char* first = m_text.data() + start;
        const char* last = m_text.data() + m_at;
        // Plain digits are read straight into int64_t, so 9223372036854775807 stays exact. One
        // more overflows, falls through to the double and exceeds the bound in Number(), so
        // integer() answers nothing for it.
        if (integral) {
            int64_t integer = 0;
            auto result = std::from_chars(first, last, integer);
            if (result.ec == std::errc() && result.ptr == last) {
                value = JSONValue::Integer(integer);
                return true;
            }
        }
        double number = 0;
        auto result = std::from_chars(first, last, number);
        if (result.ec == std::errc::result_out_of_range) {
            // Kept as a number too large for any key: typed readers refuse it.
            JSONValue huge = JSONValue::Number(0);
            huge.m_number = (*first == '-') ? -HUGE_VAL : HUGE_VAL;
            huge.m_isInteger = false;
            value = huge;
            return true;
        }
        if (result.ec != std::errc() || result.ptr != last)
            return fail("invalid number");
        // Number() marks whole results as integers even when written with a fraction or exponent:
        // "1e3" answers integer() 1000, "1.5" answers nothing.
        value = JSONValue::Number(number);
        if (!integral)
            value.m_isInteger = value.m_isInteger && std::trunc(number) == number;
        return true;
    }

    bool hex4(uint32_t& code)
    {
        // m_at never passes the end, so the unsigned subtraction cannot wrap.
        if (m_text.size() - m_at < 4)
            return fail("short \\u escape");
        code = 0;
        for (int i = 0; i < 4; ++i) {
            char c = m_text[m_at++];
            // Each digit shifts the earlier ones up four bits: "00e9" goes 0, 0, 0xe, 0xe9.
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= uint32_t(c - 'A' + 10);
            else
                return fail("invalid \\u escape");
        }
        return true;
    }

    // Takes a code point that is not a surrogate; parseString has joined or refused those. 0xe9
    // becomes the bytes c3 a9, and 0x1f600 becomes f0 9f 98 80.
    static void appendUTF8(std::string& out, uint32_t code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xc0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xe0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        }
    }

    // One UTF-8 sequence at m_at, checked (no overlongs, surrogates or
    // code points past U+10FFFF), copied to out.
    bool copyUTF8(std::string& out)
    {
        size_t length = 0;
        if (Unicode::DecodeUTF8CodePoint(m_text, m_at, length) < 0)
            return fail("invalid UTF-8");
        out.append(m_text.data() + m_at, length);
        m_at += length;
        return true;
    }

    bool parseString(std::string& out)
    {
        ++m_at; // the opening quote
        for (;;) {
            if (m_at >= m_text.size())
                return fail("unterminated string");
            unsigned char c = static_cast<unsigned char>(m_text[m_at]);
            if (c == '"') {
                ++m_at;
                return true;
            }
            // Raw line breaks and tabs are refused too; they must arrive as escapes.
            if (c < 0x20)
                return fail("control character in a string");
            // Handled before m_at moves on, since copyUTF8 has to start at the sequence's first
            // byte.
            if (c >= 0x80) {
                if (!copyUTF8(out))
                    return false;
                continue;
            }
            ++m_at;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (m_at >= m_text.size())
                return fail("unterminated string");
            char escape = m_text[m_at++];
            switch (escape) {
            case '"':
            case '\\':
            case '/':
                out += escape;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                uint32_t code = 0;
                if (!hex4(code))
                    return false;
                if (code >= 0xd800 && code <= 0xdbff) {
                    uint32_t low = 0;
                    if (m_text.substr(m_at, 2) != "\\u")
                        return fail("lone surrogate");
                    m_at += 2;
                    if (!hex4(low))
                        return false;
                    if (low < 0xdc00 || low > 0xdfff)
                        return fail("lone surrogate");
                    code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                } else if (code >= 0xdc00 && code <= 0xdfff) {
                    return fail("lone surrogate");
                }
                appendUTF8(out, code);
                break;
            }
            default:
                return fail("invalid escape");
            }
        }
    }

    std::string_view m_text;
    size_t m_at = 0;
    std::string m_failure;
};

std::optional<JSONValue> JSONValue::Parse(std::string_view text, std::string* error)
{
    // Each call gets its own reader, so calls share no state. The returned value owns copies of
    // its strings, and text need only live until the call returns.
    return JSONReader(text).run(error);
}

} // namespace kelmo
