/*
 * Turns object trees into JSON text and back with two helpers, each built for one call and then
 * dropped. Writer walks the tree recursively and appends to one growing string; Reader descends
 * through the text by moving one shared offset, which each successful step leaves just past what
 * it consumed. Both count depth from 0 at the root and stop at the first failure, whose reason is
 * kept while a false or null result travels up through the callers. The short public overloads
 * fill in default limits and forward to the full ones, which run the helpers and pass the reason
 * on.
 */
#include "Platform/Container/ObjectJSON.h"

#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/Null.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/String.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace kelmo::ObjectJSON {

namespace {

// Nothing appended is taken back on failure, so out is a whole document only once value() has
// returned true for the root. One Writer serves one document, as out and error are not reset.
class Writer {
public:
    Writer(size_t cap, size_t maxDepth) : m_cap(cap), m_maxDepth(maxDepth) { }
    std::string out;
    std::string error;

    // Writes one value, calling itself with depth + 1 for the children of an array or dictionary.
    // The cap is tested between pieces, so out can run a little past it before the refusal; the
    // test on leaving a container catches what the last child and the closing bracket added.
    bool value(const Object& object, size_t depth)
    {
        // The root has depth 0, so with a limit of 64 a value inside 64 containers is written and
        // one inside 65 is refused.
        if (depth > m_maxDepth)
            return fail("nested too deep");
        if (out.size() > m_cap)
            return fail("too long");
        if (IsNullPlaceholder(&object)) {
            out += "null";
            return true;
        }
        if (const auto* s = DynamicCast<String>(&object)) {
            // Each unit takes at least a byte: refused before it is encoded.
            if (s->Length() > m_cap || out.size() + s->Length() > m_cap)
                return fail("too long");
            string(s->View());
            // Tested again because encoding can lengthen the text: a newline is one unit but six
            // bytes as an escape.
            if (out.size() > m_cap)
                return fail("too long");
            return true;
        }
        if (const auto* n = DynamicCast<Number>(&object))
            return number(*n);
        if (const auto* a = DynamicCast<Array>(&object)) {
            out += '[';
            for (uint32_t i = 0; i < a->Count(); ++i) {
                if (i)
                    out += ',';
                const Object* item = a->ObjectAt(i);
                // A null slot is written as null rather than skipped, so the items after it keep
                // their index when read back.
                if (!value(item ? *item : *Null::Get(), depth + 1))
                    return false;
            }
            out += ']';
            return out.size() <= m_cap || fail("too long");
        }
        if (const auto* d = DynamicCast<Dictionary>(&object)) {
            // Pointers are sorted so that no key is copied. Keys compare by UTF-16 unit, not by
            // numeric value or locale: "10" comes before "9" and "B" before "a". The text
            // therefore does not depend on the order in which Entries() yields them.
            std::vector<const std::pair<const std::u16string, RefPtr<Object>>*> entries;
            for (const auto& entry : d->Entries())
                entries.push_back(&entry);
            std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
            out += '{';
            bool first = true;
            for (const auto* entry : entries) {
                if (!first)
                    out += ',';
                first = false;
                string(entry->first);
                out += ':';
                if (!value(entry->second ? *entry->second : *Null::Get(), depth + 1))
                    return false;
            }
            out += '}';
            return out.size() <= m_cap || fail("too long");
        }
        return fail("not a property value");
    }

private:
    // Keeps the first reason given, and returns false so that callers can fail in one return
    // statement.
    bool fail(const char* reason)
    {
        if (error.empty())
            error = reason;
        return false;
    }
    bool number(const Number& n)
    {
        switch (n.GetKind()) {
        case Number::Kind::Boolean:
            out += n.BoolValue() ? "true" : "false";
            return true;
        case Number::Kind::Integer:
            out += std::to_string(n.IntegerValue());
            return true;
        case Number::Kind::Double: {
            const double v = n.DoubleValue();
            // The JSON grammar has no spelling for infinity or NaN, so Reader could not take them
            // back.
            if (!std::isfinite(v))
                return fail("a number that is not finite");
            char buffer[32];
            // Without a precision, to_chars gives the shortest text that reads back to the same
            // double, with a point as separator in every locale. That is at most 24 characters, so
            // the buffer is large enough.
            const auto [end, code] = std::to_chars(buffer, buffer + sizeof buffer, v);
            if (code != std::errc())
                return fail("a number that cannot be written");
            // For 3.0 to_chars writes "3", which Reader would turn into an integer; the suffix
            // makes it "3.0". A text such as "1e+30" already carries its mark and is left alone.
            std::string text(buffer, end);
            // Read back as a double, not an integer.
            if (text.find_first_of(".eE") == std::string::npos)
                text += ".0";
            out += text;
            return true;
        }
        }
        return fail("a number of no kind");
    }
    void string(std::u16string_view text)
    {
        out += '"';
        // Runs of well-formed text as UTF-8; a lone surrogate as its escape.
        size_t start = 0;
        // Tells whether the unit at i is half of a surrogate pair without its other half. A high
        // unit looks at its right neighbour and a low one at its left, so both halves of a good
        // pair stay in the run.
        auto lone = [&text](size_t i) {
            const char16_t u = text[i];
            if (u >= 0xD800 && u <= 0xDBFF)
                return !(i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF);
            if (u >= 0xDC00 && u <= 0xDFFF)
                return !(i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF);
            return false;
        };
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && !lone(i))
                continue;
            encoded(text.substr(start, i - start));
            if (i < text.size()) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(text[i]));
                out += buffer;
            }
            start = i + 1;
        }
        out += '"';
    }
    void encoded(std::u16string_view text)
    {
        std::string utf8 = Unicode::EncodeUTF8(text);
        // The bytes must be unsigned here: as signed chars, those of a multi-byte character would
        // be negative and fall into the control character branch. They are copied unchanged, while
        // quotes, backslashes and controls are escaped.
        for (unsigned char c : utf8) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += char(c);
            } else if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += char(c);
            }
        }
    }
    size_t m_cap;
    size_t m_maxDepth;
};

