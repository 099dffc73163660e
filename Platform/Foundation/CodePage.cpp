/*
 * Converts text between numbered code pages and UTF-16 through ICU. Every conversion opens its own
 * converter from the page number and closes it on return, so calls share no state. The lenient
 * decoder replaces bad input and falls back to another page, while the strict decoder and the
 * encoder stop at the first unit they cannot map and leave the output empty.
 */
#include "Platform/Foundation/CodePage.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <cstdio>
#include <memory>

namespace kelmo::CodePage {

namespace {

using Converter = std::unique_ptr<UConverter, decltype(&ucnv_close)>;

// ICU's name for a Windows code page.
std::string ConverterName(uint16_t codePage)
{
    switch (codePage) {
    case kUTF16LE:
        return "UTF-16LE";
    case 1201:
        return "UTF-16BE";
    case kUTF8:
        return "UTF-8";
    case 10000:
        return "macintosh";
    case 20127:
        return "US-ASCII";
    case 28591:
        return "ISO-8859-1";
    default:
        break;
    }
    // The remaining numbers go into ICU's "windows-N" aliases, so 932 asks for "windows-932". The
    // longest result, "windows-65535", takes 14 bytes with its terminator.
    char name[24];
    std::snprintf(name, sizeof name, "windows-%u", static_cast<unsigned>(codePage));
    return name;
}

// Returns a null converter for a page that cannot be opened, so callers must test it before use.
// Page 0 is refused without asking ICU.
Converter Open(uint16_t codePage)
{
    if (codePage == 0)
        return Converter(nullptr, &ucnv_close);
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(ConverterName(codePage).c_str(), &status), &ucnv_close);
    if (U_FAILURE(status))
        converter.reset();
    return converter;
}

} // namespace

bool IsKnown(uint16_t codePage)
{
    return Open(codePage) != nullptr;
}

std::u16string Decode(uint16_t codePage, std::span<const uint8_t> bytes)
{
    std::u16string out;
    if (bytes.empty())
        return out;
    // For page 0 the first Open gives null and 1252 is used instead, so byte 0x80 becomes U+20AC.
    Converter converter = Open(codePage);
    if (!converter)
        converter = Open(kWindowsLatin1);
    if (!converter)
        return out;
    // No byte of any code page makes more than two UTF-16 units.
    out.resize(bytes.size() * 2);
    UErrorCode status = U_ZERO_ERROR;
    int32_t count = ucnv_toUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()),
        reinterpret_cast<const char*>(bytes.data()), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        count = 0;
    out.resize(static_cast<size_t>(count < 0 ? 0 : count));
    return out;
}

bool DecodeStrict(uint16_t codePage, std::span<const uint8_t> bytes, std::u16string& out)
{
    out.clear();
    Converter converter = Open(codePage);
    if (!converter)
        return false;
    if (bytes.empty())
        return true;
    UErrorCode status = U_ZERO_ERROR;
    // ICU's default callback would write U+FFFD and report success; the stop callback turns a bad
    // byte into a failure status.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return false;
    out.resize(bytes.size() * 2);
    int32_t count = ucnv_toUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()),
        reinterpret_cast<const char*>(bytes.data()), static_cast<int32_t>(bytes.size()), &status);
    if ((U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) || count < 0) {
        out.clear();
        return false;
    }
    out.resize(static_cast<size_t>(count));
    return true;
}

bool Encode(uint16_t codePage, std::u16string_view text, std::string& out)
{
    out.clear();
    // Empty text needs no converter, so page 0 succeeds here although it fails for any other text.
    if (text.empty())
        return codePage == 0 || IsKnown(codePage);
    Converter converter = Open(codePage);
    if (!converter)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // With fallbacks off, a character that has only a near match counts as unmapped and reaches
    // the stop callback.
    ucnv_setFallback(converter.get(), false);
    if (U_FAILURE(status))
        return false;
    // Four bytes cover any character in any code page ICU converts to.
    out.resize(text.size() * 4 + 4);
    int32_t count = ucnv_fromUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()),
        reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status) || count < 0) {
        out.clear();
        return false;
    }
    out.resize(static_cast<size_t>(count));
    return true;
}

} // namespace kelmo::CodePage
