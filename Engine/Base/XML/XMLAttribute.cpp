/*
 * Makes attributes over slices of borrowed text and turns their stored values into strings,
 * numbers and match results. Apart from GetValue_, which looks at the slice alone, the readers
 * start from ValueView, so parsed and edited values pass through the same unquoting and decoding.
 * The creators funnel into CreateIn, which records whether the object sits in an arena; the
 * destroying delete reads that record to give the memory back the right way. Slices are not
 * copied, so their buffer must outlive the attribute.
 */
#include "Engine/Base/XML/XMLAttribute.h"

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLWriter.h"

#include <charconv>
#include <string>

namespace kelmo {

namespace {

bool IsQuote(char16_t c)
{
    return c == u'"' || c == u'\'';
}

// Sign and decimal digits, saturating at the 32-bit range; 0 without digits.
int32_t ReadSignedDigits(std::u16string_view text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Held within int32: a number past 32 bits saturates rather than wraps
    // to a value of the other sign.
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Growth stops once the value has passed INT32_MAX, so it stays below about 2.2e10 and
        // cannot overflow int64. "99999999999" stops at 9999999999 and is returned as 2147483647;
        // with a minus sign it becomes -2147483648.
        if (value <= INT32_MAX)
            value = value * 10 + (text[i] - u'0');
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The units between the first and the last one (a quoted form), or nothing
// when there are fewer than two.
std::u16string_view Inner(std::u16string_view value)
{
    // The last unit is dropped without a look at what it is, unlike Unquote: a value of quote, a,
    // b gives "a" here and "ab" there.
    return value.size() >= 2 ? value.substr(1, value.size() - 2) : std::u16string_view();
}

// Leading white space skipped, the longest number at the start; 0 when none.
double ReadLenientDouble(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && XMLHelper::IsWhiteSpace(text[i]))
        ++i;
    std::string ascii;
    ascii.reserve(32);
    // std::from_chars reads a leading minus but refuses a plus, so the plus is taken off first.
    if (i < text.size() && text[i] == u'+')
        ++i;
    for (; i < text.size() && text[i] < 128 && ascii.size() < 400; ++i)
        ascii.push_back(static_cast<char>(text[i]));
    double value = 0;
    auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value, std::chars_format::general);
    if (result.ec != std::errc() && result.ec != std::errc::result_out_of_range)
        return 0;
    return value;
}

} // namespace

Ref<XMLAttribute> XMLAttribute::Create(
    const char16_t* nameBuffer, uint32_t nameLength, const char16_t* valueBuffer, uint32_t valueLength)
{
    return Create(nameBuffer, 0, nameLength, valueBuffer, 0, valueLength);
}

Ref<XMLAttribute> XMLAttribute::Create(const char16_t* nameBuffer, uint32_t nameOffset, uint32_t nameLength,
    const char16_t* valueBuffer, uint32_t valueOffset, uint32_t valueLength)
{
    return CreateIn(nullptr, nameBuffer, nameOffset, nameLength, valueBuffer, valueOffset, valueLength);
}

Ref<XMLAttribute> XMLAttribute::CreateIn(XMLArena* arena, const char16_t* nameBuffer, uint32_t nameOffset,
    uint32_t nameLength, const char16_t* valueBuffer, uint32_t valueOffset, uint32_t valueLength)
{
    Ref<XMLAttribute> attribute = adoptRef(new (arena) XMLAttribute());
    // Must be set before the reference can be dropped, because the delete that follows chooses
    // between arena and heap by it.
    attribute->m_bInArena = arena != nullptr;
    attribute->SetName(nameBuffer, nameOffset, nameLength);
    attribute->SetValueEx(valueBuffer, valueOffset, valueLength);
    return attribute;
}

// The language calls this form when a constructor throws after the matching placement new.
void XMLAttribute::operator delete(void* block, XMLArena* arena) noexcept
{
    ForgetItem(block, arena);
}

void XMLAttribute::operator delete(XMLAttribute* attribute, std::destroying_delete_t) noexcept
{
    // Read before the destructor runs, since the object's members may not be touched afterwards. A
    // destroying delete has to call the destructor itself.
    bool inArena = attribute->m_bInArena;
    attribute->~XMLAttribute();
    FreeItem(attribute, sizeof(XMLAttribute), inArena);
}

Ref<XMLAttribute> XMLAttribute::Create(
    const char16_t* nameBuffer, uint32_t nameOffset, uint32_t nameLength, String* value, bool)
{
    Ref<XMLAttribute> attribute = CreateHeap();
    attribute->SetName(nameBuffer, nameOffset, nameLength);
    attribute->m_psValueOverride = value;
    return attribute;
}

Ref<XMLAttribute> XMLAttribute::Create(const String* name, String* value)
{
    Ref<XMLAttribute> attribute = CreateHeap();
    attribute->m_psNameOverride = name ? RefPtr<String>(name->Copy()) : nullptr;
    attribute->m_psValueOverride = value;
    return attribute;
}

void XMLAttribute::SetValueEx(const char16_t* buffer, uint32_t offset, uint32_t length)
{
    m_szValue_ = buffer;
    m_uiValueOffset = offset;
    m_uiValueLength = length;
}