// A recursive descent parser over a view, so the text must outlive it. A null pointer means
// failure throughout; a JSON null yields the Null object instead, which lets callers test the
// pointer alone.
class Reader {
public:
    Reader(std::string_view text, size_t maxDepth) : m_text(text), m_maxDepth(maxDepth) { }
    std::string error;
    size_t offset = 0;

    RefPtr<Object> document()
    {
        RefPtr<Object> v = value(0);
        if (!v)
            return nullptr;
        space();
        // One document holds one value: "1 2" parses the 1 and is then refused here.
        if (offset != m_text.size())
            return fail("text after the value");
        return v;
    }

private:
    // Leaves offset where reading stopped, since Parse adds it to the message. Callers must return
    // at once and not read on.
    RefPtr<Object> fail(const char* reason)
    {
        if (error.empty())
            error = reason;
        return nullptr;
    }
    void space()
    {
        while (offset < m_text.size()
            && (m_text[offset] == ' ' || m_text[offset] == '\t' || m_text[offset] == '\n' || m_text[offset] == '\r'))
            ++offset;
    }
    // Moves offset only on a match. It does not look at what follows the word: in "truex" the word
    // is taken, and the x is refused by whoever expects a comma, a bracket or the end. offset must
    // not lie beyond the text, or substr throws.
    bool take(std::string_view word)
    {
        if (m_text.substr(offset, word.size()) != word)
            return false;
        offset += word.size();
        return true;
    }
    // The first character after white space picks the kind of value, and the method chosen starts
    // with offset still on that character.
    RefPtr<Object> value(size_t depth)
    {
        if (depth > m_maxDepth)
            return fail("nested too deep");
        space();
        if (offset >= m_text.size())
            return fail("a value is missing");
        const char c = m_text[offset];
        if (c == '{')
            return object(depth);
        if (c == '[')
            return array(depth);
        if (c == '"') {
            std::u16string text;
            if (!string(text))
                return nullptr;
            return String::Create(std::move(text));
        }
        if (take("true"))
            return Number::CreateBoolean(true);
        if (take("false"))
            return Number::CreateBoolean(false);
        if (take("null"))
            return Null::Get();
        // Whatever is left must be a number, so a stray character is also reported from there, as
        // "not a value".
        return number();
    }
    RefPtr<Object> object(size_t depth)
    {
        ++offset;
        Ref<Dictionary> d = Dictionary::Create();
        space();
        if (offset < m_text.size() && m_text[offset] == '}') {
            ++offset;
            return d;
        }
        // After a comma the loop insists on another key, which is how {"a":1,} is refused; the
        // empty object has to be handled before the loop for the same reason.
        for (;;) {
            space();
            std::u16string key;
            if (offset >= m_text.size() || m_text[offset] != '"')
                return fail("a key is missing");
            if (!string(key))
                return nullptr;
            space();
            if (offset >= m_text.size() || m_text[offset] != ':')
                return fail("a colon is missing");
            ++offset;
            RefPtr<Object> v = value(depth + 1);
            if (!v)
                return nullptr;
            d->Set(key, v);
            space();
            if (offset < m_text.size() && m_text[offset] == ',') {
                ++offset;
                continue;
            }
            if (offset < m_text.size() && m_text[offset] == '}') {
                ++offset;
                return d;
            }
            return fail("a comma or brace is missing");
        }
    }
    RefPtr<Object> array(size_t depth)
    {
        ++offset;
        std::vector<RefPtr<Object>> items;
        space();
        if (offset < m_text.size() && m_text[offset] == ']') {
            ++offset;
            return Array::Create(std::move(items));
        }
        // In "[1,]" the comma leads back to value(), which finds the bracket and fails, so a
        // closing bracket is accepted only after an item or straight after the opening one.
        for (;;) {
            RefPtr<Object> v = value(depth + 1);
            if (!v)
                return nullptr;
            items.push_back(v);
            space();
            if (offset < m_text.size() && m_text[offset] == ',') {
                ++offset;
                continue;
            }
            if (offset < m_text.size() && m_text[offset] == ']') {
                ++offset;
                return Array::Create(std::move(items));
            }
            return fail("a comma or bracket is missing");
        }
    }
    static int Hex(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }
    // Reads from the opening quote to just past the closing one, appending to text. Plain
    // stretches are decoded a run at a time and escapes singly: for ab\ncd the run "ab", the line
    // feed and the run "cd" are added in turn.
    bool string(std::u16string& text)
    {
        ++offset; // the quote
        // The bytes since the last escape, decoded as one run.
        size_t runStart = offset;
        // Must be called while offset stands at the end of the run. A run ends at a quote or a
        // backslash, and since neither byte occurs inside a multi-byte UTF-8 sequence, no valid
        // sequence is cut in two.
        auto flush = [&]() {
            if (offset == runStart)
                return true;
            const std::string_view run = m_text.substr(runStart, offset - runStart);
            bool ascii = true;
            for (char c : run)
                ascii = ascii && static_cast<unsigned char>(c) < 0x80;
            // ASCII bytes equal their UTF-16 units, so they can be widened directly without the
            // decoder.
            if (ascii) {
                text.append(run.begin(), run.end());
                return true;
            }
            std::u16string decoded;
            if (!Unicode::DecodeUTF8(run, decoded))
                return false;
            text += decoded;
            return true;
        };
        while (offset < m_text.size()) {
            const unsigned char c = static_cast<unsigned char>(m_text[offset]);
            if (c == '"') {
                if (!flush()) {
                    fail("text that is not UTF-8");
                    return false;
                }
                ++offset;
                return true;
            }
            // A raw line feed or tab is refused inside a string; it has to come as an escape.
            if (c < 0x20) {
                fail("a control character in a string");
                return false;
            }
            if (c != '\\') {
                ++offset;
                continue;
            }
            // The run before the backslash goes in first, or the escaped character would land
            // ahead of it.
            if (!flush()) {
                fail("text that is not UTF-8");
                return false;
            }
            // A backslash as the last byte has nothing to escape, and the string counts as not
            // closed.
            if (offset + 1 >= m_text.size())
                break;
            const char e = m_text[offset + 1];
            offset += 2;
            switch (e) {
            case '"':
            case '\\':
            case '/':
                text += char16_t(e);
                break;
            case 'b':
                text += u'\b';
                break;
            case 'f':
                text += u'\f';
                break;
            case 'n':
                text += u'\n';
                break;
            case 'r':
                text += u'\r';
                break;
            case 't':
                text += u'\t';
                break;
            case 'u': {
                // At least two bytes were there for the backslash and its letter, so offset is at
                // most the size and the unsigned subtraction cannot wrap.
                if (m_text.size() - offset < 4) {
                    fail("a short escape");
                    return false;
                }
                int unit = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = Hex(m_text[offset + size_t(i)]);
                    if (h < 0) {
                        fail("a bad escape");
                        return false;
                    }
                    unit = unit * 16 + h;
                }
                offset += 4;
                text += char16_t(unit);
                break;
            }
            default:
                fail("a bad escape");
                return false;
            }
            // The next run starts after the escape; otherwise its raw characters would be decoded
            // as text as well.
            runStart = offset;
        }
        fail("a string is not closed");
        return false;
    }
    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    static bool Grammatical(std::string_view n)
    {
        size_t i = 0;
        auto digits = [&n, &i]() {
            const size_t from = i;
            while (i < n.size() && n[i] >= '0' && n[i] <= '9')
                ++i;
            return i - from;
        };
        if (i < n.size() && n[i] == '-')
            ++i;
        // A leading zero stands alone: for "01" only the 0 is taken, and the 1 left over makes the
        // final comparison false.
        if (i < n.size() && n[i] == '0')
            ++i;
        else if (!digits())
            return false;
        if (i < n.size() && n[i] == '.') {
            ++i;
            if (!digits())
                return false;
        }
        if (i < n.size() && (n[i] == 'e' || n[i] == 'E')) {
            ++i;
            if (i < n.size() && (n[i] == '+' || n[i] == '-'))
                ++i;
            if (!digits())
                return false;
        }
        return i == n.size();
    }
    // Gathers the characters a number may hold without regard to order, then lets Grammatical()
    // judge the whole, so "1-2" is refused as one bad number. A point, an exponent or an inner
    // sign rules out the integer path.
    RefPtr<Object> number()
    {
        const size_t start = offset;
        if (offset < m_text.size() && m_text[offset] == '-')
            ++offset;
        bool fraction = false;
        while (offset < m_text.size()) {
            const char c = m_text[offset];
            if (c >= '0' && c <= '9') {
                ++offset;
            } else if (c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-') {
                fraction = true;
                ++offset;
            } else {
                break;
            }
        }
        const std::string_view digits = m_text.substr(start, offset - start);
        if (digits.empty() || digits == "-")
            return fail("not a value");
        if (!Grammatical(digits))
            return fail("a bad number");
        if (!fraction) {
            // An integer beyond 64 bits fails here and falls through to the double below:
            // 9223372036854775807 stays an integer, while 9223372036854775808 becomes a double and
            // may lose digits.
            int64_t v = 0;
            const auto [end, code] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
            if (code == std::errc() && end == digits.data() + digits.size())
                return Number::CreateInteger(v);
        }
        double v = 0;
        const auto [end, code] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        // A magnitude too large for a double, such as 1e400, is refused rather than turned into
        // infinity.
        if (code != std::errc() || end != digits.data() + digits.size() || !std::isfinite(v))
            return fail("a bad number");
        return Number::CreateDouble(v);
    }
    std::string_view m_text;
    size_t m_maxDepth;
};

} // namespace

