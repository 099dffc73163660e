/*
 * Builds, compares, decodes and edits UTF-16 texts held in the toolkit's string types. Byte input
 * funnels into stringWithBytes, and percent escapes go through PercentDecoded, which both
 * URLDecodedString and dictionaryFromQueryString use. Decoding failures come back as null rather
 * than as a partial text, so callers must test the result. The functions keep no state between
 * calls; those taking a MutableString change it in place.
 */
#include "App/Classes/Animations/Jub/StringAdditions.h"

#include "Platform/Foundation/Locale.h"
#include "Platform/Foundation/Unicode.h"

#include <limits>
#include <string_view>

namespace kelmo {

namespace {

// "%C3%A9" gives the two bytes C3 A9, which decode together as one "é"; decoding each escape by
// itself would fail on both halves.
RefPtr<String> PercentDecoded(std::u16string_view text)
{
    // Escapes become bytes; other units are re-encoded as UTF-8 so the whole
    // text is decoded once and an escaped sequence may span other units.
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The bound i + 2 < size keeps both digit reads inside the text, so "%4" at the very end
        // falls through and is copied as plain characters.
        if (text[i] == u'%' && i + 2 < text.size() && Unicode::HexDigitValue(text[i + 1]) >= 0
            && Unicode::HexDigitValue(text[i + 2]) >= 0) {
            bytes.push_back(
                static_cast<char>(Unicode::HexDigitValue(text[i + 1]) * 16 + Unicode::HexDigitValue(text[i + 2])));
            i += 2;
            continue;
        }
        char32_t c = text[i];
        // A surrogate pair must be joined before encoding, since UTF-8 has no form for half of
        // one. D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the extra step of i
        // skips the low half.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            return nullptr; // a lone surrogate is not text
        }
        Unicode::AppendUTF8(bytes, c);
    }
    return String::CreateFromUTF8(bytes);
}

} // namespace

RefPtr<String> stringWithBytes(const uint8_t* bytes, size_t length, TextEncoding encoding)
{
    // A null pointer is accepted only with length 0, where it yields an empty view and so the same
    // result as any empty input.
    if (!bytes && length)
        return nullptr;
    std::string_view view(reinterpret_cast<const char*>(bytes), bytes ? length : 0);
    switch (encoding) {
    case TextEncoding::UTF8:
        return String::CreateFromUTF8(view);
    case TextEncoding::Latin1:
        return String::CreateFromLatin1(view);
    case TextEncoding::UTF16LittleEndian: {
        // An odd length would leave half a code unit at the end, so it is refused. Otherwise bytes
        // pair up low byte first: 41 00 becomes 0x0041. A byte order mark is not stripped but
        // stays as the first unit.
        if (length % 2)
            return nullptr;
        std::u16string units(length / 2, u'\0');
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        return String::Create(std::move(units));
    }
    }
    return nullptr;
}

RefPtr<String> stringWithData(const Data* data, TextEncoding encoding)
{
    if (!data)
        return nullptr;
    return stringWithBytes(data->Bytes(), data->Length(), encoding);
}

Ref<String> stringWithTCHAR(uint16_t unit)
{
    return String::Create(std::u16string(1, static_cast<char16_t>(unit)));
}

