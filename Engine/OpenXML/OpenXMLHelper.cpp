/*
 * Turns the scalar text of OOXML parts (flags, numbers, percentages, angles, dates) into values
 * and back, and finds or builds small pieces of XML in their trees. The attribute readers unquote
 * a value and pass it to the same leading-number parsers the plain string readers use, and the
 * setters format a value and end in SetAttributeValue. Malformed numbers are not reported as
 * errors: they read as 0. The functions that work by namespace take the caller's
 * XMLNamespaceScope, which must already stand at the parent tag; each Enter made here is matched
 * by a Leave before returning. No state is kept between calls.
 */
#include "Engine/OpenXML/OpenXMLHelper.h"

#include "Engine/Base/Helpers/MobileHelperDates.h"
#include "Engine/Base/Helpers/MobileHelperStrings.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kelmo {

namespace {

// A number longer than this is not an attribute value a producer writes;
// reading it would only cost time.
constexpr size_t kMaxNumberLength = 400;

bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// ASCII digits only, so the parsers below can narrow an accepted character to char without loss.
bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

char16_t LowerASCII(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Only text is folded; lower must already be lower case, or an equal word would not match.
bool EqualsNoCaseASCII(std::u16string_view text, std::u16string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (LowerASCII(text[i]) != lower[i])
            return false;
    }
    return true;
}

// Null reads as empty text, which spares the codecs a null check. The view borrows from the
// String, so that has to outlive it.
std::u16string_view ViewOf(const String* text)
{
    return text ? text->View() : std::u16string_view();
}

// The leading integer: spaces skipped, optional sign, digits; held within
// int32.
int32_t LeadingInteger(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        // Growth stops once the value has passed INT32_MAX, while the remaining digits are still
        // consumed. The largest value reached is 2147483647 * 10 + 9, which int64 holds, and the
        // clamps below then settle it: "3000000000" gives INT32_MAX and "-2147483648" is still
        // exact.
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

// The leading decimal number in ASCII ("-1.5e3"); 0 when there is none or
// it is not finite.
double LeadingReal(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    std::string ascii;
    auto take = [&](size_t at) { ascii.push_back(static_cast<char>(text[at])); };
    // std::from_chars rejects a leading "+", so that sign is skipped and only "-" is copied.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        if (text[i] == u'-')
            take(i);
        ++i;
    }
    size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits)
        take(i);
    if (i < text.size() && text[i] == u'.') {
        take(i++);
        for (; i < text.size() && IsDigit(text[i]); ++i, ++digits)
            take(i);
    }
    // One digit on either side of the point is enough (".5" and "5." both count). The length is
    // tested before the exponent is added and includes the sign and the point.
    if (!digits || ascii.size() > kMaxNumberLength)
        return 0;
    // The exponent is gathered apart and joined only if it has a digit, so "2e" or "2em" reads as
    // 2 rather than failing. At most eight exponent digits are taken.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == u'-' || text[j] == u'+'))
            exponent.push_back(static_cast<char>(text[j++]));
        size_t exponentDigits = 0;
        for (; j < text.size() && IsDigit(text[j]) && exponentDigits < 8; ++j, ++exponentDigits)
            exponent.push_back(static_cast<char>(text[j]));
        if (exponentDigits)
            ascii += exponent;
    }
    double value = 0;
    auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // A value outside the range of double, such as "1e999", comes back as a range error and
    // becomes 0, not infinity.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0;
    return value;
}

// Rounded to nearest, halves away from zero, held within int32; not a
// number is 0.
int32_t RoundToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    // The limits are tested while the value is still a double, because converting an out-of-range
    // double to int32 is undefined.
    double rounded = std::round(value);
    if (rounded >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    if (rounded <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    return static_cast<int32_t>(rounded);
}

// Pads the digits with zeros up to width, the sign not counted: 3 with width 2 gives "03". Callers
// pass 32-bit values, so the negation in 64 bits cannot overflow, even for INT32_MIN.
void AppendInteger(std::u16string& out, int64_t value, int width = 0)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value < 0 ? -value : value);
    size_t length = static_cast<size_t>(result.ptr - buffer);
    if (value < 0)
        out.push_back(u'-');
    for (size_t pad = length; pad < static_cast<size_t>(width); ++pad)
        out.push_back(u'0');
    for (size_t i = 0; i < length; ++i)
        out.push_back(static_cast<char16_t>(buffer[i]));
}