// The caller can lower the cap but not raise it above kMaxBytes; a larger one needs the overload
// that also takes a depth.
std::optional<std::string> Serialize(const Object& value, size_t maxBytes, std::string* error)
{
    return Serialize(value, std::min(maxBytes, kMaxBytes), kMaxDepth, error);
}

// Sets *error only on failure, and then returns no partial text.
std::optional<std::string> Serialize(const Object& value, size_t maxBytes, size_t maxDepth, std::string* error)
{
    Writer writer(maxBytes, maxDepth);
    if (!writer.value(value, 0)) {
        if (error)
            *error = writer.error;
        return std::nullopt;
    }
    // The move is needed because out is a member, which a return statement would otherwise copy.
    return std::move(writer.out);
}

RefPtr<Object> Parse(std::string_view text, std::string* error)
{
    return Parse(text, kMaxBytes, kMaxDepth, error);
}

RefPtr<Object> Parse(std::string_view text, size_t maxBytes, size_t maxDepth, std::string* error)
{
    // Checked before any parsing, so a text over the limit costs no work and its message has no
    // byte offset.
    if (text.size() > maxBytes) {
        if (error)
            *error = "too long";
        return nullptr;
    }
    Reader reader(text, maxDepth);
    RefPtr<Object> result = reader.document();
    // For {"a"1} the message is "a colon is missing at byte 4". On success *error is left as it
    // was.
    if (!result && error)
        *error = reader.error + " at byte " + std::to_string(reader.offset);
    return result;
}

} // namespace kelmo::ObjectJSON