Ref<Data> data(const String& text)
{
    std::string bytes = text.UTF8();
    return Data::Create(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

RefPtr<String> string(const Data& bytes)
{
    return String::CreateFromUTF8(std::string_view(reinterpret_cast<const char*>(bytes.Bytes()), bytes.Length()));
}

// Compares by collation rather than unit by unit, so the outcome follows the collation's idea of
// equality. A null other is unequal even to an empty text, unlike in StringsEqual.
bool localizedEqualToString(const String& text, const String* other)
{
    return other && Unicode::CollateCompare(text.View(), other->View()) == 0;
}

bool localizedCaseInsensitiveEqualToString(const String& text, const String* other)
{
    return other && Unicode::CollateCompare(text.View(), other->View(), true) == 0;
}

bool caseInsensitiveEqualToString(const String& text, const String* other)
{
    return other && Unicode::EqualsIgnoringCase(text.View(), other->View());
}

// Both sides are reduced to views and compared by code unit, with no case folding or
// normalization; null equals null and null equals "".
bool StringsEqual(const String* a, const String* b)
{
    std::u16string_view x = a ? a->View() : std::u16string_view();
    std::u16string_view y = b ? b->View() : std::u16string_view();
    return x == y;
}

// Parses by hand so that no input can fail: a text without leading digits gives 0, and "12px"
// gives 12. A negative value returns as its two's complement bits, so "-1" comes back as
// 0xFFFFFFFFFFFFFFFF and a caller casts to int64_t to see the sign.
uint64_t unsignedLongLong(const String& text)
{
    std::u16string_view v = text.View();
    size_t i = 0;
    while (i < v.size() && (v[i] == u' ' || v[i] == u'\t' || v[i] == u'\n' || v[i] == u'\r'))
        ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == u'+' || v[i] == u'-'))
        negative = v[i++] == u'-';
    // Accumulate the magnitude as unsigned, saturating at the signed range.
    uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
    uint64_t magnitude = 0;
    for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) {
        uint64_t digit = v[i] - u'0';
        // Tests before multiplying, so the product cannot overflow. With the positive limit
        // 9223372036854775807 and magnitude 922337203685477580, digit 7 passes because (limit - 7)
        // / 10 equals the magnitude, while digit 8 gives a quotient one lower and saturates.
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    return negative ? uint64_t(0) - magnitude : magnitude;
}

RefPtr<String> URLDecodedString(const String& text)
{
    return PercentDecoded(text.View());
}

// Splitting comes before decoding, so an escaped "%26" or "%3D" stays part of its key or value.
// "a=1=2&b&c=%33" gives a: "1" and c: "3", with b skipped for lack of "=".
Ref<Dictionary> dictionaryFromQueryString(const String& text)
{
    Ref<Dictionary> result = Dictionary::Create();
    std::u16string_view rest = text.View();
    while (true) {
        size_t amp = rest.find(u'&');
        std::u16string_view piece = rest.substr(0, amp);
        size_t eq = piece.find(u'=');
        if (eq != std::u16string_view::npos) {
            std::u16string_view value = piece.substr(eq + 1);
            // When there is no second "=", find returns npos and substr keeps the whole value.
            value = value.substr(0, value.find(u'='));
            RefPtr<String> key = PercentDecoded(piece.substr(0, eq));
            RefPtr<String> decoded = PercentDecoded(value);
            if (key && decoded)
                result->Set(key->View(), decoded);
        }
        // The last piece has no "&" after it, so the loop ends only once that piece is handled; an
        // empty text makes one pass and adds nothing.
        if (amp == std::u16string_view::npos)
            break;
        rest.remove_prefix(amp + 1);
    }
    return result;
}

void safeAppendString(MutableString& text, const String* other)
{
    if (other)
        text.Append(*other);
}

void prependString(MutableString& text, const String& other)
{
    text.Storage().insert(0, other.View());
}

void appendCharacter(MutableString& text, char16_t unit)
{
    text.AppendChar(unit);
}

void prependCharacter(MutableString& text, char16_t unit)
{
    text.Storage().insert(text.Storage().begin(), unit);
}

void appendCharacters(MutableString& text, const char16_t* units, size_t count)
{
    if (units && count)
        text.Append(std::u16string_view(units, count));
}

// The first test guards the doubling against wrapping, and units stays unwritten when it fails.
// When only the size limit fails, units does hold the computed length. The largest accepted
// byteCount is 1073741823.
bool HexStringLength(uint64_t byteCount, uint64_t& units)
{
    if (byteCount > std::numeric_limits<uint64_t>::max() / 2)
        return false;
    units = byteCount * 2;
    return units <= kMaxHexStringUnits;
}

RefPtr<String> hexString(const Data& bytes)
{
    uint64_t units = 0;
    // The length is checked before the buffer is allocated, which also makes the narrowing to
    // size_t below lossless.
    if (!HexStringLength(bytes.Length(), units))
        return nullptr;
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    std::u16string text(static_cast<size_t>(units), u'0');
    const uint8_t* p = bytes.Bytes();
    for (size_t i = 0; i < bytes.Length(); ++i) {
        // Byte 0x3F writes "3" at 2 * i and "f" at 2 * i + 1.
        text[2 * i] = kDigits[p[i] >> 4];
        text[2 * i + 1] = kDigits[p[i] & 0xF];
    }
    return String::Create(std::move(text));
}

std::string safeCurrentLocale()
{
    return Locale::CurrentName();
}

} // namespace kelmo