// Formats with a fixed number of places and then trims: with nine places 1.5 becomes "1.500000000"
// and then "1.5". Fixed notation is used so that no exponent is ever written.
Ref<String> FixedString(double value, int places)
{
    if (!std::isfinite(value))
        value = 0;
    // The largest double has 309 digits before the point, so with a sign, the point and nine
    // places it still fits.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
    std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    if (text.empty())
        text = "0";
    if (places > 0) {
        // The decimal point stops this loop, so zeros of the integer part survive: "100.000000000"
        // shrinks to "100." and then to "100".
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    // A tiny negative value rounds to "-0.000000000", which the trimming leaves as "-0".
    if (text == "-0")
        text = "0";
    return String::CreateFromLatin1(text);
}

// Indexed by image type minus one. The order has to agree with the content types in
// GetImageTypeContentType and the numbers in ImageTypeFromFilename.
const char16_t* const kMediaFormats[] = {
    u"media/img%d.jpeg",
    u"media/img%d.png",
    u"media/img%d.emf",
    u"media/img%d.wmf",
    u"media/img%d.pict",
    u"media/img%d.dib",
    u"media/img%d.tiff",
    u"media/img%d.gif",
};

constexpr std::u16string_view kMC = OpenXMLNamespaces::kMarkupCompatibility;

bool IsMC(const XMLNamespaceScope& scope, const XMLTag& tag, std::u16string_view local)
{
    return scope.NameIs(tag, kMC, local);
}

// The branch is entered so that namespace prefixes declared on it count while its children are
// matched. The tag returned belongs to the tree, so it stays usable after the scope is left.
XMLTag* FindChildIn(XMLNamespaceScope& scope, XMLTag& branch, std::u16string_view uri, std::u16string_view local)
{
    scope.Enter(branch);
    XMLTag* found = scope.FindSubTag(branch, uri, local);
    scope.Leave();
    return found;
}

} // namespace

// ---- Scalar codecs ----

bool OpenXMLHelper::BoolFromString(const String* text)
{
    // Null is false, but any text that is not one of the listed negatives is true, the empty
    // string included.
    if (!text)
        return false;
    std::u16string_view value = text->View();
    if (value == u"0")
        return false;
    for (std::u16string_view no : { u"no", u"false", u"f", u"off" }) {
        if (EqualsNoCaseASCII(value, no))
            return false;
    }
    return true;
}

String* OpenXMLHelper::StringFromBool(bool flag)
{
    return MobileHelperStrings::GetStaticString(flag ? 2 : 1);
}

// Reads the leading integer only: "12.7pt" gives 12, and null or text without digits gives 0.
int32_t OpenXMLHelper::NumberFromString(const String* text)
{
    return LeadingInteger(ViewOf(text));
}

Ref<String> OpenXMLHelper::StringFromNumber(int32_t value)
{
    std::u16string text;
    AppendInteger(text, value);
    return String::Create(std::move(text));
}

double OpenXMLHelper::RealFromString(const String* text)
{
    return LeadingReal(ViewOf(text));
}

// Two places are always kept: 1.5 gives "1.50". StringFromRealForAttribute is the form that trims
// zeros.
Ref<String> OpenXMLHelper::StringFromReal(double value)
{
    if (!std::isfinite(value))
        value = 0;
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    if (text == "-0.00" || text.empty())
        text = "0.00";
    return String::CreateFromLatin1(text);
}

// Accepts both notations: with a percent sign the number is in hundredths, without one in
// 1/100000. "50%" and "50000" both give 0.5.
double OpenXMLHelper::PercentageFromString(const String* text)
{
    std::u16string_view value = ViewOf(text);
    if (value.empty())
        return 0;
    if (value.back() == u'%')
        return LeadingReal(value.substr(0, value.size() - 1)) / 100;
    return LeadingReal(value) / 100000;
}

// Writes only the form without a percent sign, 0.5 as "50000". Rounding keeps a product just below
// a whole number from being cut down, and results beyond int32 are held at its limits.
Ref<String> OpenXMLHelper::StringFromPercentage(double fraction)
{
    return StringFromNumber(RoundToInt32(fraction * 100000));
}