RefPtr<String> XMLAttribute::MakeValue(String* value, bool escape, bool quote)
{
    if (!escape && !quote)
        return value;
    // With quoting asked for, a null value goes on and becomes a pair of quotes with nothing
    // between them.
    if (!value && !quote)
        return nullptr;
    std::u16string text;
    std::u16string_view source = value ? value->View() : std::u16string_view();
    text.reserve(source.size() + 2);
    if (quote)
        text.push_back(u'"');
    if (escape)
        XMLWriter::AppendEscaped(text, source, true);
    else
        text.append(source);
    if (quote)
        text.push_back(u'"');
    return MutableString::Create(text);
}

void XMLAttribute::SetValue_(String* value, bool escape, bool quote)
{
    // The slice has to go too: when MakeValue returns null, ValueView falls back to the slice, and
    // the old parsed value would show again.
    m_szValue_ = nullptr;
    m_uiValueOffset = 0;
    m_uiValueLength = 0;
    m_psValueOverride = MakeValue(value, escape, quote);
}

Ref<String> XMLAttribute::GetValue_(bool decode) const
{
    if (!m_szValue_)
        return String::Create();
    std::u16string_view slice(m_szValue_ + m_uiValueOffset, m_uiValueLength);
    if (!decode)
        return String::Create(slice);
    return XMLHelper::Decode(slice, XMLHelper::Normalization::kAttribute);
}

std::u16string_view XMLAttribute::Unquote(std::u16string_view value) noexcept
{
    // The two ends are tested apart, so a quote missing on one side does not matter. A value of
    // one quote is empty after the first step, and the second then leaves it alone.
    if (!value.empty() && IsQuote(value.front()))
        value.remove_prefix(1);
    if (!value.empty() && IsQuote(value.back()))
        value.remove_suffix(1);
    return value;
}

Ref<String> XMLAttribute::GetUnquotedValue(bool decode) const
{
    std::u16string_view value = Unquote(ValueView());
    return decode ? XMLHelper::Decode(value, XMLHelper::Normalization::kAttribute) : String::Create(value);
}

int32_t XMLAttribute::GetIntValue() const
{
    std::u16string_view value = ValueView();
    if (value.empty())
        return 0;
    if (IsQuote(value.front()))
        return ReadSignedDigits(Inner(value));
    // White space is skipped for an unquoted edited value, so " 12" gives 12. A quoted value or a
    // slice must start with its sign or digit: the same text inside quotes gives 0.
    if (!m_psValueOverride)
        return ReadSignedDigits(value);
    size_t i = 0;
    while (i < value.size() && XMLHelper::IsWhiteSpace(value[i]))
        ++i;
    return ReadSignedDigits(value.substr(i));
}

double XMLAttribute::GetRealValue() const
{
    std::u16string_view value = ValueView();
    if (value.empty())
        return 0;
    if (IsQuote(value.front()))
        value = Inner(value);
    return ReadLenientDouble(value);
}

bool XMLAttribute::MatchValue(const String* value) const
{
    std::u16string_view stored = ValueView();
    if (!stored.empty() && IsQuote(stored.front()))
        stored = Inner(stored);
    std::u16string_view wanted = value ? value->View() : std::u16string_view();
    // Without these four units decoding would change nothing, so the views are compared directly
    // and no string is made.
    if (stored.find_first_of(u"&\r\n\t") == std::u16string_view::npos)
        return stored == wanted;
    std::u16string decoded;
    XMLHelper::AppendDecoded(decoded, stored, XMLHelper::Normalization::kAttribute);
    return decoded == wanted;
}

bool XMLAttribute::Match(const XMLAttribute& attribute) const
{
    if (!XMLItem::Match(attribute))
        return false;
    std::u16string_view a = Unquote(ValueView());
    std::u16string_view b = Unquote(attribute.ValueView());
    if (a.find_first_of(u"&\r\n\t") == std::u16string_view::npos
        && b.find_first_of(u"&\r\n\t") == std::u16string_view::npos)
        return a == b;
    // One side with a reference is enough to decode both, so '&#65;' in single quotes matches "A"
    // in double quotes.
    std::u16string da, db;
    XMLHelper::AppendDecoded(da, a, XMLHelper::Normalization::kAttribute);
    XMLHelper::AppendDecoded(db, b, XMLHelper::Normalization::kAttribute);
    return da == db;
}

Ref<XMLAttribute> XMLAttribute::Clone() const
{
    // Slices stay valid in the arena they point into.
    Ref<XMLAttribute> clone = CreateIn(GetArena(), nullptr, 0, 0, nullptr, 0, 0);
    clone->SetName(m_szName_, m_uiNameOffset, m_uiNameLength);
    if (m_psNameOverride)
        clone->m_psNameOverride = m_psNameOverride->Copy();
    clone->SetValueEx(m_szValue_, m_uiValueOffset, m_uiValueLength);
    // Sharing the string is enough to keep the two apart: SetValue_ puts a new string in place and
    // does not change the old one.
    clone->m_psValueOverride = m_psValueOverride;
    return clone;
}

} // namespace kelmo
