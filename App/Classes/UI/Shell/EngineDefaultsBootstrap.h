#pragma once

// The app's side of the engine's locale state: the separators the user's
// regional-format settings choose (or the locale's), and the conversion of
// the platform's date and time patterns into engine format strings. The
// engine itself knows nothing of the app's settings.

#include "Platform/Foundation/String.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelmo {

class EngineDefaultsBootstrap {
public:
    EngineDefaultsBootstrap() = delete;

    // The four separators to use, in this order. With
    // "app_customise_format_settings" on and a stored date separator, the
    // stored ones; a stored value that is no usable character (0, negative,
    // a surrogate, beyond 16 bits, a control character) takes the locale's,
    // and a decimal separator equal to the list or thousands separator
    // takes the locale's (then the other two too, should they still clash).
    // Otherwise the locale's.
    static void getLocalSettings(char16_t* date, char16_t* decimal, char16_t* list, char16_t* thousand);
    // Stores the four as integer settings and hands them to the engine
    // (the second date separator "-"); the formats are left alone.
    static void setLocalSettings(char16_t date, char16_t decimal, char16_t list, char16_t thousand);
    // The separators of getLocalSettings handed to the engine.
    static void applyLocalSettings();
    // The separators, then the four formats of the current locale's short
    // and full date and short and long time patterns, converted ("{m}/{d}/{yy}"
    // for a short date that converts to nothing), handed to the engine.
    static void setupDefaultDateTimeFormat();
    // The four converted formats setupDefaultDateTimeFormat hands over:
    // short date, long date, short time, long time.
    static std::array<std::u16string, 4> DefaultFormats(const std::string& localeName = {});

    // A TR35 date or time pattern as an engine format: quoted literals and
    // characters other than ASCII letters copied, "''" one quote, each run
    // of a known letter its token; "yy" gives {yy}, any other run of y
    // {yyyy}; the stand-alone L, c, k and K read as M, E, H and h; other
    // letters dropped with their runs; white space trimmed from both ends.
    static std::u16string convertPatternToEngineFormat(std::u16string_view pattern);
    // "{", the letter count times, "}".
    static void appendItem(std::u16string& builder, size_t count, char16_t letter);

    // Whether a stored separator value is a character the engine can use.
    static bool IsUsableSeparator(int64_t value);
};

} // namespace kelmo
