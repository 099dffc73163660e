/*
 * Chooses the separators and date and time formats and hands them to MobileHelperLocale.
 * getLocalSettings weighs the stored settings against the locale's separators, and
 * applyLocalSettings passes its answer on. setupDefaultDateTimeFormat does that first, then sends
 * the formats that DefaultFormats gets by running the platform's patterns through
 * convertPatternToEngineFormat. The class has no state of its own: the user's choices live in the
 * integer settings that setLocalSettings writes.
 */
#include "EngineDefaultsBootstrap.h"

#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/Base/Helpers/MobileHelperLocale.h"
#include "Platform/Foundation/DateFormatter.h"

#include <algorithm>

namespace kelmo {

namespace {

int64_t BootstrapInteger(const char16_t* key)
{
    return OfficeFileManager::defaultManager().getIntegerSetting(*String::Create(key));
}

// Covers the no-break, narrow no-break and ideographic spaces and the line and paragraph
// separators, which a test for ASCII white space would miss.
bool IsPatternSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x00A0 || c == 0x2028
        || c == 0x2029 || c == 0x202F || c == 0x3000;
}

} // namespace

// The upper bound matters because callers narrow the value to char16_t: 0x1002C would otherwise
// turn into 0x2C, a comma. Surrogates are refused because half a pair is no character by itself.
bool EngineDefaultsBootstrap::IsUsableSeparator(int64_t value)
{
    return value >= 0x20 && value <= 0xFFFF && !(value >= 0xD800 && value <= 0xDFFF) && value != 0x7F
        && !(value >= 0x80 && value < 0xA0) && value != 0xFFFE && value != 0xFFFF;
}

void EngineDefaultsBootstrap::getLocalSettings(char16_t* date, char16_t* decimal, char16_t* list, char16_t* thousand)
{
    // localeSecond is there for the call's sake; it is not among the four results.
    char16_t localeDate = u'/', localeSecond = u'-', localeDecimal = u'.', localeThousand = u',', localeList = u',';
    MobileHelperLocale::GetDefaultLocalSettings(
        &localeDate, &localeSecond, &localeDecimal, &localeThousand, &localeList);
    char16_t d = localeDate, dec = localeDecimal, l = localeList, t = localeThousand;
    const int64_t storedDate = BootstrapInteger(u"app_date_separator");
    const bool customised
        = OfficeFileManager::defaultManager().getBoolSetting(*String::Create(u"app_customise_format_settings"));
    // The date separator decides for all four: if it is unusable, the stored decimal, list and
    // thousands separators are ignored as well, even with customising on.
    if (customised && IsUsableSeparator(storedDate)) {
        d = char16_t(storedDate);
        // A stored 0 (or any unusable value) would hand the engine a NUL.
        auto stored = [](const char16_t* key, char16_t fallback) {
            const int64_t value = BootstrapInteger(key);
            return IsUsableSeparator(value) ? char16_t(value) : fallback;
        };
        dec = stored(u"app_decimal_separator", localeDecimal);
        l = stored(u"app_list_separator", localeList);
        t = stored(u"app_thousand_separator", localeThousand);
        // Equal decimal and list or thousands separators make numbers and
        // formulas ambiguous.
        if (dec == l || dec == t) {
            // With a locale of "." and "," and stored decimal ",", list ";" and thousands ",", the
            // decimal goes back to "." and the other two stay. With decimal and thousands both
            // stored as ".", the locale's "." still clashes, so list and thousands go back as
            // well.
            dec = localeDecimal;
            if (dec == l || dec == t) {
                l = localeList;
                t = localeThousand;
            }
        }
    }
    // Each pointer may be null, so a caller can ask for some of the four.
    if (date)
        *date = d;
    if (decimal)
        *decimal = dec;
    if (list)
        *list = l;
    if (thousand)
        *thousand = t;
}

// Values are stored unchecked; getLocalSettings tests them when it reads them back. The customise
// switch is not touched here, so the stored values are returned later only while that setting is
// on.
void EngineDefaultsBootstrap::setLocalSettings(char16_t date, char16_t decimal, char16_t list, char16_t thousand)
{
    OfficeFileManager& manager = OfficeFileManager::defaultManager();
    manager.setIntegerSetting(date, *String::Create(u"app_date_separator"));
    manager.setIntegerSetting(decimal, *String::Create(u"app_decimal_separator"));
    manager.setIntegerSetting(list, *String::Create(u"app_list_separator"));
    manager.setIntegerSetting(thousand, *String::Create(u"app_thousand_separator"));
    // Here thousand comes before list, the reverse of this class's own order. All are char16_t, so
    // a swap would compile without a warning.
    MobileHelperLocale::SetLocaleSettings(date, u'-', decimal, thousand, list);
}