// The text counts 1/60000 of a degree: "5400000" gives 90.
double OpenXMLHelper::AngleFromString(const String* text)
{
    std::u16string_view value = ViewOf(text);
    if (value.empty())
        return 0;
    return LeadingReal(value) / 60000;
}

Ref<String> OpenXMLHelper::StringFromAngle(double degrees)
{
    return StringFromNumber(RoundToInt32(degrees * 60000));
}

// Splits the text at "T", takes the zone off the time, reads three numbers from each half and
// moves the result to UTC. For "2024-03-01T10:30:00+02:00" the offset is 7200 seconds, so the date
// is 08:30:00 UTC. Text without a zone is taken as UTC. Missing fields stay 0.
Ref<Date> OpenXMLHelper::DateFromString(const String* text)
{
    // Used when the fields make no date. The caller is promised a Ref, so the epoch stands in if
    // even the all-zero date cannot be made.
    auto zeros = [] {
        RefPtr<Date> date = MobileHelperDates::CreateDate(0, 0, 0);
        return date ? date.releaseNonNull() : Date::Create(0);
    };
    std::u16string_view value = ViewOf(text);
    size_t t = value.find(u'T');
    std::u16string_view datePart = value.substr(0, t);
    std::u16string_view timePart = t == std::u16string_view::npos ? std::u16string_view() : value.substr(t + 1);

    // The zone: "Z", or a signed offset after the time of day.
    int64_t offsetSeconds = 0;
    // Searched only in the time half, because the hyphens of the date would otherwise be taken for
    // an offset sign.
    size_t zone = timePart.find_first_of(u"Z+-");
    if (zone != std::u16string_view::npos) {
        std::u16string_view offset = timePart.substr(zone);
        timePart = timePart.substr(0, zone);
        // Two hour digits are required; the colon and the minutes are optional, so "+02", "+0530"
        // and "+05:30" are all read. An offset that does not parse or is out of range leaves the
        // time as UTC.
        if (offset.front() != u'Z' && offset.size() >= 3 && IsDigit(offset[1]) && IsDigit(offset[2])) {
            int32_t hours = (offset[1] - u'0') * 10 + (offset[2] - u'0');
            int32_t minutes = 0;
            std::u16string_view rest = offset.substr(3);
            if (!rest.empty() && rest.front() == u':')
                rest.remove_prefix(1);
            if (rest.size() >= 2 && IsDigit(rest[0]) && IsDigit(rest[1]))
                minutes = (rest[0] - u'0') * 10 + (rest[1] - u'0');
            if (hours <= 23 && minutes <= 59) {
                offsetSeconds = hours * 3600 + minutes * 60;
                if (offset.front() == u'-')
                    offsetSeconds = -offsetSeconds;
            }
        }
    }

    int32_t fields[6] = {};
    // Fills up to three fields and stops at the end of the text. LeadingInteger ends at the first
    // non-digit, so the fraction in "30.25" seconds is dropped.
    auto split = [](std::u16string_view part, char16_t separator, int32_t* out) {
        for (int i = 0; i < 3 && !part.empty(); ++i) {
            // A year before 1 carries its sign ("-0001-01-01").
            size_t end = part.find(separator, i == 0 && part.front() == u'-' ? 1 : 0);
            out[i] = LeadingInteger(part.substr(0, end));
            if (end == std::u16string_view::npos)
                break;
            part.remove_prefix(end + 1);
        }
    };
    split(datePart, u'-', fields);
    split(timePart, u':', fields + 3);
    RefPtr<Date> date = MobileHelperDates::CreateDate(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
    if (!date)
        return zeros();
    if (!offsetSeconds)
        return date.releaseNonNull();
    // A zone ahead of UTC shows a later clock time, so its positive offset is subtracted.
    return Date::Create(date->SecondsSince1970() - static_cast<double>(offsetSeconds));
}

// Month, day and the time fields are padded to two digits. The zone is written as "Z", never as an
// offset.
Ref<String> OpenXMLHelper::StringFromDate(const Date* date)
{
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    MobileHelperDates::GetDateTimeInfo(date, &year, &month, &day, &hour, &minute, &second, true);
    std::u16string text;
    AppendInteger(text, year);
    text.push_back(u'-');
    AppendInteger(text, month, 2);
    text.push_back(u'-');
    AppendInteger(text, day, 2);
    text.push_back(u'T');
    AppendInteger(text, hour, 2);
    text.push_back(u':');
    AppendInteger(text, minute, 2);
    text.push_back(u':');
    AppendInteger(text, second, 2);
    text.push_back(u'Z');
    return String::Create(std::move(text));
}

Ref<String> OpenXMLHelper::StringFromCurrentDate()
{
    // Whole seconds: the written form has no fraction.
    Ref<Date> now = Date::Create(std::floor(Date::Now()->SecondsSince1970()));
    return StringFromDate(now.get());
}

// ---- Attributes ----

int32_t OpenXMLHelper::AttributeBooleanEx(const XMLAttribute* attribute)
{
    if (!attribute)
        return -1;
    Ref<String> value = attribute->GetUnquotedValue(true);
    for (std::u16string_view no : { u"0", u"no", u"false", u"f", u"off" }) {
        if (value->View() == no)
            return 0;
    }
    return 1;
}

// The default covers a missing attribute only. One that is present but holds no number gives 0.
int32_t OpenXMLHelper::AttributeNumberEx(const XMLAttribute* attribute, int32_t defaultValue)
{
    if (!attribute)
        return defaultValue;
    // The unquoted string is a temporary that lives to the end of this statement, long enough for
    // the view taken from it.
    return LeadingInteger(attribute->GetUnquotedValue(true)->View());
}

// As with the integer reader, defaultValue is not used for a value that is present but unreadable;
// that gives 0.
double OpenXMLHelper::AttributeRealEx(const XMLAttribute* attribute, double defaultValue)
{
    if (!attribute)
        return defaultValue;
    return LeadingReal(attribute->GetUnquotedValue(true)->View());
}

int32_t OpenXMLHelper::GetAttributeBooleanEx(const XMLTag* tag, const String* name)
{
    return AttributeBooleanEx(tag ? tag->FindAttribute(name) : nullptr);
}

bool OpenXMLHelper::GetAttributeBoolean(const XMLTag* tag, const String* name, bool defaultValue)
{
    int32_t value = GetAttributeBooleanEx(tag, name);
    // Only the -1 of a missing attribute selects the default, so an explicit "0" overrides a
    // default of true.
    return value < 0 ? defaultValue : value == 1;
}

void OpenXMLHelper::SetAttributeBoolean(XMLTag* tag, const String* name, bool flag)
{
    SetAttributeValue(tag, name, StringFromBool(flag));
}

int32_t OpenXMLHelper::GetAttributeNumberEx(const XMLTag* tag, const String* name, int32_t defaultValue)
{
    return AttributeNumberEx(tag ? tag->FindAttribute(name) : nullptr, defaultValue);
}

void OpenXMLHelper::SetAttributeNumber(XMLTag* tag, const String* name, int32_t value)
{
    SetAttributeValue(tag, name, StringFromNumber(value).get());
}

double OpenXMLHelper::GetAttributeRealEx(const XMLTag* tag, const String* name, double defaultValue)
{
    return AttributeRealEx(tag ? tag->FindAttribute(name) : nullptr, defaultValue);
}

// Up to nine places with trailing zeros removed: 0.25 gives "0.25", a third gives "0.333333333"
// and 2 gives "2".
Ref<String> OpenXMLHelper::StringFromRealForAttribute(double value)
{
    return FixedString(value, 9);
}

void OpenXMLHelper::SetAttributeReal(XMLTag* tag, const String* name, double value)
{
    SetAttributeValue(tag, name, StringFromRealForAttribute(value).get());
}

// The common end of the attribute setters here. A null tag or name is ignored, so callers may pass
// on a failed lookup.
void OpenXMLHelper::SetAttributeValue(XMLTag* tag, const String* name, String* value)
{
    if (!tag || !name)
        return;
    tag->SetAttributeEx(name, value, true, true);
}

// Writes an on/off element, creating it when absent. On is the element without a "val" attribute,
// off is "val" set to "0"; turning it on therefore deletes a "0" left from before.
void OpenXMLHelper::SetSubTagBool(XMLTag* tag, const String* childName, bool flag)
{
    if (!tag || !childName)
        return;
    XMLTag* child = tag->FindSubTag(childName, 0);
    if (!child)
        child = tag->CreateSubTag(childName, false);
    // The attribute takes the prefix of the child's name: "w:b" gives "w:val", and a name without
    // a prefix gives "val".
    std::u16string_view prefix = XMLNamespaceScope::Prefix(childName->View());
    std::u16string valName(prefix);
    if (!valName.empty())
        valName.push_back(u':');
    valName += u"val";
    Ref<String> name = String::Create(std::move(valName));
    if (flag)
        child->DeleteAttributeByName(name.get());
    else
        SetAttributeValue(child, name.get(), KSTR("0"));
}

// ---- XML structure ----

void OpenXMLHelper::SetupXMLHeaderTag(XMLTag* header)
{
    if (!header)
        return;
    header->SetName(KSTR("xml"));
    // An XML declaration must have version, encoding and standalone in this order, so keep the
    // order of these calls.
    SetAttributeValue(header, KSTR("version"), KSTR("1.0"));
    SetAttributeValue(header, KSTR("encoding"), KSTR("UTF-8"));
    SetAttributeValue(header, KSTR("standalone"), KSTR("yes"));
}

// A document with its XML declaration and an empty root. A null rootName leaves the root with an
// empty name.
Ref<XMLDocument> OpenXMLHelper::CreateXMLDocument(const String* rootName)
{
    Ref<XMLDocument> document = XMLDocument::Create();
    SetupXMLHeaderTag(document->GetHeaderTag());
    document->GetRootTag()->SetName(String::Create(ViewOf(rootName)).get());
    return document;
}

// Null or empty prefix gives the local name alone, without a colon.
Ref<String> OpenXMLHelper::CreateXMLTagName(const String* prefix, const String* local)
{
    std::u16string name;
    if (prefix && !prefix->IsEmpty()) {
        name = prefix->View();
        name.push_back(u':');
    }
    name += ViewOf(local);
    return String::Create(std::move(name));
}

// Prefers the prefix the scope already binds to uri and uses fallbackPrefix only when there is
// none. If the document binds the uri to "x", the result is "x:Choice" even with "mc" as the
// fallback. In the fallback case the prefix is not declared yet, so DeclareIfUnbound has to
// follow.
Ref<String> OpenXMLHelper::NameForNewTag(const XMLNamespaceScope& scope, std::u16string_view uri,
    std::u16string_view fallbackPrefix, std::u16string_view local)
{
    std::u16string_view prefix;
    if (!scope.PrefixForURI(uri, prefix))
        prefix = fallbackPrefix;
    std::u16string name(prefix);
    if (!name.empty())
        name.push_back(u':');
    name += local;
    return String::Create(std::move(name));
}

// Companion of NameForNewTag: adds the declaration its fallback prefix needs. Call it with the
// scope as it was when the name was chosen and with the same prefix, or name and declaration can
// disagree. An empty prefix declares the default namespace.
void OpenXMLHelper::DeclareIfUnbound(
    const XMLNamespaceScope& scope, XMLTag* tag, std::u16string_view uri, std::u16string_view prefix)
{
    std::u16string_view bound;
    if (!tag || scope.PrefixForURI(uri, bound))
        return;
    std::u16string name = u"xmlns";
    if (!prefix.empty()) {
        name.push_back(u':');
        name += prefix;
    }
    SetAttributeValue(tag, String::Create(std::move(name)).get(), String::Create(uri).get());
}

// Builds an AlternateContent block at index with one Choice and one Fallback, each holding an
// empty element of the same name. Returns the one in Choice and hands out the other through
// fallback, which is left untouched when parent is null. Requires is written as given and nothing
// here declares that prefix for Choice, so it must be bound at the parent or above.
XMLTag* OpenXMLHelper::CreateAlternateContentChildTag(XMLNamespaceScope& scope, XMLTag* parent, uint32_t index,
    std::u16string_view uri, std::u16string_view prefix, std::u16string_view local, std::u16string_view requiredPrefix,
    ObjectRef& fallback)
{
    if (!parent)
        return nullptr;
    XMLTag* block = parent->CreateSubTagEx(NameForNewTag(scope, kMC, u"mc", u"AlternateContent").get(), false, index);
    DeclareIfUnbound(scope, block, kMC, u"mc");
    // Entered after its own declaration is in place, so that the names of Choice and Fallback
    // resolve to the prefix just bound.
    scope.Enter(*block);
    XMLTag* choice = block->CreateSubTag(NameForNewTag(scope, kMC, u"mc", u"Choice").get(), false);
    SetAttributeValue(choice, KSTR("Requires"), String::Create(requiredPrefix).get());
    XMLTag* otherwise = block->CreateSubTag(NameForNewTag(scope, kMC, u"mc", u"Fallback").get(), false);
    Ref<String> name = NameForNewTag(scope, uri, prefix, local);
    XMLTag* chosen = choice->CreateSubTag(name.get(), false);
    XMLTag* second = otherwise->CreateSubTag(name.get(), false);
    // Both elements are checked against the block's scope. They are in separate branches, so a
    // declaration on one does not reach the other and each needs its own.
    DeclareIfUnbound(scope, chosen, uri, prefix);
    DeclareIfUnbound(scope, second, uri, prefix);
    scope.Leave();
    fallback.SetRef(RefPtr<Object>(second));
    return chosen;
}

// Searches the AlternateContent blocks first and the direct children last. In a block, Fallback
// always qualifies and Choice only if required is given; the first qualifying branch that holds
// the element wins. A qualifying branch without it does not end the search.
XMLTag* OpenXMLHelper::FindAlternateContentChildTag(XMLNamespaceScope& scope, XMLTag* parent, std::u16string_view uri,
    std::u16string_view local, const String* required)
{
    if (!parent)
        return nullptr;
    uint32_t count = parent->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* block = parent->GetSubTag(i);
        if (!IsMC(scope, *block, u"AlternateContent"))
            continue;
        scope.Enter(*block);
        XMLTag* found = nullptr;
        for (uint32_t j = 0; j < block->GetSubTagCount() && !found; ++j) {
            XMLTag* branch = block->GetSubTag(j);
            bool counts = IsMC(scope, *branch, u"Fallback");
            if (!counts && required && IsMC(scope, *branch, u"Choice")) {
                RefPtr<String> needs = branch->GetUnquotedAttributeValue(KSTR("Requires"));
                // The whole attribute is compared, so a Choice that requires "a b" does not match
                // a required "a".
                counts = needs && needs->View() == required->View();
            }
            if (counts)
                found = FindChildIn(scope, *branch, uri, local);
        }
        scope.Leave();
        if (found)
            return found;
    }
    return scope.FindSubTag(*parent, uri, local);
}

