#pragma once

// The device's regional settings as the platform's locale service reports
// them: which locale is current, and its number separators. The engine reads
// them only to suggest settings; it formats under its own separators.

#include <string>

namespace kelmo::Locale {

// The current locale's name ("de_DE"); the process default (from the
// environment) unless SetCurrentName chose one.
std::string CurrentName();
// Chooses the current locale; an empty name goes back to the process
// default. For the app's regional switch and for tests.
void SetCurrentName(const std::string& localeName);

// The current locale's decimal and grouping separators, empty when the
// locale has none or cannot be loaded.
std::u16string DecimalSeparator();
std::u16string GroupingSeparator();

} // namespace kelmo::Locale
