#pragma once

// Small readers and writers of unprefixed SpreadsheetML attributes shared by
// the worksheet and workbook wrappers (used inside Engine/XLSX only).

#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Platform/Foundation/String.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelmo::XLSXXMLHelper {

// The namespace of pre-release producers' workbooks.
inline constexpr std::u16string_view kPreReleaseSpreadsheetML = u"http://schemas.microsoft.com/office/excel/2006/2";

// The SpreadsheetML namespaces: transitional, strict, and the one of
// pre-release producers.
inline bool IsSpreadsheetML(std::u16string_view uri)
{
    return uri == u"http://schemas.openxmlformats.org/spreadsheetml/2006/main"
        || uri == u"http://purl.oclc.org/ooxml/spreadsheetml/main" || uri == kPreReleaseSpreadsheetML;
}

// The attribute of that exact name; null when absent.
inline const XMLAttribute* FindAttribute(const XMLTag& tag, std::u16string_view name)
{
    for (uint32_t i = 0, count = tag.GetAttributeCount(); i < count; ++i) {
        const XMLAttribute* attribute = tag.GetAttribute(i);
        if (attribute->NameView() == name)
            return attribute;
    }
    return nullptr;
}

// The value as stored, quotes removed, not decoded (numbers, references).
inline std::u16string_view RawValue(const XMLTag& tag, std::u16string_view name, bool* present = nullptr)
{
    const XMLAttribute* attribute = FindAttribute(tag, name);
    if (present)
        *present = attribute != nullptr;
    return attribute ? XMLAttribute::Unquote(attribute->ValueView()) : std::u16string_view();
}

// The value decoded; null when absent.
inline RefPtr<String> DecodedValue(const XMLTag& tag, std::u16string_view name)
{
    const XMLAttribute* attribute = FindAttribute(tag, name);
    return attribute ? RefPtr<String>(attribute->GetUnquotedValue(true)) : nullptr;
}

// Decimal digits only (no sign, no blanks), at most max; false otherwise.
inline bool ParseUnsigned(std::u16string_view text, int64_t max, int64_t* value)
{
    if (text.empty() || text.size() > 19)
        return false;
    int64_t result = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return false;
        result = result * 10 + (c - u'0');
        if (result > max)
            return false;
    }
    *value = result;
    return true;
}

// An optional "-" then digits, within 32 bits; false otherwise.
inline bool ParseInt32(std::u16string_view text, int32_t* value)
{
    bool negative = !text.empty() && text.front() == u'-';
    int64_t magnitude = 0;
    if (!ParseUnsigned(negative ? text.substr(1) : text, int64_t(INT32_MAX) + (negative ? 1 : 0), &magnitude))
        return false;
    *value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

// A decimal real ("1.5", "-2E3"), whole text; false otherwise.
inline bool ParseReal(std::u16string_view text, double* value)
{
    if (text.empty() || text.size() > 64)
        return false;
    char buffer[65];
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= 128)
            return false;
        buffer[i] = static_cast<char>(text[i]);
    }
    const char* begin = buffer + (buffer[0] == '+' ? 1 : 0);
    const auto result = std::from_chars(begin, buffer + text.size(), *value);
    return result.ec == std::errc() && result.ptr == buffer + text.size();
}

inline Ref<String> Decimal(int64_t value)
{
    return String::CreateFromLatin1(std::to_string(value));
}

// The shortest text that reads back as value ("12.5", "0.1").
inline Ref<String> Real(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return String::CreateFromLatin1(std::string(buffer, result.ec == std::errc() ? result.ptr : buffer));
}

// A true SpreadsheetML boolean ("1" or "true").
inline bool IsTrue(std::u16string_view value)
{
    return value == u"1" || value == u"true";
}

// Sets (escaped once) or, for null, removes the attribute.
inline void SetValue(XMLTag& tag, std::u16string_view name, const String* value)
{
    Ref<String> attributeName = String::Create(name);
    tag.SetAttributeEx(attributeName.get(), value ? value->Copy().get() : nullptr, true, true);
}

inline Ref<String> QualifiedName(const std::u16string& prefix, std::u16string_view local)
{
    if (prefix.empty()) {
        // The names a cell edit makes, once per cell: shared constants.
        if (local == u"v")
            return Ref<String>(*KSTR("v"));
        if (local == u"f")
            return Ref<String>(*KSTR("f"));
        if (local == u"c")
            return Ref<String>(*KSTR("c"));
        if (local == u"is")
            return Ref<String>(*KSTR("is"));
        if (local == u"t")
            return Ref<String>(*KSTR("t"));
        if (local == u"row")
            return Ref<String>(*KSTR("row"));
        return String::Create(local);
    }
    std::u16string name = prefix;
    name += u':';
    name += local;
    return String::Create(std::move(name));
}

} // namespace kelmo::XLSXXMLHelper