// Swaps the first block whose Choice holds the element for a new empty element at the same
// position. The whole block goes, its Fallback included, and nothing is copied over, so the caller
// fills in the result. Requires is not looked at. Null, with the tree unchanged, when no Choice
// holds the element.
XMLTag* OpenXMLHelper::ReplaceAlternateContentChildTag(
    XMLNamespaceScope& scope, XMLTag* parent, std::u16string_view uri, std::u16string_view local)
{
    if (!parent)
        return nullptr;
    uint32_t count = parent->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* block = parent->GetSubTag(i);
        if (!IsMC(scope, *block, u"AlternateContent"))
            continue;
        scope.Enter(*block);
        XMLTag* found = nullptr;
        for (uint32_t j = 0; j < block->GetSubTagCount() && !found; ++j) {
            XMLTag* branch = block->GetSubTag(j);
            if (IsMC(scope, *branch, u"Choice"))
                found = FindChildIn(scope, *branch, uri, local);
        }
        scope.Leave();
        if (!found)
            continue;
        // The name is built before the deletion because found lies inside the block and is lost
        // with it. The scope is already back at the parent, so a prefix bound only inside the
        // block counts as unbound and is declared again on the replacement.
        Ref<String> name = NameForNewTag(scope, uri, XMLNamespaceScope::Prefix(found->NameView()), local);
        parent->DeleteSubTagAtIndex(i);
        XMLTag* replacement = parent->CreateSubTagEx(name.get(), false, i);
        DeclareIfUnbound(scope, replacement, uri, XMLNamespaceScope::Prefix(name->View()));
        return replacement;
    }
    return nullptr;
}