void EngineDefaultsBootstrap::applyLocalSettings()
{
    char16_t date = 0, decimal = 0, list = 0, thousand = 0;
    getLocalSettings(&date, &decimal, &list, &thousand);
    MobileHelperLocale::SetLocaleSettings(date, u'-', decimal, thousand, list);
}

std::array<std::u16string, 4> EngineDefaultsBootstrap::DefaultFormats(const std::string& localeName)
{
    using Style = DateFormatterStyle;
    // The order is a contract: setupDefaultDateTimeFormat passes these on by index.
    std::array<std::u16string, 4> formats = {
        convertPatternToEngineFormat(DateFormatter::PatternForStyles(Style::Short, Style::None, localeName)),
        convertPatternToEngineFormat(DateFormatter::PatternForStyles(Style::Full, Style::None, localeName)),
        convertPatternToEngineFormat(DateFormatter::PatternForStyles(Style::None, Style::Short, localeName)),
        convertPatternToEngineFormat(DateFormatter::PatternForStyles(Style::None, Style::Long, localeName)),
    };
    // Only the short date has a fallback; the other three may stay empty.
    if (formats[0].empty())
        formats[0] = u"{m}/{d}/{yy}";
    return formats;
}

void EngineDefaultsBootstrap::setupDefaultDateTimeFormat()
{
    applyLocalSettings();
    const std::array<std::u16string, 4> formats = DefaultFormats();
    // The temporary strings live until the call has returned, so the raw pointers stay valid
    // during it.
    MobileHelperLocale::SetDefaultDateTimeFormats(String::Create(formats[0]).get(), String::Create(formats[1]).get(),
        String::Create(formats[2]).get(), String::Create(formats[3]).get());
}

void EngineDefaultsBootstrap::appendItem(std::u16string& builder, size_t count, char16_t letter)
{
    builder += u'{';
    builder.append(count, letter);
    builder += u'}';
}

// One pass over the pattern, in which each branch moves i forward before it loops. "EEEE, d MMMM
// y" gives "{dddd}, {d} {mmmm} {yyyy}".
std::u16string EngineDefaultsBootstrap::convertPatternToEngineFormat(std::u16string_view pattern)
{
    std::u16string out;
    size_t i = 0;
    while (i < pattern.size()) {
        const char16_t c = pattern[i];
        if (c == u'\'') {
            // Has to come before the search for a closing quote, which would take the pair for an
            // empty literal and lose the quote.
            if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                out += u'\'';
                i += 2;
                continue;
            }
            // "d 'de' MMMM" gives "{d} de {mmmm}". Without a closing quote the rest of the pattern
            // is literal; i then passes the end, which stops the loop.
            size_t close = pattern.find(u'\'', i + 1);
            if (close == std::u16string_view::npos)
                close = pattern.size();
            out.append(pattern.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        if (!letter) {
            out += c;
            ++i;
            continue;
        }
        size_t n = 1;
        while (i + n < pattern.size() && pattern[i + n] == c)
            ++n;
        // Skips the whole run before the switch, so the default case drops a letter simply by
        // adding nothing.
        i += n;
        switch (c) {
        case u'E':
        case u'c': // stand-alone weekday
            out += n <= 3 ? u"{ddd}" : u"{dddd}";
            break;
        case u'd':
            appendItem(out, n, u'd');
            break;
        case u'M':
        case u'L': // stand-alone month
            // Capped at four, so "MMMMM" also gives {mmmm}. The case is the reverse of the
            // pattern's: months are written with a small m here and minutes with a capital M.
            appendItem(out, std::min<size_t>(n, 4), u'm');
            break;
        case u'y':
            // "y" is the full year in these patterns; only "yy" asks for two digits.
            out += n == 2 ? u"{yy}" : u"{yyyy}";
            break;
        case u'h':
        case u'K': // hour 0-11
            appendItem(out, n, u'h');
            break;
        case u'H':
        case u'k': // hour 1-24
            // Fixed at two letters whatever the run's length: "H:mm" gives "{HH}:{MM}". The h case
            // above keeps its length.
            out += u"{HH}";
            break;
        case u'm':
            out += u"{MM}";
            break;
        case u's':
            out += u"{ss}";
            break;
        case u'a':
            out += u"{tt}";
            break;
        default:
            break;
        }
    }
    // Dropped letters can leave their spacing behind: "HH:mm:ss z" has become "{HH}:{MM}:{ss} " by
    // now, and the last space goes here.
    size_t start = 0, end = out.size();
    while (start < end && IsPatternSpace(out[start]))
        ++start;
    while (end > start && IsPatternSpace(out[end - 1]))
        --end;
    return out.substr(start, end - start);
}

} // namespace kelmo
