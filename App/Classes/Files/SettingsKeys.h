#pragma once

// The keys the program stores in the settings file, each with the letter
// it is written with and how a stored text reads: the one table of their
// defaults, which the application's accessors and `kelmo container
// settings` read through.

#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class OfficeFileManager;

// The most recent files kept, whatever the settings file says, and the
// default maximum, also taken for a stored value of 0 or less.
inline constexpr int32_t kMaxRecentFilesCap = 100;
inline constexpr int32_t kDefaultMaxRecentFiles = 5;

enum class SettingRule {
    Flag, // NO when absent
    Integer, // 0 when absent
    OnAboveZero, // an integer, on when above 0 (off when absent)
    String, // none when absent
    Date, // none when absent
    Object, // objectForKey's reading; none when absent
    SortType, // 2 when absent or 0
    MaxRecentFiles, // 5 when absent, 0 or negative, at most the shell's cap
    WrapToScreenWidth, // 2 on, absent or 0 the idiom's default (phone on), anything else off
    NewDocumentFormat, // 4 when stored as 4, otherwise 9
    NewSpreadsheetFormat, // 0 when stored as 0, otherwise 11
    NewPresentationFormat, // 6 when stored as 6, otherwise 10
    NeverRead, // written only
};

struct SettingKey {
    const char16_t* key; // for "scrollY_", the prefix of the keys
    const char16_t* letter; // "" for objects
    SettingRule rule;
};

const std::vector<SettingKey>& SettingKeys();
// The row of a key ("scrollY_/a.pdf" finds the "scrollY_" row); null for
// a key of no row.
const SettingKey* FindSettingKey(std::u16string_view key);

// What the key reads as through the manager's getters, by its rule, as
// text ("none" for no value); phone chooses the idiom's default.
std::string SettingReading(const SettingKey& row, std::u16string_view key, OfficeFileManager& manager, bool phone);

} // namespace kelmo