// The reverse preference of FindAlternateContentChildTag: a direct child wins, then the Fallback
// branches are tried. Choice is never used.
XMLTag* OpenXMLHelper::FindSubTagOrFallback(
    XMLNamespaceScope& scope, XMLTag* tag, std::u16string_view uri, std::u16string_view local)
{
    if (!tag)
        return nullptr;
    if (XMLTag* direct = scope.FindSubTag(*tag, uri, local))
        return direct;
    uint32_t count = tag->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* block = tag->GetSubTag(i);
        if (!IsMC(scope, *block, u"AlternateContent"))
            continue;
        scope.Enter(*block);
        XMLTag* found = nullptr;
        for (uint32_t j = 0; j < block->GetSubTagCount() && !found; ++j) {
            XMLTag* branch = block->GetSubTag(j);
            if (IsMC(scope, *branch, u"Fallback"))
                found = FindChildIn(scope, *branch, uri, local);
        }
        scope.Leave();
        if (found)
            return found;
    }
    return nullptr;
}

// Puts "_rels/" before the last path segment and ".rels" after it: "word/document.xml" gives
// "word/_rels/document.xml.rels". Null or empty gives "_rels/.rels", the name of the package's own
// relationships part.
Ref<String> OpenXMLHelper::RelTargetFromTarget(const String* path)
{
    std::u16string_view value = ViewOf(path);
    size_t slash = value.rfind(u'/');
    size_t split = slash == std::u16string_view::npos ? 0 : slash + 1;
    std::u16string result(value.substr(0, split));
    result += u"_rels/";
    result += value.substr(split);
    result += u".rels";
    return String::Create(std::move(result));
}

