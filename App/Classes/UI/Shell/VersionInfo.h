#pragma once

// Which version of the app ran last, kept in the settings file: the
// version ("app_version"), the one before it ("previous_app_version"),
// when the change was recorded ("installed_date"), and a per-version flag
// ("app_tnps_entered_for_version") and close counter
// ("app_close_count_for_version") reset at each change.

#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>

namespace kelmo {

// The major and minor numbers of a version text: the text before its first
// space (a space at the start is kept), then major before the first "."
// and minor after it ("5.2.1": 5 and 2); a text with no "." or starting
// with one gives its integer value and 0. Integer values skip leading
// white space and stop at the first non-digit. Empty text leaves both
// untouched.
void ParseVersion(std::u16string_view text, int32_t& major, int32_t& minor);

class VersionInfo {
public:
    // Records a change of version: when the stored "app_version" differs
    // from running (both empty counts as equal), the previous version takes
    // the stored one (kept when there is none), the version and date are
    // set and the flag and counter reset. YES when something changed.
    static bool updateVersionInfo(std::u16string_view running);

    static bool tNPSShownForCurrentVersion();
    static void setTNPSShownForCurrentVersion(bool flag);
    static int32_t countOfDocumentClosesForCurrentVersion();
    static void setCountOfDocumentClosesForCurrentVersion(int32_t count);
};

} // namespace kelmo