// ---- Package contents ----

Ref<XMLDocument> OpenXMLHelper::SetupDocPropsApp()
{
    Ref<XMLDocument> document = CreateXMLDocument(KSTR("Properties"));
    XMLTag* root = document->GetRootTag();
    SetAttributeValue(root, KSTR("xmlns"), String::Create(OpenXMLNamespaces::kExtendedProperties).get());
    SetAttributeValue(root, KSTR("xmlns:vt"), String::Create(OpenXMLNamespaces::kVariantTypes).get());
    static constexpr std::u16string_view kChildren[][2] = {
        { u"Template", u"Normal.dotm" },
        { u"TotalTime", u"0" },
        { u"Pages", u"1" },
        { u"Words", u"0" },
        { u"Characters", u"0" },
        { u"Application", u"Kelmo" },
        { u"DocSecurity", u"0" },
        { u"Lines", u"1" },
        { u"Paragraphs", u"1" },
        { u"ScaleCrop", u"false" },
        { u"Company", u"" },
        { u"LinksUpToDate", u"false" },
        { u"CharactersWithSpaces", u"0" },
        { u"SharedDoc", u"false" },
        { u"HyperlinksChanged", u"false" },
        { u"AppVersion", u"3.5" },
    };
    for (const auto& child : kChildren)
        AddPropertyXMLTag(root, String::Create(child[0]).get(), String::Create(child[1]).get());
    return document;
}

// Created and modified get the same text, made once, so they cannot differ by a second. A null
// date means the current time.
Ref<XMLDocument> OpenXMLHelper::SetupDocPropsCore(const Date* created)
{
    Ref<XMLDocument> document = CreateXMLDocument(KSTR("cp:coreProperties"));
    XMLTag* root = document->GetRootTag();
    static constexpr std::u16string_view kDeclarations[][2] = {
        { u"xmlns:cp", OpenXMLNamespaces::kCoreProperties },
        { u"xmlns:dc", OpenXMLNamespaces::kDublinCore },
        { u"xmlns:dcterms", OpenXMLNamespaces::kDublinCoreTerms },
        { u"xmlns:dcmitype", OpenXMLNamespaces::kDublinCoreTypes },
        { u"xmlns:xsi", OpenXMLNamespaces::kXMLSchemaInstance },
    };
    // Declared on the root because the children use these prefixes in their names, and the type
    // value "dcterms:W3CDTF" depends on one too.
    for (const auto& declaration : kDeclarations)
        SetAttributeValue(root, String::Create(declaration[0]).get(), String::Create(declaration[1]).get());
    AddPropertyXMLTag(root, KSTR("dc:creator"), KSTR("Kelmo"));
    AddPropertyXMLTag(root, KSTR("cp:lastModifiedBy"), KSTR("Kelmo"));
    AddPropertyXMLTag(root, KSTR("cp:revision"), KSTR("1"));
    Ref<String> when = created ? StringFromDate(created) : StringFromCurrentDate();
    for (const String* name : { KSTR("dcterms:created"), KSTR("dcterms:modified") }) {
        XMLTag* date = AddPropertyXMLTag(root, name, when.get());
        SetAttributeValue(date, KSTR("xsi:type"), KSTR("dcterms:W3CDTF"));
    }
    return document;
}

// Null text still makes the element, with empty content. The tag returned is owned by the tree.
XMLTag* OpenXMLHelper::AddPropertyXMLTag(XMLTag* parent, const String* name, const String* text)
{
    if (!parent || !name)
        return nullptr;
    XMLTag* tag = parent->CreateSubTag(name, false);
    tag->SetCText(String::Create(ViewOf(text)).get());
    return tag;
}

// The root is matched under the transitional and the strict namespace, since a package may use
// either. No tree, another root, no such element or no number all give 0; "16.0300" gives 16.03.
double OpenXMLHelper::GetAppVersion(const XMLDocument* docPropsApp)
{
    if (!docPropsApp)
        return 0;
    XMLTag* root = docPropsApp->GetRootTag();
    XMLNamespaceScope scope;
    scope.Enter(*root);
    XMLTag* version = nullptr;
    for (std::u16string_view uri :
        { OpenXMLNamespaces::kExtendedProperties, OpenXMLNamespaces::kExtendedPropertiesStrict }) {
        if (scope.NameIs(*root, uri, u"Properties"))
            version = scope.FindSubTag(*root, uri, u"AppVersion");
    }
    if (!version)
        return 0;
    Ref<String> text = version->GetCTextNow(true);
    return RealFromString(text.get());
}

// Types run from 1 to 8; anything else, the 0 of ImageTypeFromFilename included, gives null.
const char16_t* OpenXMLHelper::GetImageTypeMediaFormat(int32_t imageType)
{
    if (imageType < 1 || imageType > 8)
        return nullptr;
    return kMediaFormats[imageType - 1];
}

const char16_t* OpenXMLHelper::GetImageTypeContentType(int32_t imageType)
{
    static const char16_t* const kContentTypes[] = { u"image/jpeg", u"image/png", u"image/x-emf", u"image/x-wmf",
        u"image/pict", u"image/bmp", u"image/tiff", u"image/gif" };
    if (imageType < 1 || imageType > 8)
        return nullptr;
    return kContentTypes[imageType - 1];
}

// Replaces the "%d" by hand, which works only because each format in the table contains it: type 2
// and number 7 give "media/img7.png". Null for an unknown type.
RefPtr<String> OpenXMLHelper::MediaNameForImageType(int32_t imageType, uint32_t number)
{
    const char16_t* format = GetImageTypeMediaFormat(imageType);
    if (!format)
        return nullptr;
    std::u16string_view text(format);
    size_t at = text.find(u"%d");
    std::u16string name(text.substr(0, at));
    AppendInteger(name, number);
    name += text.substr(at + 2);
    return String::Create(std::move(name));
}

// Goes by the text after the last dot, in any case: "a.b.JPG" gives 1. No dot, or an extension
// outside the table, gives 0.
int32_t OpenXMLHelper::ImageTypeFromFilename(const String* name)
{
    std::u16string_view value = ViewOf(name);
    size_t dot = value.rfind(u'.');
    if (dot == std::u16string_view::npos)
        return 0;
    std::u16string_view extension = value.substr(dot + 1);
    static constexpr struct {
        std::u16string_view extension;
        int32_t type;
    } kTypes[] = {
        { u"jpeg", 1 },
        { u"jpg", 1 },
        { u"png", 2 },
        { u"emf", 3 },
        { u"wmf", 4 },
        { u"pict", 5 },
        { u"dib", 6 },
        { u"tiff", 7 },
        { u"gif", 8 },
    };
    for (const auto& entry : kTypes) {
        // The table's extensions have to stay lower case, since only the file's extension is
        // folded.
        if (EqualsNoCaseASCII(extension, entry.extension))
            return entry.type;
    }
    return 0;
}

// Borrows the root's prefix without looking up a namespace: "w:document" and "body" give "w:body".
// It fits only elements in the root's own namespace; for others use NameForNewTag.
Ref<String> OpenXMLHelper::NameWithRootPrefix(const XMLTag& root, std::u16string_view local)
{
    std::u16string_view prefix = XMLNamespaceScope::Prefix(root.NameView());
    std::u16string name(prefix);
    if (!name.empty())
        name.push_back(u':');
    name.append(local);
    return String::Create(std::move(name));
}

} // namespace kelmo
